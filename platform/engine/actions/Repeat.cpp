#include "engine/actions/Repeat.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) log(LogLevel::Warning, "engine", "Repeat: null action; it does nothing");
    auto* r = new Repeat(action, times);
    r->autorelease();
    return r;
}

Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : inner_(action), innerInterval_(dynamic_cast<ActionInterval*>(action)), times_(action ? times : 0) {
    setDuration(action ? action->getDuration() * static_cast<float>(times_) : 0.f);
}

void Repeat::onPrepareRun() {
    if (innerInterval_) innerInterval_->prepareRun();
    if (inner_) setDuration(inner_->getDuration() * static_cast<float>(times_));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    done_ = 0;
    started_ = false;
}

void Repeat::stop() {
    if (started_) {
        started_ = false;
        inner_->stop();
    }
    ActionInterval::stop();
}

void Repeat::update(float t) {
    if (!target_ || times_ == 0) return;
    const unsigned run = runId();
    const float cycles = t * static_cast<float>(times_);
    // Runs that should be complete by now. The last one completes only at t = 1, so values
    // past the end (an overshooting easing) extrapolate it.
    unsigned due = times_;
    if (t != 1.f) {
        const float whole = std::floor(std::max(cycles, 0.f));
        due = whole >= static_cast<float>(times_ - 1) ? times_ - 1 : static_cast<unsigned>(whole);
    }
    FiniteTimeAction* a = inner_.get();
    while (done_ < due) {
        if (!started_) {
            started_ = true;
            a->startWithTarget(target_);
            if (runId() != run) return;
        }
        a->update(1.f);
        if (runId() != run) return;
        started_ = false;
        a->stop();
        if (runId() != run) return;
        ++done_;
    }
    if (done_ >= times_ || a->getDuration() <= 0.f) return;  // an instant run waits for its turn
    if (!started_) {
        started_ = true;
        // Later runs may have a newly drawn duration; this repeat keeps its own timeline and
        // maps each run onto its share of it.
        a->startWithTarget(target_);
        if (runId() != run) return;
    }
    a->update(cycles - static_cast<float>(done_));
}

Repeat* Repeat::clone() const { return create(inner_ ? inner_->clone() : nullptr, times_); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = inner_ ? inner_->reverse() : nullptr;
    if (!r) {
        log(LogLevel::Warning, "engine", "Repeat::reverse: the action cannot be reversed");
        return nullptr;
    }
    return create(r, times_);
}

}  // namespace engine
