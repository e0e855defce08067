/*
 * Seeks a playing entry and maps its track time to the time the animation is posed at.
 */
#include "skeleton/TrackEntry.h"

#include <algorithm>
#include <cmath>

namespace skeleton {

const std::string& TrackEvent::animationName() const { return entry->animationName(); }

TrackEntry::TrackEntry(SkeletonData* data, const Animation* animation, int trackIndex, bool loop)
    : data_(data), animation_(animation), trackIndex_(trackIndex), loop_(loop) {}

TrackEntry::~TrackEntry() = default;

void TrackEntry::setTrackTime(double t) {
    trackTime_ = std::max(0.0, t);
    eventFrom_ = trackTime_;
}

float TrackEntry::animationTime() const {
    const double d = animation_->duration();
    // Also keeps a zero divisor out of fmod, which would give NaN.
    if (d <= 0.0) return 0.f;
    // A 2 s loop at track time 5 poses at 1; at exactly 4 it is back at 0.
    if (loop_) return float(std::fmod(trackTime_, d));
    return float(std::min(trackTime_, d));
}

}  // namespace skeleton
