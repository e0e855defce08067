#pragma once
/// @file TextInputDispatcher.h
/// The text-input channel between the host's keyboard and one attached TextInputDelegate.
/// The field attaches itself (the host is asked to open its keyboard), the host feeds typed
/// text and deletions, and the field detaches (the host closes the keyboard). Keyboard show and
/// hide events go to every registered delegate. Game thread only.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Rect.h"

namespace engine {

class TextInputDelegate;

class TextInputDispatcher {
public:
    /// Called with true when a field attaches (open the keyboard) and false when the last one
    /// detaches (close it). Installed by the host.
    using KeyboardHandler = std::function<void(bool open)>;
    /// Installs the host's keyboard handler (null: none).
    void setKeyboardHandler(KeyboardHandler h) { keyboard_ = std::move(h); }

    /// Makes d known (for keyboard events); fields do this on entering the scene.
    void addDelegate(TextInputDelegate* d);
    /// Forgets d, detaching it first if attached (without asking canDetachWithIME: it is going
    /// away, and the dispatcher must not keep a pointer to it).
    void removeDelegate(TextInputDelegate* d);
    /// Attaches d to the keyboard if it agrees; answers whether it is attached now.
    /// d must be registered. Another attached field is detached first and may refuse, in which
    /// case it stays attached. Switching fields keeps the keyboard open (no close call between).
    bool attach(TextInputDelegate* d);
    /// Detaches d if it is attached and agrees; answers whether it was detached.
    bool detach(TextInputDelegate* d);
    /// The attached field, or null.
    TextInputDelegate* attached() const { return attached_; }

    /// Host side: text typed (UTF-8) and deletions go to the attached field only; keyboard
    /// events go to every registered delegate in registration order.
    /// Text typed; empty text is dropped.
    void dispatchInsertText(const std::string& text);
    /// One character deleted before the cursor.
    void dispatchDeleteBackward();
    /// The keyboard is about to appear over `r` (design points).
    void dispatchKeyboardWillShow(const Rect& r);
    /// The keyboard has appeared.
    void dispatchKeyboardDidShow(const Rect& r);
    /// The keyboard is about to go.
    void dispatchKeyboardWillHide(const Rect& r);
    /// The keyboard has gone.
    void dispatchKeyboardDidHide(const Rect& r);

private:
    template <class F>
    void broadcast(F&& call);

    /// Registration order. While a keyboard event is being delivered, removal leaves a null in
    /// place (compacted afterwards) and additions go at the end, past the delivery's range.
    std::vector<TextInputDelegate*> delegates_;
    int depth_ = 0;
    TextInputDelegate* attached_ = nullptr;
    KeyboardHandler keyboard_;
};

}  // namespace engine
