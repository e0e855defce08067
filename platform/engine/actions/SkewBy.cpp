/*
 * Adds angles to the skew found at the start and leaves the motion to the inherited update.
 */
#include "engine/actions/SkewBy.h"

namespace engine {

SkewBy* SkewBy::create(float duration, float dx, float dy) {
    auto* a = new SkewBy(duration, dx, dy);
    a->autorelease();
    return a;
}

void SkewBy::startWithTarget(Node* target) {
    SkewTo::startWithTarget(target);
    // Uses the start values just read: 10 skewed by 5 ends at 15.
    endX_ = startX_ + byX_;
    endY_ = startY_ + byY_;
}

SkewBy* SkewBy::clone() const { return create(getDuration(), byX_, byY_); }

SkewBy* SkewBy::reverse() const { return create(getDuration(), -byX_, -byY_); }

}  // namespace engine
