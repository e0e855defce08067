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
    virtual void onTouchMoved(Touch* touch) {}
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
    virtual void onTouchesBegan(const std::vector<Touch*>& touches) {}
    virtual void onTouchesMoved(const std::vector<Touch*>& touches) {}
    virtual void onTouchesEnded(const std::vector<Touch*>& touches) {}
    virtual void onTouchesCancelled(const std::vector<Touch*>& touches) {}
};

}  // namespace engine
