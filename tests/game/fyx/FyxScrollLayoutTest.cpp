// Layout of scroll layers: item placement along each axis, page counts, page items, the scroll
// range, scene-file layout and the background.

#include "FyxScrollFixture.h"

#include "fyx/scroll/FyxTrackBar.h"

namespace fyxscrolltest {
namespace {

// Builds scroll layers from numbered test items and compares the geometry they report with numbers
// worked out by hand. The item tests mostly use a window 400 points long and 100-point items, so a
// page holds four items. Two tables drive the page arithmetic through parameterised tests; the
// others check a layer built from an item array, from child nodes already in place, or from
// pictures whose pixels are read back. The scroll position is the layer's own position: a row
// moves towards negative x, a column towards positive y, and expected signs follow from that.
struct PageCountCase {
    int items;
    float length;
    float spacing;
    int pages;
};

class FyxScrollPageCountTest : public FyxScrollTest, public ::testing::WithParamInterface<PageCountCase> {};

// The page count is the content length over the 400-point window, rounded up once the remainder
// passes 5% of a page. Four 106-point items make 424, or 1.06 pages, and count as 2; four
// 104-point items make 416, or 1.04, and stay at 1. Rows and columns must agree.
TEST_P(FyxScrollPageCountTest, CountsWindowsOfContentRoundingUpOnlyPastFivePercent) {
    const PageCountCase& c = GetParam();
    for (bool horizontal : {true, false}) {
        FyxScrollLayer* layer = addLayer(horizontal, makeItems(c.items, c.length), true, false, c.spacing);
        EXPECT_EQ(layer->getPageCount(), c.pages) << (horizontal ? "row" : "column");
    }
}

INSTANTIATE_TEST_SUITE_P(FyxScrollTable, FyxScrollPageCountTest,
                         ::testing::Values(PageCountCase{9, 100.f, 0.f, 3},    // 2.25 rounds up
                                           PageCountCase{8, 100.f, 0.f, 2},    // exactly 2
                                           PageCountCase{4, 106.f, 0.f, 2},    // 1.06
                                           PageCountCase{4, 104.f, 0.f, 1},    // 1.04 rounds down
                                           PageCountCase{4, 100.f, 10.f, 2},   // 430 with spacing
                                           PageCountCase{4, 100.f, -10.f, 1},  // negative spacing is 0
                                           PageCountCase{1, 10.f, 0.f, 1},     // 0.025: still one page
                                           PageCountCase{0, 100.f, 0.f, 1}));  // no items: one page

// The window spans x 100 to 500 and y 300 to 400. Item 0 therefore has its centre at 100 + 50 =
// 150, and later ones follow at 250, 350 and so on, while y stays at the window's middle, 350.
TEST_F(FyxScrollTest, RowPlacesItemsFromTheWindowsLeftEdgeCentredAcross) {
    FyxScrollLayer* layer = addLayer(true, makeItems(6), true);
    ASSERT_EQ(layer->getItemCount(), 6);
    for (int i = 0; i < 6; ++i) {
        engine::Node* node = layer->getItem(i)->getContentNode();
        EXPECT_EQ(node->getParent(), layer);
        // The tag carries the item's index, so a content node can be matched to its place in the
        // row.
        EXPECT_EQ(node->getTag(), i);
        EXPECT_FLOAT_EQ(node->getPositionX(), 150.f + 100.f * static_cast<float>(i)) << i;
        EXPECT_FLOAT_EQ(node->getPositionY(), 350.f) << i;
        // Asked before the layer, and not swallowing, so the layer still scrolls.
        FyxBase* base = layer->getItem(i)->getContentFyxBase();
        // A lower priority number is asked earlier, so the item sees the touch one step ahead of
        // the layer.
        EXPECT_EQ(base->getTouchPriority(), layer->getTouchPriority() - 1);
        EXPECT_FALSE(base->isSwallowsTouches());
        EXPECT_TRUE(base->isClickAble());
    }
    EXPECT_FLOAT_EQ(layer->getScrollContentLength(), 600.f);
    // A row rests at 0 at its beginning and goes negative as it scrolls. Its far limit is window
    // minus content: 400 - 600 = -200.
    EXPECT_FLOAT_EQ(layer->getMaxPosition(), 0.f);
    EXPECT_FLOAT_EQ(layer->getMinPosition(), -200.f);
    EXPECT_TRUE(layer->isMoveAble());
    EXPECT_TRUE(layer->isMoveAbleX());
    EXPECT_FALSE(layer->isMoveAbleY());
    EXPECT_TRUE(layer->isSwallowsTouches());
    EXPECT_FALSE(layer->isClickAble());
    EXPECT_TRUE(layer->isClipAreaEnabled());
    // Scrolling moves the layer itself, so a clip rectangle in the layer's own space would slide
    // away with the content. Held in the parent's space, it stays on the window.
    EXPECT_TRUE(layer->isClipAreaInParentSpace());
    EXPECT_EQ(layer->getClipArea(), rowWindow());
    EXPECT_EQ(layer->getTouchRect(), rowWindow());
}

// The window's top edge is at y 500, and consecutive items start 100 + 20 = 120 points apart, so
// item 4 hangs from 500 - 480 = 20.
TEST_F(FyxScrollTest, ColumnPlacesItemsFromTheTopEdgeDownwardsWithSpacing) {
    FyxScrollLayer* layer = addLayer(false, makeItems(5), true, false, 20.f);
    for (int i = 0; i < 5; ++i) {
        engine::Node* node = layer->getItem(i)->getContentNode();
        // With spacing each item hangs from its top edge.
        EXPECT_FLOAT_EQ(node->getAnchorPoint().y, 1.f);
        EXPECT_FLOAT_EQ(node->getPositionY(), 500.f - 120.f * static_cast<float>(i)) << i;
        EXPECT_FLOAT_EQ(node->getPositionX(), 350.f) << i;
    }
    // 5 × 100 + 4 × 20 between them.
    EXPECT_FLOAT_EQ(layer->getScrollContentLength(), 580.f);
    // A column scrolls upwards, so its range is positive: it rests at 0 and ends at 580 - 400 =
    // 180.
    EXPECT_FLOAT_EQ(layer->getMinPosition(), 0.f);
    EXPECT_FLOAT_EQ(layer->getMaxPosition(), 180.f);
    EXPECT_TRUE(layer->isMoveAbleY());
    EXPECT_FALSE(layer->isMoveAbleX());
    // This is the item's distance from the start of the content, 3 × 120, and it isn't limited to
    // the scroll range, which ends at 180.
    EXPECT_FLOAT_EQ(layer->getItemScrollPosition(3), 360.f);
}

// Two items fill 200 of the 400 points. Window minus content would give +200, beyond the resting
// position 0, so both limits must collapse to 0.
TEST_F(FyxScrollTest, ContentShorterThanTheWindowHasNoRange) {
    FyxScrollLayer* layer = addLayer(true, makeItems(2), false);
    EXPECT_FLOAT_EQ(layer->getMinPosition(), layer->getMaxPosition());
    EXPECT_FLOAT_EQ(layer->getMaxPosition(), 0.f);
}

struct PageItemsCase {
    float length;  // of every item
    int page;
    int first, last;
    // Distance from the start of the content to the leading edge of the first item, which may
    // differ from the page's own start: page 1 begins at 400, but with 150-point items the offset
    // is 3 × 150 = 450.
    float offset;
};

class FyxScrollPageItemsTest : public FyxScrollTest, public ::testing::WithParamInterface<PageItemsCase> {};

// The first item is the one whose middle lies inside the page, and the last is the one that
// reaches the page's end. On page 1 (400 to 800) with 150-point items, item 2 has its middle at
// 375 and is passed over, while item 3 has its at 525.
TEST_P(FyxScrollPageItemsTest, FirstReachesHalfIntoThePageLastFillsIt) {
    const PageItemsCase& c = GetParam();
    FyxScrollLayer* layer = addLayer(true, makeItems(9, c.length), true);
    // No case expects -7, so an output that getPageItems leaves unwritten fails the comparison.
    int first = -7, last = -7;
    float offset = -7.f;
    EXPECT_TRUE(layer->getPageItems(c.page, &first, &last, &offset));
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(last, c.last);
    EXPECT_FLOAT_EQ(offset, c.offset);
}

// Nine 100-point items leave item 8 alone on page 2, so there the first and last index are equal
// although the page isn't filled.
INSTANTIATE_TEST_SUITE_P(FyxScrollTable, FyxScrollPageItemsTest,
                         ::testing::Values(PageItemsCase{100.f, 0, 0, 3, 0.f}, PageItemsCase{100.f, 1, 4, 7, 400.f},
                                           PageItemsCase{100.f, 2, 8, 8, 800.f},
                                           // 150-point items: item 2 (300..450) is only a third into
                                           // page 1, so item 3 starts it; item 5 (750..900) fills it.
                                           PageItemsCase{150.f, 1, 3, 5, 450.f},
                                           PageItemsCase{150.f, 0, 0, 2, 0.f}));

// The distance scrolled is divided by 400 and rounded down, then held within the existing pages:
// 399 is still page 0, 400 is page 1, and 5000 would be page 12 but gives 2. A column has the
// opposite sign, so -400 lies before its beginning.
TEST_F(FyxScrollTest, PageFromPositionCountsWindowLengthsFromTheStart) {
    FyxScrollLayer* row = addLayer(true, makeItems(9), true);
    EXPECT_EQ(row->getPageFromPosition(0.f), 0);
    EXPECT_EQ(row->getPageFromPosition(50.f), 0);  // before the beginning
    EXPECT_EQ(row->getPageFromPosition(-399.f), 0);
    EXPECT_EQ(row->getPageFromPosition(-400.f), 1);
    EXPECT_EQ(row->getPageFromPosition(-5000.f), 2);  // at most the last page
    FyxScrollLayer* column = addLayer(false, makeItems(9), true);
    EXPECT_EQ(column->getPageFromPosition(400.f), 1);
    EXPECT_EQ(column->getPageFromPosition(-400.f), 0);
}

TEST_F(FyxScrollTest, NoItemsStillAnswerOnePageAndNoItem) {
    FyxScrollLayer* layer = addLayer(true, engine::Array::create(), true);
    // Both start at 5 to show that a failed lookup still overwrites them with -1. The null offset
    // also has to be accepted.
    int first = 5, last = 5;
    EXPECT_FALSE(layer->getPageItems(0, &first, &last, nullptr));
    EXPECT_EQ(first, -1);
    EXPECT_EQ(last, -1);
    EXPECT_EQ(layer->getCurrentPageFirstItem(), -1);
    EXPECT_EQ(layer->getPageFromPosition(-1000.f), 0);
    EXPECT_EQ(layer->getItem(0), nullptr);
    // With no items there is nowhere to go, so these calls must leave the layer in place. The half
    // second afterwards gives an animated move time to show itself.
    layer->showPage(3);
    layer->showLast();
    stage.advance(0.5);
    EXPECT_EQ(layer->getCurrentPage(), 0);
    EXPECT_FLOAT_EQ(layer->getPositionX(), 0.f);
}

// Slot borders lie halfway between neighbouring centres. With centres at 50, 150 and 300 they fall
// at 100 and 225, and the last slot ends at the sprite's edge, 300 + 50 = 350.
TEST_F(FyxScrollTest, SceneFileLayoutTakesChildrenInOrderWithHalfwaySlots) {
    FyxHScrollLayer* layer = FyxHScrollLayer::create();
    layer->setContentSize(engine::Size(400.f, 100.f));
    layer->setPosition(100.f, 300.f);
    // Added out of order: the layout orders them by x. Sprites are 100 wide, centred.
    FyxSprite* c = FyxSprite::create(itemFile(2));
    c->setPosition(300.f, 50.f);
    FyxSprite* a = FyxSprite::create(itemFile(0));
    a->setPosition(50.f, 50.f);
    FyxSprite* b = FyxSprite::create(itemFile(1));
    b->setPosition(150.f, 50.f);
    for (FyxSprite* s : {c, a, b}) layer->addChild(s);
    scene->addChild(layer);
    // The children must already be positioned and added, since the slots are measured from them.
    ASSERT_TRUE(layer->initWithSubNodes(true));

    ASSERT_EQ(layer->getItemCount(), 3);
    EXPECT_EQ(layer->getItem(0)->getContentNode(), a);
    EXPECT_EQ(layer->getItem(1)->getContentNode(), b);
    EXPECT_EQ(layer->getItem(2)->getContentNode(), c);
    // 0 .. 100 | 100 .. 225 | 225 .. 350 (the last one's right edge).
    EXPECT_FLOAT_EQ(layer->getItem(0)->getWidth(), 100.f);
    EXPECT_FLOAT_EQ(layer->getItem(1)->getWidth(), 125.f);
    EXPECT_FLOAT_EQ(layer->getItem(2)->getWidth(), 125.f);
    EXPECT_FLOAT_EQ(layer->getScrollContentLength(), 350.f);
    // The window comes from the layer's position and content size, not from its children.
    EXPECT_EQ(layer->getScrollRect(), engine::Rect(100.f, 300.f, 400.f, 100.f));
    EXPECT_EQ(layer->getStartPosition(), engine::Vec2(100.f, 300.f));
    EXPECT_EQ(layer->getClipArea(), layer->getScrollRect());
    EXPECT_EQ(a->getPosition(), engine::Vec2(50.f, 50.f));  // positions are kept
    EXPECT_EQ(layer->getPageCount(), 1);
    EXPECT_EQ(b->getTouchPriority(), layer->getTouchPriority() - 1);
}

// The child with the higher y comes first, although it was added second. Centres at 350 and 50 put
// the border at 200, and the low sprite's bottom edge is 50 - 50 = 0.
TEST_F(FyxScrollTest, SceneFileColumnOrdersChildrenFromTheTop) {
    FyxVScrollLayer* layer = FyxVScrollLayer::create();
    layer->setContentSize(engine::Size(100.f, 400.f));
    FyxSprite* low = FyxSprite::create(itemFile(0));
    low->setPosition(50.f, 50.f);
    FyxSprite* high = FyxSprite::create(itemFile(1));
    high->setPosition(50.f, 350.f);
    layer->addChild(low);
    layer->addChild(high);
    scene->addChild(layer);
    ASSERT_TRUE(layer->initWithSubNodes(false));
    ASSERT_EQ(layer->getItemCount(), 2);
    EXPECT_EQ(layer->getItem(0)->getContentNode(), high);
    // From the top edge (400) halfway to the next centre (200), then down to the bottom edge (0).
    EXPECT_FLOAT_EQ(layer->getItem(0)->getHeight(), 200.f);
    EXPECT_FLOAT_EQ(layer->getItem(1)->getHeight(), 200.f);
    EXPECT_FALSE(layer->isClipAreaEnabled());
}

TEST_F(FyxScrollTest, BackgroundStaysInTheWindowWhileTheItemsScroll) {
    FyxScrollLayer* layer = addLayer(true, makeItems(12), true);
    layer->setBackgroundColor(engine::Color4B{0, 0, 255, 255});
    engine::Node* bg = layer->getBackground();
    ASSERT_NE(bg, nullptr);
    const engine::Rect before = bg->getBoundingBoxInWorld();
    EXPECT_EQ(before, rowWindow());
    // With both flags false the jump happens at once, so the position can be read without
    // advancing the stage.
    layer->showPage(2, false, false);
    EXPECT_FLOAT_EQ(layer->getPositionX(), -800.f);
    // The layer has moved 800 points, so an unchanged world box means that the background's place
    // within the layer was shifted back by the same amount.
    EXPECT_EQ(bg->getBoundingBoxInWorld(), before);
    // It is drawn behind the items.
    EXPECT_LT(bg->getZOrder(), layer->getItem(0)->getContentNode()->getZOrder());
}

TEST_F(FyxScrollTest, DrawsOnlyInsideTheWindowWhereverTheContentIs) {
    engine::Array* items = engine::Array::create();
    for (int i = 0; i < 12; ++i)
        items->add(FyxScrollItem::create(FyxSprite::create(writePng("red.png", 100, 100, {255, 0, 0, 255})), 100.f,
                                         100.f));
    FyxScrollLayer* layer = FyxHScrollLayer::create(items, rowWindow());
    scene->addChild(layer);
    // Image rows count from the top and points from the bottom, hence the flipped y.
    auto red = [](const engine::Image& image, engine::Vec2 p) {
        return image.getPixel(static_cast<int>(p.x), image.getHeight() - 1 - static_cast<int>(p.y)).r == 255;
    };
    engine::Ref<engine::Image> shot = stage.screenshotPixels();
    // Without a GL context there are no pixels to judge, so the test is skipped. Once the first
    // shot has worked, a missing second one is a failure.
    if (!shot) GTEST_SKIP() << "no GL context here";
    EXPECT_TRUE(red(*shot, {150.f, 350.f}));
    // x 490 lies in item 3, which covers 400 to 500 and ends exactly at the window's edge.
    EXPECT_TRUE(red(*shot, {490.f, 350.f}));
    EXPECT_FALSE(red(*shot, {550.f, 350.f})) << "the fifth item lies past the window";
    EXPECT_FALSE(red(*shot, {250.f, 420.f}));
    layer->showPage(1, false, false);
    shot = stage.screenshotPixels();
    ASSERT_TRUE(shot);
    // After a 400-point move item 4 covers 100 to 200. Item 3 now covers 0 to 100, so x 50 would
    // be red if clipping didn't hold on the left.
    EXPECT_TRUE(red(*shot, {150.f, 350.f}));
    EXPECT_FALSE(red(*shot, {50.f, 350.f})) << "the first page went out on the left";
    EXPECT_FALSE(red(*shot, {550.f, 350.f}));
}

}  // namespace
}  // namespace fyxscrolltest
