// The progress timer: bar geometry for midpoint and change-rate combinations, radial sweeps,
// texture coordinates cut to the visible part, the progress actions driving it, and (with GL)
// a half-full bar on screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/actions/ProgressFromTo.h"
#include "engine/actions/ProgressTo.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/textures/Image.h"
#include "engine/textures/Texture2D.h"
#include "support/Stage.h"

namespace {

using namespace engine;
using Type = ProgressTimer::Type;

// Every byte is 255, so the texture is opaque white and a tinted sprite shows exactly its tint.
Ref<Texture2D> whiteTexture(int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w * h * 4), 255);
    auto image = makeRef<Image>();
    image->initWithRawData(px.data(), w, h, true);
    return Ref<Texture2D>(Texture2D::createWithImage(image.get()));
}

struct Extents {
    float x0, x1, y0, y1;
};

Extents extentsOf(const std::vector<V3F_C4B_T2F>& vs) {
    // The box starts inside out, so the first vertex sets all four sides. With no vertices it
    // stays that way, so check for an empty list before using the result.
    Extents e{INFINITY, -INFINITY, INFINITY, -INFINITY};
    for (const V3F_C4B_T2F& v : vs) {
        e.x0 = std::min(e.x0, v.x), e.x1 = std::max(e.x1, v.x);
        e.y0 = std::min(e.y0, v.y), e.y1 = std::max(e.y1, v.y);
    }
    return e;
}

/// The area the triangles cover (they never overlap).
float areaOf(const std::vector<V3F_C4B_T2F>& vs, const std::vector<uint16_t>& idx) {
    float area = 0.f;
    // The bound i + 2 makes an empty index list give 0 and skips an incomplete last triangle.
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const V3F_C4B_T2F &a = vs[idx[i]], &b = vs[idx[i + 1]], &c = vs[idx[i + 2]];
        // Half the cross product of two edges. The absolute value makes the winding irrelevant, so
        // reversed shapes measure the same.
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.f;
    }
    return area;
}

/// A 100 × 50 timer over a whole 100 × 50 texture: texture coordinates (x / 100, 1 − y / 50).
class ProgressTimerShape : public ::testing::Test {
protected:
    ProgressTimerShape() : texture(whiteTexture(100, 50)) {
        timer = ProgressTimer::create(Sprite::createWithTexture(texture.get()));
    }
    /// Every vertex shows the texel the whole sprite shows at that point.
    void expectUVsFollowPositions() {
        // With no vertices the loop checks nothing, so callers test the vertex count or the area
        // as well.
        for (const V3F_C4B_T2F& v : timer->getVertices()) {
            EXPECT_NEAR(v.u, v.x / 100.f, 1e-5f) << "at " << v.x << "," << v.y;
            EXPECT_NEAR(v.v, 1.f - v.y / 50.f, 1e-5f) << "at " << v.x << "," << v.y;
        }
    }
    // Declared first so that it is built before the texture and the timer and destroyed after
    // them.
    test::Stage stage;
    Ref<Texture2D> texture;
    Ref<ProgressTimer> timer;
};

TEST_F(ProgressTimerShape, DefaultsAndClampedPercentage) {
    EXPECT_EQ(timer->getType(), Type::Radial);
    EXPECT_EQ(timer->getContentSize(), Size(100, 50));
    EXPECT_EQ(timer->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(timer->getVertices().empty());  // 0 %
    struct {
        float in, out;
    } cases[] = {{33.f, 33.f}, {150.f, 100.f}, {-5.f, 0.f}, {NAN, 0.f}, {100.f, 100.f}};
    // NaN is the odd case: it compares false with everything, so clamping by comparisons alone may
    // let it through. It must end up as 0.
    for (auto c : cases) {
        timer->setPercentage(c.in);
        EXPECT_EQ(timer->getPercentage(), c.out) << c.in;
    }
}

// The visible share of each side is 1 - rate · (1 - percent / 100), and the midpoint divides what
// is left over. "right to left" shows 0.25 of the width and puts all the rest on the left, giving
// x 75 to 100. A rate of 0 keeps the full side, and reversing mirrors the midpoint.
TEST_F(ProgressTimerShape, BarGrowsFromTheMidpointAlongTheChangeRate) {
    struct Case {
        const char* name;
        Vec2 mid, rate;
        bool reverse;
        float percent;
        Extents expected;
    } cases[] = {
        {"left to right", {0, 1}, {1, 0}, false, 50, {0, 50, 0, 50}},
        {"right to left", {1, 0.5f}, {1, 0}, false, 25, {75, 100, 0, 50}},
        {"from the middle out", {0.5f, 0.5f}, {1, 0}, false, 50, {25, 75, 0, 50}},
        {"bottom up", {0, 0}, {0, 1}, false, 40, {0, 100, 0, 20}},
        {"top down", {0, 1}, {0, 1}, false, 40, {0, 100, 30, 50}},
        {"both axes from bottom-left", {0, 0}, {1, 1}, false, 50, {0, 50, 0, 25}},
        {"half rate keeps half the side", {0, 0}, {0.5f, 0}, false, 0, {0, 50, 0, 50}},
        {"reversed left-filling bar fills from the right", {0, 1}, {1, 0}, true, 25, {75, 100, 0, 50}},
        {"full", {0, 1}, {1, 0}, false, 100, {0, 100, 0, 50}},
    };
    timer->setType(Type::Bar);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sets all four values, because the timer is shared and would otherwise carry
        // settings over from the case before.
        timer->setMidpoint(c.mid);
        timer->setBarChangeRate(c.rate);
        timer->setReverseDirection(c.reverse);
        timer->setPercentage(c.percent);
        // The bar is one quad: four corners and two triangles of three indices each.
        ASSERT_EQ(timer->getVertices().size(), 4u);
        EXPECT_EQ(timer->getIndices().size(), 6u);
        const Extents e = extentsOf(timer->getVertices());
        EXPECT_NEAR(e.x0, c.expected.x0, 1e-4f);
        EXPECT_NEAR(e.x1, c.expected.x1, 1e-4f);
        EXPECT_NEAR(e.y0, c.expected.y0, 1e-4f);
        EXPECT_NEAR(e.y1, c.expected.y1, 1e-4f);
        // The extents alone would also pass if both triangles covered the same half. The area
        // shows that they fill the rectangle, for example 50 · 50 = 2500 for "from the middle
        // out".
        EXPECT_NEAR(areaOf(timer->getVertices(), timer->getIndices()),
                    (c.expected.x1 - c.expected.x0) * (c.expected.y1 - c.expected.y0), 1e-2f);
        expectUVsFollowPositions();
    }
    // Nothing at all when the changing side has no length.
    timer->setReverseDirection(false);
    // With a rate of 1 the width falls to 0 and no quad is built. The half-rate case above, also
    // at 0 %, still showed half the bar.
    timer->setPercentage(0.f);
    timer->setBarChangeRate(Vec2(1, 0));
    EXPECT_TRUE(timer->getVertices().empty());
}

TEST_F(ProgressTimerShape, BarCutsTheSpritesRegionNotTheWholeTexture) {
    // A 100 × 50 region at (50, 20) of a 200 × 100 sheet (pixels, origin top-left).
    Ref<Texture2D> sheet = whiteTexture(200, 100);
    // The region spans u from 50 / 200 = 0.25 to 150 / 200 = 0.75, so half a bar ends at 0.5.
    // Flipped, it starts at 0.75 and runs down to the same 0.5. In v it spans 0.2 at the top to
    // 0.7 at the bottom.
    struct Case {
        const char* name;
        bool flipX;
        float uLeft, uRight;  // at the visible part's left and right edges
    } cases[] = {{"plain", false, 0.25f, 0.5f}, {"flipped in x", true, 0.75f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* sprite = Sprite::createWithTexture(sheet.get(), Rect(50, 20, 100, 50));
        sprite->setFlipX(c.flipX);
        Ref<ProgressTimer> bar = ProgressTimer::create(sprite);
        bar->setType(Type::Bar);
        bar->setMidpoint(Vec2(0, 1));
        bar->setBarChangeRate(Vec2(1, 0));
        bar->setPercentage(50.f);
        for (const V3F_C4B_T2F& v : bar->getVertices()) {
            EXPECT_NEAR(v.u, v.x == 0.f ? c.uLeft : c.uRight, 1e-5f) << v.x;
            EXPECT_NEAR(v.v, v.y == 0.f ? 0.7f : 0.2f, 1e-5f) << v.y;
        }
    }
}

TEST_F(ProgressTimerShape, RadialSweepsClockwiseFromTwelve) {
    // Angles are measured in points and not stretched to the picture's shape. At 12.5 % the 45°
    // ray from (50, 25) climbs 25 to the top edge and so moves 25 to the right, to (75, 50). Each
    // corner the sweep passes adds a vertex, and the full turn ends where it began, so (50, 50)
    // appears twice.
    struct Case {
        const char* name;
        float percent;
        bool reverse;
        std::vector<Vec2> fan;  // centre first, then the rim in sweep order
    } cases[] = {
        {"0 %", 0, false, {}},
        {"12.5 %", 12.5f, false, {{50, 25}, {50, 50}, {75, 50}}},
        {"25 %", 25, false, {{50, 25}, {50, 50}, {100, 50}, {100, 25}}},
        {"50 %", 50, false, {{50, 25}, {50, 50}, {100, 50}, {100, 0}, {50, 0}}},
        {"100 %", 100, false, {{50, 25}, {50, 50}, {100, 50}, {100, 0}, {0, 0}, {0, 50}, {50, 50}}},
        {"25 % reversed", 25, true, {{50, 25}, {50, 50}, {0, 50}, {0, 25}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        timer->setReverseDirection(c.reverse);
        timer->setPercentage(c.percent);
        const std::vector<V3F_C4B_T2F>& vs = timer->getVertices();
        ASSERT_EQ(vs.size(), c.fan.size());
        for (size_t i = 0; i < vs.size(); ++i)
            EXPECT_TRUE(Vec2(vs[i].x, vs[i].y).nearlyEquals(c.fan[i], 1e-3f)) << i << ": " << vs[i].x << "," << vs[i].y;
        // A fan of n vertices has n - 2 triangles, so the 5 vertices at 50 % need 9 indices. The
        // empty fan is handled apart because 0 - 2 would wrap around in unsigned arithmetic.
        EXPECT_EQ(timer->getIndices().size(), c.fan.empty() ? 0u : 3 * (c.fan.size() - 2));
        expectUVsFollowPositions();
    }
}

TEST_F(ProgressTimerShape, RadialAroundOtherMidpointsCoversTheSweptPart) {
    // From (1, 0.5) the first half turn lies to the right of the picture and covers nothing. The
    // next quarter, from six to nine o'clock, covers all of the lower half.
    struct Case {
        Vec2 mid;
        float percent, fraction;  // of the whole picture covered
    } cases[] = {
        {{0.5f, 0.5f}, 75, 0.75f},
        {{0, 0}, 25, 1.f},     // from the bottom-left corner a quarter turn covers everything
        {{0, 0}, 12.5f, 0.25f},  // up to the 45° ray: the triangle below the top-left to (50, 50)
        {{1, 0.5f}, 50, 0.f},  // on the right edge, the first half turn sweeps outside
        {{1, 0.5f}, 75, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mid.x << "," << c.mid.y << " at " << c.percent);
        timer->setMidpoint(c.mid);
        timer->setPercentage(c.percent);
        // 5000 is the area of the whole picture, 100 · 50.
        EXPECT_NEAR(areaOf(timer->getVertices(), timer->getIndices()), c.fraction * 5000.f, 0.5f);
        expectUVsFollowPositions();
    }
}

TEST_F(ProgressTimerShape, ShapeFollowsChangesMadeOnTheSprite) {
    timer->setType(Type::Bar);
    timer->setMidpoint(Vec2(0, 1));
    timer->setBarChangeRate(Vec2(1, 0));
    timer->setPercentage(50.f);
    EXPECT_NEAR(extentsOf(timer->getVertices()).x1, 50.f, 1e-4f);
    // The change is made on the sprite and no timer setter follows, so the timer must notice it by
    // itself. Half of the new width of 40 is 20.
    timer->getSprite()->setTextureRect(Rect(0, 0, 40, 50));
    EXPECT_NEAR(extentsOf(timer->getVertices()).x1, 20.f, 1e-4f);
    EXPECT_EQ(timer->getContentSize(), Size(40, 50));

    // Opacity and colour set on the timer are passed on to its sprite.
    timer->setOpacity(100);
    timer->setColor(Color3B{255, 0, 0});
    EXPECT_EQ(timer->getSprite()->getOpacity(), 100);
    EXPECT_EQ(timer->getSprite()->getColor(), (Color3B{255, 0, 0}));
}

TEST_F(ProgressTimerShape, ProgressActionsDriveIt) {
    Scene* scene = Scene::create();
    stage.run(scene);
    scene->addChild(timer);
    timer->setType(Type::Bar);
    timer->setMidpoint(Vec2(0, 1));
    timer->setBarChangeRate(Vec2(1, 0));
    timer->runAction(ProgressFromTo::create(1.f, 0.f, 100.f));
    stage.advance(0.5);
    EXPECT_NEAR(timer->getPercentage(), 50.f, 0.01f);
    EXPECT_NEAR(extentsOf(timer->getVertices()).x1, 50.f, 0.01f);
    // The total is now 1.1 s for a 1 s action. The overshoot must stop at exactly 100, and the
    // finished action must be gone.
    stage.advance(0.6);
    EXPECT_EQ(timer->getPercentage(), 100.f);
    EXPECT_EQ(timer->getNumberOfRunningActions(), 0u);

    // Starts from the current value: halfway from 100 to 20 is 60.
    timer->runAction(ProgressTo::create(0.5f, 20.f));
    stage.advance(0.25);
    EXPECT_NEAR(timer->getPercentage(), 60.f, 0.01f);
    timer->stopAllActions();  // stays where it was
    stage.advance(0.5);
    EXPECT_NEAR(timer->getPercentage(), 60.f, 0.01f);
}

TEST(ProgressTimerPixels, HalfFullBarColoursOnlyTheLeftHalf) {
    test::Stage stage(Size(64, 48));
    View* view = Director::getInstance()->getView();
    // Design and frame size are equal, so one point is one pixel and the checks below can name
    // exact columns and rows.
    view->setDesignResolutionSize(64, 48);
    view->setFrameSize(64, 48);
    ASSERT_TRUE(stage.enableRendering()) << "no headless GL context";
    Scene* scene = Scene::create();
    stage.run(scene);

    Ref<Texture2D> texture = whiteTexture(40, 20);
    // Turns off smoothing, so the edges of the bar do not blend into neighbouring pixels.
    texture->setAliasTexParameters();
    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithTexture(texture.get()));
    bar->setType(Type::Bar);
    bar->setMidpoint(Vec2(0, 1));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(50.f);
    bar->setColor(Color3B{255, 0, 0});
    bar->setPosition(32, 24);  // covers x 12..52, y 14..34
    scene->addChild(bar);

    Ref<Image> shot = stage.screenshotPixels();
    ASSERT_TRUE(shot);
    // Points count y from the bottom, while the picture's rows count from the top, so y is turned
    // over: y 24 is row 23 of 48.
    auto at = [&](int x, int y) { return shot->getPixel(x, shot->getHeight() - 1 - y); };
    // Half of the 40-point width fills x 12 up to 32, so 12 and 31 are the first and last coloured
    // columns. Rows 14 and 33 are likewise the lowest and highest.
    for (int x : {12, 20, 31}) {
        EXPECT_EQ(at(x, 24), (Color4B{255, 0, 0, 255})) << x;
        EXPECT_EQ(at(x, 14).r, 255) << x;
        EXPECT_EQ(at(x, 33).r, 255) << x;
    }
    // Columns 11 and 32 lie just outside the filled part, while 40 and 51 are inside the bar's box
    // but in its empty half.
    for (int x : {11, 32, 40, 51}) EXPECT_EQ(at(x, 24).r, 0) << x;
    // Rows 13 and 34 are the first ones below and above the bar.
    EXPECT_EQ(at(20, 13).r, 0);
    EXPECT_EQ(at(20, 34).r, 0);
}

}  // namespace
