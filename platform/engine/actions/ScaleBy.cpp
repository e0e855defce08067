/*
 * Turns a relative scale into absolute ends at each start, then lets the inherited update
 * interpolate.
 */
#include "engine/actions/ScaleBy.h"

#include "engine/nodes/Node.h"

namespace engine {

ScaleBy* ScaleBy::create(float duration, float f) { return create(duration, f, f); }

ScaleBy* ScaleBy::create(float duration, float fx, float fy) {
    auto* a = new ScaleBy(duration, fx, fy);
    a->autorelease();
    return a;
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Must follow the base start, which reads startX_ and startY_. Scale 2 with factor 3 ends at
    // 6.
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

ScaleBy* ScaleBy::clone() const { return create(getDuration(), factorX_, factorY_); }

ScaleBy* ScaleBy::reverse() const {
    if (factorX_ == 0.f || factorY_ == 0.f) return nullptr;
    return create(getDuration(), 1.f / factorX_, 1.f / factorY_);
}

}  // namespace engine
