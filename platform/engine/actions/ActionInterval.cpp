/*
 * Turns frame steps into progress for update(t); starting and stopping both change the run id
 * composites compare.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>
#include <cfloat>

namespace engine {

ActionInterval::ActionInterval(float duration) { setDuration(std::max(0.f, duration)); }

void ActionInterval::prepareRun() {
    onPrepareRun();
    prepared_ = true;
}

void ActionInterval::startWithTarget(Node* target) {
    if (!prepared_) onPrepareRun();
    // Used up by this start, so a later restart prepares afresh.
    prepared_ = false;
    Action::startWithTarget(target);
    elapsed_ = 0.0;
    firstTick_ = true;
    ++runId_;
}

void ActionInterval::stop() {
    ++runId_;
    Action::stop();
}

// Without the first-tick test, a zero-duration action would count as done (0 >= 0) before its
// update(1).
bool ActionInterval::isDone() const { return !firstTick_ && elapsed_ >= duration_; }

void ActionInterval::step(float dt) {
    if (!(dt > 0.f)) dt = 0.f;  // negative or NaN steps do not run time backwards
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = dt;
    } else {
        elapsed_ += dt;
    }
    float t = 1.f;
    if (duration_ > FLT_EPSILON) t = static_cast<float>(std::min(1.0, elapsed_ / duration_));
    // Last, because a call-back may restart this action and reset the fields above.
    update(t);
}

}  // namespace engine
