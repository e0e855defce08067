/*
 * Derives visibility from progress alone, so a skipped step cannot put later blinks out of phase.
 */
#include "engine/actions/Blink.h"

#include <cmath>

#include "engine/nodes/Node.h"

namespace engine {

Blink* Blink::create(float duration, unsigned times) {
    auto* a = new Blink(duration, times);
    a->autorelease();
    return a;
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) originalVisible_ = target->isVisible();
}

void Blink::stop() {
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

void Blink::update(float t) {
    // Zero blinks would give phase 0 throughout and hide the target for the whole run.
    if (!target_ || times_ == 0) return;
    // Position within the current blink, 0..1.
    const float phase = t * static_cast<float>(times_) - std::floor(t * static_cast<float>(times_));
    // 3 blinks at t = 0.5 give 1.5, so phase 0.5 and the target is shown.
    target_->setVisible(phase >= 0.5f);
}

Blink* Blink::clone() const { return create(getDuration(), times_); }

Blink* Blink::reverse() const { return clone(); }

}  // namespace engine
