// Paged scroll layers: snapping to pages, the page-change handler, page bounds and loops, the
// page indicator and the scroll buttons.

#include "FyxScrollFixture.h"

#include "engine/audio/RecordingAudioBackend.h"
#include "fyx/scroll/FyxTrackBar.h"

namespace fyxscrolltest {
namespace {

// Moves paged scroll layers by finger, by call and by button, then compares the resulting page,
// distance travelled and recorded events. Most tests use 12 items of 100 points in a 400-point
// window, which gives pages 0 to 2 starting at 0, 400 and 800. The recorder behind rec collects
// page changes as pairs of new and old page, as well as stops and button tags. An animated page
// move takes 0.3 seconds, so tests advance the stage a little further before they read its result.
// The last part covers the dot indicator, alone and attached to a layer, and the arrow buttons.
struct SwipeCase {
    float forward;  // finger points forward (negative: backward)
    double seconds;
    int page;
};

class FyxScrollPagingSwipeTest : public FyxScrollTest,
                                 public ::testing::WithParamInterface<std::tuple<bool, SwipeCase>> {};

// The layer starts on the middle page so that a swipe can turn the page in either direction. A
// drag of 90 points falls back and one of 110 turns the page, even when it takes a full second.
TEST_P(FyxScrollPagingSwipeTest, SnapsToTheNearestPageByTheSwipe) {
    const bool horizontal = std::get<0>(GetParam());
    const SwipeCase& c = std::get<1>(GetParam());
    FyxScrollLayer* layer = addLayer(horizontal, makeItems(12), true);
    layer->showPage(1, false, false);
    // Drops what the setup reported, so that the list holds just the changes caused by the swipe.
    rec->pages.clear();
    swipe(horizontal, 200.f, c.forward, c.seconds);
    // Slightly more than the 0.3 seconds of a page move, so the layer has come to rest.
    stage.advance(0.31);
    EXPECT_EQ(layer->getCurrentPage(), c.page);
    EXPECT_NEAR(travelled(layer), 400.f * static_cast<float>(c.page), 0.01f);
    // A swipe that snaps back to its own page must not be reported as a page change.
    if (c.page != 1) {
        ASSERT_EQ(rec->pages.size(), 1u);
        EXPECT_EQ(rec->pages[0], std::make_pair(c.page, 1));
    } else {
        EXPECT_TRUE(rec->pages.empty());
    }
}

// Combines both axes with the six swipes, giving twelve tests; true stands for a row.
INSTANTIATE_TEST_SUITE_P(FyxScrollTable, FyxScrollPagingSwipeTest,
                         ::testing::Combine(::testing::Bool(),
                                            ::testing::Values(SwipeCase{90.f, 0.2, 1},     // snaps back
                                                              SwipeCase{110.f, 0.2, 2},    // next page
                                                              SwipeCase{110.f, 1.0, 2},    // slow, still far enough
                                                              SwipeCase{-90.f, 0.2, 1},    // snaps back
                                                              SwipeCase{-110.f, 0.2, 0},   // previous page
                                                              SwipeCase{250.f, 0.05, 2})),  // a flick: one page only
                         axisAndIndexName<SwipeCase>);

using FyxScrollPagingTest = FyxScrollAxisTest;

// Samples the move twice: at 0.2 seconds it is past halfway but not there yet, and at 0.32 it has
// arrived.
TEST_P(FyxScrollPagingTest, PageMovesTakeATenthsThreeAndThenReportStop) {
    FyxScrollLayer* layer = addLayer(horizontal(), makeItems(12), true);
    // Creating the layer may already have counted a stop, so the test compares against this value
    // instead of zero.
    const int stoppedBefore = rec->stopped;
    layer->showNextPage();
    stage.advance(0.2);
    EXPECT_GT(travelled(layer), 200.f);
    EXPECT_LT(travelled(layer), 400.f);
    // The stop is reported on arrival, not when the move begins, and it is counted once.
    EXPECT_EQ(rec->stopped, stoppedBefore);
    stage.advance(0.12);
    EXPECT_NEAR(travelled(layer), 400.f, 0.01f);
    EXPECT_EQ(rec->stopped, stoppedBefore + 1);
    // Four items fit in a page, so page 1 starts with item 4.
    EXPECT_EQ(layer->getCurrentPageFirstItem(), 4);
}

// Both swipes cover 150 points, well past the distance that turns a page. The second change must
// name page 1 as the old page, which shows that the layer updates its record between moves.
TEST_P(FyxScrollPagingTest, SwipingForwardAndBackReportsNewAndOldPage) {
    FyxScrollLayer* layer = addLayer(horizontal(), makeItems(12), true);
    swipe(horizontal(), 300.f, 150.f, 0.2);
    stage.advance(0.4);
    swipe(horizontal(), 100.f, -150.f, 0.2);
    stage.advance(0.4);
    ASSERT_EQ(rec->pages.size(), 2u);
    EXPECT_EQ(rec->pages[0], std::make_pair(1, 0));
    EXPECT_EQ(rec->pages[1], std::make_pair(0, 1));
    EXPECT_EQ(layer->getCurrentPage(), 0);
}

// Nine items are 900 points long, so the scroll range ends at 900 - 400 = 500. Page 2 nevertheless
// starts at 800, with item 8 at the window's beginning and empty space after it.
TEST_P(FyxScrollPagingTest, ShowLastAndTheEndsOfTheRow) {
    FyxScrollLayer* layer = addLayer(horizontal(), makeItems(9), true);
    layer->showLast(true, false);
    EXPECT_EQ(layer->getCurrentPage(), 2);
    // Paging shows the last page from its first item, even past the scroll range.
    EXPECT_FLOAT_EQ(travelled(layer), 800.f);
    swipe(horizontal(), 300.f, 150.f, 0.2);  // nothing after the last page
    stage.advance(0.4);
    EXPECT_EQ(layer->getCurrentPage(), 2);
}

INSTANTIATE_TEST_SUITE_P(FyxScrollAxes, FyxScrollPagingTest, ::testing::Bool(), axisName);

struct ShowPageCase {
    bool loop;
    bool animation;
    // May lie outside 0 to 2; shown is the page that such a request must end on.
    int asked;
    int shown;
};

class FyxScrollShowPageTest : public FyxScrollTest, public ::testing::WithParamInterface<ShowPageCase> {};

// A request past an end stops at that end only when looping is off and page animation is on. With
// looping on, or with page animation off, it wraps: -1 leads to page 2 and 3 leads to page 0.
TEST_P(FyxScrollShowPageTest, PagesOutsideTheRangeStopOrWrap) {
    const ShowPageCase& c = GetParam();
    FyxScrollLayer* layer = addLayer(true, makeItems(12), true);  // pages 0 .. 2
    layer->setIsPageLoop(c.loop);
    layer->setIsPageScrollAni(c.animation);
    layer->showPage(c.asked, false, false);
    EXPECT_EQ(layer->getCurrentPage(), c.shown);
    EXPECT_FLOAT_EQ(travelled(layer), 400.f * static_cast<float>(c.shown));
}

INSTANTIATE_TEST_SUITE_P(FyxScrollTable, FyxScrollShowPageTest,
                         ::testing::Values(ShowPageCase{false, true, -1, 0}, ShowPageCase{false, true, 3, 2},
                                           ShowPageCase{true, true, -1, 2}, ShowPageCase{true, true, 3, 0},
                                           ShowPageCase{false, false, -1, 2}, ShowPageCase{false, false, 3, 0},
                                           ShowPageCase{false, true, 1, 1}));

// --- Page indicator --------------------------------------------------------------------------

class FyxScrollTrackBarTest : public FyxScrollTest {
protected:
    FyxTrackBar* makeBar() {
        const std::string dot = writePng("bar/dot.png", 10, 10);
        const std::string on = writePng("bar/on.png", 14, 14);
        // The dots are drawn at twice their size with 5 points between them, so a 10-point dot
        // takes 20 points and the step is 25.
        FyxTrackBar* bar = FyxTrackBar::create(dot, on, 2.f, 5.f);
        scene->addChild(bar);
        return bar;
    }
};

// The highlight takes the place of the selected dot, which is hidden meanwhile. Position and
// visibility therefore have to change together whenever the selection moves.
TEST_F(FyxScrollTrackBarTest, ANewRowHighlightsTheFirstDot) {
    FyxTrackBar* bar = makeBar();
    bar->setCount(3);
    EXPECT_EQ(bar->getCount(), 3);
    EXPECT_EQ(bar->getSelectedIndex(), 0);
    EXPECT_FALSE(bar->getDot(0)->isVisible());
    EXPECT_TRUE(bar->getDot(1)->isVisible());
    EXPECT_EQ(bar->getHighlight()->getPosition(), bar->getDot(0)->getPosition());
    // Dots of 10 × 2 points with 5 between: centres 25 apart, the row centred on the bar.
    EXPECT_FLOAT_EQ(bar->getDot(0)->getPositionX(), -25.f);
    EXPECT_FLOAT_EQ(bar->getDot(1)->getPositionX(), 0.f);
    EXPECT_FLOAT_EQ(bar->getDot(2)->getPositionX(), 25.f);

    // Rebuilding the row for one page must leave a valid selection and a visible highlight.
    bar->setCount(1);
    EXPECT_EQ(bar->getSelectedIndex(), 0);
    EXPECT_TRUE(bar->getHighlight()->isVisible()) << "a single page still shows its highlight";
}

// Valid indices run from 0 to count - 1, so 4 is already out of range for four dots. A rejected
// call changes nothing: count, selection and dot visibility stay as the last valid calls left
// them.
TEST_F(FyxScrollTrackBarTest, OutOfRangeCountsAndIndicesAreIgnored) {
    FyxTrackBar* bar = makeBar();
    bar->setCount(4);
    bar->setSelectIndex(2);
    bar->setCount(0);
    bar->setCount(-3);
    bar->setSelectIndex(4);
    bar->setSelectIndex(-1);
    EXPECT_EQ(bar->getCount(), 4);
    EXPECT_EQ(bar->getSelectedIndex(), 2);
    EXPECT_TRUE(bar->getDot(0)->isVisible());
    EXPECT_FALSE(bar->getDot(2)->isVisible());
    EXPECT_EQ(bar->getHighlight()->getPosition(), bar->getDot(2)->getPosition());

    // A clone carries over the count and the selection, not just the pictures.
    auto* copy = dynamic_cast<FyxTrackBar*>(bar->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getCount(), 4);
    EXPECT_EQ(copy->getSelectedIndex(), 2);
}

TEST_F(FyxScrollTrackBarTest, FollowsTheLayersPages) {
    FyxScrollLayer* layer = addLayer(true, makeItems(12), true);
    FyxTrackBar* bar = makeBar();
    // Attaching the bar sets its count from the layer's pages, so the test doesn't call setCount
    // itself.
    layer->setPageChangedTrackbar(bar);
    EXPECT_EQ(layer->getPageChangedTrackbar(), bar);
    EXPECT_EQ(bar->getCount(), 3);
    EXPECT_EQ(bar->getSelectedIndex(), 0);
    swipe(true, 300.f, 150.f, 0.2);
    stage.advance(0.4);
    EXPECT_EQ(bar->getSelectedIndex(), 1);
    // An immediate jump has to update the bar too, without any stage time passing.
    layer->showPage(0, false, false);
    EXPECT_EQ(bar->getSelectedIndex(), 0);
    // Fewer items: fewer dots.
    layer->setScrollContentLength(500.f);
    EXPECT_EQ(bar->getCount(), 2);
}

// --- Scroll buttons ----------------------------------------------------------------------------

TEST_F(FyxScrollTest, ScrollButtonsStepPagesAndShowOnlyTowardsMoreContent) {
    // Registers the effect before the button names it; the first tap is then expected to play one
    // sound.
    FyxUtils::addEffect("sound/button.mp3");
    FyxScrollLayer* layer = addLayer(true, makeItems(12), true);  // 3 pages
    const std::string left = writePng("arrows/left.png", 40, 60);
    const std::string right = writePng("arrows/right.png", 40, 60);
    layer->showScrollButton(left, right, 1.f, "button", nullptr, 0.f, 0.f, 0.f, 0.f,
                            FyxTouchHandler(rec.get(), &ScrollRecorder::onButton));
    // Holds a reference because l is used again after the layer, and the buttons with it, has been
    // removed. r has no such hold and isn't touched after that point.
    engine::Ref<FyxSprite> keepLeft(layer->getScrollButtonLeft());
    FyxSprite* l = keepLeft.get();
    FyxSprite* r = layer->getScrollButtonRight();
    ASSERT_NE(l, nullptr);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(l->getParent(), scene);
    EXPECT_EQ(l->getTag(), FyxScrollLayer::kScrollButtonLeftTag);
    EXPECT_EQ(r->getTag(), FyxScrollLayer::kScrollButtonRightTag);
    EXPECT_EQ(l->getZOrder(), 9999);
    // Items sit at the layer's priority minus 1, so minus 2 puts the buttons ahead of both the
    // items and the layer.
    EXPECT_EQ(l->getTouchPriority(), layer->getTouchPriority() - 2);
    // Inside the window's edges, centred across it.
    EXPECT_EQ(l->getPosition(), engine::Vec2(120.f, 350.f));
    EXPECT_EQ(r->getPosition(), engine::Vec2(480.f, 350.f));
    // On page 0 nothing lies to the left, so that arrow is hidden. On page 1 both show, and on
    // page 2 the right one goes.
    EXPECT_FALSE(l->isVisible());
    EXPECT_TRUE(r->isVisible());

    stage.tap(r->getPosition());
    // Outlasts the 0.3-second page move, so the page and the arrows are read at rest.
    stage.advance(0.35);
    EXPECT_EQ(layer->getCurrentPage(), 1);
    EXPECT_EQ(rec->buttons, std::vector<int>{FyxScrollLayer::kScrollButtonRightTag});
    EXPECT_EQ(stage.audio().played().size(), 1u);
    EXPECT_TRUE(l->isVisible());
    EXPECT_TRUE(r->isVisible());
    EXPECT_TRUE(rec->clicked.empty()) << "the button swallows the tap before the items";

    stage.tap(r->getPosition());
    stage.advance(0.35);
    EXPECT_EQ(layer->getCurrentPage(), 2);
    EXPECT_FALSE(r->isVisible());
    stage.tap(l->getPosition());
    stage.advance(0.35);
    EXPECT_EQ(layer->getCurrentPage(), 1);

    // The layer rests on page 1, where both arrows would show, so this proves that the switch
    // overrides the page rule.
    layer->setScrollButtonVisible(false);
    EXPECT_FALSE(l->isVisible());
    EXPECT_FALSE(r->isVisible());
    layer->setIsPageLoop(true);
    layer->setScrollButtonVisible(true);
    // Page 0 would hide the left arrow without looping, which makes it the page that tells the two
    // rules apart.
    layer->showPage(0, false, false);
    EXPECT_TRUE(l->isVisible()) << "with page loop there is always more content";

    // The buttons are children of the scene, not of the layer, so the layer has to take them out
    // itself when it leaves.
    layer->removeFromParent();
    EXPECT_EQ(l->getParent(), nullptr) << "the buttons go with the layer";
}

}  // namespace
}  // namespace fyxscrolltest
