#pragma once
/// @file AppFixture.h
/// The app layer on the hosted game fixture (a Stage, a fresh settings store, the recording fake
/// host, FyxUtils' state reset, the log captured at debug level), with the app's shared services
/// also back at their start (toolbar key time, video counter, navigation claim, navigation
/// fields, screen scale) and the scene registry emptied, so each test registers the scenes it
/// reaches.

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
#include "support/game/HostedGameTest.h"
#include "yol/toolbar/YolToolbar.h"

namespace apptest {

class AppTest : public test::HostedGameTest {
protected:
    explicit AppTest(engine::Size frame = engine::Size(1024, 768)) : HostedGameTest(frame) {}

    void resetSuiteState() override {
        YolToolbar::resetLastMenuKeyTime();
        Common::resetVideoCounter();
        Navigation::reset();
        GameManager* gm = GameManager::sharedGameManager();
        for (int id = 0; id < SCENE_ID_COUNT; ++id) gm->registerSceneBuilder(id, {});
        gm->setSceneRoute(0);
        gm->setNextGameType(0);
        gm->setLoadingLayerNo(1);
        updateScreenScale();
        engine::setLogLevel(engine::LogLevel::Debug);  // the game's own lines are debug lines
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

    std::vector<Built> built;
};

}  // namespace apptest
