#pragma once
/// @file FyxSkeletonFixture.h
/// Shared by the FyxSkeleton suites: a Stage on a 64 × 48 frame whose design canvas is the same
/// size (one point per pixel) running an empty scene, the runtime's skeleton fixtures, a handler
/// recorder and pixel helpers.
///
/// The two-bone fixture (tests/fixtures/skeleton/twobone.*): slot `upperSlot` shows `red` (solid
/// red, 20 × 8, centred 10 along bone `upper` at the origin); slot `lowerSlot` shows `lower`
/// (green near half, blue far half) 20 further along. A node at kOrigin shows red on screen at
/// x 10..30, y 16..24 and its whole box is x 10..50, y 16..24. Animation `bend` (1 s) turns
/// `lower` by 90° with event `halfway` (int 3) at 0.5 s; `idle` lasts 2 s.
///
/// The arm fixture (arm.*): skins `1` and `2` give slot `handSlot` its setup attachment `hand`
/// (the default skin has none); animation `wave` (1 s) keys event `step` at 0.25 s (7, 0.5,
/// "tap") and 0.75 s (8, 0.5, "tock"). Its page image is not shipped (nothing of it is drawn).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/nodes/Scene.h"
#include "engine/textures/Image.h"
#include "engine/textures/Texture2D.h"
#include "engine/touch/Touch.h"
#include "fyx/skeleton/FyxSkeletonAnimation.h"
#include "fyx/skeleton/FyxSkeletonDataCache.h"
#include "support/Pixels.h"
#include "support/Stage.h"

namespace fyxskeletontest {

inline const engine::Vec2 kOrigin{10.f, 20.f};

/// A file of the runtime's skeleton fixtures.
inline std::string fixture(const std::string& name) {
    return std::string(BRIMBLE_ASSETS_DIR) + "/../tests/fixtures/skeleton/" + name;
}
inline const std::string kTwoBoneJson = fixture("twobone.json");
inline const std::string kTwoBoneAtlas = fixture("twobone.atlas");
inline const std::string kArmJson = fixture("arm.json");
inline const std::string kArmAtlas = fixture("arm.atlas");

using test::colorNear;
using test::kBlack;
using test::kBlue;
using test::kGreen;
using test::kRed;

/// The pixel at (x, y) counted from the bottom-left, as design points count.
inline engine::Color4B pixelAt(const engine::Image& image, int x, int y) {
    return image.getPixel(x, image.getHeight() - 1 - y);
}

/// An autoreleased w × h texture of one opaque colour, made in memory.
inline engine::Texture2D* solidTexture(int w, int h, engine::Color4B colour) {
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = colour.r;
        pixels[i + 1] = colour.g;
        pixels[i + 2] = colour.b;
        pixels[i + 3] = colour.a;
    }
    engine::Image* image = engine::Image::create();
    image->initWithRawData(pixels.data(), w, h, true);
    return engine::Texture2D::createWithImage(image);
}

/// One heard skeleton event.
struct Heard {
    std::string what;  // "complete", "event:<name>", "click"
    engine::Node* node = nullptr;
    int track = -1;
    float floatValue = 0.f;
    int intValue = 0;
    std::string stringValue;
};

/// A handler target writing down what it hears. `counter`, when set, survives the recorder.
class Recorder : public engine::Object {
public:
    void onCompleted(FyxSkeletonAnimation* node, int track) {
        heard.push_back(Heard{"complete", node, track, 0.f, 0, ""});
        if (counter) ++*counter;
        if (removeOnComplete) node->removeFromParent(true);
    }
    void onCompletedAsNode(engine::Node* node, int track) { heard.push_back(Heard{"complete", node, track, 0.f, 0, ""}); }
    void onEvent(FyxSkeletonAnimation* node, const std::string& name, float f, int i, const std::string& s,
                 int track) {
        heard.push_back({"event:" + name, node, track, f, i, s});
    }
    void onClick(engine::Node* node, engine::Touch*) { heard.push_back(Heard{"click", node, -1, 0.f, 0, ""}); }

    int count(const std::string& what) const {
        int n = 0;
        for (const Heard& h : heard) n += h.what == what;
        return n;
    }

    std::vector<Heard> heard;
    int* counter = nullptr;
    bool removeOnComplete = false;
};

class FyxSkeletonTest : public ::testing::Test {
protected:
    FyxSkeletonTest() : stage(engine::Size(64, 48)) {
        engine::View* view = engine::Director::getInstance()->getView();
        view->setDesignResolutionSize(64, 48);
        view->setFrameSize(64, 48);
    }

    void SetUp() override {
        scene = engine::Scene::create();
        stage.run(scene);
        recorder = engine::makeRef<Recorder>();
    }

    /// A two-bone node loaded from its files, added to the scene at kOrigin.
    FyxSkeletonAnimation* addTwoBone() {
        FyxSkeletonAnimation* node = FyxSkeletonAnimation::createWithFile(kTwoBoneJson, kTwoBoneAtlas);
        node->setPosition(kOrigin);
        scene->addChild(node);
        return node;
    }

    /// The screen now (rendering is turned on by the first call).
    engine::Ref<engine::Image> shot() {
        engine::Ref<engine::Image> image = stage.screenshotPixels();
        EXPECT_TRUE(image) << "no headless GL context";
        return image;
    }

    test::Stage stage;
    engine::Scene* scene = nullptr;
    engine::Ref<Recorder> recorder;
};

}  // namespace fyxskeletontest
