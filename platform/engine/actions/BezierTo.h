#pragma once
/// @file BezierTo.h
/// Moves the target along a cubic Bézier curve given in absolute points.

#include "engine/actions/BezierBy.h"

namespace engine {

/// Moves the target along the cubic Bézier curve from its position at the start through
/// control1 and control2 to end, all in the parent's space (points). It ends exactly at end:
/// unlike BezierBy it is absolute and overrides other motion of the target.
class BezierTo : public BezierBy {
public:
    /// An autoreleased curve move to end with absolute control points.
    static BezierTo* create(float duration, Vec2 control1, Vec2 control2, Vec2 end);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    BezierTo* clone() const override;
    /// No reverse: the start is only known once it runs.
    BezierBy* reverse() const override { return nullptr; }

protected:
    BezierTo(float duration, Vec2 c1, Vec2 c2, Vec2 end)
        : BezierBy(duration, c1, c2, end), absC1_(c1), absC2_(c2), absEnd_(end) {}

private:
    Vec2 absC1_, absC2_, absEnd_;
};

}  // namespace engine
