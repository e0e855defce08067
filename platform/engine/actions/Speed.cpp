/*
 * Wraps one action and passes start, step, stop and the done test on to it, scaling only the time
 * step. The speed is read at each step, so a change during a run counts from the next step on.
 * Without an inner action it is done at once.
 */
#include "engine/actions/Speed.h"

#include "engine/base/Log.h"

namespace engine {

Speed* Speed::create(Action* action, float speed) {
    if (!action) log(LogLevel::Warning, "engine", "Speed: null action; it does nothing");
    auto* s = new Speed(action, speed);
    s->autorelease();
    return s;
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (inner_ && target) inner_->startWithTarget(target);
}

void Speed::stop() {
    if (inner_ && inner_->getTarget()) inner_->stop();
    Action::stop();
}

bool Speed::isDone() const { return !inner_ || inner_->isDone(); }

void Speed::step(float dt) {
    if (inner_ && target_) inner_->step(dt * speed_);
}

Speed* Speed::clone() const { return create(inner_ ? inner_->clone() : nullptr, speed_); }

Speed* Speed::reverse() const {
    // A null inner action and one that is not finite both give null here and end in the same
    // warning.
    auto* finite = dynamic_cast<FiniteTimeAction*>(inner_.get());
    FiniteTimeAction* r = finite ? finite->reverse() : nullptr;
    if (!r) {
        log(LogLevel::Warning, "engine", "Speed::reverse: the action cannot be reversed");
        return nullptr;
    }
    return create(r, speed_);
}

}  // namespace engine
