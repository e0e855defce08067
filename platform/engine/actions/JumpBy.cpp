#include "engine/actions/JumpBy.h"

#include <cmath>

#include "engine/nodes/Node.h"

namespace engine {

JumpBy* JumpBy::create(float duration, Vec2 delta, float height, unsigned jumps) {
    auto* a = new JumpBy(duration, delta, height, jumps);
    a->autorelease();
    return a;
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = placed_ = target->getPosition();
}

void JumpBy::update(float t) {
    if (!target_) return;
    // Each hop is a parabola over its share of t, 0 at both ends and `height` in the middle.
    const float n = static_cast<float>(jumps_) * t;
    const float hop = n - std::floor(n);
    const float lift = jumps_ == 0 || t >= 1.f ? 0.f : 4.f * height_ * hop * (1.f - hop);
    const Vec2 now = target_->getPosition();
    if (now != placed_) start_ += now - placed_;
    target_->setPosition(start_ + delta_ * t + Vec2(0.f, lift));
    placed_ = target_->getPosition();  // as the node took it (a subclass may adjust it)
}

JumpBy* JumpBy::clone() const { return create(getDuration(), delta_, height_, jumps_); }

JumpBy* JumpBy::reverse() const { return create(getDuration(), -delta_, height_, jumps_); }

}  // namespace engine
