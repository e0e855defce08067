#pragma once
/// @file TrackEntry.h
/// One animation played on one track of an animation state: its time, loop flag, speed, mix and
/// listener. Made by AnimationState::setAnimation and addAnimation; hold an engine::Ref to keep
/// one past its time on the track.
///
/// Times: the track time counts seconds since the entry started playing, scaled by its own time
/// scale (and the state's). The animation time is the track time wrapped into the animation for a
/// looping entry, or held at its end for a non-looping one.

#include <string>

#include "engine/base/Object.h"
#include "engine/base/Ref.h"
#include "skeleton/Animation.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/TrackEvent.h"

namespace skeleton {

class TrackEntry : public engine::Object {
public:
    ~TrackEntry() override;

    /// The animation played, and its name.
    const Animation& animation() const { return *animation_; }
    const std::string& animationName() const { return animation_->name(); }
    /// The animation's duration in seconds.
    float duration() const { return animation_->duration(); }
    /// The track the entry was made for.
    int trackIndex() const { return trackIndex_; }

    /// Whether the animation repeats; may be changed while it plays.
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }

    /// Speed of this entry (1 = normal, 0 = frozen); negative values are read as 0.
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s > 0.f ? s : 0.f; }

    /// How strongly the entry poses the skeleton (1 = fully), for layering tracks.
    float alpha() const { return alpha_; }
    void setAlpha(float a) { alpha_ = a; }

    /// For a queued entry: the track time of the entry before it at which it starts (for the
    /// first entry queued on an empty track: seconds from when it was queued).
    double delay() const { return delay_; }

    /// Seconds played (entry time scale applied).
    double trackTime() const { return trackTime_; }
    /// Seeks. No user event or completion is raised for the span jumped over, in either
    /// direction; from here on, keys after the new time fire as it is passed.
    void setTrackTime(double t);
    /// The time the animation is posed at (see the file comment).
    float animationTime() const;
    /// True once the track time reached the animation's end (for a looping entry: its first end).
    bool isComplete() const { return trackTime_ >= double(animation_->duration()); }
    /// The number of Complete events raised so far.
    int completedLoops() const { return completedLoops_; }

    /// Seconds over which this entry fades in over the one it replaced (0 = at once). Set from
    /// the state's mixes when the entry is made; may be changed before it starts.
    float mixDuration() const { return mixDuration_; }
    void setMixDuration(float s) { mixDuration_ = s > 0.f ? s : 0.f; }
    /// Seconds into the fade.
    double mixTime() const { return mixTime_; }
    /// The entry being faded out under this one, or null once the fade is over.
    TrackEntry* mixingFrom() const { return mixingFrom_.get(); }

    /// A listener for this entry's events only, called before the state's listener.
    void setListener(TrackListener listener) { listener_ = std::move(listener); }
    const TrackListener& listener() const { return listener_; }

private:
    friend class AnimationState;
    TrackEntry(SkeletonData* data, const Animation* animation, int trackIndex, bool loop);

    engine::Ref<SkeletonData> data_;  // keeps animation_ alive
    const Animation* animation_;
    int trackIndex_;
    bool loop_;
    float timeScale_ = 1.f;
    float alpha_ = 1.f;
    double delay_ = 0.0;
    double trackTime_ = 0.0;
    /// Keys at track times after this fire next; -1 before the first update, so that keys at 0
    /// fire then.
    double eventFrom_ = -1.0;
    int completedLoops_ = 0;
    float mixDuration_ = 0.f;
    double mixTime_ = 0.0;
    engine::Ref<TrackEntry> mixingFrom_;
    TrackListener listener_;
};

}  // namespace skeleton
