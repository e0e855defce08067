#include "engine/actions/Sequence.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    auto* s = new Sequence();
    for (FiniteTimeAction* a : actions) s->add(a);
    s->layOut();
    s->autorelease();
    return s;
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Sequence();
    for (FiniteTimeAction* a : actions) s->add(a);
    s->layOut();
    s->autorelease();
    return s;
}

void Sequence::add(FiniteTimeAction* action) {
    if (!action) {
        log(LogLevel::Warning, "engine", "Sequence: a null action is skipped");
        return;
    }
    steps_.push_back({Ref<FiniteTimeAction>(action), dynamic_cast<ActionInterval*>(action), 0.f, 0.f});
}

void Sequence::layOut() {
    float at = 0.f;
    for (Step& s : steps_) {
        s.begin = at;
        at += std::max(0.f, s.action->getDuration());
        s.end = at;
    }
    // The same sum as the last step's end, so that t = 1 reaches it exactly.
    setDuration(at);
}

void Sequence::onPrepareRun() {
    for (Step& s : steps_)
        if (s.interval) s.interval->prepareRun();
    layOut();
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    started_ = false;
}

void Sequence::stop() {
    if (started_ && current_ < steps_.size()) {
        started_ = false;
        steps_[current_].action->stop();
    }
    ActionInterval::stop();
}

void Sequence::update(float t) {
    if (!target_ || steps_.empty()) return;
    const unsigned run = runId();
    const size_t n = steps_.size();
    const float total = getDuration();
    const float now = t * total;

    // Finish every step that ends by now. Steps that end with the sequence only finish at the
    // very end (t = 1): before that, an overshooting easing makes them extrapolate.
    while (current_ < n) {
        const Step& s = steps_[current_];
        const bool due = s.end < total ? now >= s.end : t == 1.f;
        if (!due) break;
        FiniteTimeAction* a = s.action.get();
        if (!started_) {
            started_ = true;
            a->startWithTarget(target_);
            if (runId() != run) return;
        }
        a->update(1.f);
        if (runId() != run) return;  // the step stopped or restarted this sequence
        started_ = false;
        a->stop();
        if (runId() != run) return;
        ++current_;
    }
    if (current_ >= n) return;

    // The step under way. An instant step that is not due yet (only before the start) waits.
    const Step& s = steps_[current_];
    const float length = s.end - s.begin;
    if (length <= 0.f) return;
    FiniteTimeAction* a = s.action.get();
    if (!started_) {
        started_ = true;
        a->startWithTarget(target_);
        if (runId() != run) return;
    }
    a->update((now - s.begin) / length);
}

Sequence* Sequence::clone() const {
    auto* s = new Sequence();
    for (const Step& st : steps_) s->add(st.action->clone());
    s->layOut();
    s->autorelease();
    return s;
}

Sequence* Sequence::reverse() const {
    auto* s = new Sequence();
    s->autorelease();
    for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
        FiniteTimeAction* r = it->action->reverse();
        if (!r) {
            log(LogLevel::Warning, "engine", "Sequence::reverse: a step cannot be reversed");
            return nullptr;
        }
        s->add(r);
    }
    s->layOut();
    return s;
}

}  // namespace engine
