// Sprites on screen: placement by anchor, orientation under rotation, mirroring, flips, scale
// and sheet rotation, colour, opacity and blend functions, all read back pixel by pixel.

#include <functional>

#include "RenderFixture.h"

namespace test {
namespace {

using engine::Color4B;
using engine::Rect;
using engine::Sprite;
using engine::Vec2;

class RenderSpriteTest : public RenderFixture {};

/// Checks the corner pixels of box (pixels, from the bottom-left) and that the pixels just
/// outside its edges show outside.
void expectBox(const engine::Image& img, int x0, int y0, int w, int h, Color4B tl, Color4B tr, Color4B bl, Color4B br,
               Color4B outside) {
    const int x1 = x0 + w - 1, y1 = y0 + h - 1;
    EXPECT_TRUE(colorNear(pixelAt(img, x0, y1), tl)) << "top-left corner";
    EXPECT_TRUE(colorNear(pixelAt(img, x1, y1), tr)) << "top-right corner";
    EXPECT_TRUE(colorNear(pixelAt(img, x0, y0), bl)) << "bottom-left corner";
    EXPECT_TRUE(colorNear(pixelAt(img, x1, y0), br)) << "bottom-right corner";
    for (auto [x, y] : {std::pair{x0 - 1, y0}, {x1 + 1, y1}, {x0, y0 - 1}, {x1, y1 + 1}})
        EXPECT_TRUE(colorNear(pixelAt(img, x, y), outside)) << "outside at " << x << "," << y;
}

void expectBox(const engine::Image& img, int x0, int y0, int w, int h, Color4B inside, Color4B outside) {
    expectBox(img, x0, y0, w, h, inside, inside, inside, inside, outside);
}

TEST_F(RenderSpriteTest, AnchorPlacesTheSpriteAndNothingSpills) {
    struct Case {
        Vec2 anchor;
        int x0, y0;
    } cases[] = {{{0.f, 0.f}, 20, 20}, {{0.5f, 0.5f}, 16, 17}, {{1.f, 1.f}, 12, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "anchor " << c.anchor.x << "," << c.anchor.y);
        scene->removeAllChildren();
        addSprite(solidTexture(kRed, 8, 6), c.anchor, Vec2(20, 20));
        expectBox(*shot(), c.x0, c.y0, 8, 6, kRed, kBlack);
    }
}

TEST_F(RenderSpriteTest, OrientationSurvivesRotationMirroringFlipsAndScale) {
    // The quadrant texture (8 × 8) centred at (32, 24); each case says where it lands and which
    // colour each screen quadrant shows (top-left, top-right, bottom-left, bottom-right).
    struct Case {
        const char* name;
        std::function<void(Sprite*)> setup;
        int x0, y0, size;
        Color4B tl, tr, bl, br;
    } cases[] = {
        {"upright", [](Sprite*) {}, 28, 20, 8, kRed, kGreen, kBlue, kWhite},
        {"rotated 90 clockwise", [](Sprite* s) { s->setRotation(90.f); }, 28, 20, 8, kBlue, kRed, kWhite, kGreen},
        {"mirrored by scale x -1", [](Sprite* s) { s->setScaleX(-1.f); }, 28, 20, 8, kGreen, kRed, kWhite, kBlue},
        {"flip x", [](Sprite* s) { s->setFlipX(true); }, 28, 20, 8, kGreen, kRed, kWhite, kBlue},
        {"flip y", [](Sprite* s) { s->setFlipY(true); }, 28, 20, 8, kBlue, kWhite, kRed, kGreen},
        {"scaled 2", [](Sprite* s) { s->setScale(2.f); }, 24, 16, 16, kRed, kGreen, kBlue, kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        c.setup(addSprite(quadrantTexture(8), Vec2(0.5f, 0.5f), Vec2(32, 24)));
        engine::Ref<engine::Image> img = shot();
        const int q = c.size / 4;  // the middle of each quadrant
        EXPECT_TRUE(colorNear(pixelAt(*img, c.x0 + q, c.y0 + 3 * q), c.tl)) << "top-left";
        EXPECT_TRUE(colorNear(pixelAt(*img, c.x0 + 3 * q, c.y0 + 3 * q), c.tr)) << "top-right";
        EXPECT_TRUE(colorNear(pixelAt(*img, c.x0 + q, c.y0 + q), c.bl)) << "bottom-left";
        EXPECT_TRUE(colorNear(pixelAt(*img, c.x0 + 3 * q, c.y0 + q), c.br)) << "bottom-right";
        // The corners are exact and nothing lands beside them.
        expectBox(*img, c.x0, c.y0, c.size, c.size, c.tl, c.tr, c.bl, c.br, kBlack);
    }
}

TEST_F(RenderSpriteTest, RotatedSheetRegionIsTurnedBackUpright) {
    // A sheet 8 × 4 whose right half holds the quadrant picture stored turned 90° clockwise:
    // stored top-left is the picture's bottom-left (blue), top-right its top-left (red),
    // bottom-right its top-right (green), bottom-left its bottom-right (white). The left half
    // is filler that must never show.
    const Color4B filler{255, 0, 255, 255};
    engine::Ref<engine::Image> sheet = makeImage(8, 4, [&](int x, int y) {
        if (x < 4) return filler;
        const bool left = x < 6, top = y < 2;
        if (top) return left ? kBlue : kRed;
        return left ? kWhite : kGreen;
    });
    Sprite* s = Sprite::createWithTexture(textureOf(sheet.get()), Rect(4, 0, 4, 4), true);
    s->setAnchorPoint(Vec2(0, 0));
    s->setPosition(Vec2(10, 10));
    s->setScale(2.f);
    scene->addChild(s);
    engine::Ref<engine::Image> img = shot();
    EXPECT_TRUE(colorNear(pixelAt(*img, 11, 16), kRed));
    EXPECT_TRUE(colorNear(pixelAt(*img, 16, 16), kGreen));
    EXPECT_TRUE(colorNear(pixelAt(*img, 11, 11), kBlue));
    EXPECT_TRUE(colorNear(pixelAt(*img, 16, 11), kWhite));
    expectBox(*img, 10, 10, 8, 8, kRed, kGreen, kBlue, kWhite, kBlack);
}

TEST_F(RenderSpriteTest, OpacityTintAndAlphaBlendOverBackground) {
    struct Case {
        const char* name;
        std::function<Sprite*()> make;
        Color4B expected;
    } cases[] = {
        {"premultiplied at opacity 128",
         [] {
             Sprite* s = Sprite::createWithTexture(solidTexture(kRed));
             s->setOpacity(128);
             return s;
         },
         {128, 0, 127, 255}},
        {"straight alpha at opacity 128",
         [] {
             Sprite* s = Sprite::createWithTexture(
                 textureOf(makeImage(4, 4, [](int, int) { return kRed; }, /*premultiplied=*/false).get()));
             s->setOpacity(128);
             return s;
         },
         {128, 0, 127, 255}},
        {"half-transparent premultiplied texels",
         [] { return Sprite::createWithTexture(solidTexture(Color4B{128, 0, 0, 128})); },
         {128, 0, 127, 255}},
        {"tint of a white texture",
         [] {
             Sprite* s = Sprite::createWithTexture(solidTexture(kWhite));
             s->setColor(engine::Color3B{255, 128, 0});
             return s;
         },
         {255, 128, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        scene->addChild(engine::LayerColor::create(kBlue), -1);
        Sprite* s = c.make();
        s->setPosition(Vec2(32, 24));
        scene->addChild(s);
        engine::Ref<engine::Image> img = shot();
        engine::Color4B got = pixelAt(*img, 32, 24);
        got.a = 255;  // straight alpha blends the screen's alpha too; the colour is what shows
        EXPECT_TRUE(colorNear(got, c.expected));
        EXPECT_TRUE(colorNear(pixelAt(*img, 5, 5), kBlue)) << "the background elsewhere";
    }
}

TEST_F(RenderSpriteTest, ZeroSrcAlphaBlendMasksWhatIsUnder) {
    // dst × src alpha: where the mask is opaque the white under it stays, where it is clear the
    // white goes. The default blend would do the opposite (black over white, clear shows white).
    scene->addChild(engine::LayerColor::create(kWhite), -1);
    Sprite* mask = addSprite(textureOf(makeImage(8, 8, [](int x, int) { return x < 4 ? kBlack : kClear; }).get()),
                             Vec2(0, 0), Vec2(20, 20));
    mask->setBlendFunc({engine::BlendFunc::kZero, engine::BlendFunc::kSrcAlpha});
    engine::Ref<engine::Image> img = shot();
    EXPECT_TRUE(colorNear(pixelAt(*img, 21, 24), kWhite));
    EXPECT_TRUE(colorNear(pixelAt(*img, 26, 24), kClear)) << "alpha is masked too";
    EXPECT_TRUE(colorNear(pixelAt(*img, 30, 24), kWhite)) << "outside the mask";
}

TEST_F(RenderSpriteTest, BlendEquationsApplyPerSpriteAndAddReturnsAfter) {
    const Color4B grey{64, 64, 64, 255};
    struct Case {
        engine::BlendEquation equation;
        Color4B expected;
    } cases[] = {
        {engine::BlendEquation::Add, {255, 64, 64, 255}},
        {engine::BlendEquation::Subtract, {191, 0, 0, 0}},         // red − grey
        {engine::BlendEquation::ReverseSubtract, {0, 64, 64, 0}},  // grey − red
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.equation));
        scene->removeAllChildren();
        scene->addChild(engine::LayerColor::create(grey), -1);
        Sprite* s = addSprite(solidTexture(kRed), Vec2(0, 0), Vec2(10, 10));
        s->setBlendFunc({engine::BlendFunc::kOne, engine::BlendFunc::kOne});
        s->setBlendEquation(c.equation);
        // Drawn after it with the default equation: must add again.
        addSprite(solidTexture(Color4B{0, 0, 128, 128}), Vec2(0, 0), Vec2(40, 10));
        engine::Ref<engine::Image> img = shot();
        engine::Color4B got = pixelAt(*img, 12, 12), want = c.expected;
        got.a = want.a = 0;  // the screen's alpha is not what this is about
        EXPECT_TRUE(colorNear(got, want));
        EXPECT_TRUE(colorNear(pixelAt(*img, 42, 12), Color4B{32, 32, 160, 255})) << "the next sprite adds";
    }
}

TEST_F(RenderSpriteTest, NonPowerOfTwoTextureSamples) {
    // A 3 × 5 texture: GL ES 2 samples it only with clamping and no mipmaps.
    addSprite(textureOf(makeImage(3, 5, [](int, int) { return kGreen; }).get()), Vec2(0, 0), Vec2(4, 4))
        ->setScale(4.f);
    engine::Texture2D* smooth =
        engine::Texture2D::createWithImage(makeImage(5, 3, [](int, int) { return kRed; }).get());
    addSprite(smooth, Vec2(0, 0), Vec2(30, 4))->setScale(4.f);
    engine::Ref<engine::Image> img = shot();
    EXPECT_TRUE(colorNear(pixelAt(*img, 9, 12), kGreen));
    EXPECT_TRUE(colorNear(pixelAt(*img, 38, 8), kRed)) << "linear filtering";
}

TEST_F(RenderSpriteTest, TextureUploadsOnFirstDrawOnly) {
    engine::Texture2D* t = solidTexture(kGreen);
    EXPECT_TRUE(t->isUploadPending());
    EXPECT_EQ(t->getNameIfUploaded(), 0u);
    addSprite(t, Vec2(0, 0), Vec2(0, 0));
    scene->addChild(Sprite::create());  // an empty sprite draws nothing
    stage.frame();
    EXPECT_FALSE(t->isUploadPending());
    EXPECT_NE(t->getNameIfUploaded(), 0u);
    EXPECT_EQ(stage.director().getDrawCalls(), 1u) << "the empty sprite added no call";
    EXPECT_TRUE(colorNear(pixelAt(*shot(), 1, 1), kGreen));
}

}  // namespace
}  // namespace test
