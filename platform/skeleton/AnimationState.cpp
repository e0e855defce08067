/*
 * Each track holds a current entry, a queue behind it and a chain of older entries fading out
 * through mixingFrom_. Every switch goes through begin(), which links or cuts that chain, and
 * update() moves track time through advanceTo(). Both only add to pending_; drain() calls the
 * listeners once the tracks are consistent again. apply() changes no state here and poses from the
 * times update() left.
 */
#include "skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "skeleton/Skeleton.h"

namespace skeleton {
namespace {
constexpr const char* kTag = "skeleton";
/// Loops raised in one update at most; an enormous step over a tiny loop skips the oldest.
constexpr double kMaxLoopsPerUpdate = 1000.0;
/// Seconds; a looping animation shorter than this completes once, like an empty one.
constexpr double kShortestLoop = 1e-4;
}  // namespace

AnimationState::AnimationState(SkeletonData* data) : data_(data) {
    if (!data_) {
        engine::log(engine::LogLevel::Error, kTag, "animation state made without data; it knows no animation");
        // Empty data stands in, so the other methods can use data_ without a null check.
        data_ = engine::makeRef<SkeletonData>();
    }
}

AnimationState::~AnimationState() = default;

const Animation* AnimationState::findAnimation(const std::string& name, const char* caller) const {
    const Animation* a = data_->findAnimation(name);
    if (!a)
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s: no animation '%s'", data_->sourceName().c_str(), caller,
                    name.c_str());
    return a;
}

bool AnimationState::validTrack(int track, const char* caller) const {
    if (track >= 0 && track <= kMaxTracks) return true;
    engine::log(engine::LogLevel::Warning, kTag, "%s: %s: track %d is out of range 0..%d", data_->sourceName().c_str(),
                caller, track, kMaxTracks);
    return false;
}

AnimationState::Track& AnimationState::track(int index) {
    // Growing can move the tracks, so no Track reference may be held across a call that grows the
    // list. update() can hold one because listeners, which may add tracks, run only after its
    // loop.
    if (size_t(index) >= tracks_.size()) tracks_.resize(size_t(index) + 1);
    return tracks_[size_t(index)];
}

void AnimationState::setMix(const std::string& from, const std::string& to, float seconds) {
    if (!findAnimation(from, "setMix") || !findAnimation(to, "setMix")) return;
    mixes_[{from, to}] = seconds > 0.f ? seconds : 0.f;
}

float AnimationState::getMix(const std::string& from, const std::string& to) const {
    auto it = mixes_.find({from, to});
    // The pair is ordered: a mix set from walk to run does not apply from run to walk.
    return it == mixes_.end() ? defaultMix_ : it->second;
}

engine::Ref<TrackEntry> AnimationState::setAnimation(int index, const std::string& name, bool loop) {
    const Animation* animation = findAnimation(name, "setAnimation");
    if (!animation || !validTrack(index, "setAnimation")) return nullptr;
    Track& t = track(index);
    t.queue.clear();
    t.waitTime = 0.0;
    auto entry = engine::Ref<TrackEntry>::adopt(new TrackEntry(data_.get(), animation, index, loop));
    // Must be set before begin(), which reads it to choose between a fade and a cut.
    if (t.current) entry->mixDuration_ = getMix(t.current->animationName(), name);
    begin(t, entry);
    // Unless a dispatch is already running, Start is delivered before the caller receives the
    // entry.
    drain();
    return entry;
}

engine::Ref<TrackEntry> AnimationState::addAnimation(int index, const std::string& name, bool loop, float delay) {
    const Animation* animation = findAnimation(name, "addAnimation");
    if (!animation || !validTrack(index, "addAnimation")) return nullptr;
    Track& t = track(index);
    auto entry = engine::Ref<TrackEntry>::adopt(new TrackEntry(data_.get(), animation, index, loop));
    TrackEntry* last = !t.queue.empty() ? t.queue.back().get() : t.current.get();
    if (!last) {
        if (delay <= 0.f) {
            begin(t, entry);
            drain();
            return entry;
        }
        entry->delay_ = delay;
        t.waitTime = 0.0;
        t.queue.push_back(entry);
        return entry;
    }
    entry->mixDuration_ = getMix(last->animationName(), name);
    // The start is a point in the previous entry's track time. With a duration of 2 and no
    // positive delay, a looping entry at 5 gives 2 * (floor(2.5) + 1) = 6, and one exactly at 4
    // also gives 6, as a new loop has just begun. A non-looping one already at 3 gives 3, so the
    // switch comes with the next update. An entry still in the queue has no progress to count, so
    // its duration is used.
    double start = delay;
    if (delay <= 0.f) {
        const double d = last->duration();
        if (last != t.current.get()) start = d;
        else if (last->loop_ && d > 0.0) start = d * (std::floor(last->trackTime_ / d) + 1.0);
        else start = std::max(d, last->trackTime_);
    }
    entry->delay_ = start;
    t.queue.push_back(entry);
    return entry;
}

void AnimationState::clearTrack(int index) {
    if (index < 0 || size_t(index) >= tracks_.size()) return;
    Track& t = tracks_[size_t(index)];
    t.queue.clear();
    t.waitTime = 0.0;
    if (t.current) {
        // Queued before the track lets go of the entry, because the pending event takes its own
        // reference.
        queueEvent(TrackEventType::End, t.current.get());
        t.current->mixingFrom_ = nullptr;
        t.current = nullptr;
    }
    drain();
}

void AnimationState::clearTracks() {
    const bool wasDraining = draining_;
    draining_ = true;  // one dispatch for all tracks, after they are all clear
    for (size_t i = 0; i < tracks_.size(); ++i) clearTrack(int(i));
    // Restored rather than set to false: when a listener made this call, the outer dispatch is
    // still running and must deliver these events itself.
    draining_ = wasDraining;
    drain();
}

TrackEntry* AnimationState::getCurrent(int index) const {
    if (index < 0 || size_t(index) >= tracks_.size()) return nullptr;
    return tracks_[size_t(index)].current.get();
}

std::string AnimationState::currentAnimationName(int index) const {
    const TrackEntry* e = getCurrent(index);
    if (!e || (!e->loop() && e->isComplete())) return std::string();
    return e->animationName();
}

void AnimationState::begin(Track& t, engine::Ref<TrackEntry> entry) {
    engine::Ref<TrackEntry> old = t.current;
    if (old) {
        queueEvent(TrackEventType::End, old.get());
        // The old entry keeps its own mixingFrom_, so interrupting a fade makes a longer chain. On
        // a cut, whatever was fading beneath the old entry is dropped with it.
        if (entry->mixDuration_ > 0.f) entry->mixingFrom_ = old;
        else old->mixingFrom_ = nullptr;
    }
    t.current = entry;
    queueEvent(TrackEventType::Start, entry.get());
}

void AnimationState::update(float dt) {
    // Written as a negated test because NaN fails every comparison and so becomes 0 too.
    if (!(dt > 0.f)) dt = 0.f;
    const double scaled = double(dt) * double(timeScale_);
    for (size_t ti = 0; ti < tracks_.size(); ++ti) {
        Track& t = tracks_[ti];
        double r = scaled;
        if (!t.current) {
            if (t.queue.empty()) continue;
            t.waitTime += r;
            const double wait = t.queue.front()->delay_;
            if (t.waitTime < wait) continue;
            // Only the time beyond the delay goes to the new entry: 0.4 s waited plus a step of
            // 0.2 s against a delay of 0.5 s leaves 0.1 s.
            r = t.waitTime - wait;
            t.waitTime = 0.0;
            engine::Ref<TrackEntry> next = t.queue.front();
            t.queue.pop_front();
            begin(t, next);
        }

        // Entries fading out underneath keep playing in real time, raising nothing.
        for (TrackEntry* f = t.current->mixingFrom_.get(); f; f = f->mixingFrom_.get()) {
            const double d = r * double(f->timeScale_);
            f->trackTime_ += d;
            f->mixTime_ += d;
        }

        // One update may pass through several queued entries; each pass either starts one and goes
        // round with the time left, or spends the rest and stops.
        while (true) {
            TrackEntry& e = *t.current;
            const double s = e.timeScale_;
            const double d = r * s;
            if (!t.queue.empty() && e.trackTime_ + d >= t.queue.front()->delay_) {
                // A delay already behind the track time starts the entry now, as time never runs
                // backwards here.
                const double startAt = std::max(e.trackTime_, t.queue.front()->delay_);
                const double used = startAt - e.trackTime_;
                advanceTo(e, startAt);
                // Track time is turned back into state time. At scale 2, going from 0.9 to a start
                // at 1.0 uses 0.1 of track time but only 0.05 s, so 0.3 s leaves 0.25 s. At scale
                // 0 nothing was used and r stays.
                r = s > 0.0 ? std::max(0.0, r - used / s) : r;
                engine::Ref<TrackEntry> next = t.queue.front();
                t.queue.pop_front();
                begin(t, next);
                continue;
            }
            advanceTo(e, e.trackTime_ + d);
            break;
        }

        // Drop entries whose fade is over.
        for (TrackEntry* e = t.current.get(); e; e = e->mixingFrom_.get()) {
            // The walk goes from newest to oldest, so the first finished fade releases everything
            // beneath it and nothing is left to visit.
            if (e->mixingFrom_ && e->mixTime_ >= double(e->mixDuration_)) {
                e->mixingFrom_ = nullptr;
                break;
            }
        }
    }
    drain();
}

void AnimationState::advanceTo(TrackEntry& e, double to) {
    // Kept apart from trackTime_ because it may lie below 0, which lets a key at time 0 pass the
    // test below.
    const double from = e.eventFrom_;
    if (to < e.trackTime_) to = e.trackTime_;
    e.mixTime_ += to - e.trackTime_;
    e.trackTime_ = to;
    e.eventFrom_ = to;

    const auto& events = e.animation_->events();
    const double duration = e.animation_->duration();
    // Open at the start and closed at the end, so a key exactly at the end of one update fires
    // there and not again in the next.
    auto within = [&](double t) { return t > from && t <= to; };

    // Animations shorter than this loop as if they had no length: a looping key at 1e-30 s must
    // not turn one update into an endless count of loops.
    if (!e.loop_ || duration < kShortestLoop) {
        for (const Event& ev : events)
            if (within(ev.time)) queueEvent(TrackEventType::Event, &e, 0, &ev);
        if (within(duration) && e.completedLoops_ == 0) queueEvent(TrackEventType::Complete, &e, ++e.completedLoops_);
        return;
    }

    // Loop k covers track times [k·duration, (k+1)·duration). Counted with an integer, so the
    // walk ends even where k + 1 rounds back to k.
    double first = from < 0.0 ? 0.0 : std::floor(from / duration);
    // With a duration of 2, going from 1.5 to 4.5 walks loops 0, 1 and 2. The window drops keys up
    // to 1.5 and after 4.5, and completions are raised at 2 and 4.
    const double last = std::floor(to / duration);
    if (last - first > kMaxLoopsPerUpdate) first = last - kMaxLoopsPerUpdate;
    const long loops = long(last - first);
    for (long i = 0; i <= loops; ++i) {
        const double base = (first + double(i)) * duration;
        for (const Event& ev : events)
            if (within(base + ev.time)) queueEvent(TrackEventType::Event, &e, 0, &ev);
        // Queued after the loop's keys, so a key at the very end comes before the completion and a
        // key at time 0 of the next loop after it.
        if (within(base + duration)) queueEvent(TrackEventType::Complete, &e, ++e.completedLoops_);
    }
}

void AnimationState::apply(Skeleton& skeleton) const {
    for (const Track& t : tracks_) {
        if (t.current) applyEntry(*t.current, skeleton, t.current->alpha_, true);
    }
}

void AnimationState::applyEntry(const TrackEntry& e, Skeleton& skeleton, float alpha, bool discrete) const {
    float mix = 1.f;
    if (const TrackEntry* from = e.mixingFrom_.get()) {
        // The recursion poses the oldest entry first, so each newer one blends over the result.
        applyEntry(*from, skeleton, from->alpha_, false);
        // With 0.1 s of a 0.4 s fade done the mix is 0.25, and an entry alpha of 0.8 is applied as
        // 0.2.
        if (e.mixDuration_ > 0.f) mix = float(std::min(1.0, e.mixTime_ / double(e.mixDuration_)));
    }
    e.animation_->apply(skeleton, e.animationTime(), alpha * mix, discrete);
}

void AnimationState::queueEvent(TrackEventType type, TrackEntry* entry, int loopCount, const Event* event) {
    pending_.push_back(Pending{type, engine::Ref<TrackEntry>(entry), loopCount, event});
}

void AnimationState::drain() {
    if (draining_) return;  // the running dispatch will reach the new events
    draining_ = true;
    engine::Ref<AnimationState> keepAlive(this);  // a listener may release the last other owner
    // The size is read again on each pass, so events queued by a listener are dispatched in this
    // same loop.
    for (size_t i = 0; i < pending_.size(); ++i) {
        Pending p = pending_[i];  // copied: listeners may append and move the vector
        TrackEvent ev;
        ev.type = p.type;
        ev.trackIndex = p.entry->trackIndex();
        ev.entry = p.entry.get();
        ev.loopCount = p.loopCount;
        ev.event = p.event;
        const TrackListener own = p.entry->listener_;  // copies: a listener may replace itself
        if (own) own(ev);
        const TrackListener shared = listener_;
        if (shared) shared(ev);
    }
    // Cleared only at the end, as removing entries earlier would shift the indices the loop uses.
    pending_.clear();
    draining_ = false;
}

}  // namespace skeleton
