/*
 * Turns the progress of a run into a frame index and hands that frame to the target when the index
 * changes. Starting resolves the target to its frame interface and, if the animation asks for it,
 * keeps the frame then on show. Updates read the animation's current list, and stopping puts the
 * kept frame back before letting go of the target.
 */
#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Animation.h"
#include "engine/actions/FrameTarget.h"
#include "engine/base/Log.h"
#include "engine/nodes/Node.h"

namespace engine {

Animate* Animate::create(Animation* animation) {
    auto* a = new Animate(animation);
    a->autorelease();
    return a;
}

Animate::Animate(Animation* animation)
    : ActionInterval(animation ? animation->getDuration() : 0.f), animation_(animation) {}

// The animation may have been retimed since this action was made.
void Animate::onPrepareRun() { setDuration(animation_ ? animation_->getDuration() : 0.f); }

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // -1 matches no index, so the first update of a rerun shows its frame even if the last run
    // ended on the same one.
    shown_ = -1;
    original_ = nullptr;
    frames_ = target ? dynamic_cast<FrameTarget*>(target) : nullptr;
    if (target && !frames_) log(LogLevel::Warning, "engine", "Animate: the target cannot show frames; ignored");
    if (frames_ && animation_ && animation_->getRestoreOriginalFrame()) original_ = frames_->displayFrameObject();
}

void Animate::stop() {
    if (frames_ && original_) frames_->setDisplayFrameObject(original_.get());
    frames_ = nullptr;
    original_ = nullptr;
    ActionInterval::stop();
}

void Animate::update(float t) {
    if (!frames_ || !animation_) return;
    const auto& list = animation_->getFrames();
    // With no frames total would be 0 and the clamp below would get the invalid range 0..-1.
    if (list.empty()) return;
    const long n = static_cast<long>(list.size());
    // 4 frames and 2 loops give 8 slots; t = 0.6 falls in slot 4, which is frame 0 of the second
    // loop.
    const long total = n * static_cast<long>(animation_->getLoops());
    // The frame due at t, over all loops; t = 1 (and overshoot) shows the last one.
    const long index = std::clamp(static_cast<long>(std::floor(t * static_cast<float>(total))), 0L, total - 1);
    if (index == shown_) return;
    shown_ = index;
    frames_->setDisplayFrameObject(list[static_cast<size_t>(index % n)].get());
}

// The animation is copied too, so retiming one action's animation leaves the other's alone.
Animate* Animate::clone() const { return create(animation_ ? animation_->clone() : nullptr); }

Animate* Animate::reverse() const {
    if (!animation_) return create(nullptr);
    std::vector<Object*> reversed;
    const auto& frames = animation_->getFrames();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) reversed.push_back(it->get());
    Animation* r = Animation::create(reversed, animation_->getDelayPerUnit(), animation_->getLoops());
    r->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
    return create(r);
}

}  // namespace engine
