#pragma once
/// @file Scheduler.h
/// Timed call-backs on any engine object: every frame, every interval, after a delay, a given
/// number of times, or once. Targets are held weakly: a call-back whose target died is dropped.
///
/// Rules:
/// - A call-back receives the time since its previous call (for interval timers, the interval
///   that elapsed; for per-frame ones, the frame's dt), in seconds.
/// - `repeat` counts the calls after the first: repeat 0 calls once, repeat 4 calls 5 times,
///   kRepeatForever never stops by itself. Use `scheduleOnce` for one call after a delay.
/// - Scheduling a call-back (same target, same member function) that is already scheduled
///   updates its interval, repeat and delay instead of adding a second copy.
/// - Everything may be called from inside a call-back, including unscheduling that very
///   call-back, scheduling new ones (they first run on the next update) and pausing targets.
/// - A paused target's call-backs do not run and their pending time does not advance; on resume
///   they continue with the time they had left.
/// - Per-frame updates run before interval timers, in ascending priority, then in order of
///   scheduling. Game thread only.
///
/// Timing:
/// - An interval timer makes its first call once `delay + interval` seconds have gathered, then
///   one every `interval`. The remainder is carried from call to call, so a 0.1 s timer makes
///   exactly 600 calls in a minute of 1/60 s frames. Due times are met within 10 microseconds,
///   which absorbs the rounding of float frame times (six frames of 1/60 s reach 0.1 s).
/// - After a long frame a timer catches up: one call per interval that elapsed, each receiving
///   the interval, at most 100 calls per timer per update; the rest of a longer backlog is dropped.
/// - Interval 0 means once per update (every update call is a frame, even with dt 0), starting
///   with the first update after `delay` has gathered; such a call receives the frame's dt.
///   So `schedule(cb, 0, 0, 2.f)` calls once, on the first update that reaches 2 s.
/// - Interval timers run in the order they were scheduled (scheduling again keeps the place).
///
/// Identity:
/// - Member-function handlers are found again by (target, member function). A function-object
///   handler (a lambda) only matches itself, so scheduling one always adds a timer and
///   `unschedule`/`isScheduled` cannot find it through a copy: give it an owner and remove it
///   with `unscheduleAllForTarget(owner)` (or let the owner die), or let its repeat run out.
///   A function object without an owner can only be removed by `unscheduleAll`.
/// - Target arguments are the object's engine::Object address; null targets are ignored.
///
/// Do not destroy the scheduler from inside one of its call-backs, and do not call `update`
/// from inside one (it is refused with a log line).

#include <cstdint>
#include <memory>

#include "engine/base/Handler.h"

namespace engine {

class Object;

class Scheduler {
public:
    using Callback = Handler<void(float)>;
    static constexpr unsigned kRepeatForever = 0xFFFFFFFEu;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Calls cb every `interval` seconds (0 = every frame), 1 + repeat times, the first call after
    /// `delay` seconds (added to the first interval). `paused` starts this timer paused (until
    /// resumeTarget); it also starts paused when its target is paused. Scheduling a timer that
    /// exists restarts it with the new interval, repeat and delay, keeping its place in the order.
    /// Negative or NaN times are logged and taken as 0; a handler whose target died is ignored.
    void schedule(const Callback& cb, float interval, unsigned repeat = kRepeatForever, float delay = 0.f,
                  bool paused = false);
    /// Calls cb once, `delay` seconds from now (0: on the next update). Same as
    /// schedule(cb, 0, 0, delay).
    void scheduleOnce(const Callback& cb, float delay);
    /// Removes the timer of that target and member function, if any (also from inside it).
    void unschedule(const Callback& cb);
    /// True when that call-back is scheduled.
    bool isScheduled(const Callback& cb) const;

    /// A per-frame call of cb, ordered by priority (smaller first). One per target: scheduling
    /// another update for the same target replaces it (the same handler and priority again keep
    /// it as it is). cb needs a target or an owner; it receives the frame's scaled dt.
    void scheduleUpdate(const Callback& cb, int priority = 0, bool paused = false);
    /// Removes the per-frame update of target.
    void unscheduleUpdate(const Object* target);

    /// Removes every timer and the update of target.
    void unscheduleAllForTarget(const Object* target);
    /// Removes everything, and forgets which targets were paused.
    void unscheduleAll();

    /// Pauses every call-back of target; new ones scheduled for it start paused (the pause is
    /// remembered even while target has no call-backs, until it dies or is resumed).
    void pauseTarget(const Object* target);
    /// Resumes target's call-backs where they stopped.
    void resumeTarget(const Object* target);
    /// True between pauseTarget and resumeTarget of target.
    bool isTargetPaused(const Object* target) const;

    /// Multiplies dt in every update (1 = real time; 0 freezes all timing: per-frame calls still
    /// run, with dt 0). Negative or NaN scales count as 0.
    void setTimeScale(float scale) { timeScale_ = scale; }
    float timeScale() const { return timeScale_; }

    /// Advances every timer by dt seconds (times the time scale) and runs the call-backs that are
    /// due. A negative or NaN dt is logged and taken as 0. Allocates nothing unless something
    /// was scheduled or removed.
    void update(float dt);

    /// Number of live timers and updates, paused ones included (for tests and statistics).
    size_t count() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    float timeScale_ = 1.f;
};

}  // namespace engine
