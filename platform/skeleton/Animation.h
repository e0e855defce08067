#pragma once
/// @file Animation.h
/// A named animation: the timelines that pose the skeleton over time, and the keyed user events.

#include <string>
#include <vector>

#include "skeleton/EventData.h"
#include "skeleton/Timeline.h"

namespace skeleton {

class Skeleton;

class Animation {
public:
    /// An animation of the given timelines and event keys (sorted by time here); its duration is
    /// the time of the last key.
    Animation(std::string name, std::vector<Timeline> timelines, std::vector<Event> events);

    const std::string& name() const { return name_; }
    /// Seconds: the time of the last key of any timeline or event.
    float duration() const { return duration_; }
    const std::vector<Timeline>& timelines() const { return timelines_; }
    /// The event keys in ascending time order.
    const std::vector<Event>& events() const { return events_; }

    /// Poses skeleton at `time` seconds into the animation (callers wrap looping time first),
    /// alpha of the way from its current pose; attachment and draw-order keys only when discrete.
    /// Events are not raised here (the animation state raises them as time passes).
    void apply(Skeleton& skeleton, float time, float alpha, bool discrete) const;

private:
    std::string name_;
    std::vector<Timeline> timelines_;
    std::vector<Event> events_;
    float duration_ = 0.f;
};

}  // namespace skeleton
