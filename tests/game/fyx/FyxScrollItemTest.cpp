// Items of scroll layers: taps against drags, selection, the touch rect, dragging items out,
// and the item-array helpers.

#include "FyxScrollFixture.h"

#include "fyx/nodes/FyxLayer.h"

namespace fyxscrolltest {
namespace {

using FyxScrollItemTouchTest = FyxScrollAxisTest;

// Items are 100 points long, so 150 points into the window is the middle of item 1. Clicks are
// recorded with the item's content node, not the FyxScrollItem around it, which is why the
// comparisons go through getContentNode().
TEST_P(FyxScrollItemTouchTest, ATapClicksTheItemADragDoesNot) {
    FyxScrollLayer* layer = addLayer(horizontal(), makeItems(12), true);
    engine::Node* second = layer->getItem(1)->getContentNode();
    stage.tap(windowPoint(horizontal(), 150.f));
    ASSERT_EQ(rec->clicked.size(), 1u);
    EXPECT_EQ(rec->clicked[0], second);

    // A drag that starts on the same item scrolls (snapping back) and clicks nothing.
    swipe(horizontal(), 150.f, 60.f, 0.2);
    // Gives the snap back to page 0 time to finish. The click count must still be 1, the one from
    // the tap before.
    stage.advance(0.4);
    EXPECT_EQ(rec->clicked.size(), 1u);
    EXPECT_NEAR(travelled(layer), 0.f, 0.01f);

    // After scrolling a page, the same point is a later item.
    layer->showPage(1, false, false);
    // A page is 400 / 100 = 4 items, so with page 1 shown the point at 150 falls on item 4 + 1 =
    // 5. The move is not animated, so the tap can follow at once.
    stage.tap(windowPoint(horizontal(), 150.f));
    ASSERT_EQ(rec->clicked.size(), 2u);
    EXPECT_EQ(rec->clicked[1], layer->getItem(5)->getContentNode());
}

// The last argument of addLayer turns clipping off. Item 4 then covers 400 to 500 points from the
// start edge, just past the 400-point window, and the tap at 450 lands on its picture but outside
// the touch area.
TEST_P(FyxScrollItemTouchTest, ItemsOutsideTheTouchRectDoNotClick) {
    // Without clipping the fifth item shows beyond the window, but touches there are not taken.
    FyxScrollLayer* layer = addLayer(horizontal(), makeItems(8), false, false, 0.f, false, false);
    stage.tap(windowPoint(horizontal(), 450.f));
    EXPECT_TRUE(rec->clicked.empty());
    // A smaller touch rect narrows it further.
    layer->setTouchRect(horizontal() ? engine::Rect(100.f, 300.f, 200.f, 100.f) : engine::Rect(300.f, 300.f, 100.f, 200.f));
    // Both rects cover the first 200 points of the window. A column starts at its top edge, y 500,
    // so its rect runs from y 300 to 500: the point at 250 is y 250, outside, and the one at 50 is
    // y 450, inside.
    stage.tap(windowPoint(horizontal(), 250.f));
    EXPECT_TRUE(rec->clicked.empty());
    stage.tap(windowPoint(horizontal(), 50.f));
    EXPECT_EQ(rec->clicked.size(), 1u);
}

// Each change moves the old selection into the previous one. As (selected, previous) the pair goes
// (-1, -2), (1, -1), (2, 1) and, after clearing with -1, (-1, 2). The -2 at the start differs from
// -1, which stands for nothing selected.
TEST_P(FyxScrollItemTouchTest, ItemSelectionKeepsOneSelectedItem) {
    FyxScrollLayer* layer = addLayer(horizontal(), makeItems(8), true);
    layer->setIsItemSelection(true);
    EXPECT_EQ(layer->getSelectedItem(), -1);
    EXPECT_EQ(layer->getPreSelectedItem(), -2);
    stage.tap(windowPoint(horizontal(), 150.f));
    EXPECT_EQ(layer->getSelectedItem(), 1);
    EXPECT_EQ(layer->getPreSelectedItem(), -1);
    stage.tap(windowPoint(horizontal(), 250.f));
    EXPECT_EQ(layer->getSelectedItem(), 2);
    EXPECT_EQ(layer->getPreSelectedItem(), 1);
    // The selected flag lives on the items themselves, so the layer has to clear it on the old
    // item as well as set it on the new one.
    EXPECT_FALSE(layer->getItem(1)->getContentFyxBase()->getIsSelected());
    EXPECT_TRUE(layer->getItem(2)->getContentFyxBase()->getIsSelected());
    layer->setSelectedItem(-1);
    EXPECT_FALSE(layer->getItem(2)->getContentFyxBase()->getIsSelected());
    EXPECT_EQ(layer->getPreSelectedItem(), 2);
}

// The last argument of addLayer allows items to be dragged out. The finger rests on item 2 (200 to
// 300 points) for 0.35 s without moving, which is enough for the hold to begin; the next test
// moves earlier and gets a scroll instead.
TEST_P(FyxScrollItemTouchTest, HoldingAnItemDragsItOutOfTheRow) {
    FyxScrollLayer* layer = addLayer(horizontal(), makeItems(12), true, false, 0.f, true);
    engine::Node* item = layer->getItem(2)->getContentNode();
    const engine::Vec2 a = windowPoint(horizontal(), 250.f);
    stage.touchDown(a);
    stage.advance(0.35);
    ASSERT_EQ(rec->dragBegan.size(), 1u);
    EXPECT_EQ(rec->dragBegan[0], item);
    EXPECT_TRUE(layer->isItemDragging());
    // Out of the row, and along it too: the row stays put.
    const engine::Vec2 away = horizontal() ? engine::Vec2(-150.f, 150.f) : engine::Vec2(150.f, 150.f);
    // The path goes 150 points forward along the axis as well as 150 across it, so a layer still
    // following the finger would show up in travelled(). Each of the five moves is reported once.
    for (int i = 1; i <= 5; ++i) {
        stage.advance(1.0 / 60.0);
        stage.touchMove(a + away * (static_cast<float>(i) / 5.f));
    }
    EXPECT_EQ(rec->dragMoves.size(), 5u);
    EXPECT_FLOAT_EQ(travelled(layer), 0.f);
    stage.touchUp(a + away);
    // Leaves time for any paging or settling that the release might have started, so the checks
    // below see the final position.
    stage.advance(0.5);
    ASSERT_EQ(rec->dragEnded.size(), 1u);
    EXPECT_EQ(rec->dragEnded[0], item);
    EXPECT_FALSE(layer->isItemDragging());
    EXPECT_FLOAT_EQ(travelled(layer), 0.f) << "the release of a carried item does not page the row";
    EXPECT_EQ(layer->getCurrentPage(), 0);
    EXPECT_TRUE(rec->clicked.empty());

    // The row follows the finger again afterwards.
    swipe(horizontal(), 300.f, 150.f, 0.5);
    // A slow drag of the same 150 points now turns the page, so the carried item's release has
    // given the finger back to the layer.
    stage.advance(0.4);
    EXPECT_EQ(layer->getCurrentPage(), 1);
}

// The finger moves 30 points along the axis after 0.1 s and then rests for 0.4 s. The whole touch
// lasts longer than the 0.35 s hold above, yet no drag begins, because the early move has already
// made it a scroll. The content follows all 2 × 30 = 60 points.
TEST_P(FyxScrollItemTouchTest, MovingAlongTheRowBeforeTheHoldScrollsInstead) {
    FyxScrollLayer* layer = addLayer(horizontal(), makeItems(12), false, false, 0.f, true);
    const engine::Vec2 a = windowPoint(horizontal(), 250.f);
    const engine::Vec2 step = horizontal() ? engine::Vec2(-30.f, 0.f) : engine::Vec2(0.f, 30.f);
    stage.touchDown(a);
    stage.advance(0.1);
    stage.touchMove(a + step);
    stage.advance(0.4);
    EXPECT_TRUE(rec->dragBegan.empty());
    stage.touchMove(a + step * 2.f);
    EXPECT_NEAR(travelled(layer), 60.f, 0.01f);
    stage.touchUp(a + step * 2.f);
    EXPECT_TRUE(rec->dragEnded.empty());
}

// The recorder's onDragBegan notes the item before it answers false, so the call is counted once
// although no drag starts. The same touch then scrolls the content by its 50 points, and no drag
// move is reported.
TEST_P(FyxScrollItemTouchTest, ARefusedDragLeavesTheItemInTheRow) {
    FyxScrollLayer* layer = addLayer(horizontal(), makeItems(12), false, false, 0.f, true);
    rec->allowDrag = false;
    const engine::Vec2 a = windowPoint(horizontal(), 250.f);
    stage.touchDown(a);
    stage.advance(0.35);
    EXPECT_EQ(rec->dragBegan.size(), 1u);
    EXPECT_FALSE(layer->isItemDragging());
    stage.touchMove(a + (horizontal() ? engine::Vec2(-50.f, 0.f) : engine::Vec2(0.f, 50.f)));
    EXPECT_NEAR(travelled(layer), 50.f, 0.01f);
    EXPECT_TRUE(rec->dragMoves.empty());
    stage.touchUp(a);
}

// Runs only the TEST_P cases above, once as Row and once as Column; the TEST_F cases below run
// once each and build rows where they need a layer.
INSTANTIATE_TEST_SUITE_P(FyxScrollAxes, FyxScrollItemTouchTest, ::testing::Bool(), axisName);

// The opacity and colour handed to the layer must end up on each item's FyxBase, where they are
// read back here. A layer created without them leaves its items with neither effect.
TEST_F(FyxScrollTest, PressColourAndOpacityBecomeTheItemsPressEffect) {
    engine::Array* items = makeItems(3);
    FyxScrollLayer* layer = FyxHScrollLayer::create(items, rowWindow(), nullptr, false, FyxTouchHandler(), 150,
                                                    engine::Color3B{200, 100, 50});
    FyxBase* item = layer->getItem(0)->getContentFyxBase();
    EXPECT_EQ(item->getEffectOpacity(), 150);
    EXPECT_EQ(item->getEffectColor(), (engine::Color3B{200, 100, 50}));
    FyxScrollLayer* plain = FyxHScrollLayer::create(makeItems(3), rowWindow());
    FyxBase* plainItem = plain->getItem(0)->getContentFyxBase();
    EXPECT_FALSE(plainItem->isColorEffect());
    EXPECT_FALSE(plainItem->isOpacityEffect());
}

// The layer item gets a custom touch rect cut to the row's window, y 300 to 400, so the part of
// its picture above the window takes no touches. Along the axis it keeps the item's 100 points.
TEST_F(FyxScrollTest, LayerItemsAreHeldToTheWindowAcrossTheAxis) {
    // A layer item whose picture reaches far above the window.
    FyxLayer* tall = FyxLayer::create();
    FyxSprite* picture = FyxSprite::create(writePng("tall.png", 100, 300));
    picture->setPosition(50.f, 150.f);
    tall->addChild2(picture);
    engine::Array* items = engine::Array::create();
    items->add(FyxScrollItem::create(tall, 100.f, 100.f));
    FyxScrollLayer* layer = FyxHScrollLayer::create(items, rowWindow(), nullptr, false,
                                                    FyxTouchHandler(rec.get(), &ScrollRecorder::onClick), 255,
                                                    engine::Color3B::white(), true, true, true);
    scene->addChild(layer);
    ASSERT_TRUE(tall->hasCustomizeTouchRect());
    const engine::Rect r = tall->getCustomizeTouchRect();
    // The rect is in the item's own space, so it is taken to world space before being compared
    // with the window.
    const engine::Rect inWorld = tall->nodeToWorldTransform().apply(r);
    EXPECT_FLOAT_EQ(inWorld.minY(), 300.f);
    EXPECT_FLOAT_EQ(inWorld.maxY(), 400.f);
    EXPECT_FLOAT_EQ(inWorld.size.width, 100.f);
}

TEST_F(FyxScrollTest, ItemHelpersMakeSpritesAndLayersFromFiles) {
    // Writes item00.png to item02.png into the folder that is scanned next; the first two are used
    // again for the layer items.
    for (int i = 0; i < 3; ++i) itemFile(i);

    // Passing 0 for width and height makes the items take the picture's size, 100 × 100 here.
    engine::Array* sprites = FyxScrollItem::itemsSpriteWithFolder("items", 0.f, 0.f, true);
    ASSERT_EQ(sprites->count(), 3u);
    auto* first = sprites->objectAtAs<FyxScrollItem>(0);
    EXPECT_EQ(FyxBase::nodeFyxInstanceType(first->getContentNode()), FyxBase::kFyxTypeSprite);
    EXPECT_FLOAT_EQ(first->getWidth(), 100.f);
    EXPECT_EQ(static_cast<FyxSprite*>(first->getContentNode())->getSpriteFileName(), "items/item00.png");

    engine::Array* lazy = FyxScrollItem::itemsLayerWithFileVector({itemFile(0), itemFile(1)}, 120.f, 110.f, false);
    ASSERT_EQ(lazy->count(), 2u);
    auto* wrapped = lazy->objectAtAs<FyxScrollItem>(1);
    EXPECT_EQ(FyxBase::nodeFyxInstanceType(wrapped->getContentNode()), FyxBase::kFyxTypeLayer);
    EXPECT_FLOAT_EQ(wrapped->getHeight(), 110.f);
    ASSERT_EQ(wrapped->getContentNode()->getChildrenCount(), 1u);
    auto* inner = dynamic_cast<FyxSprite*>(wrapped->getContentNode()->getChildren()[0]);
    ASSERT_NE(inner, nullptr);
    // The last argument was false, so the sprite exists but its picture is not loaded. Its place
    // is known all the same, because it is the middle of the given size: 120 / 2 = 60 and 110 / 2
    // = 55.
    EXPECT_FALSE(inner->isSpriteLoaded());
    EXPECT_EQ(inner->getPosition(), engine::Vec2(60.f, 55.f));

    engine::Array* again = FyxScrollItem::itemsSpriteToLayer(sprites);
    ASSERT_EQ(again->count(), 3u);
    // The wrapping reuses the sprite node itself as the layer's child rather than making a new
    // one.
    EXPECT_EQ(again->objectAtAs<FyxScrollItem>(0)->getContentNode()->getChildren()[0], first->getContentNode());

    engine::Array* mixed = engine::Array::create();
    mixed->add(FyxSprite::create(itemFile(0)));
    mixed->add(engine::Node::create());  // not a framework node
    // A plain engine node in the array is skipped, leaving one item of two; create() answers null
    // for such a node and for null, so callers must check.
    EXPECT_EQ(FyxScrollItem::itemsWithFyxBaseArray(mixed)->count(), 1u);
    EXPECT_EQ(FyxScrollItem::create(engine::Node::create(), 10.f, 10.f), nullptr);
    EXPECT_EQ(FyxScrollItem::create(nullptr, 10.f, 10.f), nullptr);
}

}  // namespace
}  // namespace fyxscrolltest
