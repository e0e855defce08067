#pragma once
/// @file KeypadDispatcher.h
/// Delivers the back and menu keys to every registered KeypadDelegate, in registration order.
/// Adding and removing from inside a key call-back is safe (applied after it). Not owning:
/// delegates remove themselves before they die (layers do on exit). Game thread only.

#include <vector>

namespace engine {

class KeypadDelegate;

class KeypadDispatcher {
public:
    /// Registers d at the end of the order (no-op when already registered).
    void addDelegate(KeypadDelegate* d);
    /// Unregisters d; it is not called again, even later in the key being delivered.
    void removeDelegate(KeypadDelegate* d);
    /// True from the add call (even one made during a key) until the remove call.
    bool isRegistered(const KeypadDelegate* d) const;
    /// Delivers one back-key press.
    void dispatchBack();
    /// Delivers one menu-key press.
    void dispatchMenu();

private:
    template <class F>
    void dispatch(F&& call);

    struct Entry {
        KeypadDelegate* delegate;
        bool removed;
    };
    std::vector<Entry> entries_;
    std::vector<KeypadDelegate*> pendingAdds_;
    int depth_ = 0;
};

}  // namespace engine
