/*
 * Turns absolute points into offsets from the position found at each start, so a rerun from
 * elsewhere still ends at the same point.
 */
#include "engine/actions/BezierTo.h"

#include "engine/nodes/Node.h"

namespace engine {

BezierTo* BezierTo::create(float duration, Vec2 control1, Vec2 control2, Vec2 end) {
    auto* a = new BezierTo(duration, control1, control2, end);
    a->autorelease();
    return a;
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    c1_ = absC1_ - start_;
    c2_ = absC2_ - start_;
    end_ = absEnd_ - start_;
}

void BezierTo::update(float t) {
    // The stored end is used at t = 1 because adding the offset back to start_ can round
    // differently.
    if (target_) target_->setPosition(t == 1.f ? absEnd_ : start_ + offsetAt(t));
}

BezierTo* BezierTo::clone() const { return create(getDuration(), absC1_, absC2_, absEnd_); }

}  // namespace engine
