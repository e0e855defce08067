/*
 * Builds and copies a list of retained frames with its timing; creation goes through the setters,
 * so a negative delay becomes 0 and zero loops become 1.
 */
#include "engine/actions/Animation.h"

namespace engine {

Animation* Animation::create(const std::vector<Object*>& frames, float delayPerUnit, unsigned loops) {
    auto* a = new Animation();
    for (Object* f : frames) a->addFrame(f);
    a->setDelayPerUnit(delayPerUnit);
    a->setLoops(loops);
    a->autorelease();
    return a;
}

void Animation::addFrame(Object* frame) {
    if (frame) frames_.emplace_back(frame);
}

float Animation::getDuration() const {
    // 5 frames of 0.1 s in 2 loops last 1 s.
    return static_cast<float>(frames_.size()) * delay_ * static_cast<float>(loops_);
}

Animation* Animation::clone() const {
    auto* a = new Animation();
    a->frames_ = frames_;
    a->delay_ = delay_;
    a->loops_ = loops_;
    a->restore_ = restore_;
    a->autorelease();
    return a;
}

}  // namespace engine
