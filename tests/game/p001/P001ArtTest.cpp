// The clam game's skeletons as the player sees them: the fish clam, shut, must look exactly like
// an ordinary clam (or the child could follow it through the shuffle without watching), and only
// open does it show the fish.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/director/Director.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "engine/textures/Image.h"
#include "fyx/skeleton/FyxSkeletonAnimation.h"
#include "support/Stage.h"

namespace {

class P001ArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!stage.enableRendering()) GTEST_SKIP() << "no GL context";
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::LayerColor::create(engine::Color4B(47, 164, 231, 255), 1024, 768));
        shell = FyxSkeletonAnimation::createWithFile("game/skeleton/p001/magicshell.json",
                                                     "game/skeleton/p001/magicshell.atlas");
        fish = FyxSkeletonAnimation::createWithFile("game/skeleton/p001/fish.json", "game/skeleton/p001/fish.atlas");
        shell->setPosition(engine::Vec2(kLeft, kY));
        fish->setPosition(engine::Vec2(kLeft + kApart, kY));
        scene->addChild(shell);
        scene->addChild(fish);
        stage.run(scene);
    }

    /// The largest difference of any channel between the two clams' boxes (same pixels, kApart
    /// apart), and whether the fish's box shows clownfish orange somewhere.
    struct Compare {
        int worst = 0;
        bool orange = false;
    };
    Compare compare() {
        engine::Ref<engine::Image> image = stage.screenshotPixels();
        Compare c;
        if (!image) return c;
        const int top = image->getHeight() - static_cast<int>(kY) - 200;
        for (int y = top; y < top + 330; y += 2) {
            for (int x = static_cast<int>(kLeft) - 150; x < static_cast<int>(kLeft) + 150; x += 2) {
                const engine::Color4B a = image->getPixel(x, y);
                const engine::Color4B b = image->getPixel(x + static_cast<int>(kApart), y);
                c.worst = std::max({c.worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                // The clownfish's coral orange: red high, blue low (no pink or sea colour is).
                if (b.r > 220 && b.g > 90 && b.g < 150 && b.b < 110) c.orange = true;
            }
        }
        return c;
    }

    static constexpr float kLeft = 256.f;
    static constexpr float kApart = 512.f;
    static constexpr float kY = 330.f;
    test::Stage stage;
    FyxSkeletonAnimation* shell = nullptr;
    FyxSkeletonAnimation* fish = nullptr;
};

TEST_F(P001ArtTest, ShutTheFishClamIsAnOrdinaryClam) {
    for (FyxSkeletonAnimation* clam : {shell, fish}) {
        clam->setToSetupPose();
        clam->playAnimation("aniCloseidle", true, 0);
    }
    // Through a whole loop and into the next: breathing, the blink, the turn of the loop.
    stage.frame();
    for (int step = 0; step <= 18; ++step) {
        SCOPED_TRACE(step * 0.15);
        if (step > 0) stage.advance(0.15);
        const Compare c = compare();
        EXPECT_LE(c.worst, 3);
        EXPECT_FALSE(c.orange);
    }
}

TEST_F(P001ArtTest, OpenOnlyTheFishClamShowsTheFish) {
    for (FyxSkeletonAnimation* clam : {shell, fish}) {
        clam->setToSetupPose();
        clam->playAnimation("aniOpen", false, 0);
    }
    stage.advance(0.5);
    const Compare c = compare();
    EXPECT_GT(c.worst, 60);
    EXPECT_TRUE(c.orange);
}

}  // namespace
