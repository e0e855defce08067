// FyxSpriteAni: frame animations from numbered files, played, reversed, stopped and restored.

#include "FyxNodeFixture.h"
#include "engine/actions/Actions.h"
#include "fyx/nodes/FyxSpriteAni.h"

using engine::Vec2;

namespace fyxnodetest {
namespace {

class FyxSpriteAniTest : public FyxNodeTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, because the lines below use the scene it provides.
        FyxNodeTest::SetUp();
        // Each frame has its own width, so the frame shown can be read off the content size.
        writePng("fish/fish01.png", 10, 8);
        writePng("fish/fish02.png", 20, 8);
        writePng("fish/fish03.png", 30, 8);
        // The sprite's own picture is 50 wide, unlike the frames, so a restored picture cannot be
        // mistaken for one of them.
        ani = FyxSpriteAni::create(writePng("fish/still.png", 50, 8));
        scene->addChild(ani);
        // Sets up three frames, fish01.png to fish03.png, 0.08 s apart.
        ani->initAni("fish/fish", 3, 0.08f, 1, false, 1, 2);
    }
    float width() const { return ani->getContentSize().width; }
    FyxSpriteAni* ani = nullptr;
};

TEST_F(FyxSpriteAniTest, FramesFollowEachOtherEvery80Milliseconds) {
    ASSERT_NE(ani->getAnimation(), nullptr);
    EXPECT_EQ(ani->getAnimation()->getFrames().size(), 3u);
    ani->playAni(false, true, false);
    EXPECT_NE(ani->getActionByTag(FyxSpriteAni::kAnimationTag), nullptr);
    // The clock is read in the middle of each frame, away from the changes at 0.08 and 0.16: the
    // totals are 0.04, 0.12 and 0.20, and then 0.30, past the end at 0.24.
    stage.advance(0.04);
    EXPECT_EQ(width(), 10.f);
    stage.advance(0.08);
    EXPECT_EQ(width(), 20.f);
    stage.advance(0.08);
    EXPECT_EQ(width(), 30.f);
    stage.advance(0.1);
    EXPECT_FALSE(ani->isAniPlaying());
    EXPECT_EQ(width(), 30.f);  // played once, ends on the last frame
    ani->stopAni(true);
    EXPECT_EQ(width(), 50.f);  // its own picture again
}

TEST_F(FyxSpriteAniTest, ForeverLoopsAndReverseStartsFromTheLastFrame) {
    ani->playAni(true, true, false);
    // 0.28 less one round of 0.24 is 0.04, inside the first frame of the second round.
    stage.advance(0.28);  // 0.24 per round
    EXPECT_EQ(width(), 10.f);
    EXPECT_TRUE(ani->isAniPlaying());

    // Played over the running loop, which it replaces. Reversed, the widths run 30, 20, 10, so
    // 0.04 s shows 30 and 0.20 s shows 10.
    ani->playAni(false, true, true);
    stage.advance(0.04);
    EXPECT_EQ(width(), 30.f);
    stage.advance(0.16);
    EXPECT_EQ(width(), 10.f);
}

TEST_F(FyxSpriteAniTest, StopWithoutRestoreKeepsTheFrameAndAGivenActionRunsUnderTheTag) {
    ani->playAni(true, true, false);
    stage.advance(0.12);
    ani->stopAni(false);
    EXPECT_EQ(width(), 20.f);
    EXPECT_FALSE(ani->isAniPlaying());

    ani->playAni(engine::Animate::create(ani->getAnimation()), true);
    EXPECT_EQ(width(), 50.f);  // restored first
    EXPECT_NE(ani->getActionByTag(FyxSpriteAni::kAnimationTag), nullptr);
    // 0.2 s falls in the third frame, 0.16 to 0.24.
    stage.advance(0.2);
    EXPECT_EQ(width(), 30.f);
}

TEST_F(FyxSpriteAniTest, MissingFramesAreLeftOutAndNoFramesMeansNoAnimation) {
    ani->initAni("fish/fish", 4, 0.08f, 1, false, 1, 2);  // fish04.png does not exist
    ASSERT_NE(ani->getAnimation(), nullptr);
    EXPECT_EQ(ani->getAnimation()->getFrames().size(), 3u);
    ani->initAni("nothing/here", 2, 0.1f, 1, false, 0, 1);
    // A set-up that finds no frames also clears the earlier animation, so the play below has
    // nothing to start.
    EXPECT_EQ(ani->getAnimation(), nullptr);
    ani->playAni();
    EXPECT_FALSE(ani->isAniPlaying());
}

}  // namespace
}  // namespace fyxnodetest
