#include "engine/actions/BezierBy.h"

#include "engine/nodes/Node.h"

namespace engine {

BezierBy* BezierBy::create(float duration, Vec2 control1, Vec2 control2, Vec2 end) {
    auto* a = new BezierBy(duration, control1, control2, end);
    a->autorelease();
    return a;
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = placed_ = target->getPosition();
}

Vec2 BezierBy::offsetAt(float t) const {
    const float u = 1.f - t;
    // The first control point is the start itself (offset 0), so its term drops out.
    return c1_ * (3.f * t * u * u) + c2_ * (3.f * t * t * u) + end_ * (t * t * t);
}

void BezierBy::update(float t) {
    if (!target_) return;
    const Vec2 now = target_->getPosition();
    if (now != placed_) start_ += now - placed_;
    target_->setPosition(start_ + offsetAt(t));
    placed_ = target_->getPosition();  // as the node took it (a subclass may adjust it)
}

BezierBy* BezierBy::clone() const { return create(getDuration(), c1_, c2_, end_); }

BezierBy* BezierBy::reverse() const {
    // Seen from the end point, the curve's points are the same ones shifted by -end, in reverse order.
    return create(getDuration(), c2_ - end_, c1_ - end_, -end_);
}

}  // namespace engine
