/*
 * Drives a percentage linearly between two fixed ends. The start looks up the target's
 * ProgressTarget side once and keeps it in progress_, which updates write through until stop
 * clears it.
 */
#include "engine/actions/ProgressFromTo.h"

#include "engine/actions/ProgressTarget.h"
#include "engine/base/Log.h"
#include "engine/nodes/Node.h"

namespace engine {

ProgressFromTo* ProgressFromTo::create(float duration, float from, float to) {
    auto* a = new ProgressFromTo(duration, from, to);
    a->autorelease();
    return a;
}

ProgressTarget* ProgressFromTo::progressTargetOf(Node* target, const char* action) {
    if (!target) return nullptr;
    // A cross-cast between two unrelated bases, so it depends on the object's run-time type.
    auto* p = dynamic_cast<ProgressTarget*>(target);
    if (!p) log(LogLevel::Warning, "engine", "%s: the target is not a progress bar; ignored", action);
    return p;
}

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    progress_ = progressTargetOf(target, "ProgressFromTo");
}

void ProgressFromTo::stop() {
    progress_ = nullptr;
    ActionInterval::stop();
}

void ProgressFromTo::update(float t) {
    // From 20 to 80, t = 0.25 gives 35.
    if (progress_) progress_->setPercentage(t == 1.f ? to_ : from_ + (to_ - from_) * t);
}

ProgressFromTo* ProgressFromTo::clone() const { return create(getDuration(), from_, to_); }

ProgressFromTo* ProgressFromTo::reverse() const { return create(getDuration(), to_, from_); }

}  // namespace engine
