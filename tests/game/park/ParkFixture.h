#pragma once
/// @file ParkFixture.h
/// The park's fixture: a Stage of a chosen frame with the game's assets, a fresh settings store,
/// a FakeHost as the host port, the start-up effects registered, the screen scale factors, and
/// GameManager's in-memory fields and scene builders put back to a fresh run (the singleton
/// outlives the tests). The title and any destination a test asks for are plain scenes that
/// count how often they were built. Log lines are kept so that tests can look for them.

#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "app/Common.h"
#include "app/Navigation.h"
#include "app/ScreenScale.h"
#include "engine/base/Log.h"
#include "engine/base/WeakRef.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Scene.h"
#include "engine/settings/SettingsStore.h"
#include "fyx/scenefile/FyxLayerJson.h"
#include "fyx/utils/FyxUtils.h"
#include "park/Ground.h"
#include "park/FyxLayerJsonEx.h"
#include "park/ParkScenes.h"
#include "state/GameManager.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "support/Stage.h"
#include "support/game/FakeHost.h"

namespace parktest {

/// The folder whose "game/json/map.json" stands in for the shipped map in the map suites.
inline std::string fixturesFolder() { return std::string(BRIMBLE_ASSETS_DIR) + "/../tests/game/park/fixtures/"; }

/// Wall-clock milliseconds of local noon on a date (the daily bonus reads local dates).
inline int64_t localNoon(int year, int month, int day) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&t)) * 1000;
}

class ParkTest : public ::testing::Test {
protected:
    explicit ParkTest(engine::Size frame = engine::Size(1024, 768)) : stage(frame) {}

    void SetUp() override {
        ASSERT_TRUE(engine::SettingsStore::shared().open(stage.dataDir() + "settings.db"));
        FyxUtils::resetBridge();
        FyxUtils::resetSound();
        FyxUtils::resetClickGuard();
        host.install();
        previousSink = engine::setLogSink([this](engine::LogLevel, const std::string& tag, const std::string& m) {
            logLines.push_back(tag + " " + m);
        });
        updateScreenScale();
        Common::loadEffect();
        Common::resetVideoCounter();
        Navigation::reset();

        GameManager* g = gm();
        for (int id = 0; id < SCENE_ID_COUNT; ++id) g->registerSceneBuilder(id, {});
        g->setNextGameType(0);
        g->setSceneRoute(ROUTE_GAME_TO_GROUND);
        g->setLoadingLayerNo(1);
        g->setGroundMapPosition(engine::Vec2());
        g->setGroundMapScale(TO_SCALE_HEIGHT * 0.62f);
        g->setAddGoldOnce(0);
        g->setGamesSinceChest(0);  // no chest unless a test asks for one
        g->setStarsAtGameStart(0);
        g->setAbandonedGameCount(0);
        g->setTimesUpCount(0);
        g->setDailyBonusGold(0);
        registerParkScenes();
        registerCounting(SCENE_ID_WELCOME);
        // The daily bonus of today is paid already unless a test clears it.
        engine::SettingsStore::shared().setString("lastDay", FyxUtils::getSystemYMD());
    }

    void TearDown() override {
        engine::Director::getInstance()->reset();
        Navigation::reset();
        for (int id = 0; id < SCENE_ID_COUNT; ++id) gm()->registerSceneBuilder(id, {});
        engine::setLogSink(previousSink);
        host.uninstall();
        FyxUtils::resetBridge();
        FyxUtils::resetSound();
        engine::SettingsStore::shared().close();
    }

    static GameManager* gm() { return GameManager::sharedGameManager(); }

    /// Registers a builder for id making a plain scene, counted in builds[id].
    void registerCounting(int id) {
        gm()->registerSceneBuilder(id, [this, id] {
            ++builds[id];
            return engine::Scene::create();
        });
    }

    /// Builds the park as reached by route and runs it (entering finishes at once). Null when
    /// the park cannot be built.
    Ground* enterPark(int route) {
        gm()->setSceneRoute(route);
        engine::Scene* scene = Ground::scene();
        if (!scene) return nullptr;
        stage.run(scene);
        park = dynamic_cast<Ground*>(scene->getChildren().front());
        parkScene = scene;
        return park;
    }

    /// The running scene is still the park's.
    bool parkIsRunning() {
        // The park may be gone already (replaced and freed): ask through a weak reference.
        engine::Scene* scene = parkScene.get();
        return scene && stage.director().getRunningScene() == scene;
    }

    /// The world position of a node's anchor point.
    static engine::Vec2 worldAnchor(const engine::Node* node) {
        return node->convertToWorldSpace(node->getAnchorPointInPoints());
    }
    /// The world position of the centre of a node's content.
    static engine::Vec2 worldCentre(const engine::Node* node) {
        const engine::Size s = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    }

    /// Moves the park's map so that the centre of node (a map node, or the node key + "_rect"
    /// when the map has one, as a facility's touch rectangle) lands in the middle of the screen,
    /// and answers that point, ready for a tap.
    engine::Vec2 bringToMiddle(const std::string& key) {
        FyxLayerJsonEx* map = park->getMap();
        engine::Node* node = map->getSubNodeByKey(key + "_rect");
        if (!node) node = map->getSubNodeByKey(key);
        EXPECT_NE(node, nullptr) << key;
        if (!node) return engine::Vec2();
        const engine::Vec2 middle(512.f, 384.f);
        map->setPosition(map->getPosition() + (middle - worldCentre(node)));
        return middle;
    }

    /// True when some captured log line contains text.
    bool logged(const std::string& text) const {
        for (const std::string& l : logLines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    /// How often the effect of key ("sound/<key>.mp3") started.
    int heard(const std::string& key) {
        int n = 0;
        for (const std::string& path : stage.audio().played()) n += path == "sound/" + key + ".mp3";
        return n;
    }

    test::Stage stage;
    test::FakeHost host;
    engine::LogSink previousSink;
    std::vector<std::string> logLines;
    std::map<int, int> builds;
    Ground* park = nullptr;
    engine::WeakRef<engine::Scene> parkScene;
};

/// The suites that need no particular map (its rules, the daily bonus, the checks after the
/// curtain): the fixture folder ahead of the assets, so the park loads the test map (a bare
/// 2900 × 2200 panel) in place of the shipped one and its limits are known exactly.
class ParkOnFixtureMap : public ParkTest {
protected:
    using ParkTest::ParkTest;
    void SetUp() override {
        engine::FileUtils::shared().addSearchPath(fixturesFolder(), true);
        ParkTest::SetUp();
    }
    void TearDown() override {
        ParkTest::TearDown();
        std::vector<std::string> paths = engine::FileUtils::shared().getSearchPaths();
        std::erase(paths, fixturesFolder());
        engine::FileUtils::shared().setSearchPaths(paths);
    }
};

}  // namespace parktest
