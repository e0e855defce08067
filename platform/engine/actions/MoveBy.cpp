#include "engine/actions/MoveBy.h"

#include "engine/nodes/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, Vec2 delta) {
    auto* a = new MoveBy(duration, delta);
    a->autorelease();
    return a;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = placed_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (!target_) return;
    // Motion made by others since the last update moves the start along with it.
    const Vec2 now = target_->getPosition();
    if (now != placed_) start_ += now - placed_;
    target_->setPosition(start_ + delta_ * t);
    placed_ = target_->getPosition();  // as the node took it (a subclass may adjust it)
}

MoveBy* MoveBy::clone() const { return create(getDuration(), delta_); }

MoveBy* MoveBy::reverse() const { return create(getDuration(), -delta_); }

}  // namespace engine
