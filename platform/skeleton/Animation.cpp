/*
 * Keeps an animation's keys with its overall length, and poses a skeleton by passing the call to
 * each timeline in turn.
 */
#include "skeleton/Animation.h"

#include <algorithm>

namespace skeleton {

Animation::Animation(std::string name, std::vector<Timeline> timelines, std::vector<Event> events)
    : name_(std::move(name)), timelines_(std::move(timelines)), events_(std::move(events)) {
    // Stable, so events sharing a time keep their given order; back() below needs the sort.
    std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
    for (const auto& t : timelines_) duration_ = std::max(duration_, t.duration());
    if (!events_.empty()) duration_ = std::max(duration_, events_.back().time);
}

void Animation::apply(Skeleton& skeleton, float time, float alpha, bool discrete) const {
    // Discrete keys are not blended, so they still apply at alpha 0.
    if (alpha <= 0.f && !discrete) return;
    for (const auto& t : timelines_) t.apply(skeleton, time, alpha, discrete);
}

}  // namespace skeleton
