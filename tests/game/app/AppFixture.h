#pragma once
/// @file AppFixture.h
/// The app layer on a Stage: a fresh settings store, the recording fake host, the shared services
/// back at their start (bridge, sound, click guard, video counter, navigation claim, navigation
/// fields) and the scene registry emptied, so each test registers the scenes it reaches.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Common.h"
#include "app/Navigation.h"
#include "app/ScreenScale.h"
#include "engine/base/Log.h"
#include "engine/nodes/Scene.h"
#include "engine/settings/SettingsStore.h"
#include "fyx/utils/FyxUtils.h"
#include "state/GameManager.h"
#include "support/Stage.h"
#include "support/game/FakeHost.h"
#include "yol/toolbar/YolToolbar.h"

namespace apptest {

class AppTest : public ::testing::Test {
protected:
    explicit AppTest(engine::Size frame = engine::Size(1024, 768)) : stage(frame) {}

    void SetUp() override {
        ASSERT_TRUE(engine::SettingsStore::shared().open(stage.dataDir() + "settings.db"));
        FyxUtils::resetBridge();
        FyxUtils::resetSound();
        FyxUtils::resetClickGuard();
        YolToolbar::resetLastMenuKeyTime();
        Common::resetVideoCounter();
        Navigation::reset();
        GameManager* gm = GameManager::sharedGameManager();
        for (int id = 0; id < SCENE_ID_COUNT; ++id) gm->registerSceneBuilder(id, {});
        gm->setSceneRoute(0);
        gm->setNextGameType(0);
        gm->setLoadingLayerNo(1);
        updateScreenScale();
        host.install();
        engine::setLogLevel(engine::LogLevel::Debug);  // the game's own lines are debug lines
        previousSink = engine::setLogSink([this](engine::LogLevel, const std::string& tag, const std::string& m) {
            logLines.push_back(tag + " " + m);
        });
    }

    void TearDown() override {
        engine::setLogSink(previousSink);
        host.uninstall();
        FyxUtils::resetBridge();
        FyxUtils::resetSound();
        engine::SettingsStore::shared().close();
    }

    /// True when some log line contains text.
    bool logged(const std::string& text) const {
        for (const std::string& l : logLines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

    /// Registers a builder for id that makes an empty scene, remembering each scene it made.
    void registerEmpty(int id) {
        GameManager::sharedGameManager()->registerSceneBuilder(id, [this, id] {
            engine::Scene* s = engine::Scene::create();
            built.push_back({id, s});
            return s;
        });
    }
    /// How many scenes the builders made for id.
    int builds(int id) const {
        int n = 0;
        for (const auto& b : built) n += b.id == id;
        return n;
    }

    struct Built {
        int id;
        engine::Scene* scene;  // not owned
    };

    test::Stage stage;
    test::FakeHost host;
    engine::LogSink previousSink;
    std::vector<std::string> logLines;
    std::vector<Built> built;
};

}  // namespace apptest
