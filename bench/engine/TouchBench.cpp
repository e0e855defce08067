// Touch dispatch cost with a crowded scene: 1,000 one-touch handlers, as many as the busiest
// park screens register, for a whole tap (began, moved, ended) per iteration.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/touch/Touch.h"
#include "engine/touch/TouchDelegate.h"
#include "engine/touch/TouchDispatcher.h"

namespace {

using engine::Touch;
using engine::TouchDispatcher;

class BenchTarget : public engine::TargetedTouchDelegate {
public:
    explicit BenchTarget(bool claims) : claims_(claims) {}
    bool onTouchBegan(Touch* t) override {
        benchmark::DoNotOptimize(t);
        return claims_;
    }
    void onTouchMoved(Touch* t) override { benchmark::DoNotOptimize(t); }
    void onTouchEnded(Touch* t) override { benchmark::DoNotOptimize(t); }

private:
    bool claims_;
};

constexpr int kHandlers = 1000;

/// 1,000 handlers over the priority range the game uses; the one asked last (or first) claims.
struct Scene {
    std::vector<std::unique_ptr<BenchTarget>> targets;
    TouchDispatcher dispatcher;

    explicit Scene(bool firstClaims) {
        // Priorities from -1000 to -1 in a scrambled registration order, plus the claimant at the
        // very end or the very start of the order.
        for (int i = 0; i < kHandlers - 1; ++i) {
            targets.push_back(std::make_unique<BenchTarget>(false));
            dispatcher.addTargetedDelegate(targets.back().get(), -1 - (i * 617) % 1000, true);
        }
        targets.push_back(std::make_unique<BenchTarget>(true));
        dispatcher.addTargetedDelegate(targets.back().get(), firstClaims ? -1000001 : 0, true);
    }
};

void tap(TouchDispatcher& dispatcher, Touch& touch, const std::vector<Touch*>& event) {
    dispatcher.touchesBegan(event);
    touch.moveTo({101, 101});
    dispatcher.touchesMoved(event);
    dispatcher.touchesEnded(event);
}

void BM_TouchDispatch1000Handlers(benchmark::State& state) {
    Scene scene(false);
    Touch touch(1, {100, 100});
    const std::vector<Touch*> event{&touch};
    for (auto _ : state) tap(scene.dispatcher, touch, event);
    state.counters["handlersAsked"] = kHandlers;
}
BENCHMARK(BM_TouchDispatch1000Handlers);

void BM_TouchDispatch1000HandlersFirstSwallows(benchmark::State& state) {
    Scene scene(true);
    Touch touch(1, {100, 100});
    const std::vector<Touch*> event{&touch};
    for (auto _ : state) tap(scene.dispatcher, touch, event);
    state.counters["handlersAsked"] = 1;
}
BENCHMARK(BM_TouchDispatch1000HandlersFirstSwallows);

}  // namespace
