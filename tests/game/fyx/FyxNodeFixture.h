#pragma once
/// @file FyxNodeFixture.h
/// The fixture of the framework node suites (FyxBase, FyxSprite, FyxLayer, FyxButton,
/// FyxSpriteAni, FyxAction): a Stage running an empty scene, the Stage's data folder on the
/// search path for pictures the tests write, fresh texture and sound state, and an event
/// recorder to wire handlers to.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Scene.h"
#include "engine/settings/SettingsStore.h"
#include "engine/textures/Image.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"
#include "engine/touch/Touch.h"
#include "fyx/nodes/FyxLayer.h"
#include "fyx/nodes/FyxSprite.h"
#include "fyx/touch/FyxBase.h"
#include "fyx/utils/FyxUtils.h"
#include "support/Stage.h"

namespace fyxnodetest {

/// A handler target that writes down every event it gets, in order, and answers the two
/// queries as told.
class Recorder : public engine::Object {
public:
    void onTouchAble(engine::Node*, engine::Touch*) { events.push_back("touchAble"); }
    void onClick(engine::Node* n, engine::Touch*) {
        events.push_back("click");
        lastNode = n;
    }
    void onDblClick(engine::Node*, engine::Touch*) { events.push_back("dblClick"); }
    bool onBeforeMoving(engine::Node*, engine::Touch*) {
        events.push_back("beforeMoving");
        return allowBeforeMoving;
    }
    bool onWillMoveTo(engine::Node*, FyxTouchEvent* e) {
        events.push_back("willMoveTo");
        if (rewriteX) e->x = *rewriteX;
        return allowMove;
    }
    void onMoving(engine::Node*, FyxTouchEvent* e) {
        events.push_back("moving");
        moves.push_back(*e);
    }
    void onMoveEnded(engine::Node*, FyxTouchEvent* e) {
        events.push_back("moveEnded");
        ends.push_back(*e);
    }
    void onSelected(engine::Node*) { events.push_back("selected"); }
    void onTouchEnded(engine::Node*, FyxTouchEvent* e) {
        events.push_back("touchEnded");
        ends.push_back(*e);
    }
    void onTouchCancelled(engine::Node*, FyxTouchEvent*) { events.push_back("touchCancelled"); }

    int count(const std::string& name) const {
        int n = 0;
        for (const auto& e : events) n += (e == name);
        return n;
    }

    std::vector<std::string> events;
    std::vector<FyxTouchEvent> moves;
    std::vector<FyxTouchEvent> ends;
    engine::Node* lastNode = nullptr;
    bool allowBeforeMoving = true;
    bool allowMove = true;
    const float* rewriteX = nullptr;
};

class FyxNodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::SettingsStore::shared().open(stage.dataDir() + "settings.db"));
        engine::FileUtils::shared().addSearchPath(stage.dataDir());
        engine::TextureCache::shared()->removeAllTextures();
        FyxUtils::resetSound();
        FyxUtils::resetClickGuard();
        scene = engine::Scene::create();
        stage.run(scene);
    }

    void TearDown() override {
        // Nothing of this test may complete in the next one.
        engine::TextureCache::shared()->waitForDecodes();
        for (int i = 0; i < 4 && engine::TextureCache::shared()->pendingAsyncCount() > 0; ++i) stage.frame();
        engine::TextureCache::shared()->removeAllTextures();
        engine::SpriteFrameCache::shared()->removeSpriteFrames();
        FyxUtils::resetSound();
        engine::SettingsStore::shared().close();
    }

    /// Writes a w × h PNG of one colour under the data folder and answers its relative name.
    std::string writePng(const std::string& relative, int w, int h, engine::Color4B c = {255, 255, 255, 255}) {
        std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        for (size_t i = 0; i < px.size(); i += 4) px[i] = c.r, px[i + 1] = c.g, px[i + 2] = c.b, px[i + 3] = c.a;
        engine::Ref<engine::Image> image = engine::makeRef<engine::Image>();
        EXPECT_TRUE(image->initWithRawData(px.data(), w, h, false));
        const std::filesystem::path full = std::filesystem::path(stage.dataDir()) / relative;
        std::filesystem::create_directories(full.parent_path());
        EXPECT_TRUE(image->saveToFile(full.string())) << full;
        return relative;
    }

    /// A w × h framework sprite of a written picture, centred at p in the scene.
    FyxSprite* addSprite(engine::Vec2 p, int w = 100, int h = 100, engine::Node* parent = nullptr) {
        const std::string file = writePng("box" + std::to_string(w) + "x" + std::to_string(h) + ".png", w, h);
        FyxSprite* s = FyxSprite::create(file);
        s->setPosition(p);
        (parent ? parent : scene)->addChild(s);
        return s;
    }

    /// Runs frames until done() holds (background decodes are waited for, never slept on).
    template <class F>
    bool framesUntil(F done, int bound = 10) {
        for (int i = 0; i < bound && !done(); ++i) {
            engine::TextureCache::shared()->waitForDecodes();
            stage.frame();
        }
        return done();
    }

    test::Stage stage;
    engine::Scene* scene = nullptr;
    engine::Ref<Recorder> rec = engine::makeRef<Recorder>();
};

}  // namespace fyxnodetest
