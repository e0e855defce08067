#pragma once
/// @file P001Fixture.h
/// The clam game's fixture: a Stage at 1024 × 768 (one point per pixel), a fresh settings store
/// with the first-time help already seen, a FakeHost, the start-up effects and the game's own
/// effects registered, the game's builder and a stand-in park registered, and helpers that walk
/// the game through its levels the way a child does: wait for the choice, tap the fish clam or
/// another one, let the choice time run out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Common.h"
#include "app/Navigation.h"
#include "app/ScreenScale.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/settings/SettingsStore.h"
#include "fyx/nodes/FyxLayer.h"
#include "fyx/scenefile/FyxLayerJson.h"
#include "fyx/skeleton/FyxSkeletonAnimation.h"
#include "fyx/utils/FyxUtils.h"
#include "games/p001/P001.h"
#include "games/p001/P001Scene.h"
#include "state/GameManager.h"
#include "support/Stage.h"
#include "support/game/FakeHost.h"
#include "yol/dialog/YolModalDialog.h"

namespace p001test {

class P001Test : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::SettingsStore::shared().open(stage.dataDir() + "settings.db"));
        previousSink = engine::setLogSink([this](engine::LogLevel, const std::string& tag, const std::string& m) {
            logLines.push_back(tag + " " + m);
        });
        FyxUtils::resetBridge();
        FyxUtils::resetSound();
        FyxUtils::resetClickGuard();
        PBase::resetRunState();
        Navigation::reset();
        updateScreenScale();
        Common::loadEffect();
        host.install();
        host.setAnswer(64, "Y");
        GameManager* gm = GameManager::sharedGameManager();
        gm->setSceneRoute(ROUTE_GROUND_TO_GAME);
        gm->setNextGameType(GAME_TYPE_P001);
        gm->preLoadSoundEffect();
        gm->setLoadingLayerNo(1);
        registerP001Scene();
        gm->registerSceneBuilder(SCENE_ID_GROUND, [] {
            engine::Scene* park = engine::Scene::create();
            park->setName("park");
            return park;
        });
        engine::SettingsStore::shared().setBool(GameManager::kKeyFirstEnterGame, false);
    }

    void TearDown() override {
        GameManager* gm = GameManager::sharedGameManager();
        gm->registerSceneBuilder(GAME_TYPE_P001, {});
        gm->registerSceneBuilder(SCENE_ID_GROUND, {});
        stage.run(engine::Scene::create());
        stage.frame();
        host.uninstall();
        Navigation::reset();
        FyxUtils::resetBridge();
        FyxUtils::resetSound();
        engine::setLogSink(previousSink);
        engine::SettingsStore::shared().close();
    }

    static GameManager* gm() { return GameManager::sharedGameManager(); }
    static void setGold(int n) {
        gm()->subGold(gm()->getGoldSum());
        gm()->saveGold(n);
    }
    static void setStock(int n) { gm()->setGameToolNum(GameManager::toolKey(1), n); }

    // --- Flow ----------------------------------------------------------------------------------------

    /// Builds the clam game and runs its scene; the game layer.
    P001* enter() {
        engine::Scene* scene = P001::scene();
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        stage.run(scene);
        return dynamic_cast<P001*>(scene->getChildren().front());
    }
    /// From a new game to the moment play starts: the start dialog, "play", the countdown.
    P001* toPlaying() {
        P001* g = enter();
        if (!g) return nullptr;
        stage.advance(1.6);
        tapKey(g->getToolPopDialog(), "play");
        for (int i = 0; i < 60 * 10 && g->getGameState() != PBaseState::Playing; ++i) stage.frame();
        EXPECT_EQ(g->getGameState(), PBaseState::Playing);
        return g;
    }
    /// Frames until the clams take taps (at most 20 s); answers whether they do.
    bool toChoice(P001* g) {
        for (int i = 0; i < 60 * 20 && !g->isChoosing(); ++i) stage.frame();
        return g->isChoosing();
    }
    /// Play up to the second level's choice, the fish found at once on the first. (The free
    /// power-up offer of the first choice sits over the middle clams for a while; the second
    /// level's taps come long after it is gone.)
    P001* toLevelTwoChoice() {
        P001* g = toPlaying();
        if (!g || !toChoice(g)) return nullptr;
        tapFish(g);
        toNextLevel(g);
        EXPECT_EQ(g->getLevel(), 2);
        return toChoice(g) ? g : nullptr;
    }
    /// Frames until the next level's row is in (its intro started), at most 10 s.
    void toNextLevel(P001* g) {
        const int level = g->getLevel();
        for (int i = 0; i < 60 * 10 && g->getLevel() == level; ++i) stage.frame();
    }

    // --- Taps ----------------------------------------------------------------------------------------

    void tap(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        stage.tap(FyxUtils::calculateAABBInWorld(node).center());
        stage.frame();
    }
    void tapKey(YolModalDialog* dialog, const std::string& key) {
        ASSERT_NE(dialog, nullptr) << key;
        auto* file = dynamic_cast<FyxLayerJson*>(dialog->getContent());
        ASSERT_NE(file, nullptr) << key;
        tap(file->getSubNodeByKey(key));
    }
    /// The layer that now holds the fish clam.
    static engine::Node* fishLayer(P001* g) { return g->getFishClam() ? g->getFishClam()->getParent() : nullptr; }
    /// A layer of the row whose clam is an ordinary one.
    static engine::Node* wrongLayer(P001* g) {
        for (FyxLayer* layer : g->getClamLayers(g->getClamCount()))
            if (layer && layer != fishLayer(g) && layer->isVisible()) return layer;
        return nullptr;
    }
    /// Taps the clam hiding the fish, wherever the shuffle put it.
    void tapFish(P001* g) { tap(fishLayer(g)); }
    void tapWrong(P001* g) { tap(wrongLayer(g)); }

    // --- What was heard ------------------------------------------------------------------------------

    int played(const std::string& key) {
        int n = 0;
        for (const std::string& p : stage.audio().played()) n += FyxUtils::effectKeyForFile(p) == key;
        return n;
    }

    test::Stage stage;
    test::FakeHost host;
    engine::LogSink previousSink;
    std::vector<std::string> logLines;
};

}  // namespace p001test
