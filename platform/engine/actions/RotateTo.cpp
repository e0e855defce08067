/*
 * Turns the target to an absolute angle: the start works out the signed shorter turn, and update
 * counts it down to zero.
 */
#include "engine/actions/RotateTo.h"

#include <cmath>

#include "engine/nodes/Node.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* a = new RotateTo(duration, degrees);
    a->autorelease();
    return a;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    float d = std::fmod(end_ - target->getRotation(), 360.f);  // -360..360
    // From 350 to 10, d is -340 and becomes 20; exactly 180 or -180 is kept.
    if (d > 180.f) d -= 360.f;
    else if (d < -180.f) d += 360.f;
    turn_ = d;
}

void RotateTo::update(float t) {
    // Counted back from the end so that t = 1 lands exactly on it.
    if (target_) target_->setRotation(end_ - turn_ * (1.f - t));
}

RotateTo* RotateTo::clone() const { return create(getDuration(), end_); }

}  // namespace engine
