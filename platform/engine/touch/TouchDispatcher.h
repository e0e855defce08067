#pragma once
/// @file TouchDispatcher.h
/// Delivers touches to the registered handlers.
///
/// Order for each event: every targeted handler first, in ascending priority (smaller is asked
/// first; equal priorities in registration order), then the all-at-once handlers, in the same
/// order, with the touches that no swallowing targeted handler claimed.
/// - Began: each targeted handler is asked in turn; one that answers true claims the touch and,
///   if it swallows, the touch goes no further (not to later targeted handlers, not to the
///   all-at-once ones). A handler that claims without swallowing lets later ones claim it too.
/// - Moved, ended, cancelled: delivered to the targeted handlers that claimed the touch (in
///   priority order), and to the all-at-once handlers when no swallowing handler claimed it.
/// - Registering, unregistering and changing priorities from inside a handler is safe: an
///   unregistered handler is never called again (not even later in the same event); a new
///   registration and a priority change take effect from the next event.
/// Handlers are not owned: a handler must unregister before it is destroyed (nodes do this when
/// they leave the running scene). Game thread only.

#include <memory>
#include <vector>

namespace engine {

class Touch;
class TargetedTouchDelegate;
class StandardTouchDelegate;

class TouchDispatcher {
public:
    TouchDispatcher();
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    /// Registers a one-touch handler. Registering a handler that is already registered only
    /// updates its priority and swallow flag.
    void addTargetedDelegate(TargetedTouchDelegate* d, int priority, bool swallowsTouches);
    /// Registers an all-at-once handler (again: updates its priority).
    void addStandardDelegate(StandardTouchDelegate* d, int priority);
    /// Unregisters; touches it had claimed are forgotten without a cancel.
    void removeDelegate(TargetedTouchDelegate* d);
    void removeDelegate(StandardTouchDelegate* d);
    void removeAllDelegates();

    /// Changes a registered handler's priority in place (no-op when not registered).
    void setPriority(TargetedTouchDelegate* d, int priority);
    void setPriority(StandardTouchDelegate* d, int priority);
    /// The handler's priority, or 0 when it is not registered.
    int getPriority(const TargetedTouchDelegate* d) const;
    bool isRegistered(const TargetedTouchDelegate* d) const;
    bool isRegistered(const StandardTouchDelegate* d) const;
    /// Changes whether a registered one-touch handler swallows. The flag is read when the handler
    /// claims a touch, so this takes effect at once (even for a touch the handler is answering).
    void setSwallowsTouches(TargetedTouchDelegate* d, bool swallows);

    /// While disabled (during scene transitions) new touches are ignored; touches already claimed
    /// still get their moved/ended/cancelled events.
    void setDispatchEvents(bool enabled) { enabled_ = enabled; }
    bool isDispatchingEvents() const { return enabled_; }

    /// Entry points for the view: one event with the touches that changed.
    void touchesBegan(const std::vector<Touch*>& touches);
    void touchesMoved(const std::vector<Touch*>& touches);
    void touchesEnded(const std::vector<Touch*>& touches);
    void touchesCancelled(const std::vector<Touch*>& touches);

    /// True while an event is being delivered.
    bool isDispatching() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool enabled_ = true;
};

}  // namespace engine
