/*
 * Drives several actions from one clock: the spawn's own progress is turned into elapsed seconds,
 * and each part gets its own progress from them. The factories and clone() fill parts_ through
 * add() and then call measure(), so the duration is the longest part's. The running flags tie
 * start, update and stop together, so a part is stopped once per run. A part may stop or restart
 * the spawn while it is being called, so the loops compare runId() after such calls and leave when
 * it has changed.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"

namespace engine {

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    auto* s = new Spawn();
    for (FiniteTimeAction* a : actions) s->add(a);
    s->measure();
    s->autorelease();
    return s;
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Spawn();
    for (FiniteTimeAction* a : actions) s->add(a);
    s->measure();
    s->autorelease();
    return s;
}

void Spawn::add(FiniteTimeAction* action) {
    if (!action) {
        log(LogLevel::Warning, "engine", "Spawn: a null action is skipped");
        return;
    }
    parts_.push_back({Ref<FiniteTimeAction>(action), dynamic_cast<ActionInterval*>(action), false});
}

void Spawn::measure() {
    float longest = 0.f;
    for (const Part& p : parts_) longest = std::max(longest, p.action->getDuration());
    setDuration(longest);
}

void Spawn::onPrepareRun() {
    for (Part& p : parts_)
        if (p.interval) p.interval->prepareRun();
    // Measured again because preparing a part comes first and the total has to match the durations
    // as they stand afterwards.
    measure();
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    const unsigned run = runId();
    // All flags are cleared before any part starts, so a stop() from inside the loop reaches only
    // the parts started in this run.
    for (Part& p : parts_) p.running = false;
    for (Part& p : parts_) {
        p.running = true;
        p.action->startWithTarget(target);
        if (runId() != run) return;
    }
}

void Spawn::stop() {
    for (Part& p : parts_) {
        if (!p.running) continue;
        p.running = false;
        p.action->stop();
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    if (!target_) return;
    const unsigned run = runId();
    const float total = getDuration();
    const float now = t * total;
    for (Part& p : parts_) {
        if (!p.running) continue;
        FiniteTimeAction* a = p.action.get();
        const float length = a->getDuration();
        // An action as long as the spawn finishes with it at t = 1 (and extrapolates past it
        // under an overshooting easing); a shorter one as soon as its time is up.
        const bool finishes = length <= 0.f || (length < total ? now >= length : t == 1.f);
        if (finishes) {
            a->update(1.f);
            if (runId() != run) return;
            // Cleared before a->stop(), so a spawn stopped from inside that call does not stop
            // this part twice.
            p.running = false;
            a->stop();
            if (runId() != run) return;
        } else {
            a->update(now / length);
            if (runId() != run) return;
        }
    }
}

Spawn* Spawn::clone() const {
    auto* s = new Spawn();
    for (const Part& p : parts_) s->add(p.action->clone());
    s->measure();
    s->autorelease();
    return s;
}

Spawn* Spawn::reverse() const {
    auto* s = new Spawn();
    // Autoreleased before the loop, so the early null return leaks nothing.
    s->autorelease();
    const float total = getDuration();
    for (const Part& p : parts_) {
        FiniteTimeAction* r = p.action->reverse();
        if (!r) {
            log(LogLevel::Warning, "engine", "Spawn::reverse: an action cannot be reversed");
            return nullptr;
        }
        // With a total of 2 s, a reversed part of 0.5 s waits 1.5 s first.
        const float wait = total - r->getDuration();
        s->add(wait > 0.f ? Sequence::create({DelayTime::create(wait), r}) : r);
    }
    s->measure();
    return s;
}

}  // namespace engine
