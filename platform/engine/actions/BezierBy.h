#pragma once
/// @file BezierBy.h
/// Moves the target along a cubic Bézier curve given relative to its start.

#include "engine/actions/ActionInterval.h"
#include "engine/math/Vec2.h"

namespace engine {

/// Moves the target along the cubic Bézier curve from its position at the start through the
/// control points control1 and control2 to end, all three given as offsets from that start.
/// The curve's parameter runs linearly with time. Like MoveBy it adds up with other motion of
/// the target.
class BezierBy : public ActionInterval {
public:
    /// An autoreleased curve move; control1, control2 and end are relative to the start.
    static BezierBy* create(float duration, Vec2 control1, Vec2 control2, Vec2 end);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    BezierBy* clone() const override;
    /// The same curve travelled from its end back to the start.
    BezierBy* reverse() const override;

protected:
    BezierBy(float duration, Vec2 c1, Vec2 c2, Vec2 end) : ActionInterval(duration), c1_(c1), c2_(c2), end_(end) {}

    /// The point of the curve at t, relative to the start.
    Vec2 offsetAt(float t) const;

    Vec2 start_;
    Vec2 placed_;  // where this action last put the target
    // Relative to start_ while running.
    Vec2 c1_, c2_, end_;
};

}  // namespace engine
