// The park map's rules: the covering test, drags that stop at the map's edge and spring back to
// its hidden border, and pinches that stay within 0.37 .. 1.3 and never uncover the screen. The
// map is the fixture's bare 2900 × 2200 panel, so every limit is known exactly.

#include <cmath>

#include "ParkFixture.h"
#include "engine/director/View.h"

namespace parktest {
namespace {

constexpr float kW = 2900.f, kH = 2200.f;

/// A frame shape with its height scale factor and visible origin y.
struct Screen {
    const char* name;
    engine::Size frame;
    float s;   // TO_SCALE_HEIGHT
    float oy;  // visible origin y
};

class ParkMapScreens : public ParkOnFixtureMap, public ::testing::WithParamInterface<Screen> {
protected:
    ParkMapScreens() : ParkOnFixtureMap(GetParam().frame) {}

    FyxLayerJsonEx* map() { return park->getMap(); }
};

TEST_P(ParkMapScreens, CoversOnlyWhenEveryEdgeReachesTheVisibleRectangle) {
    ASSERT_TRUE(enterPark(ROUTE_GROUND_TO_GAME));
    map()->setScale(1.f);
    const float oy = GetParam().oy;
    const float top = 768.f - oy;  // the visible top edge
    struct Case {
        engine::Vec2 position;
        bool covers;
    } cases[] = {
        {{0.f, oy}, true},                          // bottom-left corner on the visible corner
        {{1024.f - kW, top - kH}, true},            // top-right corner on the visible corner
        {{0.5f, oy}, false},                        // left edge inside
        {{0.f, oy + 0.5f}, false},                  // bottom edge inside
        {{1024.f - kW - 0.5f, 0.f}, false},         // right edge inside
        {{0.f, top - kH - 0.5f}, false},            // top edge inside
        {{-1000.f, -700.f}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(park->checkSceneAllIn(c.position), c.covers) << c.position.x << ", " << c.position.y;
        EXPECT_EQ(FyxLayerJsonEx::coversVisibleRect(map(), c.position, 1.f), c.covers);
    }
    // The same position at another scale: the map's own test takes the scale it is given.
    map()->setPosition(engine::Vec2(0.f, oy));
    EXPECT_TRUE(map()->checkSceneAllIn(1.f));
    EXPECT_FALSE(map()->checkSceneAllIn(0.3f));
}

TEST_P(ParkMapScreens, StartsAtItsHiddenBorderInTheBottomLeftCorner) {
    ASSERT_TRUE(enterPark(ROUTE_GROUND_TO_GAME));
    const float s = GetParam().s;
    EXPECT_EQ(map()->getAnchorPoint(), engine::Vec2());
    EXPECT_FLOAT_EQ(map()->getPositionX(), -40.f * s);
    EXPECT_FLOAT_EQ(map()->getPositionY(), GetParam().oy - 40.f * s);
    EXPECT_FLOAT_EQ(map()->getScale(), 0.62f * s);
}

TEST_P(ParkMapScreens, DragStopsExactlyAtTheTopLeftLimitAndSpringsBackOnRelease) {
    ASSERT_TRUE(enterPark(ROUTE_GROUND_TO_GAME));
    const float s = GetParam().s, oy = GetParam().oy;
    const float limitTop = 768.f - oy - kH;  // the map's top edge on the visible top edge
    map()->setScale(1.f);
    map()->setPosition(engine::Vec2(-300.f, limitTop + 300.f));

    // Right and down, far beyond the left and top edges.
    const engine::Vec2 from(600.f, 300.f);
    stage.touchDown(from);
    for (int i = 1; i <= 20; ++i) {
        stage.advance(1.0 / 60);
        stage.touchMove(from + engine::Vec2(30.f * i, -60.f * i));
    }
    EXPECT_EQ(map()->getPosition(), engine::Vec2(0.f, limitTop));  // exactly at the limit
    stage.touchUp(from + engine::Vec2(600.f, -1200.f));

    stage.advance(0.15);
    const engine::Vec2 half = map()->getPosition();
    EXPECT_LT(half.x, 0.f);
    EXPECT_GT(half.x, -40.f * s);
    stage.advance(0.2);
    EXPECT_FLOAT_EQ(map()->getPositionX(), -40.f * s);
    EXPECT_FLOAT_EQ(map()->getPositionY(), limitTop + 40.f * s);
    EXPECT_TRUE(park->checkSceneAllIn(map()->getPosition()));
}

TEST_P(ParkMapScreens, DragStopsAtTheBottomRightLimitToo) {
    ASSERT_TRUE(enterPark(ROUTE_GROUND_TO_GAME));
    const float s = GetParam().s, oy = GetParam().oy;
    map()->setScale(1.f);
    map()->setPosition(engine::Vec2(-1000.f, -700.f));
    stage.drag(engine::Vec2(900.f, 200.f), engine::Vec2(-3000.f, 2500.f), 0.5);
    // y's bottom limit is the visible origin; x's right limit keeps the right edge at the width.
    EXPECT_EQ(map()->getPosition(), engine::Vec2(1024.f - kW, oy));
    stage.advance(0.4);
    EXPECT_FLOAT_EQ(map()->getPositionX(), 1024.f - kW + 40.f * s);
    EXPECT_FLOAT_EQ(map()->getPositionY(), oy - 40.f * s);
}

TEST_P(ParkMapScreens, ADragInsideTheLimitsFollowsTheFingerAndStaysWhereLeft) {
    ASSERT_TRUE(enterPark(ROUTE_GROUND_TO_GAME));
    map()->setScale(1.f);
    map()->setPosition(engine::Vec2(-1000.f, -900.f));
    stage.drag(engine::Vec2(500.f, 300.f), engine::Vec2(620.f, 250.f), 0.3);
    stage.advance(0.5);
    EXPECT_NEAR(map()->getPositionX(), -880.f, 0.01f);
    EXPECT_NEAR(map()->getPositionY(), -950.f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Frames, ParkMapScreens,
                         ::testing::Values(Screen{"FourByThree", {1024, 768}, 1.f, 0.f},
                                           Screen{"SixteenByNine", {1024, 576}, 0.75f, 96.f}),
                         [](const ::testing::TestParamInfo<Screen>& p) { return std::string(p.param.name); });

using ParkMapPinch = ParkOnFixtureMap;

TEST_F(ParkMapPinch, ZoomStaysWithinItsLimits) {
    ASSERT_TRUE(enterPark(ROUTE_GROUND_TO_GAME));
    FyxLayerJsonEx* map = park->getMap();
    const engine::Vec2 centre(512.f, 384.f);
    // Centred on the screen, so shrinking about the centre keeps every edge outside it.
    map->setScale(1.f);
    map->setPosition(centre - engine::Vec2(kW / 2, kH / 2));

    stage.pinch(centre, 200.f, 900.f, 0.5);
    EXPECT_FLOAT_EQ(map->getScale(), 1.3f);

    stage.pinch(centre, 1000.f, 20.f, 1.0);
    EXPECT_FLOAT_EQ(map->getScale(), 0.37f);
    EXPECT_TRUE(park->checkSceneAllIn(map->getPosition()));
}

TEST_F(ParkMapPinch, ZoomTurnsAboutTheFingersAndLeavesTheAnchorAtTheCorner) {
    ASSERT_TRUE(enterPark(ROUTE_GROUND_TO_GAME));
    FyxLayerJsonEx* map = park->getMap();
    map->setScale(0.8f);
    map->setPosition(engine::Vec2(-900.f, -700.f));
    const engine::Vec2 centre(400.f, 300.f);
    const engine::Vec2 underFingers = map->convertToNodeSpace(centre);

    stage.pinch(centre, 200.f, 400.f, 0.3);
    EXPECT_GT(map->getScale(), 0.9f);
    EXPECT_EQ(map->getAnchorPoint(), engine::Vec2());
    const engine::Vec2 now = map->convertToWorldSpace(underFingers);
    EXPECT_NEAR(now.x, centre.x, 0.5f);
    EXPECT_NEAR(now.y, centre.y, 0.5f);
    // Positioned by its corner again: the drag limits apply to the bottom-left corner.
    const engine::Vec2 corner = map->convertToWorldSpace(engine::Vec2());
    EXPECT_NEAR(map->getPositionX(), corner.x, 0.01f);
    EXPECT_NEAR(map->getPositionY(), corner.y, 0.01f);
}

TEST_F(ParkMapPinch, APinchThatWouldUncoverTheScreenIsRefused) {
    ASSERT_TRUE(enterPark(ROUTE_GROUND_TO_GAME));
    FyxLayerJsonEx* map = park->getMap();
    // The left edge on the screen's: any zoom-out about the middle pulls it inside.
    map->setScale(1.f);
    map->setPosition(engine::Vec2(0.f, -700.f));
    stage.pinch(engine::Vec2(512.f, 384.f), 800.f, 200.f, 0.5);
    EXPECT_FLOAT_EQ(map->getScale(), 1.f);
    EXPECT_NEAR(map->getPositionX(), 0.f, 0.01f);
    EXPECT_NEAR(map->getPositionY(), -700.f, 0.01f);

    // Further in, the zoom-out goes as far as the left edge allows and keeps that scale.
    map->setPosition(engine::Vec2(-200.f, -700.f));
    stage.pinch(engine::Vec2(512.f, 384.f), 800.f, 100.f, 0.8);
    const float kept = map->getScale();
    // The left edge reaches x = 0 at 512 / 712; each step of this pinch shrinks by about 2 %.
    EXPECT_GE(kept, 512.f / 712.f);
    EXPECT_LT(kept, 512.f / 712.f * 1.03f);
    EXPECT_TRUE(park->checkSceneAllIn(map->getPosition()));
}

}  // namespace
}  // namespace parktest
