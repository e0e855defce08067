// Dragging scroll layers without paging: throws, the rubber band, bounces at the ends, the
// scroll limit, pausing and the duration guard of the throw. Every case runs for a row and a
// column.

#include "FyxScrollFixture.h"

namespace fyxscrolltest {
namespace {

using FyxScrollDragTest = FyxScrollAxisTest;

TEST_P(FyxScrollDragTest, FastFlickTravelsFurtherThanSlowDrag) {
    // 20 items: 2000 points of content, room to throw.
    FyxScrollLayer* fast = addLayer(horizontal(), makeItems(20), false);
    const int enteredStops = rec->stopped;  // showing the first page on entering counts
    swipe(horizontal(), 300.f, 120.f, 0.06);
    stage.advance(0.5);
    // The finger's 120 points, then 120 × (200 div 60) = 360 more.
    EXPECT_NEAR(travelled(fast), 480.f, 0.5f);
    EXPECT_EQ(rec->stopped, enteredStops + 1);

    fast->removeFromParent();
    FyxScrollLayer* slow = addLayer(horizontal(), makeItems(20), false);
    const int stoppedBefore = rec->stopped;
    swipe(horizontal(), 300.f, 120.f, 0.25);
    stage.advance(0.5);
    // 200 div 250 is 0: the content stays where the finger left it.
    EXPECT_NEAR(travelled(slow), 120.f, 0.5f);
    EXPECT_EQ(rec->stopped, stoppedBefore + 1);
}

TEST_P(FyxScrollDragTest, ThrowBackwardsTravelsTheOtherWay) {
    FyxScrollLayer* layer = addLayer(horizontal(), makeItems(20), false);
    layer->showPage(2, false, false);  // 800 points in
    swipe(horizontal(), 100.f, -100.f, 0.05);
    stage.advance(0.5);
    // 100 + 100 × (200 div 50) = 500 back.
    EXPECT_NEAR(travelled(layer), 300.f, 0.5f);
}

TEST_P(FyxScrollDragTest, ThrowPastTheEndOvershootsAndComesBack) {
    // 8 items: the range is 400 points.
    FyxScrollLayer* layer = addLayer(horizontal(), makeItems(8), false);
    swipe(horizontal(), 300.f, 120.f, 0.06);  // aims at 480
    const int stoppedBefore = rec->stopped;
    stage.advance(0.1);
    EXPECT_NEAR(travelled(layer), 450.f, 1.f) << "50 points past the end";
    stage.advance(0.2);
    EXPECT_GT(travelled(layer), 400.5f) << "still on its way back";
    EXPECT_EQ(rec->stopped, stoppedBefore);
    stage.advance(0.12);
    EXPECT_NEAR(travelled(layer), 400.f, 0.01f);
    EXPECT_EQ(rec->stopped, stoppedBefore + 1);
}

TEST_P(FyxScrollDragTest, BeyondTheBeginningTheFingerPullsARubberBand) {
    FyxScrollLayer* layer = addLayer(horizontal(), makeItems(8), false);
    // 100 points backwards, slowly (no throw): the content gives less and less.
    const engine::Vec2 a = windowPoint(horizontal(), 100.f);
    const engine::Vec2 b = a + (horizontal() ? engine::Vec2(100.f, 0.f) : engine::Vec2(0.f, -100.f));
    stage.touchDown(a);
    for (int i = 1; i <= 20; ++i) {
        stage.advance(0.025);
        stage.touchMove(a + (b - a) * (static_cast<float>(i) / 20.f));
    }
    // The first step is free (the content is still inside); every later step of 5 points gives
    // 5 × 50 / (distance outside + 50): about 62.7 points for the finger's 100.
    const float pulled = -travelled(layer);
    EXPECT_NEAR(pulled, 62.7f, 0.5f);
    stage.touchUp(b);
    // Back to the beginning in 0.2 s, linearly.
    stage.advance(0.1);
    EXPECT_NEAR(-travelled(layer), pulled / 2.f, 2.f);
    stage.advance(0.12);
    EXPECT_NEAR(travelled(layer), 0.f, 0.01f);
}

TEST_P(FyxScrollDragTest, InsideTheRangeTheContentFollowsTheFingerExactly) {
    FyxScrollLayer* layer = addLayer(horizontal(), makeItems(8), false);
    const engine::Vec2 a = windowPoint(horizontal(), 300.f);
    stage.touchDown(a);
    stage.advance(0.2);
    stage.touchMove(a + (horizontal() ? engine::Vec2(-50.f, 0.f) : engine::Vec2(0.f, 50.f)));
    stage.advance(0.2);
    stage.touchMove(a + (horizontal() ? engine::Vec2(-150.f, 7.f) : engine::Vec2(7.f, 150.f)));
    EXPECT_FLOAT_EQ(travelled(layer), 150.f);
    // Never across the axis.
    EXPECT_FLOAT_EQ(horizontal() ? layer->getPositionY() : layer->getPositionX(), 0.f);
    stage.touchUp(a + (horizontal() ? engine::Vec2(-150.f, 7.f) : engine::Vec2(7.f, 150.f)));
    stage.advance(0.5);
    EXPECT_FLOAT_EQ(travelled(layer), 150.f);
}

TEST_P(FyxScrollDragTest, LimitScrollStopsTheDragAndTheOvershoot) {
    FyxScrollLayer* layer = addLayer(horizontal(), makeItems(8), false);
    layer->setLimitScroll(true, 20.f, 30.f);
    swipe(horizontal(), 100.f, -100.f, 0.5);  // backwards past the beginning
    EXPECT_NEAR(-travelled(layer), 20.f, 0.01f);
    stage.advance(0.5);
    EXPECT_NEAR(travelled(layer), 0.f, 0.01f);

    // A throw past the end: no further than the margin after it, and no overshoot on the way back.
    const engine::Vec2 a = windowPoint(horizontal(), 350.f);
    const engine::Vec2 d = horizontal() ? engine::Vec2(-300.f, 0.f) : engine::Vec2(0.f, 300.f);
    stage.touchDown(a);
    stage.advance(0.05);
    stage.touchMove(a + d * 0.5f);
    stage.advance(0.05);
    stage.touchMove(a + d);
    stage.advance(0.05);
    stage.touchMove(a + d * 2.f);
    stage.touchUp(a + d * 2.f);
    float furthest = travelled(layer);
    EXPECT_LE(furthest, 430.01f);
    for (int i = 0; i < 40; ++i) {
        stage.frame();
        furthest = std::max(furthest, travelled(layer));
    }
    EXPECT_LE(furthest, 430.01f);
    EXPECT_NEAR(travelled(layer), 400.f, 0.01f);

    layer->setLimitScroll(false);
    EXPECT_EQ(layer->getCustomizeMoveAbleRect(), engine::Rect());
}

TEST_P(FyxScrollDragTest, PausedLayerIgnoresTheFingerUntilATenthAfterResume) {
    FyxScrollLayer* layer = addLayer(horizontal(), makeItems(8), false);
    layer->pauseScroll();
    EXPECT_TRUE(layer->isScrollPaused());
    swipe(horizontal(), 300.f, 100.f, 0.3);
    stage.advance(0.3);
    EXPECT_FLOAT_EQ(travelled(layer), 0.f);

    layer->resumeScroll();
    swipe(horizontal(), 300.f, 100.f, 0.05);  // within the tenth
    EXPECT_FLOAT_EQ(travelled(layer), 0.f);
    stage.advance(0.1);
    EXPECT_FALSE(layer->isScrollPaused());
    swipe(horizontal(), 300.f, 100.f, 0.3);
    stage.advance(0.3);
    EXPECT_NEAR(travelled(layer), 100.f, 0.01f);
}

TEST_P(FyxScrollDragTest, TouchCatchesAThrowWhereItIs) {
    FyxScrollLayer* layer = addLayer(horizontal(), makeItems(20), false);
    swipe(horizontal(), 300.f, 120.f, 0.06);
    stage.advance(0.1);
    const float caught = travelled(layer);
    EXPECT_GT(caught, 130.f);
    stage.touchDown(windowPoint(horizontal(), 200.f));
    stage.advance(0.5);
    EXPECT_FLOAT_EQ(travelled(layer), caught);
    stage.touchUp(windowPoint(horizontal(), 200.f));
}

TEST_P(FyxScrollDragTest, AThrowOfZeroOrNegativeDurationCountsAsOneMillisecond) {
    for (int64_t t : {int64_t{0}, int64_t{-40}}) {
        FyxScrollLayer* layer = addLayer(horizontal(), makeItems(20), false);
        const float forward = horizontal() ? -120.f : 120.f;
        layer->updateScrollPosition(forward, t);
        stage.advance(0.6);
        // 120 × 200 is far past the end: the content goes forward and settles at the end.
        EXPECT_NEAR(travelled(layer), 1600.f, 0.01f) << "t = " << t;
        layer->removeFromParent();
    }
}

TEST_P(FyxScrollDragTest, NothingSettlesWithoutPageAnimation) {
    FyxScrollLayer* layer = addLayer(horizontal(), makeItems(8), false);
    layer->setIsPageScrollAni(false);
    EXPECT_FALSE(layer->isMoveAble());
    swipe(horizontal(), 300.f, 120.f, 0.06);
    stage.advance(0.5);
    EXPECT_FLOAT_EQ(travelled(layer), 0.f);
    layer->setIsPageScrollAni(true);
    EXPECT_TRUE(layer->isMoveAble());
}

TEST_P(FyxScrollDragTest, ShowLastWithoutPagingGoesToTheEndOfTheRange) {
    FyxScrollLayer* layer = addLayer(horizontal(), makeItems(9), false);
    layer->showLast(false, false);
    EXPECT_FLOAT_EQ(travelled(layer), 500.f);
    EXPECT_EQ(layer->getCurrentPage(), 1);
}

TEST_P(FyxScrollDragTest, RefreshAfterItemsShrinkBringsTheContentBackIntoRange) {
    FyxScrollLayer* layer = addLayer(horizontal(), makeItems(8), false);
    layer->showLast(false, false);
    EXPECT_FLOAT_EQ(travelled(layer), 400.f);
    for (int i = 0; i < layer->getItemCount(); ++i) {
        layer->getItem(i)->setWidth(60.f);
        layer->getItem(i)->setHeight(60.f);
    }
    layer->refreshScrollContent();
    EXPECT_FLOAT_EQ(layer->getScrollContentLength(), 480.f);
    EXPECT_EQ(layer->getPageCount(), 2);
    stage.advance(0.25);
    EXPECT_NEAR(travelled(layer), 80.f, 0.01f) << "back to the new end in 0.2 s";
}

INSTANTIATE_TEST_SUITE_P(FyxScrollAxes, FyxScrollDragTest, ::testing::Bool(), axisName);

}  // namespace
}  // namespace fyxscrolltest
