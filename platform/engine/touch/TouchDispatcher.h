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
///   registration and a priority change take effect from the next event. An event delivered
///   from inside a handler (nested) is delivered in full, and these changes still wait until
///   the outermost event is over.
/// - A touch is known by its id. A began for an id that is already down restarts that touch
///   (its old claims are forgotten; logged as a warning).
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
    /// An empty dispatcher, dispatching events.
    TouchDispatcher();
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    /// Registers a one-touch handler. Registering a handler that is already registered only
    /// updates its priority and swallow flag.
    void addTargetedDelegate(TargetedTouchDelegate* d, int priority, bool swallowsTouches);
    /// Registers an all-at-once handler (again: updates its priority).
    void addStandardDelegate(StandardTouchDelegate* d, int priority);
    /// Unregisters; touches it had claimed are forgotten without a cancel. The handler may be
    /// destroyed straight after, even from inside its own call-back. No-op when not registered.
    void removeDelegate(TargetedTouchDelegate* d);
    /// Unregisters an all-at-once handler, with the same guarantees.
    void removeDelegate(StandardTouchDelegate* d);
    /// Unregisters every handler of both kinds.
    void removeAllDelegates();

    /// Changes a registered handler's priority in place (no-op when not registered).
    void setPriority(TargetedTouchDelegate* d, int priority);
    /// The same for an all-at-once handler.
    void setPriority(StandardTouchDelegate* d, int priority);
    /// The handler's priority, or 0 when it is not registered.
    int getPriority(const TargetedTouchDelegate* d) const;
    /// True from the add call (even one made during a dispatch) until the remove call.
    bool isRegistered(const TargetedTouchDelegate* d) const;
    /// The same for an all-at-once handler.
    bool isRegistered(const StandardTouchDelegate* d) const;
    /// Changes whether a registered one-touch handler swallows. The flag is read when the handler
    /// claims a touch, so this takes effect at once (even for a touch the handler is answering).
    void setSwallowsTouches(TargetedTouchDelegate* d, bool swallows);

    /// While disabled (during scene transitions) new touches are ignored; touches already claimed
    /// still get their moved/ended/cancelled events.
    void setDispatchEvents(bool enabled) { enabled_ = enabled; }
    /// Whether new touches are being dispatched (see setDispatchEvents).
    bool isDispatchingEvents() const { return enabled_; }

    /// Entry points for the view: one event with the touches that changed. The view owns the
    /// Touch objects and keeps one per finger for the whole touch. Null entries are skipped.
    void touchesBegan(const std::vector<Touch*>& touches);
    /// Fingers that moved (the view has already called Touch::moveTo).
    void touchesMoved(const std::vector<Touch*>& touches);
    /// Fingers that lifted; their claims are forgotten afterwards.
    void touchesEnded(const std::vector<Touch*>& touches);
    /// Fingers the system took away; their claims are forgotten afterwards.
    void touchesCancelled(const std::vector<Touch*>& touches);

    /// True while an event is being delivered.
    bool isDispatching() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool enabled_ = true;
};

}  // namespace engine
