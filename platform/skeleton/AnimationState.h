#pragma once
/// @file AnimationState.h
/// Plays animations of one skeleton data on numbered tracks, and poses skeletons with them.
///
/// Tracks: any index from 0 to kMaxTracks; the list grows as tracks are used. Each track plays one
/// entry at a time and may queue more. `apply` poses track 0 first, then 1, and so on, so a higher
/// track wins where two animate the same property.
///
/// Time: `update(dt)` advances every track by dt × the state's time scale × the entry's time
/// scale, starts queued entries when their time comes, and raises events; `apply(skeleton)` only
/// poses. The usual frame: update, apply, Skeleton::updateWorldTransform.
///
/// Lifecycle of an entry and the events it raises (listeners: TrackEvent.h):
/// - `setAnimation` starts an entry now, from time 0, replacing what plays on the track and
///   dropping what was queued there. The replaced entry raises End and never Complete; then the
///   new one raises Start.
/// - `addAnimation` queues an entry after the last one on the track. A delay > 0 is measured in
///   the previous entry's track time from its start; a delay ≤ 0 means "when the previous entry
///   ends": a non-looping one at its animation's end (or now, if it is already past it), a
///   looping one at the end of the loop in progress (of its first loop, if it has not started).
///   On an empty track the entry starts at once, or after delay seconds when delay > 0.
///   When a queued entry starts, the previous one raises End and the new one Start, at the exact
///   time within the update, so events and completions on both sides come in time order.
/// - A non-looping entry raises Complete once when its animation's end is passed, then holds the
///   last pose and stays current until replaced or cleared (`isComplete()` is true,
///   `currentAnimationName` answers ""). A looping entry raises Complete at every loop end, with
///   the number of loops done. A zero-length animation (or one shorter than 0.1 ms) completes once, at its first
///   update, looping or not.
/// - User events fire once each time their key's time is passed, across loop ends too, in time
///   order with the completions. Keys at time 0 fire at the first update. Seeking
///   (TrackEntry::setTrackTime) fires nothing for the span jumped over. Entries fading out under
///   a newer one raise no more events.
/// - `clearTrack` ends the entry playing (End) and drops the queue; the pose is left as it is.
///
/// Mixes: when an entry replaces another (set or queued), it fades in over the mix time for that
/// pair of animation names (`setMix`), else the default mix (0 = cut at once). During the fade
/// the old entry keeps playing underneath (a non-looping one holding its last frame) and the new
/// one is applied with alpha = mix time / mix duration, growing linearly from 0 to 1; rotations
/// take the short way. Attachment and draw-order keys of the entry fading out are not applied; the
/// new entry's are. Properties only the old animation keys keep the value it gave them last.
///
/// Listeners may do anything, including setting or clearing animations on this state, or
/// releasing it: events are queued while the state works and dispatched afterwards, from a queue
/// that keeps each entry alive for its call, with the state itself retained until the queue is
/// empty. Events caused by a listener are dispatched after the ones already waiting. (So the
/// state must be made with `new`, as every engine object; engine::makeRef does it.)
///
/// Bad input: an unknown animation name or a track index out of range is logged (tag
/// "skeleton") and answers null, leaving the track as it was.

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Object.h"
#include "engine/base/Ref.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/TrackEntry.h"
#include "skeleton/TrackEvent.h"

namespace skeleton {

class Skeleton;

class AnimationState : public engine::Object {
public:
    /// The highest track index accepted.
    static constexpr int kMaxTracks = 1000;

    /// A state playing animations of data (retained). Null data (logged) knows no animation.
    explicit AnimationState(SkeletonData* data);
    ~AnimationState() override;

    /// The data whose animations this state plays.
    SkeletonData* data() const { return data_.get(); }

    // --- Mixes -------------------------------------------------------------------------------

    /// Fade time in seconds when `to` replaces `from` (both animation names; an unknown name is
    /// logged and the mix ignored).
    void setMix(const std::string& from, const std::string& to, float seconds);
    /// The fade time for a pair: its own mix if set, else the default.
    float getMix(const std::string& from, const std::string& to) const;
    /// Fade time for pairs without their own mix (default 0).
    void setDefaultMix(float seconds) { defaultMix_ = seconds > 0.f ? seconds : 0.f; }
    float defaultMix() const { return defaultMix_; }

    // --- Playing -----------------------------------------------------------------------------

    /// Plays the named animation on a track now, from time 0, replacing what plays or waits there.
    /// Answers the new entry, or null (logged, track unchanged) for an unknown name or bad track.
    engine::Ref<TrackEntry> setAnimation(int track, const std::string& name, bool loop);
    /// Queues the named animation on a track (see the file comment for delay). Answers the new
    /// entry, or null (logged, track unchanged).
    engine::Ref<TrackEntry> addAnimation(int track, const std::string& name, bool loop, float delay);
    /// Ends the entry playing on a track (End) and drops its queue.
    void clearTrack(int track);
    /// clearTrack on every track.
    void clearTracks();

    /// The entry playing on a track, or null (nothing playing, or only waiting entries).
    TrackEntry* getCurrent(int track) const;
    /// The name of the animation playing on a track; "" when nothing plays or a non-looping entry
    /// has completed.
    std::string currentAnimationName(int track) const;
    /// One more than the highest track index used so far.
    size_t trackCount() const { return tracks_.size(); }

    /// Speed of the whole state (1 = normal); negative values are read as 0.
    void setTimeScale(float s) { timeScale_ = s > 0.f ? s : 0.f; }
    float timeScale() const { return timeScale_; }

    /// Advances every track by dt seconds (negative or NaN: 0), then dispatches the events raised.
    void update(float dt);
    /// Poses skeleton with every track's entries at their current times. Raises nothing.
    void apply(Skeleton& skeleton) const;

    /// Receives every entry's events (after the entry's own listener).
    void setListener(TrackListener listener) { listener_ = std::move(listener); }

private:
    struct Track {
        engine::Ref<TrackEntry> current;
        std::deque<engine::Ref<TrackEntry>> queue;
        /// Seconds waited by the first queued entry of a track with nothing playing.
        double waitTime = 0.0;
    };
    struct Pending {
        TrackEventType type;
        engine::Ref<TrackEntry> entry;
        int loopCount;
        const Event* event;
    };

    const Animation* findAnimation(const std::string& name, const char* caller) const;
    bool validTrack(int track, const char* caller) const;
    Track& track(int index);
    /// Makes entry current on its track: End for the one it replaces, Start for it.
    void begin(Track& track, engine::Ref<TrackEntry> entry);
    /// Moves entry's track time to t, raising its user events and completions in between.
    void advanceTo(TrackEntry& entry, double t);
    void applyEntry(const TrackEntry& entry, Skeleton& skeleton, float alpha, bool discrete) const;
    void queueEvent(TrackEventType type, TrackEntry* entry, int loopCount = 0, const Event* event = nullptr);
    void drain();

    engine::Ref<SkeletonData> data_;
    std::vector<Track> tracks_;
    std::map<std::pair<std::string, std::string>, float> mixes_;
    float defaultMix_ = 0.f;
    float timeScale_ = 1.f;
    TrackListener listener_;
    std::vector<Pending> pending_;
    bool draining_ = false;
};

}  // namespace skeleton
