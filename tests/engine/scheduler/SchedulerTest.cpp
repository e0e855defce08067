/*
 * Checks when, how often and in what order the scheduler calls its handlers, and what becomes of
 * them when targets pause, restart or die. Time is driven by hand: a Rig raises the frame number
 * in its World and then updates its scheduler, so expected frames can be worked out on paper.
 * Probes are the targets; each call adds its frame and dt to a list of the probe's own and its
 * name to the journal shared through the World. Hooks on the probes change the scheduler in the
 * middle of an update. A World has to outlive its probes, because their destructors still write to
 * the journal.
 */
#include "engine/scheduler/Scheduler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/base/Ref.h"

namespace {

using engine::Ref;
using engine::Scheduler;

constexpr float kFrame = 1.f / 60.f;
constexpr unsigned kForever = Scheduler::kRepeatForever;

// Shared by the probes of one test: the frame number and a journal of every call in order.
struct World {
    // Stays 0 until the first run, so the first update made through Rig::run is frame 1.
    int frame = 0;
    std::vector<std::string> journal;
};

// A plain engine object (not a node) that records its calls. Hooks let a test act from inside a
// call-back; they run last, from a copy, because a hook may destroy the probe.
class Probe : public engine::Object {
public:
    struct Call {
        int frame;
        float dt;
    };

    Probe(World& world, std::string name) : world_(world), name_(std::move(name)) {}
    // The journal entry comes before the hook, so whatever the hook causes is listed after the
    // death.
    ~Probe() override {
        world_.journal.push_back(name_ + ".destroyed");
        if (onDestroy) onDestroy(this);
    }

    void tick(float dt) { record(ticks, "tick", dt, onTick); }
    void tock(float dt) { record(tocks, "tock", dt, onTock); }
    void step(float dt) { record(steps, "step", dt, onStep); }

    std::vector<Call> ticks, tocks, steps;
    std::function<void()> onTick, onTock, onStep;
    std::function<void(Probe*)> onDestroy;

private:
    // The call is recorded before the hook runs, so a hook that looks at ticks.size() already
    // counts the present call. Nothing may touch the members after the hook: it can release the
    // last reference, and only the local copy of the function then survives to return from.
    void record(std::vector<Call>& calls, const char* what, float dt, const std::function<void()>& hook) {
        calls.push_back({world_.frame, dt});
        world_.journal.push_back(name_ + "." + what);
        if (hook) {
            auto copy = hook;
            copy();
        }
    }

    World& world_;
    std::string name_;
};

// A handler is identified by its target and method, so a callback built afresh here still finds
// the timer scheduled with an earlier one. It does not keep the probe alive, which the lifetime
// tests depend on.
Scheduler::Callback tick(Probe* p) { return {p, &Probe::tick}; }
Scheduler::Callback tock(Probe* p) { return {p, &Probe::tock}; }
Scheduler::Callback step(Probe* p) { return {p, &Probe::step}; }

std::vector<int> framesOf(const std::vector<Probe::Call>& calls) {
    std::vector<int> out;
    for (const auto& c : calls) out.push_back(c.frame);
    return out;
}

// A scheduler, its probes and a frame loop at 1/60 s.
struct Rig {
    // Declared before the scheduler and so destroyed after it. A probe held only by a scheduled
    // lambda can still write to the journal while the scheduler is torn down.
    World world;
    Scheduler sched;

    // adopt takes over the reference the new object starts with, so setting the returned Ref to
    // null destroys the probe if nothing else holds it.
    Ref<Probe> make(const char* name) { return Ref<Probe>::adopt(new Probe(world, name)); }
    // The frame number goes up before the update, so calls made in the first round carry frame 1.
    // Tests that call sched.update directly leave the number as it was.
    void run(int frames, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) {
            ++world.frame;
            sched.update(dt);
        }
    }
};

// Keeps the warnings logged while it lives.
struct LogCapture {
    std::vector<std::string> lines;
    engine::LogSink previous;
    // The sink captures this, so the capture has to stay where it was built until the destructor
    // puts the previous sink back. Messages below Warning are dropped, which lets tests count
    // exact numbers of lines.
    LogCapture() {
        previous = engine::setLogSink([this](engine::LogLevel level, const std::string&, const std::string& msg) {
            if (level >= engine::LogLevel::Warning) lines.push_back(msg);
        });
    }
    ~LogCapture() { engine::setLogSink(previous); }
};

class SchedulerFixture : public testing::Test {
protected:
    Rig rig;
    // Short names for the parts of rig, which must be declared first for these references to bind
    // to it.
    Scheduler& sched = rig.sched;
    World& world = rig.world;
};

using SchedulerTiming = SchedulerFixture;
using SchedulerIdentity = SchedulerFixture;
using SchedulerPause = SchedulerFixture;
using SchedulerReentry = SchedulerFixture;
using SchedulerLifetime = SchedulerFixture;
using SchedulerUpdates = SchedulerFixture;
using SchedulerInput = SchedulerFixture;

// ---- Counts and timing ---------------------------------------------------------------------

TEST(SchedulerRepeat, MakesOnePlusRepeatCalls) {
    // The endless rows follow from the run length: 60 s / 0.1 s = 600 calls, and 60 × 60 = 3600
    // when the interval is 0. The others make repeat + 1 calls, whatever time is left.
    struct Case {
        float interval;
        unsigned repeat;
        size_t calls;  // in 60 s of 1/60 s frames
    } cases[] = {
        {0.1f, 0, 1}, {0.1f, 4, 5}, {0.1f, kForever, 600}, {0.f, 0, 1}, {0.f, 4, 5}, {0.f, kForever, 3600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "interval " << c.interval << " repeat " << c.repeat);
        Rig r;
        auto p = r.make("p");
        r.sched.schedule(tick(p), c.interval, c.repeat);
        r.run(3600);
        EXPECT_EQ(p->ticks.size(), c.calls);
        // A timer that has used up its repeats removes itself, so only the endless ones are still
        // counted.
        EXPECT_EQ(r.sched.count(), c.repeat == kForever ? 1u : 0u);
        EXPECT_EQ(r.sched.isScheduled(tick(p)), c.repeat == kForever);
    }
}

TEST(SchedulerRepeat, ScheduleOnceCallsOnceAfterItsDelay) {
    Rig r;
    auto p = r.make("p");
    // 0.5 s at 60 frames a second is due on frame 30. The remaining 90 frames would expose a
    // second call.
    r.sched.scheduleOnce(tick(p), 0.5f);
    auto q = r.make("q");
    r.sched.scheduleOnce(tick(q), 0.f);
    r.run(120);
    EXPECT_EQ(framesOf(p->ticks), std::vector<int>{30});
    EXPECT_EQ(framesOf(q->ticks), std::vector<int>{1});  // the next update
}

TEST(SchedulerTimingTable, FirstCallAfterDelayPlusIntervalThenEveryInterval) {
    // The first call is due at delay + interval: 0.5 + 0.25 = 0.75 s is frame 45, and the next
    // ones follow every 15 frames. With interval 0 the delay alone counts, so 0.5 s gives 30, 31,
    // 32.
    struct Case {
        float interval, delay;
        unsigned repeat;
        std::vector<int> frames;  // frames of the first calls
        bool complete;            // frames lists every call
        float frame = kFrame;     // 1/60 s rounds up as a float, 1/50 s rounds down
    } cases[] = {
        {0.f, 2.0f, 0, {120}, true},             // a session timer: once, after 2 s
        {0.f, 0.f, 2, {1, 2, 3}, true},          // every frame, starting with the next update
        {0.f, 0.5f, 2, {30, 31, 32}, true},      // every frame after a delay
        {0.1f, 0.f, kForever, {6, 12, 18, 24, 30, 36}, false},
        {0.35f, 0.f, kForever, {21, 42, 63}, false},
        {0.25f, 0.5f, kForever, {45, 60, 75}, false},
        {1.0f, 3.0f, kForever, {240, 300, 360}, false},
        {1.0f, 0.2f, kForever, {72, 132, 192}, false},
        {9.0f, 0.f, 1, {540, 1080}, true},
        {0.f, 2.0f, 0, {100}, true, 1.f / 50.f},
        {0.1f, 0.f, kForever, {5, 10, 15, 20}, false, 1.f / 50.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "interval " << c.interval << " delay " << c.delay << " frame " << c.frame);
        Rig r;
        auto p = r.make("p");
        r.sched.schedule(tick(p), c.interval, c.repeat, c.delay);
        // The 120 extra frames give a timer that should be finished the chance to call once too
        // often.
        r.run(c.frames.back() + 120, c.frame);
        std::vector<int> got = framesOf(p->ticks);
        // Only open-ended rows are trimmed to the listed length. A complete row keeps its surplus
        // calls, so they fail the comparison.
        if (!c.complete && got.size() > c.frames.size()) got.resize(c.frames.size());
        EXPECT_EQ(got, c.frames);
    }
}

TEST_F(SchedulerTiming, StepEveryDurationPlusPadRunsExactlyNTimesOnTime) {
    // The swap step of a mini-game: every (d + 0.01) s, N calls, i.e. repeat N - 1.
    for (float d : {0.2f, 0.3f, 0.45f, 0.5f}) {
        for (unsigned n : {1u, 3u, 8u}) {
            SCOPED_TRACE(testing::Message() << "d " << d << " N " << n);
            Rig r;
            auto p = r.make("p");
            const float period = d + 0.01f;
            r.sched.schedule(tick(p), period, n - 1);
            // Runs 2 s past the last due time, rounded up to whole frames. For d 0.5 and N 8 that
            // is 8 × 0.51 + 2 = 6.08 s, or 365 frames.
            r.run(static_cast<int>(std::ceil((n * period + 2.f) * 60.f)));
            ASSERT_EQ(p->ticks.size(), n);
            for (unsigned k = 1; k <= n; ++k) {
                // Each due time is counted from the start and not from the call before, so
                // lateness cannot add up unseen. Call 3 at 0.51 s is due at 1.53 s and belongs on
                // frame 92, at 1.533 s.
                const double dueAt = k * static_cast<double>(period);
                const double at = p->ticks[k - 1].frame / 60.0;
                EXPECT_GE(at, dueAt - 1e-4) << "call " << k << " came early";
                // The frame before the call must still lie ahead of the due time: for that call 3,
                // frame 91 is at 1.517 s, short of 1.53.
                EXPECT_LT(at - 1.0 / 60.0, dueAt) << "call " << k << " came a frame late";
                // A timer with an interval is handed the interval itself, not the time that passed
                // since its last call.
                EXPECT_FLOAT_EQ(p->ticks[k - 1].dt, period);
            }
        }
    }
}

TEST_F(SchedulerTiming, TenthOfASecondTimerDoesNotDriftOverTenMinutes) {
    auto p = rig.make("p");
    sched.schedule(tick(p), 0.1f, kForever);
    for (int second = 1; second <= 600; ++second) {
        rig.run(60);
        // Checked every second, so the first call that slips over a boundary is reported with its
        // time. At the end 6000 calls must have been made in 36000 frames.
        ASSERT_EQ(p->ticks.size(), static_cast<size_t>(10 * second)) << "after " << second << " s";
    }
}

TEST_F(SchedulerTiming, LongFrameCatchesUpOneCallPerIntervalWithinACap) {
    auto p = rig.make("p");
    sched.schedule(tick(p), 0.1f, kForever);
    sched.update(1.0f);
    ASSERT_EQ(p->ticks.size(), 10u);
    // Every catch-up call gets one interval as its dt, so the ten together account for the whole
    // second.
    for (const auto& c : p->ticks) EXPECT_FLOAT_EQ(c.dt, 0.1f);

    sched.update(0.05f);  // the remainder is carried: half an interval, then a whole one
    EXPECT_EQ(p->ticks.size(), 10u);
    sched.update(0.05f);
    EXPECT_EQ(p->ticks.size(), 11u);

    p->ticks.clear();
    sched.update(100.f);  // a hitch: capped, and the backlog does not spill into later frames
    // 100 s would owe 1000 calls, and one update makes 100 of them at most.
    EXPECT_EQ(p->ticks.size(), 100u);
    sched.update(kFrame);
    // One more call is allowed, since the short frame may complete an interval. Any higher count
    // means the dropped backlog came back.
    EXPECT_LE(p->ticks.size(), 101u);

    auto q = rig.make("q");
    sched.schedule(tick(q), 0.1f, 4);
    sched.update(1.0f);
    // The second would owe ten calls, but 1 + 4 repeats end the timer after five.
    EXPECT_EQ(q->ticks.size(), 5u);  // the repeat count still holds
    EXPECT_FALSE(sched.isScheduled(tick(q)));
}

TEST_F(SchedulerTiming, TimeScaleMultipliesEveryDt) {
    auto p = rig.make("p");
    sched.schedule(tick(p), 0.1f, kForever);
    sched.scheduleUpdate(step(p));
    sched.schedule(tock(p), 0.f, kForever);
    sched.setTimeScale(2.f);
    // Each frame counts double, 30 × 2 / 60 = 1 s, which is ten intervals of 0.1 s.
    rig.run(30);  // 0.5 s of frames = 1 s of scheduler time
    EXPECT_EQ(p->ticks.size(), 10u);
    EXPECT_FLOAT_EQ(p->steps.back().dt, 2 * kFrame);
    EXPECT_FLOAT_EQ(p->tocks.back().dt, 2 * kFrame);

    sched.setTimeScale(0.f);
    auto q = rig.make("q");
    sched.scheduleOnce(tick(q), 0.5f);
    // Ten seconds of frames add no scheduler time at scale 0, so neither the repeating timer nor
    // the new one-shot comes due.
    rig.run(600);
    EXPECT_EQ(p->ticks.size(), 10u);
    EXPECT_TRUE(q->ticks.empty());
    // 30 frames at double speed plus these 600.
    EXPECT_EQ(p->steps.size(), 630u);  // per-frame calls still run, with dt 0
    EXPECT_EQ(p->steps.back().dt, 0.f);
}

// ---- Identity ------------------------------------------------------------------------------

TEST_F(SchedulerIdentity, SchedulingAgainRestartsInsteadOfDuplicating) {
    auto p = rig.make("p");
    sched.schedule(tick(p), 1.0f, kForever);
    rig.run(20);
    // Restarted on frame 20 with an interval of 30 frames, so it is due on 50 and, with its one
    // repeat, on 80. The old timer would have called on frame 60.
    sched.schedule(tick(p), 0.5f, 1);  // new interval and repeat, counted from now
    EXPECT_EQ(sched.count(), 1u);
    rig.run(180);
    EXPECT_EQ(framesOf(p->ticks), (std::vector<int>{50, 80}));

    auto q = rig.make("q");
    sched.schedule(tick(q), 0.f, 2);
    rig.run(2);
    sched.schedule(tick(q), 0.f, 2);  // the repeat count starts again
    rig.run(10);
    // Two of the first three calls were made before the restart, which then grants three new ones.
    EXPECT_EQ(q->ticks.size(), 5u);
}

TEST_F(SchedulerIdentity, OtherMethodOrOtherTargetIsAnotherTimer) {
    auto p = rig.make("p");
    auto q = rig.make("q");
    sched.schedule(tick(p), 0.1f);
    sched.schedule(tock(p), 0.1f);
    sched.schedule(tick(q), 0.1f);
    EXPECT_EQ(sched.count(), 3u);
    // Removes a single pair of target and method. The same method on q and the other method on p
    // must keep running.
    sched.unschedule(tick(p));
    EXPECT_FALSE(sched.isScheduled(tick(p)));
    EXPECT_TRUE(sched.isScheduled(tock(p)));
    EXPECT_TRUE(sched.isScheduled(tick(q)));
    rig.run(6);
    EXPECT_TRUE(p->ticks.empty());
    EXPECT_EQ(p->tocks.size(), 1u);
    EXPECT_EQ(q->ticks.size(), 1u);
}

TEST_F(SchedulerIdentity, FunctionObjectsAreSeparateTimersRemovedThroughTheirOwner) {
    int loose = 0, owned = 0;
    // A plain function object has no target, so no single timer can be named for removal; here
    // these two go only with unscheduleAll.
    Scheduler::Callback looseCb = [&loose](float) { ++loose; };
    sched.schedule(looseCb, 0.f, kForever);
    sched.schedule(looseCb, 0.f, kForever);  // a copy cannot be recognised: a second timer
    EXPECT_EQ(sched.count(), 2u);

    auto owner = rig.make("owner");
    // Giving the lambda an owner ties it to that object for removal and lifetime, although it
    // never uses the object.
    sched.schedule(Scheduler::Callback(owner.get(), [&owned](float) { ++owned; }), 0.f, kForever);
    sched.schedule(tick(owner), 0.f, kForever);
    rig.run(3);
    // Two separate timers over three frames.
    EXPECT_EQ(loose, 6);
    EXPECT_EQ(owned, 3);

    sched.unscheduleAllForTarget(owner);
    rig.run(3);
    EXPECT_EQ(owned, 3);
    EXPECT_EQ(owner->ticks.size(), 3u);
    EXPECT_EQ(sched.count(), 2u);

    sched.schedule(Scheduler::Callback(owner.get(), [&owned](float) { ++owned; }), 0.f, kForever);
    // The lambda captures nothing of the owner, so only the scheduler's own check of the target
    // can stop it.
    owner = nullptr;  // the owner dies: its lambda is never called again
    rig.run(3);
    EXPECT_EQ(owned, 3);
    EXPECT_EQ(sched.count(), 2u);
    sched.unscheduleAll();
    EXPECT_EQ(sched.count(), 0u);
}

// ---- Pause ---------------------------------------------------------------------------------

TEST_F(SchedulerPause, PausedOneShotKeepsItsRemainingTime) {
    auto p = rig.make("p");
    sched.scheduleOnce(tick(p), 2.0f);
    rig.run(90);  // 1.5 s
    sched.pauseTarget(p);
    EXPECT_TRUE(sched.isTargetPaused(p));
    rig.run(600);  // 10 s paused
    EXPECT_TRUE(p->ticks.empty());
    sched.resumeTarget(p);
    EXPECT_FALSE(sched.isTargetPaused(p));
    // 90 of the 120 frames have passed, leaving 30, so after 29 more the timer must still be
    // silent.
    rig.run(29);
    EXPECT_TRUE(p->ticks.empty());
    rig.run(60);
    // The paused frames still raise the frame number, hence the 600 in the sum: the call lands on
    // frame 720.
    EXPECT_EQ(framesOf(p->ticks), std::vector<int>{90 + 600 + 30});
}

TEST_F(SchedulerPause, PauseCoversOneTargetAndItsNewCallbacks) {
    auto p = rig.make("p");
    auto other = rig.make("other");
    sched.schedule(tick(p), 0.f, kForever);
    sched.scheduleUpdate(step(p));
    sched.schedule(tick(other), 0.f, kForever);
    sched.pauseTarget(p);
    // The pause belongs to the target and not to its timers, so a handler added later is held back
    // as well.
    sched.schedule(tock(p), 0.f, kForever);  // joins paused

    auto fresh = rig.make("fresh");
    sched.pauseTarget(fresh);  // remembered before it has any call-back
    sched.scheduleUpdate(step(fresh));

    rig.run(5);
    EXPECT_TRUE(p->ticks.empty());
    EXPECT_TRUE(p->tocks.empty());
    EXPECT_TRUE(p->steps.empty());
    EXPECT_TRUE(fresh->steps.empty());
    EXPECT_EQ(other->ticks.size(), 5u);

    sched.resumeTarget(p);
    sched.resumeTarget(fresh);
    // One frame gives exactly one call each: the five paused frames are not made up for.
    rig.run(1);
    EXPECT_EQ(p->ticks.size(), 1u);
    EXPECT_EQ(p->tocks.size(), 1u);
    EXPECT_EQ(p->steps.size(), 1u);
    EXPECT_EQ(fresh->steps.size(), 1u);
}

TEST_F(SchedulerPause, StartedPausedWaitsForResume) {
    auto p = rig.make("p");
    sched.schedule(tick(p), 0.f, kForever, 0.f, /*paused=*/true);
    sched.scheduleUpdate(step(p), 0, /*paused=*/true);
    rig.run(5);
    EXPECT_TRUE(p->ticks.empty());
    EXPECT_TRUE(p->steps.empty());
    // Paused handlers still count as scheduled.
    EXPECT_EQ(sched.count(), 2u);
    sched.resumeTarget(p);
    rig.run(1);
    EXPECT_EQ(p->ticks.size(), 1u);
    EXPECT_EQ(p->steps.size(), 1u);
}

// ---- Changes made from inside call-backs -----------------------------------------------------

TEST_F(SchedulerReentry, CallbackUnschedulesItself) {
    auto p = rig.make("p");  // a repeating timer stops at once, even while catching up
    sched.schedule(tick(p), 0.1f, kForever);
    p->onTick = [&] { sched.unschedule(tick(p)); };
    // One second owes ten calls, but the first removes the timer, so the other nine must be
    // dropped.
    sched.update(1.0f);
    EXPECT_EQ(p->ticks.size(), 1u);

    auto q = rig.make("q");  // a repeat count cut short
    sched.schedule(tick(q), 0.f, 5);
    q->onTick = [&] {
        // The present call is already in the list, so this stops after the second of six calls.
        if (q->ticks.size() == 2) sched.unschedule(tick(q));
    };
    auto u = rig.make("u");  // a per-frame update
    sched.scheduleUpdate(step(u));
    u->onStep = [&] { sched.unscheduleUpdate(u); };
    rig.run(10);
    EXPECT_EQ(q->ticks.size(), 2u);
    EXPECT_EQ(u->steps.size(), 1u);
    EXPECT_EQ(sched.count(), 0u);
}

TEST_F(SchedulerReentry, LastCallCanScheduleItselfAgain) {
    auto p = rig.make("p");
    sched.scheduleOnce(tick(p), 0.f);
    p->onTick = [&] {
        // The handler is scheduled again during its own last call. Ending the finished timer must
        // not take the new one with it, or the frames would stop at 1.
        if (p->ticks.size() < 3) sched.scheduleOnce(tick(p), 0.f);
    };
    rig.run(10);
    EXPECT_EQ(framesOf(p->ticks), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(sched.count(), 0u);
}

TEST_F(SchedulerReentry, RemovedOrPausedLaterInTheSameUpdateDoNotRun) {
    auto a = rig.make("a"), b = rig.make("b"), c = rig.make("c"), d = rig.make("d");
    sched.schedule(tick(a), 0.f, kForever);
    sched.schedule(tick(b), 0.f, kForever);
    sched.schedule(tick(c), 0.f, kForever);
    sched.scheduleUpdate(step(d));
    // Since the update of d comes before the timers, c is paused before its turn in this same
    // frame, just as a removes b before b is reached.
    d->onStep = [&] { sched.pauseTarget(c); };  // updates run first
    a->onTick = [&] { sched.unschedule(tick(b)); };
    rig.run(1);
    EXPECT_EQ(world.journal, (std::vector<std::string>{"d.step", "a.tick"}));

    world.journal.clear();
    sched.resumeTarget(c);
    d->onStep = nullptr;
    a->onTick = [&] { sched.unscheduleAll(); };
    // The second frame must add nothing: unscheduleAll took the update of d and the running timer
    // of a as well.
    rig.run(2);
    EXPECT_EQ(world.journal, (std::vector<std::string>{"d.step", "a.tick"}));
    EXPECT_EQ(sched.count(), 0u);
    EXPECT_FALSE(sched.isTargetPaused(c));
}

TEST_F(SchedulerReentry, ScheduledDuringAnUpdateFirstRunsOnTheNext) {
    auto a = rig.make("a"), b = rig.make("b");
    sched.schedule(tick(a), 0.f, 0);
    a->onTick = [&] {
        sched.schedule(tick(b), 0.f, 0);
        sched.scheduleUpdate(step(b));
        sched.schedule(tock(a), 0.f, 0);
    };
    rig.run(1);
    EXPECT_EQ(world.journal, std::vector<std::string>{"a.tick"});
    rig.run(1);
    // In the next frame the update runs ahead of the timers, and the timers keep the order in
    // which they were scheduled.
    EXPECT_EQ(world.journal, (std::vector<std::string>{"a.tick", "b.step", "b.tick", "a.tock"}));
}

TEST_F(SchedulerReentry, RestartingALaterTimerMidUpdateCountsFromTheNextUpdate) {
    auto a = rig.make("a"), b = rig.make("b");
    sched.schedule(tick(a), 0.f, kForever);  // runs before b in every update
    sched.schedule(tick(b), 0.1f, kForever);
    rig.run(5);
    a->onTick = [&] {
        // The sixth call of a is on frame 6, the very frame on which b was due. a comes first, so
        // the restart cancels that call and b is next due on frame 12.
        if (a->ticks.size() == 6) sched.schedule(tick(b), 0.1f, kForever);
    };
    rig.run(1);  // b was one frame short of 0.1 s; restarted, it must wait six more frames
    EXPECT_TRUE(b->ticks.empty());
    // Frames 7 to 11. A call on frame 11 would mean that the frame of the restart had been counted
    // in.
    rig.run(5);
    EXPECT_TRUE(b->ticks.empty());
    rig.run(1);
    EXPECT_EQ(b->ticks.size(), 1u);
}

TEST_F(SchedulerReentry, NestedUpdateIsRefused) {
    LogCapture logs;
    auto p = rig.make("p");
    auto q = rig.make("q");
    sched.schedule(tick(q), 0.f, kForever);
    sched.scheduleOnce(tick(p), 0.f);
    p->onTick = [&] { sched.update(1.f); };
    rig.run(1);
    // Had the inner update gone through, q would have been called twice. The outer update must
    // still reach q, and the refusal is logged once.
    EXPECT_EQ(q->ticks.size(), 1u);
    EXPECT_EQ(logs.lines.size(), 1u);
}

// ---- Targets dying -------------------------------------------------------------------------

TEST_F(SchedulerLifetime, TargetReleasingItselfInsideItsCallback) {
    for (bool cleansUp : {false, true}) {
        SCOPED_TRACE(cleansUp ? "destructor unschedules" : "destructor leaves it to the scheduler");
        Rig r;
        auto* p = new Probe(r.world, "p");  // the only reference
        r.sched.scheduleUpdate(step(p));
        r.sched.schedule(tick(p), 0.1f, kForever);
        r.sched.schedule(tock(p), 0.f, kForever);
        // With this hook the scheduler is asked to remove a target's timers while one of them is
        // still running, so both ways of cleaning up must give the same journal.
        if (cleansUp) p->onDestroy = [&r](Probe* self) { r.sched.unscheduleAllForTarget(self); };
        p->onTick = [p] { p->release(); };  // dies inside its own call-back
        r.sched.update(1.0f);                // tick would owe 10 calls
        // The death in the first tick cancels the nine other calls owed and also tock, which was
        // scheduled after tick and would have run in the same update.
        EXPECT_EQ(r.world.journal, (std::vector<std::string>{"p.step", "p.tick", "p.destroyed"}));
        EXPECT_EQ(r.sched.count(), 0u);
        r.run(10);
        EXPECT_EQ(r.world.journal.size(), 3u);
    }
}

TEST_F(SchedulerLifetime, TargetDestroyedByAnotherCallbackIsNotCalledLater) {
    auto a = rig.make("a");
    auto* b = new Probe(world, "b");
    sched.schedule(tick(a), 0.f, kForever);
    sched.schedule(tick(b), 0.f, kForever);
    sched.scheduleOnce(tock(b), 0.f);
    a->onTick = [&] {
        // b is set to null as it is released, so the calls of a on later frames do not release it
        // again.
        if (b) std::exchange(b, nullptr)->release();
    };
    rig.run(3);
    EXPECT_EQ(world.journal, (std::vector<std::string>{"a.tick", "b.destroyed", "a.tick", "a.tick"}));
    // Both timers of b are gone without anyone unscheduling them, and only the one of a remains.
    EXPECT_EQ(sched.count(), 1u);
}

TEST_F(SchedulerLifetime, DeadTargetIsDroppedSilently) {
    auto p = rig.make("p");
    // This copy outlives the probe, so the test can later hand the scheduler a handler whose
    // target is dead.
    Scheduler::Callback cb = tick(p);
    sched.schedule(cb, 0.1f, kForever);
    sched.scheduleUpdate(step(p));
    p = nullptr;
    // Dead targets stop counting at once, before any further update has run.
    EXPECT_EQ(sched.count(), 0u);
    EXPECT_FALSE(sched.isScheduled(cb));
    LogCapture logs;
    rig.run(60);
    sched.schedule(cb, 0.1f, kForever);  // a handler of a dead target is ignored
    EXPECT_EQ(world.journal, std::vector<std::string>{"p.destroyed"});
    EXPECT_EQ(sched.count(), 0u);
    EXPECT_TRUE(logs.lines.empty());
}

TEST_F(SchedulerLifetime, NewObjectAtADeadObjectsAddressStartsClean) {
    // Building both probes in one buffer guarantees that they share an address, which the heap
    // would only do by chance.
    alignas(Probe) unsigned char storage[sizeof(Probe)];
    auto* first = new (storage) Probe(world, "first");
    sched.schedule(tick(first), 0.5f, kForever);
    sched.pauseTarget(first);
    // The destructor is called directly because the buffer is on the stack and must not be freed.
    first->~Probe();  // dies without unscheduling

    auto* second = new (storage) Probe(world, "second");
    ASSERT_EQ(static_cast<void*>(first), static_cast<void*>(second));
    // A scheduler that knew its targets by address alone would pass the pause and the 0.5 s timer
    // of the first probe on to the second.
    EXPECT_FALSE(sched.isTargetPaused(second));
    EXPECT_FALSE(sched.isScheduled(tick(second)));
    sched.schedule(tick(second), 0.1f, kForever);
    EXPECT_EQ(sched.count(), 1u);
    rig.run(60);
    // Ten calls in 1 s belong to the new 0.1 s timer; the old interval would have given two.
    EXPECT_EQ(second->ticks.size(), 10u);
    second->~Probe();
    rig.run(1);
    EXPECT_EQ(sched.count(), 0u);
}

TEST_F(SchedulerLifetime, FreeingAFinishedLambdaMayCallBackIn) {
    // The lambda holds the only reference to a probe whose destructor uses the scheduler; the
    // probe dies when the finished timer is freed after the update.
    auto holder = rig.make("held");
    holder->onDestroy = [this](Probe* self) {
        sched.unscheduleAllForTarget(self);
        // Adds a timer while the scheduler is busy freeing a finished one, so its lists have to be
        // in a usable state at that point.
        sched.scheduleOnce([this](float) { world.journal.push_back("after"); }, 0.f);
    };
    // The lambda keeps its own reference, so once holder is cleared the probe lives exactly as
    // long as the timer does.
    sched.scheduleOnce([held = holder](float) { held->tick(0); }, 0.f);
    holder = nullptr;
    rig.run(1);
    // The destruction is already in the journal when the first run returns, while the timer added
    // by the destructor waits for the next update.
    EXPECT_EQ(world.journal, (std::vector<std::string>{"held.tick", "held.destroyed"}));
    rig.run(1);
    EXPECT_EQ(world.journal.back(), "after");
    EXPECT_EQ(sched.count(), 0u);
}

// ---- Per-frame updates ---------------------------------------------------------------------

TEST_F(SchedulerUpdates, RunByPriorityThenOrderBeforeTimers) {
    auto t = rig.make("timer"), late = rig.make("p5"), first = rig.make("m1"), a = rig.make("a0"),
         b = rig.make("b0");
    // Scheduled first and still expected last, because the updates go ahead of the timers whatever
    // the order of scheduling. Among updates the lower priority runs earlier.
    sched.schedule(tick(t), 0.f, kForever);
    sched.scheduleUpdate(step(late), 5);
    sched.scheduleUpdate(step(first), -1);
    sched.scheduleUpdate(step(a), 0);
    sched.scheduleUpdate(step(b), 0);
    rig.run(1);
    EXPECT_EQ(world.journal,
              (std::vector<std::string>{"m1.step", "a0.step", "b0.step", "p5.step", "timer.tick"}));

    world.journal.clear();
    // Moving from 5 to -5 takes this update from last place to first, ahead of the one at -1.
    sched.scheduleUpdate(step(late), -5);  // one update per target: replaced, and moved
    sched.scheduleUpdate(step(a), 0);      // same handler, same priority: keeps its place
    rig.run(1);
    EXPECT_EQ(world.journal,
              (std::vector<std::string>{"p5.step", "m1.step", "a0.step", "b0.step", "timer.tick"}));
    // Four updates and one timer: scheduling two of the updates again added nothing.
    EXPECT_EQ(sched.count(), 5u);

    world.journal.clear();
    sched.unscheduleUpdate(first);
    sched.unscheduleAllForTarget(b);
    rig.run(1);
    EXPECT_EQ(world.journal, (std::vector<std::string>{"p5.step", "a0.step", "timer.tick"}));
}

TEST_F(SchedulerUpdates, ReceiveTheFrameDt) {
    auto p = rig.make("p");
    sched.scheduleUpdate(step(p));
    sched.update(0.25f);
    sched.update(0.f);
    // A dt of 0 is still a frame, so the update is called for it as well.
    ASSERT_EQ(p->steps.size(), 2u);
    EXPECT_FLOAT_EQ(p->steps[0].dt, 0.25f);
    EXPECT_FLOAT_EQ(p->steps[1].dt, 0.f);
}

// ---- Bad input -----------------------------------------------------------------------------

TEST_F(SchedulerInput, BadArgumentsAreLoggedAndDegrade) {
    LogCapture logs;
    auto p = rig.make("p");
    sched.schedule(Scheduler::Callback(), 1.f);
    sched.scheduleUpdate(Scheduler::Callback());
    sched.scheduleUpdate([](float) {});  // no target to find it by
    EXPECT_EQ(sched.count(), 0u);
    EXPECT_EQ(logs.lines.size(), 3u);

    logs.lines.clear();
    // Each bad value is logged on its own, hence two lines. With interval and delay taken as 0 and
    // a repeat of 2, the timer may call on each of the next three updates.
    sched.schedule(tick(p), -1.f, 2, std::numeric_limits<float>::quiet_NaN());  // taken as 0, 0
    EXPECT_EQ(logs.lines.size(), 2u);
    sched.update(std::numeric_limits<float>::quiet_NaN());
    sched.update(-1.f);
    EXPECT_EQ(logs.lines.size(), 4u);
    // The two updates above make two of the three calls allowed.
    EXPECT_EQ(p->ticks.size(), 2u);  // every update is a frame; the bad dt became 0
    EXPECT_EQ(p->ticks.back().dt, 0.f);

    // Empty and null arguments only have to return without harm here, and a null target is
    // reported as not paused.
    sched.unschedule(Scheduler::Callback());
    sched.pauseTarget(nullptr);
    sched.unscheduleAllForTarget(nullptr);
    EXPECT_FALSE(sched.isTargetPaused(nullptr));
}

}  // namespace
