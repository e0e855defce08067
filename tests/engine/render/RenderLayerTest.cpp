// Colour and gradient layers: the filled rectangle, opacity, and gradient colours along the
// direction vector.

#include "RenderFixture.h"
#include "engine/nodes/LayerGradient.h"

namespace test {
namespace {

using engine::Color4B;
using engine::LayerColor;
using engine::LayerGradient;
using engine::Vec2;

class RenderLayerTest : public RenderFixture {};

TEST_F(RenderLayerTest, ColorLayerFillsItsRectangleWithColourAndOpacity) {
    scene->addChild(LayerColor::create(kBlue), -1);
    // Covers x 20..29, y 20..25. At opacity 128 the red gives 255 × 128 / 255 = 128, and the blue
    // under it keeps 255 × 127 / 255 = 127.
    LayerColor* l = LayerColor::create(Color4B{255, 0, 0, 128}, 10, 6);
    l->setPosition(Vec2(20, 20));
    scene->addChild(l);
    engine::Ref<engine::Image> img = shot();
    EXPECT_TRUE(colorNear(pixelAt(*img, 20, 20), Color4B{128, 0, 127, 255}));
    EXPECT_TRUE(colorNear(pixelAt(*img, 29, 25), Color4B{128, 0, 127, 255}));
    // One pixel past the right, top and left edges in turn, which catches a rectangle that is a
    // pixel too large or shifted.
    EXPECT_TRUE(colorNear(pixelAt(*img, 30, 25), kBlue));
    EXPECT_TRUE(colorNear(pixelAt(*img, 29, 26), kBlue));
    EXPECT_TRUE(colorNear(pixelAt(*img, 19, 20), kBlue));
}

TEST_F(RenderLayerTest, GradientRunsFromStartToEndAlongItsVector) {
    struct Case {
        const char* name;
        Vec2 vector;
        Vec2 startPixel, endPixel;
    } cases[] = {
        {"default: top to bottom", Vec2(0, -1), Vec2(32, 47), Vec2(32, 0)},
        {"left to right", Vec2(1, 0), Vec2(0, 24), Vec2(63, 24)},
        {"bottom-left to top-right", Vec2(1, 1), Vec2(0, 0), Vec2(63, 47)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        scene->addChild(LayerGradient::create(kRed, kBlue, c.vector));
        engine::Ref<engine::Image> img = shot();
        const int tolerance = 12;  // the extreme pixels sit half a pixel in from the corners
        // Along the 64-pixel width the first pixel's centre is 0.5 / 64 of the way, about 2 of 255
        // away from pure red, well within the tolerance.
        EXPECT_TRUE(colorNear(pixelAt(*img, int(c.startPixel.x), int(c.startPixel.y)), kRed, tolerance));
        EXPECT_TRUE(colorNear(pixelAt(*img, int(c.endPixel.x), int(c.endPixel.y)), kBlue, tolerance));
        EXPECT_TRUE(colorNear(pixelAt(*img, 32, 24), Color4B{128, 0, 128, 255}, tolerance)) << "half-way";
    }
}

TEST_F(RenderLayerTest, GradientOpacitiesAndNodeOpacityCombine) {
    // Both ends are white and only alpha falls, so over the black screen the grey level shows the
    // combined alpha. The left edge gives about 255 × 128 / 255 = 128. The last pixel's centre is
    // at 63.5 / 64, which leaves 1/128 of that, about 1.
    LayerGradient* g = LayerGradient::create(Color4B{255, 255, 255, 255}, Color4B{255, 255, 255, 0}, Vec2(1, 0));
    g->setOpacity(128);
    scene->addChild(g);
    engine::Ref<engine::Image> img = shot();
    EXPECT_TRUE(colorNear(pixelAt(*img, 0, 24), Color4B{128, 128, 128, 255}, 4));
    EXPECT_TRUE(colorNear(pixelAt(*img, 63, 24), Color4B{1, 1, 1, 255}, 4));
}

}  // namespace
}  // namespace test
