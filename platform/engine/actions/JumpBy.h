#pragma once
/// @file JumpBy.h
/// Moves the target by an offset in a series of hops.

#include "engine/actions/ActionInterval.h"
#include "engine/math/Vec2.h"

namespace engine {

/// Moves the target from where it is at the start by delta over duration seconds while it
/// makes `jumps` parabolic hops of `height` points (upwards for a positive height). Like MoveBy
/// it adds up with other motion of the target.
class JumpBy : public ActionInterval {
public:
    /// An autoreleased jump by delta with jumps hops of height points.
    static JumpBy* create(float duration, Vec2 delta, float height, unsigned jumps);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpBy* clone() const override;
    /// A jump by -delta with the same hops.
    JumpBy* reverse() const override;

protected:
    JumpBy(float duration, Vec2 delta, float height, unsigned jumps)
        : ActionInterval(duration), delta_(delta), height_(height), jumps_(jumps) {}

private:
    Vec2 start_;
    Vec2 placed_;  // where this action last put the target
    Vec2 delta_;
    float height_;
    unsigned jumps_;
};

}  // namespace engine
