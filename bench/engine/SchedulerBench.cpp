// Cost of one scheduler update with many call-backs, and of the per-target look-ups.
#include <benchmark/benchmark.h>

#include <iterator>
#include <vector>

#include "engine/base/Object.h"
#include "engine/base/Ref.h"
#include "engine/scheduler/Scheduler.h"

namespace {

using engine::Ref;
using engine::Scheduler;

constexpr int kTargets = 10000;
constexpr float kFrame = 1.f / 60.f;

class Counter : public engine::Object {
public:
    void tick(float dt) {
        ++calls;
        total += dt;
    }
    long calls = 0;
    float total = 0;
};

std::vector<Ref<Counter>> makeTargets() {
    std::vector<Ref<Counter>> targets;
    targets.reserve(kTargets);
    for (int i = 0; i < kTargets; ++i) targets.push_back(engine::makeRef<Counter>());
    return targets;
}

// 10,000 interval timers on 10,000 targets, intervals from every frame to 9 s, with staggered
// delays so that due calls spread over frames as they do in a game.
void BM_Scheduler10kTimers(benchmark::State& state) {
    static constexpr float kIntervals[] = {0.f, 0.01f, 0.1f, 0.2f, 0.35f, 1.f, 3.5f, 9.f};
    auto targets = makeTargets();
    Scheduler sched;
    for (int i = 0; i < kTargets; ++i) {
        float interval = kIntervals[i % std::size(kIntervals)];
        sched.schedule({targets[i].get(), &Counter::tick}, interval, Scheduler::kRepeatForever,
                       static_cast<float>(i % 97) * 0.01f);
    }
    for (int i = 0; i < 600; ++i) sched.update(kFrame);  // past every delay
    long before = 0;
    for (const auto& t : targets) before += t->calls;
    for (auto _ : state) sched.update(kFrame);
    long after = 0;
    for (const auto& t : targets) after += t->calls;
    state.counters["calls/update"] =
        benchmark::Counter(static_cast<double>(after - before) / static_cast<double>(state.iterations()));
    state.counters["timers"] = static_cast<double>(sched.count());
}
BENCHMARK(BM_Scheduler10kTimers)->Unit(benchmark::kMicrosecond);

// 10,000 per-frame updates, a spread of priorities.
void BM_Scheduler10kUpdates(benchmark::State& state) {
    auto targets = makeTargets();
    Scheduler sched;
    for (int i = 0; i < kTargets; ++i) sched.scheduleUpdate({targets[i].get(), &Counter::tick}, i % 7 - 3);
    for (auto _ : state) sched.update(kFrame);
    state.counters["updates"] = static_cast<double>(sched.count());
}
BENCHMARK(BM_Scheduler10kUpdates)->Unit(benchmark::kMicrosecond);

// Pausing and resuming one target among 10,000 (a hash look-up, then its own timers).
void BM_SchedulerPauseResumeAmong10k(benchmark::State& state) {
    auto targets = makeTargets();
    Scheduler sched;
    for (int i = 0; i < kTargets; ++i) sched.schedule({targets[i].get(), &Counter::tick}, 0.1f);
    int i = 0;
    for (auto _ : state) {
        const Counter* t = targets[static_cast<size_t>(i)].get();
        sched.pauseTarget(t);
        sched.resumeTarget(t);
        i = (i + 7919) % kTargets;
    }
}
BENCHMARK(BM_SchedulerPauseResumeAmong10k);

// Scheduling and unscheduling a timer on one target among 10,000, with no update in between.
void BM_SchedulerScheduleUnscheduleAmong10k(benchmark::State& state) {
    auto targets = makeTargets();
    Scheduler sched;
    for (int i = 0; i < kTargets; ++i) sched.schedule({targets[i].get(), &Counter::tick}, 1.f);
    auto extra = engine::makeRef<Counter>();
    Scheduler::Callback cb(extra.get(), &Counter::tick);
    for (auto _ : state) {
        sched.schedule(cb, 0.5f);
        sched.unschedule(cb);
    }
}
BENCHMARK(BM_SchedulerScheduleUnscheduleAmong10k);

}  // namespace
