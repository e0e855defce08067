#pragma once
/// @file YolWidgetFixture.h
/// The fixture of the widget suites (dialog, toolbar, popup menu, snapshot layer): a Stage of a
/// chosen frame and design size running an empty scene, a fresh settings store (the mute
/// switches), a FakeHost as the host port, the framework's class-wide state reset, pictures the
/// tests write under the Stage's data folder, and a recorder to wire handlers to.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/WeakRef.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Scene.h"
#include "engine/settings/SettingsStore.h"
#include "engine/textures/Image.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"
#include "fyx/nodes/FyxLayer.h"
#include "fyx/nodes/FyxSprite.h"
#include "fyx/utils/FyxUtils.h"
#include "support/Stage.h"
#include "support/game/FakeHost.h"
#include "yol/toolbar/YolToolbar.h"

namespace yolwidgettest {

/// Writes down the nodes its handlers get, in order.
class Recorder : public engine::Object {
public:
    void onNode(engine::Node* n) { nodes.emplace_back(n); }
    void onClick(engine::Node* n, engine::Touch*) { nodes.emplace_back(n); }
    int count() const { return static_cast<int>(nodes.size()); }
    /// The tags of the nodes received, in order.
    std::vector<int> tags() const {
        std::vector<int> t;
        for (const auto& n : nodes) t.push_back(n->getTag());
        return t;
    }
    std::vector<engine::Ref<engine::Node>> nodes;
};

class YolWidgetTest : public ::testing::Test {
protected:
    /// frame: the screen in pixels; design: the window in points (the game's 1024 × 768 unless
    /// a test lays out in portrait).
    explicit YolWidgetTest(engine::Size frame = engine::Size(1024, 768), engine::Size design = engine::Size(1024, 768))
        : stage(frame) {
        stage.director().getView()->setDesignResolutionSize(design.width, design.height);
    }

    void SetUp() override {
        ASSERT_TRUE(engine::SettingsStore::shared().open(stage.dataDir() + "settings.db"));
        engine::FileUtils::shared().addSearchPath(stage.dataDir());
        engine::TextureCache::shared()->removeAllTextures();
        FyxUtils::resetBridge();
        FyxUtils::resetSound();
        FyxUtils::resetClickGuard();
        FyxUtils::releaseLastScreenShot();
        YolToolbar::resetLastMenuKeyTime();
        host.install();
        scene = engine::Scene::create();
        stage.run(scene);
    }

    void TearDown() override {
        host.uninstall();
        FyxUtils::releaseLastScreenShot();
        engine::TextureCache::shared()->removeAllTextures();
        FyxUtils::resetBridge();
        FyxUtils::resetSound();
        engine::SettingsStore::shared().close();
    }

    /// Writes a w × h PNG of one colour under the data folder and answers its relative name.
    std::string writePng(const std::string& relative, int w, int h, engine::Color4B c = {255, 255, 255, 255}) {
        engine::Ref<engine::Image> image = makeImage(w, h, c);
        const std::filesystem::path full = std::filesystem::path(stage.dataDir()) / relative;
        std::filesystem::create_directories(full.parent_path());
        EXPECT_TRUE(image->saveToFile(full.string())) << full;
        return relative;
    }

    /// A w × h picture of one colour.
    static engine::Ref<engine::Image> makeImage(int w, int h, engine::Color4B c = {255, 255, 255, 255}) {
        std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        for (size_t i = 0; i < px.size(); i += 4) px[i] = c.r, px[i + 1] = c.g, px[i + 2] = c.b, px[i + 3] = c.a;
        engine::Ref<engine::Image> image = engine::makeRef<engine::Image>();
        EXPECT_TRUE(image->initWithRawData(px.data(), w, h, false));
        return image;
    }

    /// A w × h texture (no GL needed until drawn), kept alive by the test.
    engine::Texture2D* makeTexture(int w, int h) {
        engine::Ref<engine::Image> image = makeImage(w, h);
        textures.emplace_back(engine::Texture2D::createWithImage(image.get()));
        return textures.back().get();
    }

    /// A w × h framework sprite of a written picture at p under parent (the scene by default).
    FyxSprite* addSprite(engine::Vec2 p, int w, int h, engine::Node* parent = nullptr) {
        const std::string file = writePng("box" + std::to_string(w) + "x" + std::to_string(h) + ".png", w, h);
        FyxSprite* s = FyxSprite::create(file);
        s->setPosition(p);
        (parent ? parent : scene)->addChild(s);
        return s;
    }

    test::Stage stage;
    test::FakeHost host;
    engine::Scene* scene = nullptr;
    engine::Ref<Recorder> rec = engine::makeRef<Recorder>();
    std::vector<engine::Ref<engine::Texture2D>> textures;
};

}  // namespace yolwidgettest
