// Render textures and captures: drawing into a framebuffer, reading it back top row first and
// premultiplied, showing it upright, and whole-screen captures that match the screen.

#include "RenderFixture.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenCapture.h"

namespace test {
namespace {

using engine::AffineTransform;
using engine::Ref;
using engine::RenderTexture;
using engine::Sprite;
using engine::Vec2;

// The corner anchor makes p the bottom-left of the sprite, so the pixels it should cover can be
// read straight off its position.
Sprite* spriteAt(engine::Texture2D* t, Vec2 p) {
    Sprite* s = Sprite::createWithTexture(t);
    s->setAnchorPoint(Vec2(0, 0));
    s->setPosition(p);
    return s;
}

class RenderTextureTest : public RenderFixture {};

TEST_F(RenderTextureTest, ReadBackIsTopRowFirstAndPremultiplied) {
    // Outside any frame: the render texture draws through the director's renderer on its own.
    Ref<RenderTexture> rt = RenderTexture::create(16, 8);
    ASSERT_TRUE(rt);
    // With alpha 0 as the clear colour, pixels that no sprite touches must come back fully
    // transparent, which the check at (10, 1) relies on.
    rt->beginWithClear(0, 0, 0, 0);
    spriteAt(quadrantTexture(8), Vec2(0, 0))->visit(renderer(), AffineTransform::identity());
    // Full red at alpha 128, already multiplied by its alpha. The sprite starts at y 4, so it
    // covers image row 1, which is y 6 counted from the bottom.
    spriteAt(solidTexture(engine::Color4B{128, 0, 0, 128}), Vec2(12, 4))
        ->visit(renderer(), AffineTransform::identity());
    rt->end();
    Ref<engine::Image> img = rt->newImage();
    ASSERT_TRUE(img);
    ASSERT_EQ(img->getWidth(), 16);
    ASSERT_EQ(img->getHeight(), 8);
    // The four quadrants pin both axes at once: red, green, blue and white sit top left, top
    // right, bottom left and bottom right, so a flip either way breaks these checks.
    EXPECT_TRUE(colorNear(img->getPixel(1, 1), kRed)) << "row 0 is the top";
    EXPECT_TRUE(colorNear(img->getPixel(6, 1), kGreen));
    EXPECT_TRUE(colorNear(img->getPixel(1, 6), kBlue));
    EXPECT_TRUE(colorNear(img->getPixel(6, 6), kWhite));
    EXPECT_TRUE(colorNear(img->getPixel(10, 1), kClear)) << "cleared to transparent";
    // Multiplying by alpha a second time would leave a red of about 64 (128 × 128 / 255) instead
    // of 128.
    EXPECT_TRUE(colorNear(img->getPixel(13, 1), engine::Color4B{128, 0, 0, 128})) << "premultiplied";
}

TEST_F(RenderTextureTest, NodeMovedAfterItsVisitIsDrawnWhereItWasVisited) {
    Ref<RenderTexture> rt = RenderTexture::create(16, 8);
    Sprite* s = spriteAt(solidTexture(kGreen), Vec2(0, 0));
    rt->beginWithClear(0, 0, 0, 0);
    s->visit(renderer(), AffineTransform::identity());
    s->setPosition(Vec2(8, 0));  // still waiting in the batch
    rt->end();
    Ref<engine::Image> img = rt->newImage();
    // Image row 6 is y 1 from the bottom. If the batch read the position only when it was flushed,
    // green would turn up at x 10 and be missing at x 1.
    EXPECT_TRUE(colorNear(img->getPixel(1, 6), kGreen));
    EXPECT_TRUE(colorNear(img->getPixel(10, 6), kClear));
}

TEST_F(RenderTextureTest, ItsSpriteShowsThePictureUpright) {
    Ref<RenderTexture> rt = RenderTexture::create(8, 8);
    rt->beginWithClear(0, 0, 0, 1);
    spriteAt(quadrantTexture(8), Vec2(0, 0))->visit(renderer(), AffineTransform::identity());
    rt->end();
    // The render texture's position is the bottom-left corner of its picture, which therefore
    // covers 4 to 12 on both axes. pixelAt counts y upwards, so (5, 10) falls in the top-left, red
    // quadrant.
    rt->setPosition(Vec2(4, 4));
    scene->addChild(rt.get());
    // The same picture through the sprite alone, placed by the game with its anchor centred.
    Sprite* copy = Sprite::createWithTexture(rt->getTexture());
    // Shown through a plain sprite, the framebuffer's texture needs this flip to stand upright
    // like the render texture's own picture.
    copy->setFlipY(true);
    // Centred on (40, 24), the 8 × 8 picture covers x 36 to 44 and y 20 to 28, which puts (37, 26)
    // in red and (42, 21) in white.
    copy->setPosition(Vec2(40, 24));
    scene->addChild(copy);
    Ref<engine::Image> img = shot();
    EXPECT_TRUE(colorNear(pixelAt(*img, 5, 10), kRed));
    EXPECT_TRUE(colorNear(pixelAt(*img, 10, 10), kGreen));
    EXPECT_TRUE(colorNear(pixelAt(*img, 5, 5), kBlue));
    EXPECT_TRUE(colorNear(pixelAt(*img, 10, 5), kWhite));
    EXPECT_TRUE(colorNear(pixelAt(*img, 37, 26), kRed));
    EXPECT_TRUE(colorNear(pixelAt(*img, 42, 21), kWhite));

    // Once its sprite has a parent of its own, the render texture no longer draws it.
    rt->getSprite()->setAnchorPoint(Vec2(0.5f, 0.5f));
    rt->getSprite()->setPosition(Vec2(56, 40));
    scene->addChild(rt->getSprite());
    img = shot();
    EXPECT_TRUE(colorNear(pixelAt(*img, 5, 10), kBlack));
    EXPECT_TRUE(colorNear(pixelAt(*img, 53, 42), kRed));
}

/// A 2:1 frame over a 4:3 canvas: scale 2, the visible part is 64 × 32 points from (0, 8).
class RenderCaptureTest : public RenderFixture {
protected:
    // The larger ratio wins: 128 / 64 = 2 against 64 / 48 = 1.33. The height is then cropped to 64
    // / 2 = 32 points, with (48 - 32) / 2 = 8 hidden below.
    RenderCaptureTest() : RenderFixture(engine::Size(128, 64), engine::Size(64, 48)) {}
};

TEST_F(RenderCaptureTest, CaptureCoversTheVisibleCanvasAndMatchesTheScreen) {
    ASSERT_EQ(stage.director().getVisibleOrigin(), Vec2(0, 8));
    scene->addChild(engine::LayerColor::create(kBlue), -1);
    scene->addChild(spriteAt(solidTexture(kRed), Vec2(0, 8)));        // the visible bottom-left
    scene->addChild(spriteAt(quadrantTexture(8), Vec2(50, 30)));
    Ref<engine::Image> atPoints = engine::captureNode(scene, 1.f);
    ASSERT_TRUE(atPoints);
    EXPECT_EQ(atPoints->getWidth(), 64);
    EXPECT_EQ(atPoints->getHeight(), 32);
    EXPECT_TRUE(colorNear(pixelAt(*atPoints, 0, 0), kRed));
    EXPECT_TRUE(colorNear(pixelAt(*atPoints, 4, 0), kBlue));
    // Less the 8 hidden points, the sprite starts at y 22, so its red quadrant spans 26 to 30 and
    // holds 27.
    EXPECT_TRUE(colorNear(pixelAt(*atPoints, 51, 27), kRed)) << "the picture at (50, 30) lands 8 points lower";

    Ref<engine::Image> full = engine::captureNode(scene, view()->getScaleX());
    Ref<engine::Image> screen = shot();
    ASSERT_TRUE(full && screen);
    // The sizes must agree before the loop, because it reads the capture with the screen's
    // coordinates.
    ASSERT_EQ(full->getWidth(), screen->getWidth());
    ASSERT_EQ(full->getHeight(), screen->getHeight());
    // Mismatches are counted rather than checked one by one, so a bad capture gives a single
    // failure with a total. Each pixel may be off by the small tolerance of 1.
    int differing = 0;
    for (int y = 0; y < screen->getHeight(); ++y)
        for (int x = 0; x < screen->getWidth(); ++x)
            if (!colorNear(full->getPixel(x, y), screen->getPixel(x, y), 1)) ++differing;
    EXPECT_EQ(differing, 0) << "a full-resolution capture is what the player sees";
}

/// The game's canvas on a 16:9 frame: scale 1/8, 1024 × 576 points visible from (0, 96).
class RenderWideScreenTest : public RenderFixture {
protected:
    // Here 128 / 1024 = 0.125 beats 72 / 768 = 0.094, which leaves 72 / 0.125 = 576 points of
    // height and (768 - 576) / 2 = 96 hidden below.
    RenderWideScreenTest() : RenderFixture(engine::Size(128, 72), engine::Size(1024, 768)) {}
};

TEST_F(RenderWideScreenTest, DesignPointZeroNinetySixIsTheBottomLeftPixel) {
    Sprite* s = spriteAt(solidTexture(kRed, 16, 16), Vec2(0, 96));  // 2 × 2 pixels
    scene->addChild(s);
    Ref<engine::Image> img = shot();
    ASSERT_EQ(img->getWidth(), 128);
    ASSERT_EQ(img->getHeight(), 72);
    EXPECT_TRUE(colorNear(pixelAt(*img, 0, 0), kRed));
    EXPECT_TRUE(colorNear(pixelAt(*img, 1, 1), kRed));
    // The first pixels beyond the sprite must be black, so an offset or a size that is wrong by
    // one pixel is noticed.
    EXPECT_TRUE(colorNear(pixelAt(*img, 2, 0), kBlack));
    EXPECT_TRUE(colorNear(pixelAt(*img, 0, 2), kBlack));
    // In pixels this is 1008 / 8 = 126 across and (656 - 96) / 8 = 70 up, so the sprite fills 126
    // to 127 by 70 to 71.
    s->setPosition(Vec2(1024 - 16, 96 + 576 - 16));  // the top-right visible corner
    img = shot();
    EXPECT_TRUE(colorNear(pixelAt(*img, 127, 71), kRed));
    EXPECT_TRUE(colorNear(pixelAt(*img, 125, 71), kBlack));
}

}  // namespace
}  // namespace test
