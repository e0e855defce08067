#include "engine/scheduler/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/base/WeakRef.h"

namespace engine {

namespace {

constexpr const char* kTag = "engine";

// A call is due once the gathered time is within this of its due time. Frame times arrive as
// floats (1/60 s is 0.016666668f) and intervals as floats too (0.1f is 0.100000001f), so a sum
// of frames misses a decimal due time by a few nanoseconds either way. Without this slack a
// 0.1 s timer would fire on the 6th or the 7th frame depending on rounding.
constexpr double kTolerance = 1e-5;

// Catch-up limit: after a long hitch a timer makes at most this many calls in one update and
// drops the rest of its backlog, so a slow frame cannot cause a slower one.
constexpr int kMaxCallsPerUpdate = 100;

// Negative and NaN times make no sense for a timer: log and use 0.
float validTime(float seconds, const char* what) {
    if (seconds >= 0.f) return seconds;
    log(LogLevel::Warning, kTag, "Scheduler: %s %g s is not a valid time; using 0", what,
        static_cast<double>(seconds));
    return 0.f;
}

}  // namespace

// Storage. Every timer and update lives in its own heap block that is only freed after a pass,
// so a call-back always runs from memory that stays put whatever it schedules or removes.
// Removal only marks an entry; `settle` drops marked entries once no pass is running.
struct Scheduler::Impl {
    struct Target;

    struct Timer {
        // Hot fields first: a pass reads only these for the timers that are not due.
        double elapsed = 0;      // time gathered toward the next call, s (may be a hair below 0)
        double due = 0;          // time the next call needs: delay + interval first, then interval
        float interval = 0;      // s; 0 = once per update
        uint32_t callsLeft = 1;  // unused when forever
        bool forever = false;
        bool paused = false;
        bool removed = false;
        uint64_t startedInPass = 0;  // the pass that (re)started it does not advance it
        Target* target = nullptr;
        Callback cb;
    };

    struct Update {
        bool paused = false;
        bool removed = false;
        int priority = 0;
        Target* target = nullptr;
        Callback cb;
    };

    // Everything scheduled for one object, found by the object's address. Held weakly: when the
    // address is reused by a new object, `object` has expired and the record is stale.
    struct Target {
        const void* key = nullptr;
        WeakRef<Object> object;  // null for function handlers without an owner
        bool paused = false;
        bool touched = false;  // already queued for clean-up in this settle
        std::vector<Timer*> timers;
        Update* update = nullptr;  // the live update, if any

        bool stale() const { return object.expired(); }
        bool empty() const { return timers.empty() && !update; }
    };

    std::unordered_map<const void*, Target> targets;
    std::vector<Timer*> timers;       // scheduling order
    std::vector<Timer*> newTimers;    // scheduled during a pass; join `timers` after it
    std::vector<Update*> updates;     // priority order, then scheduling order
    std::vector<Update*> newUpdates;  // scheduled during a pass
    bool updating = false;
    bool dirty = false;       // some entry is marked removed
    size_t removedCount = 0;  // entries marked removed since the last settle
    uint64_t pass = 0;        // number of the running or last pass (the first is 1)
    size_t sweepAt = 64;      // sweep stale records once there are this many

    static const void* keyOf(const Callback& cb) { return static_cast<const void*>(cb.target()); }

    Target* find(const void* key) {
        auto it = targets.find(key);
        if (it == targets.end() || it->second.stale()) return nullptr;
        return &it->second;
    }
    const Target* find(const void* key) const { return const_cast<Impl*>(this)->find(key); }

    // The record for object, made if needed. A stale record (the previous object at that address
    // died) is emptied first, so the new object never inherits its timers or its pause.
    Target& obtain(const void* key, Object* object) {
        auto [it, inserted] = targets.try_emplace(key);
        Target& rec = it->second;
        if (inserted) {
            rec.key = key;
            rec.object = object;
        } else if (rec.stale()) {
            removeAllOf(rec);
            rec.paused = false;
            rec.object = object;
        }
        return rec;
    }

    static Timer* findTimer(const Target& rec, const Callback& cb) {
        for (Timer* t : rec.timers)
            if (!t->removed && t->cb.sameAs(cb)) return t;
        return nullptr;
    }

    // A removed timer of the same live target and method, not freed yet, is taken back instead
    // of making a new one, so that scheduling and unscheduling between updates does not pile up.
    Timer* revive(const Target& rec, const Callback& cb) {
        for (Timer* t : rec.timers) {
            if (t->removed && t->cb && t->cb.sameAs(cb)) {
                t->removed = false;
                if (removedCount) --removedCount;
                return t;
            }
        }
        return nullptr;
    }

    void remove(Timer& t) {
        if (t.removed) return;
        t.removed = true;
        dirty = true;
        ++removedCount;
    }
    void remove(Update& u) {
        if (u.target && u.target->update == &u) u.target->update = nullptr;
        if (u.removed) return;
        u.removed = true;
        dirty = true;
        ++removedCount;
    }

    // Between updates, drops removed entries once they are over half of all, so that a game that
    // schedules and removes lambdas without updating (or updating rarely) stays bounded.
    void tidy() {
        if (!updating && removedCount > 64 && removedCount * 2 > timers.size() + updates.size()) settle();
    }
    void removeAllOf(Target& rec) {
        for (Timer* t : rec.timers) remove(*t);
        if (rec.update) remove(*rec.update);
    }

    // Restarts t with new parameters, as if it had just been scheduled.
    void start(Timer& t, float interval, unsigned repeat, float delay) {
        t.interval = interval;
        t.elapsed = 0;
        t.due = static_cast<double>(delay) + interval;
        t.forever = repeat >= kRepeatForever;
        t.callsLeft = t.forever ? 0 : repeat + 1;
        t.startedInPass = updating ? pass : 0;
    }

    void insertSorted(Update* u) {
        auto pos = std::upper_bound(updates.begin(), updates.end(), u->priority,
                                    [](int p, const Update* x) { return p < x->priority; });
        updates.insert(pos, u);
    }

    // Makes the calls t owes after it gathered time. frameDt is the scaled dt of this update.
    void fire(Timer& t, float frameDt) {
        for (int calls = 0; t.elapsed + std::min(kTolerance, t.due * 0.5) >= t.due;) {
            if (!t.cb) {  // the target died: drop the timer without calling it
                remove(t);
                return;
            }
            const bool perFrame = t.interval <= 0.f;
            float arg = frameDt;
            if (perFrame) {
                t.elapsed = 0;
            } else {
                t.elapsed -= t.due;  // keep the remainder so long runs do not drift
                arg = t.interval;
            }
            t.due = t.interval;
            // Counted before the call, so that a call-back rescheduling itself is not undone.
            if (!t.forever && --t.callsLeft == 0) remove(t);
            t.cb(arg);
            // The call-back may have removed, paused or restarted this timer.
            if (perFrame || t.removed || t.paused || t.startedInPass == pass) return;
            if (++calls >= kMaxCallsPerUpdate) {
                if (t.elapsed >= t.due) t.elapsed = std::fmod(t.elapsed, t.due);
                return;
            }
        }
    }

    // After a pass: new entries join, removed ones are dropped, empty and stale records go.
    void settle() {
        if (!newTimers.empty()) {
            timers.insert(timers.end(), newTimers.begin(), newTimers.end());
            newTimers.clear();
        }
        for (Update* u : newUpdates) insertSorted(u);
        newUpdates.clear();

        // Records of objects that died with nothing due (a paused target with no timers, say)
        // are found by a sweep that runs each time the number of records has doubled.
        std::vector<Target*> touched;
        const bool sweep = targets.size() >= sweepAt;
        if (sweep) {
            for (auto& [key, rec] : targets) {
                if (!rec.stale() && !(rec.empty() && !rec.paused)) continue;
                removeAllOf(rec);
                rec.touched = true;
                touched.push_back(&rec);
            }
        }
        if (!dirty && touched.empty()) {
            if (sweep) sweepAt = std::max<size_t>(64, targets.size() * 2);
            return;
        }
        dirty = false;
        removedCount = 0;

        std::vector<Timer*> deadTimers;
        std::vector<Update*> deadUpdates;
        auto touch = [&touched](Target* rec) {
            if (rec && !rec->touched) {
                rec->touched = true;
                touched.push_back(rec);
            }
        };
        timers.erase(std::remove_if(timers.begin(), timers.end(),
                                    [&](Timer* t) {
                                        if (!t->removed) return false;
                                        touch(t->target);
                                        deadTimers.push_back(t);
                                        return true;
                                    }),
                     timers.end());
        updates.erase(std::remove_if(updates.begin(), updates.end(),
                                     [&](Update* u) {
                                         if (!u->removed) return false;
                                         touch(u->target);
                                         deadUpdates.push_back(u);
                                         return true;
                                     }),
                      updates.end());
        for (Target* rec : touched) {
            rec->timers.erase(std::remove_if(rec->timers.begin(), rec->timers.end(),
                                             [](const Timer* t) { return t->removed; }),
                              rec->timers.end());
        }
        for (Target* rec : touched) {
            rec->touched = false;
            if (rec->empty() && (!rec->paused || rec->stale())) targets.erase(rec->key);
        }
        if (sweep) sweepAt = std::max<size_t>(64, targets.size() * 2);

        // Last, with every list consistent: freeing a handler may run user code (a lambda's
        // captures), which may call back into the scheduler.
        for (Timer* t : deadTimers) delete t;
        for (Update* u : deadUpdates) delete u;
    }

    // Frees everything at once (no pass may be running). Repeats if freeing a handler scheduled
    // something new.
    void clearAll() {
        while (!timers.empty() || !updates.empty() || !newTimers.empty() || !newUpdates.empty() ||
               !targets.empty()) {
            std::vector<Timer*> deadTimers;
            std::vector<Update*> deadUpdates;
            deadTimers.swap(timers);
            deadTimers.insert(deadTimers.end(), newTimers.begin(), newTimers.end());
            newTimers.clear();
            deadUpdates.swap(updates);
            deadUpdates.insert(deadUpdates.end(), newUpdates.begin(), newUpdates.end());
            newUpdates.clear();
            targets.clear();
            dirty = false;
            removedCount = 0;
            for (Timer* t : deadTimers) delete t;
            for (Update* u : deadUpdates) delete u;
        }
    }
};

Scheduler::Scheduler() : impl_(std::make_unique<Impl>()) {}

// Cleared here rather than by ~Impl so that user code run by freeing a handler still finds a
// working scheduler.
Scheduler::~Scheduler() { impl_->clearAll(); }

void Scheduler::schedule(const Callback& cb, float interval, unsigned repeat, float delay, bool paused) {
    if (!cb) {
        // A handler whose target already died is dropped silently, like its calls would be.
        if (!cb.hasTarget()) log(LogLevel::Warning, kTag, "Scheduler: empty call-back not scheduled");
        return;
    }
    interval = validTime(interval, "interval");
    delay = validTime(delay, "delay");
    Impl& im = *impl_;
    im.tidy();
    Impl::Target& rec = im.obtain(Impl::keyOf(cb), cb.target());
    Impl::Timer* t = Impl::findTimer(rec, cb);
    if (!t) t = im.revive(rec, cb);
    if (!t) {
        t = new Impl::Timer;
        t->cb = cb;
        t->target = &rec;
        rec.timers.push_back(t);
        (im.updating ? im.newTimers : im.timers).push_back(t);
    }
    t->paused = paused || rec.paused;
    im.start(*t, interval, repeat, delay);
}

void Scheduler::scheduleOnce(const Callback& cb, float delay) { schedule(cb, 0.f, 0, delay, false); }

void Scheduler::unschedule(const Callback& cb) {
    if (!cb) return;
    Impl& im = *impl_;
    if (Impl::Target* rec = im.find(Impl::keyOf(cb)))
        if (Impl::Timer* t = Impl::findTimer(*rec, cb)) im.remove(*t);
}

bool Scheduler::isScheduled(const Callback& cb) const {
    if (!cb) return false;
    const Impl::Target* rec = impl_->find(Impl::keyOf(cb));
    return rec && Impl::findTimer(*rec, cb);
}

void Scheduler::scheduleUpdate(const Callback& cb, int priority, bool paused) {
    if (!cb) {
        if (!cb.hasTarget()) log(LogLevel::Warning, kTag, "Scheduler: empty update not scheduled");
        return;
    }
    if (!cb.target()) {
        log(LogLevel::Warning, kTag, "Scheduler: a per-frame update needs a target or an owner");
        return;
    }
    Impl& im = *impl_;
    im.tidy();
    Impl::Target& rec = im.obtain(Impl::keyOf(cb), cb.target());
    if (Impl::Update* old = rec.update) {
        if (old->cb.sameAs(cb) && old->priority == priority) {  // already there: keep its place
            old->paused = paused || rec.paused;
            return;
        }
        im.remove(*old);
    }
    auto* u = new Impl::Update;
    u->cb = cb;
    u->priority = priority;
    u->paused = paused || rec.paused;
    u->target = &rec;
    rec.update = u;
    if (im.updating) im.newUpdates.push_back(u);
    else im.insertSorted(u);
}

void Scheduler::unscheduleUpdate(const Object* target) {
    if (!target) return;
    Impl::Target* rec = impl_->find(target);
    if (rec && rec->update) impl_->remove(*rec->update);
}

void Scheduler::unscheduleAllForTarget(const Object* target) {
    if (!target) return;
    if (Impl::Target* rec = impl_->find(target)) impl_->removeAllOf(*rec);
}

void Scheduler::unscheduleAll() {
    Impl& im = *impl_;
    if (!im.updating) {
        im.clearAll();
        return;
    }
    for (auto& [key, rec] : im.targets) {
        im.removeAllOf(rec);
        rec.paused = false;
    }
}

void Scheduler::pauseTarget(const Object* target) {
    if (!target) return;
    Impl::Target& rec = impl_->obtain(target, const_cast<Object*>(target));
    rec.paused = true;
    for (Impl::Timer* t : rec.timers) t->paused = true;
    if (rec.update) rec.update->paused = true;
}

void Scheduler::resumeTarget(const Object* target) {
    if (!target) return;
    Impl::Target* rec = impl_->find(target);
    if (!rec) return;
    rec->paused = false;
    for (Impl::Timer* t : rec->timers) t->paused = false;
    if (rec->update) rec->update->paused = false;
}

bool Scheduler::isTargetPaused(const Object* target) const {
    if (!target) return false;
    const Impl::Target* rec = impl_->find(target);
    return rec && rec->paused;
}

void Scheduler::update(float dt) {
    Impl& im = *impl_;
    if (im.updating) {
        log(LogLevel::Warning, kTag, "Scheduler: update called from inside a call-back; ignored");
        return;
    }
    if (!(dt >= 0.f) || !std::isfinite(dt)) {
        log(LogLevel::Warning, kTag, "Scheduler: frame time %g s is not valid; using 0", static_cast<double>(dt));
        dt = 0.f;
    }
    double step = static_cast<double>(dt) * (timeScale_ > 0.f ? timeScale_ : 0.f);
    if (!std::isfinite(step)) step = 0;
    const float frameDt = static_cast<float>(step);

    im.updating = true;
    ++im.pass;

    // Per-frame updates first. Only the entries present now run; new ones wait in newUpdates.
    for (size_t i = 0, n = im.updates.size(); i < n; ++i) {
        Impl::Update& u = *im.updates[i];
        if (u.removed || u.paused) continue;
        if (!u.cb) {
            im.remove(u);
            continue;
        }
        u.cb(frameDt);
    }

    // Then the timers, in scheduling order.
    for (size_t i = 0, n = im.timers.size(); i < n; ++i) {
        Impl::Timer& t = *im.timers[i];
        if (t.removed || t.paused || t.startedInPass == im.pass) continue;
        t.elapsed += step;
        im.fire(t, frameDt);
    }

    im.updating = false;
    im.settle();
}

size_t Scheduler::count() const {
    const Impl& im = *impl_;
    size_t n = 0;
    for (const auto* list : {&im.timers, &im.newTimers})
        for (const Impl::Timer* t : *list) n += !t->removed && t->cb;
    for (const auto* list : {&im.updates, &im.newUpdates})
        for (const Impl::Update* u : *list) n += !u->removed && u->cb;
    return n;
}

}  // namespace engine
