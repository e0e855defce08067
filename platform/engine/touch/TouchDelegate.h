#pragma once
/// @file TouchDelegate.h
/// The two kinds of touch handlers the TouchDispatcher serves.

#include <vector>

namespace engine {

class Touch;

/// A one-touch handler. It is asked about each new touch in priority order; answering true from
/// `onTouchBegan` claims the touch, and only claimants get its moved, ended and cancelled events.
class TargetedTouchDelegate {
public:
    virtual ~TargetedTouchDelegate() = default;
    /// Answer true to claim the touch.
    virtual bool onTouchBegan(Touch* touch) = 0;
    /// A claimed touch moved.
    virtual void onTouchMoved(Touch* touch) {}
    /// A claimed touch lifted.
    virtual void onTouchEnded(Touch* touch) {}
    /// The system took the touch away (the app went to the background, the touch was
    /// cancelled); no end follows.
    virtual void onTouchCancelled(Touch* touch) {}
};

/// An all-at-once handler: it receives the touches of each event that no swallowing targeted
/// handler claimed, as one set.
class StandardTouchDelegate {
public:
    virtual ~StandardTouchDelegate() = default;
    /// The fingers that went down in this event (never empty).
    virtual void onTouchesBegan(const std::vector<Touch*>& touches) {}
    /// The fingers that moved in this event (never empty).
    virtual void onTouchesMoved(const std::vector<Touch*>& touches) {}
    /// The fingers that lifted in this event (never empty).
    virtual void onTouchesEnded(const std::vector<Touch*>& touches) {}
    /// The fingers the system took away in this event (never empty).
    virtual void onTouchesCancelled(const std::vector<Touch*>& touches) {}
};

}  // namespace engine
