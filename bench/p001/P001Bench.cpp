// The clam game: how long its scene takes to build (every visit and every "again" builds it
// anew) and what one frame costs while five clams swap places (the busiest moment of play: every
// layer moving, swap sounds, the clams' idle animations, the bubbles and the background fish),
// update alone and update + draw on the headless GL context (glFinish included, so the figure is
// the rasteriser's work and not just the commands queued).
//
// The frame figures take the frame width (height = width × 3/4): 1024 is the design canvas at
// scale 1, 2048 at scale 2. The shuffle is kept going by starting it again before its last swap,
// and the clock is topped up, so every measured frame is a frame of a shuffle of five clams.

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <string>

#include "app/Common.h"
#include "app/Navigation.h"
#include "app/ScreenScale.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/settings/SettingsStore.h"
#include "fyx/scenefile/FyxLayerJson.h"
#include "fyx/skeleton/FyxSkeletonAnimation.h"
#include "fyx/utils/FyxUtils.h"
#include "games/p001/P001.h"
#include "state/GameManager.h"
#include "support/Stage.h"
#include "yol/dialog/YolModalDialog.h"

namespace {

/// A booted engine with a fresh settings store (the first-time help seen) and quiet logs.
struct ClamStage {
    explicit ClamStage(int width) : stage(engine::Size(float(width), float(width) * 0.75f)) {
        previous = engine::setLogSink([](engine::LogLevel, const std::string&, const std::string&) {});
        engine::SettingsStore::shared().open(stage.dataDir() + "settings.db");
        engine::SettingsStore::shared().setBool(GameManager::kKeyFirstEnterGame, false);
        updateScreenScale();
        Common::loadEffect();
        Navigation::reset();
        GameManager* gm = GameManager::sharedGameManager();
        gm->setSceneRoute(ROUTE_GROUND_TO_GAME);
        gm->setNextGameType(GAME_TYPE_P001);
        gm->preLoadSoundEffect();
    }
    ~ClamStage() {
        engine::Director::getInstance()->reset();
        engine::SettingsStore::shared().close();
        engine::setLogSink(previous);
    }

    void tap(engine::Node* node) {
        if (!node) return;
        stage.tap(FyxUtils::calculateAABBInWorld(node).center());
        stage.frame();
    }
    /// Frames until cond holds, at most seconds.
    template <class F>
    bool until(F cond, double seconds) {
        for (int i = 0; i < int(seconds * 60) && !cond(); ++i) stage.frame();
        return cond();
    }
    /// The game through levels 1 and 2 (the fish found each time) into the shuffle of level 3.
    P001* toShuffleOfFive() {
        engine::Scene* scene = P001::scene();
        if (!scene) return nullptr;
        FyxUtils::resetClickGuard();  // the start dialog's guard, from an earlier run in this process
        stage.run(scene);
        P001* g = dynamic_cast<P001*>(scene->getChildren().front());
        stage.advance(1.6);
        auto* dialog = g->getToolPopDialog();
        auto* file = dialog ? dynamic_cast<FyxLayerJson*>(dialog->getContent()) : nullptr;
        tap(file ? file->getSubNodeByKey("play") : nullptr);
        if (!until([g] { return g->getGameState() == PBaseState::Playing; }, 10)) return nullptr;
        while (g->getLevel() < 3) {
            if (!until([g] { return g->isChoosing(); }, 20)) return nullptr;
            tap(g->getFishClam()->getParent());
            const int level = g->getLevel();
            if (!until([g, level] { return g->getLevel() > level; }, 10)) return nullptr;
        }
        if (!until([g] { return g->getSwapsDone() > 0; }, 5)) return nullptr;
        return g->getClamCount() == 5 ? g : nullptr;
    }

    test::Stage stage;
    engine::LogSink previous;
};

void BM_P001Build(benchmark::State& state) {
    ClamStage clam(1024);
    for (auto _ : state) {
        engine::Scene* scene = P001::scene();
        benchmark::DoNotOptimize(scene);
        state.PauseTiming();
        if (!scene) {
            state.SkipWithError("the clam game cannot be built (assets missing?)");
            break;
        }
        engine::AutoreleasePool::shared().drain();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_P001Build)->Unit(benchmark::kMillisecond);

void runShuffleFrames(benchmark::State& state, bool draw) {
    ClamStage clam(int(state.range(0)));
    if (draw && !clam.stage.enableRendering()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    P001* g = clam.toShuffleOfFive();
    if (!g) {
        state.SkipWithError("the game did not reach the shuffle of five clams");
        return;
    }
    // The frames of the way there are still queued on the software rasteriser: let them finish
    // outside the measurement.
    if (draw) glFinish();
    for (auto _ : state) {
        clam.stage.frame();
        if (draw) glFinish();
        if (g->getSwapsDone() >= g->getSwapsPerLevel() - 1 || g->getRemainTime() < 10.f) {
            state.PauseTiming();
            if (g->getSwapsDone() >= g->getSwapsPerLevel() - 1) g->startSwapClam();
            if (g->getRemainTime() < 10.f) g->addRemainTime(50.f, engine::Vec2());
            state.ResumeTiming();
        }
    }
    state.counters["draw_calls"] = double(engine::Director::getInstance()->getDrawCalls());
}

void BM_P001ShuffleFrameUpdate(benchmark::State& state) { runShuffleFrames(state, false); }
void BM_P001ShuffleFrameUpdateDraw(benchmark::State& state) { runShuffleFrames(state, true); }
BENCHMARK(BM_P001ShuffleFrameUpdate)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_P001ShuffleFrameUpdateDraw)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);

}  // namespace
