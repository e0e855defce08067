/*
 * Reads from_ when the run starts and leaves the interpolation to the inherited update.
 */
#include "engine/actions/ProgressTo.h"

#include "engine/actions/ProgressTarget.h"

namespace engine {

ProgressTo* ProgressTo::create(float duration, float percent) {
    auto* a = new ProgressTo(duration, percent);
    a->autorelease();
    return a;
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    progress_ = progressTargetOf(target, "ProgressTo");
    // Replaces the constructor's 0: a bar at 40 heading for 100 shows 70 at t = 0.5.
    if (progress_) from_ = progress_->getPercentage();
}

ProgressTo* ProgressTo::clone() const { return create(getDuration(), to_); }

}  // namespace engine
