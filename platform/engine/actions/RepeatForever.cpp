#include "engine/actions/RepeatForever.h"

#include "engine/base/Log.h"

namespace engine {
namespace {
// How many runs of a very short action one step may complete; the rest of the time is dropped
// rather than spinning through thousands of runs after a stall.
constexpr int kMaxRunsPerStep = 100;
}  // namespace

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) log(LogLevel::Warning, "engine", "RepeatForever: null action; it does nothing");
    auto* r = new RepeatForever(action);
    r->autorelease();
    return r;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    ++runId_;
    if (inner_ && target) inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    ++runId_;
    if (inner_ && inner_->getTarget()) inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    if (!inner_ || !target_) return;
    const unsigned run = runId_;
    inner_->step(dt);
    for (int runs = 0; runId_ == run && inner_->isDone(); ++runs) {
        const float over = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        if (runId_ != run) return;
        inner_->startWithTarget(target_);
        if (runId_ != run || !(over > 0.f) || inner_->getDuration() <= 0.f || runs >= kMaxRunsPerStep) return;
        inner_->step(over);
    }
}

RepeatForever* RepeatForever::clone() const { return create(inner_ ? inner_->clone() : nullptr); }

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = inner_ ? inner_->reverse() : nullptr;
    if (!r) {
        log(LogLevel::Warning, "engine", "RepeatForever::reverse: the action cannot be reversed");
        return nullptr;
    }
    return create(r);
}

}  // namespace engine
