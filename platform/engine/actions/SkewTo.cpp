/*
 * Interpolates two skew angles from those read at the start to the stored ends, writing each axis
 * through its own setter.
 */
#include "engine/actions/SkewTo.h"

#include "engine/nodes/Node.h"

namespace engine {

SkewTo* SkewTo::create(float duration, float skewX, float skewY) {
    auto* a = new SkewTo(duration, skewX, skewY);
    a->autorelease();
    return a;
}

void SkewTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    startX_ = target->getSkewX();
    startY_ = target->getSkewY();
}

void SkewTo::update(float t) {
    if (!target_) return;
    if (t == 1.f) {
        target_->setSkewX(endX_);
        target_->setSkewY(endY_);
        return;
    }
    // A t above 1 runs past the end: from 0 to 10, t = 1.1 gives about 11.
    target_->setSkewX(startX_ + (endX_ - startX_) * t);
    target_->setSkewY(startY_ + (endY_ - startY_) * t);
}

SkewTo* SkewTo::clone() const { return create(getDuration(), endX_, endY_); }

}  // namespace engine
