#pragma once
/// @file MoveBy.h
/// Moves the target by an offset over a duration.

#include "engine/actions/ActionInterval.h"
#include "engine/math/Vec2.h"

namespace engine {

/// Moves the target from where it is at the start by delta (points) over duration seconds,
/// in a straight line at constant speed. Relative moves add up: when something else moves the
/// target meanwhile (another action, the game), this one keeps that motion and adds its own,
/// so two MoveBys at once, or a shake on top of a walk, combine.
class MoveBy : public ActionInterval {
public:
    /// An autoreleased move by delta over duration seconds.
    static MoveBy* create(float duration, Vec2 delta);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;
    /// A move by -delta.
    MoveBy* reverse() const override;

protected:
    MoveBy(float duration, Vec2 delta) : ActionInterval(duration), delta_(delta) {}

    Vec2 start_;
    Vec2 delta_;
    Vec2 placed_;  // where this action last put the target
};

}  // namespace engine
