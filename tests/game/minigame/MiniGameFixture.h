#pragma once
/// @file MiniGameFixture.h
/// The fixture of the mini-game base's suites: a Stage at 1024 × 768, a fresh settings store, a
/// FakeHost as the host (answering "Y" to the network question), the game's effects registered,
/// the small scene files of fixtures/ in front of the game's assets, and scene builders for the
/// games (FakeGame) and the park (an empty scene named "park"). Helpers walk a game through its
/// flow by time and taps, the way a player does.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FakeGame.h"
#include "app/Common.h"
#include "app/Navigation.h"
#include "app/ScreenScale.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/Scene.h"
#include "engine/settings/SettingsStore.h"
#include "fyx/scenefile/FyxLayerJson.h"
#include "fyx/skeleton/FyxSkeletonAnimation.h"
#include "fyx/utils/FyxUtils.h"
#include "skeleton/Animation.h"
#include "state/GameManager.h"
#include "support/Stage.h"
#include "support/game/FakeHost.h"
#include "yol/dialog/YolModalDialog.h"
#include "yol/toolbar/YolToolbar.h"

namespace minigametest {

/// The folder of this suite's scene files and tables.
inline std::string fixturesDir() {
    return (std::filesystem::path(__FILE__).parent_path() / "fixtures").string() + "/";
}

class MiniGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::SettingsStore::shared().open(stage.dataDir() + "settings.db"));
        engine::FileUtils::shared().addSearchPath(fixturesDir(), true);
        previousSink = engine::setLogSink([this](engine::LogLevel, const std::string& tag, const std::string& m) {
            logLines.push_back(tag + " " + m);
        });
        FyxUtils::resetBridge();
        FyxUtils::resetSound();
        FyxUtils::resetClickGuard();
        FyxUtils::randomSeed(7);
        PBase::resetRunState();
        Navigation::reset();
        Common::resetVideoCounter();
        updateScreenScale();
        Common::loadEffect();
        host.install();
        host.setAnswer(64, "Y");

        GameManager* gm = GameManager::sharedGameManager();
        gm->setSceneRoute(ROUTE_GROUND_TO_GAME);
        gm->setNextGameType(GAME_TYPE_P001);
        gm->setLoadingLayerNo(1);
        gm->setStarsAtGameStart(0);
        gm->setAbandonedGameCount(0);
        gm->setTimesUpCount(0);
        gm->setGamesSinceChest(0);
        for (int id = GAME_TYPE_P001; id <= GAME_TYPE_P010; ++id)
            gm->registerSceneBuilder(id, [] { return FakeGame::scene(); });
        gm->registerSceneBuilder(SCENE_ID_GROUND, [] {
            engine::Scene* park = engine::Scene::create();
            park->setName("park");
            return park;
        });
        FakeGame::next() = FakeGame::Setup();
        // Most tests start play straight after the countdown; the help's own tests switch it on.
        setSetting(GameManager::kKeyFirstEnterGame, false);
    }

    void TearDown() override {
        GameManager* gm = GameManager::sharedGameManager();
        for (int id = GAME_TYPE_P001; id <= SCENE_ID_GROUND; ++id) gm->registerSceneBuilder(id, {});
        stage.run(engine::Scene::create());  // the game leaves the stage while its store is open
        stage.frame();
        host.uninstall();
        Navigation::reset();
        FyxUtils::resetBridge();
        FyxUtils::resetSound();
        engine::setLogSink(previousSink);
        engine::SettingsStore::shared().close();
    }

    // --- Settings and state --------------------------------------------------------------------------

    static void setSetting(const char* key, bool value) { engine::SettingsStore::shared().setBool(key, value); }
    static bool setting(const std::string& key, bool def) { return engine::SettingsStore::shared().getBool(key, def); }
    static GameManager* gm() { return GameManager::sharedGameManager(); }
    /// Sets the coin total to n.
    static void setGold(int n) {
        gm()->subGold(gm()->getGoldSum());
        gm()->saveGold(n);
    }

    // --- Flow ----------------------------------------------------------------------------------------

    /// Builds a game as FakeGame::next() says and runs its scene (entered from the park).
    FakeGame* enter() {
        engine::Scene* scene = FakeGame::scene();
        EXPECT_NE(scene, nullptr);
        stage.run(scene);
        return FakeGame::current();
    }
    /// The running game (the newest FakeGame).
    static FakeGame* game() { return FakeGame::current(); }
    /// The running scene's name ("park" for the park stub).
    std::string runningSceneName() {
        engine::Scene* s = stage.director().getRunningScene();
        return s ? s->getName() : "";
    }
    /// The countdown's length in seconds.
    static float countdownSeconds() {
        const skeleton::Animation* a = game()->getCountdown()->getAnimation("animation");
        return a ? a->duration() : 0.f;
    }
    /// Behind the curtain → the start dialog, open and settled.
    void toStartDialog() { stage.advance(1.6); }
    /// From a new game to play: start dialog, "play", the countdown.
    FakeGame* toPlaying() {
        FakeGame* g = enter();
        toStartDialog();
        tapKey(g->getToolPopDialog(), "play");
        stage.advance(countdownSeconds() + 0.1);
        EXPECT_EQ(g->getGameState(), PBaseState::Playing);
        return g;
    }
    /// Lets the clock run out: frames until play has ended (the frame of the last tick).
    void runClockOut() {
        for (int i = 0; i < 60 * 200 && game()->getGameState() == PBaseState::Playing; ++i) stage.frame();
    }

    // --- Taps ----------------------------------------------------------------------------------------

    /// The world centre of a node's box.
    static engine::Vec2 centreOf(engine::Node* node) {
        const engine::Rect box = FyxUtils::calculateAABBInWorld(node);
        return box.center();
    }
    void tap(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        stage.tap(centreOf(node));
        stage.frame();
    }
    /// Taps the node of key in a scene file.
    void tapKey(FyxLayerJson* file, const std::string& key) {
        ASSERT_NE(file, nullptr) << key;
        tap(file->getSubNodeByKey(key));
    }
    /// Taps the node of key in a dialog's scene file.
    void tapKey(YolModalDialog* dialog, const std::string& key) {
        ASSERT_NE(dialog, nullptr) << key;
        tapKey(dynamic_cast<FyxLayerJson*>(dialog->getContent()), key);
    }
    void tapPauseButton() { tap(game()->getToolbar()->getItemByTag(PBase::kPauseButtonTag)); }

    // --- What was heard and sent ---------------------------------------------------------------------

    /// How often the effect of key started since the last clear.
    int played(const std::string& key) {
        int n = 0;
        for (const std::string& p : stage.audio().played())
            n += FyxUtils::effectKeyForFile(p) == key;
        return n;
    }
    /// The analytics texts sent.
    std::vector<std::string> analytics() const { return host.texts(43); }
    bool sentAnalytics(const std::string& text) const {
        for (const std::string& t : analytics())
            if (t == text) return true;
        return false;
    }
    bool logged(const std::string& text) const {
        for (const std::string& l : logLines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    /// The text of a label of a scene file.
    static std::string labelText(FyxLayerJson* file, const std::string& key) {
        engine::LabelTTF* label = file ? file->getSubLabelByKey(key) : nullptr;
        return label ? label->getString() : "<none>";
    }

    test::Stage stage;
    test::FakeHost host;
    engine::LogSink previousSink;
    std::vector<std::string> logLines;
};

}  // namespace minigametest
