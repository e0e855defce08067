// The park scene: how long it takes to build (every return to the park builds it anew) and what
// one frame of it costs, update alone and update + draw on the headless GL context (glFinish
// included, so the figure is the rasteriser's work and not just the commands queued).
//
// Arguments: BM_ParkBuild 0 = warm (textures already in the cache, as on a return to the park),
// 1 = cold (the cache emptied first, as after the loading scene's purge). The frame figures take
// the frame width (height = width × 3/4): 1024 is the design canvas at scale 1, 2048 at scale 2.

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <memory>

#include "app/Common.h"
#include "app/Navigation.h"
#include "app/ScreenScale.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/settings/SettingsStore.h"
#include "engine/textures/TextureCache.h"
#include "fyx/utils/FyxUtils.h"
#include "park/Ground.h"
#include "state/GameManager.h"
#include "support/Stage.h"

namespace {

/// A booted engine with a fresh settings store, quiet logs and no daily bonus due, so that every
/// build is the park alone.
struct ParkStage {
    explicit ParkStage(int width) : stage(engine::Size(float(width), float(width) * 0.75f)) {
        previous = engine::setLogSink([](engine::LogLevel, const std::string&, const std::string&) {});
        engine::SettingsStore::shared().open(stage.dataDir() + "settings.db");
        updateScreenScale();
        Common::loadEffect();
        Navigation::reset();
        engine::SettingsStore::shared().setString("lastDay", FyxUtils::getSystemYMD());
        GameManager::sharedGameManager()->setSceneRoute(ROUTE_GAME_TO_GROUND);
        GameManager::sharedGameManager()->setGamesSinceChest(5);  // a chest on the map too
    }
    ~ParkStage() {
        engine::Director::getInstance()->reset();
        engine::SettingsStore::shared().close();
        engine::setLogSink(previous);
    }
    test::Stage stage;
    engine::LogSink previous;
};

void BM_ParkBuild(benchmark::State& state) {
    ParkStage park(1024);
    const bool cold = state.range(0) != 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            engine::AutoreleasePool::shared().drain();
            engine::TextureCache::shared()->removeUnusedTextures();
            state.ResumeTiming();
        }
        engine::Scene* scene = Ground::scene();
        benchmark::DoNotOptimize(scene);
        state.PauseTiming();
        if (!scene) {
            state.SkipWithError("the park cannot be built (assets missing?)");
            break;
        }
        engine::AutoreleasePool::shared().drain();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ParkBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

/// The park running, idle after its curtain lifted, with rendering on when draw is set.
void runFrames(benchmark::State& state, bool draw) {
    ParkStage park(int(state.range(0)));
    if (draw && !park.stage.enableRendering()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    engine::Scene* scene = Ground::scene();
    if (!scene) {
        state.SkipWithError("the park cannot be built (assets missing?)");
        return;
    }
    park.stage.run(scene);
    park.stage.advance(2.0);  // the curtain is up, visitors walking, chest bobbing
    for (auto _ : state) {
        park.stage.frame();
        if (draw) glFinish();
    }
    state.counters["draw_calls"] = double(engine::Director::getInstance()->getDrawCalls());
}

void BM_ParkFrameUpdate(benchmark::State& state) { runFrames(state, false); }
void BM_ParkFrameUpdateDraw(benchmark::State& state) { runFrames(state, true); }
BENCHMARK(BM_ParkFrameUpdate)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParkFrameUpdateDraw)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);

}  // namespace
