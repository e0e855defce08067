#pragma once
/// @file SkeletonNodeFixture.h
/// Shared by the SkeletonNode suites: a Stage on a 64 × 48 frame whose design canvas is the same
/// size (one point per pixel), a running scene, the two-bone fixture, and pixel helpers.
///
/// The two-bone fixture (twobone.json, twobone.atlas, twobone.png): bone `upper` at the origin
/// along +x, bone `lower` 20 along it. Slot `upperSlot` shows `red` (solid red, 20 × 8, centred
/// 10 along `upper`); slot `lowerSlot` shows `lower` (20 × 8, its half nearer the bone's origin
/// green, the far half blue; stored turned on the page). So in the setup pose red covers
/// x 0..20 and the lower picture x 20..40 (green 20..30, blue 30..40), both y -4..4. Animation
/// `bend` turns `lower` 0° → 90° over 1 s with user event `halfway` (int 3) at 0.5 s; `idle`
/// lasts 2 s and moves nothing.
///
/// Nodes are placed at kOrigin, so in the setup pose red fills screen x 10..30, y 16..24.

#include <gtest/gtest.h>

#include <cstdlib>

#include "SkeletonTestSupport.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/nodes/Scene.h"
#include "engine/textures/Image.h"
#include "skeleton/SkeletonNode.h"
#include "support/Pixels.h"
#include "support/Stage.h"

namespace skeletontest {

inline const engine::Vec2 kOrigin{10.f, 20.f};

using test::colorNear;
using test::kBlack;
using test::kBlue;
using test::kGreen;
using test::kRed;

/// The pixel at (x, y) counted from the bottom-left, as design points count.
inline engine::Color4B pixelAt(const engine::Image& image, int x, int y) {
    return image.getPixel(x, image.getHeight() - 1 - y);
}

/// The two-bone atlas and data, read from the fixture files.
struct TwoBone {
    TwoBone() {
        atlas = skeleton::Atlas::createFromFile(fixture("twobone.atlas"));
        if (atlas) data = skeleton::SkeletonJson(atlas.get()).readFile(fixture("twobone.json"));
        EXPECT_TRUE(atlas && data) << "two-bone fixture did not load";
    }
    engine::Ref<skeleton::Atlas> atlas;
    engine::Ref<skeleton::SkeletonData> data;
};

class SkeletonNodeFixture : public ::testing::Test {
protected:
    SkeletonNodeFixture() : stage(engine::Size(64, 48)) {
        engine::View* view = engine::Director::getInstance()->getView();
        view->setDesignResolutionSize(64, 48);
        view->setFrameSize(64, 48);
    }

    void SetUp() override {
        scene = engine::Scene::create();
        stage.run(scene);
    }

    /// A node on the two-bone data, added to parent (the scene by default) at kOrigin.
    skeleton::SkeletonNode* addNode(engine::Node* parent = nullptr) {
        skeleton::SkeletonNode* node = skeleton::SkeletonNode::createWithData(twoBone.data.get(), twoBone.atlas.get());
        node->setPosition(kOrigin);
        (parent ? parent : scene)->addChild(node);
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
    TwoBone twoBone;
};

}  // namespace skeletontest
