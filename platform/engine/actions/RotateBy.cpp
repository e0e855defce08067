/*
 * Turns the target by a fixed angle, adding the share due at t to the rotation read at the start.
 */
#include "engine/actions/RotateBy.h"

#include "engine/nodes/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* a = new RotateBy(duration, degrees);
    a->autorelease();
    return a;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = target->getRotation();
}

void RotateBy::update(float t) {
    // Worked out from start_, not the current rotation, so rounding does not build up over many
    // steps.
    if (target_) target_->setRotation(start_ + angle_ * t);
}

RotateBy* RotateBy::clone() const { return create(getDuration(), angle_); }

RotateBy* RotateBy::reverse() const { return create(getDuration(), -angle_); }

}  // namespace engine
