// Scene files: every widget kind and option, child placement, the registry and its lookups,
// replacing and removing nodes, bad input, sprite sheets and the shipped curtain file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FyxSceneFileFixture.h"
#include "engine/actions/Actions.h"
#include "engine/base/WeakRef.h"
#include "engine/labels/LabelBMFont.h"
#include "engine/labels/LabelTTF.h"
#include "fyx/nodes/FyxActionRemove.h"
#include "fyx/nodes/FyxButton.h"
#include "fyx/nodes/FyxSprite.h"
#include "fyx/scroll/FyxScrollLayer.h"
#include "fyx/skeleton/FyxSkeletonAnimation.h"
#include "fyx/skeleton/FyxSkeletonDataCache.h"
#include "fyx/utils/FyxUtils.h"

namespace fyxscenetest {
namespace {

using engine::Vec2;

// The root panel of the fixtures is 1024 × 768 with the default anchor, so its children are
// measured from (512, 384).
const Vec2 kCentre(512.f, 384.f);

::testing::AssertionResult near(Vec2 actual, Vec2 expected, float tolerance = 0.01f) {
    // Each axis is checked by itself, so an error of 0.009 on both passes although the distance is
    // about 0.0127. A NaN coordinate makes the comparison false and so counts as a miss.
    if (std::abs(actual.x - expected.x) <= tolerance && std::abs(actual.y - expected.y) <= tolerance)
        return ::testing::AssertionSuccess();
    // Both points go into the message, because EXPECT_TRUE on a plain bool would report no more
    // than "false".
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", "
                                         << expected.y << ")";
}

// googletest builds a new fixture object for each test, but singletons such as the skeleton data
// cache live as long as the process. Whatever a test leaves in them has to be cleared here, or the
// result would depend on the order of the tests.
class FyxLayerJsonTest : public FyxSceneFileTest {
protected:
    void SetUp() override {
        // googletest calls SetUp on the most derived class and nothing else, so the base version
        // has to be called by hand. It comes first so that the fixture is ready before the cache
        // is touched.
        FyxSceneFileTest::SetUp();
        // Skeletons another test cached must not decide how this one's are made.
        FyxSkeletonDataCache::getInstance()->removeUnusedSkeletonData();
    }
};

// --- Widget kinds and options ------------------------------------------------------------------

TEST_F(FyxLayerJsonTest, PanelsAndPicturesTakeEveryOption) {
    FyxLayerJson* layer = load("scenefiles/widgets.json");
    // ASSERT rather than EXPECT wherever a pointer is used afterwards: it leaves the test at once,
    // while EXPECT would carry on into a null dereference.
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getJsonFileName(), "scenefiles/widgets.json");
    EXPECT_FALSE(layer->isUsingSpriteSheets());
    EXPECT_EQ(layer->getContentSize(), engine::Size(1024.f, 768.f));

    FyxLayer* panel = layer->getSubLayerByKey("panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getContentSize(), engine::Size(200.f, 100.f));
    EXPECT_TRUE(panel->isClipAreaEnabled());
    // The clip rectangle is in the panel's own space and starts at (0, 0), although the panel
    // stands at (212, 484) in the root. The next check pins that choice of space.
    EXPECT_EQ(panel->getClipArea(), engine::Rect(0.f, 0.f, 200.f, 100.f));
    EXPECT_FALSE(panel->isClipAreaInParentSpace());
    EXPECT_EQ(panel->getZOrder(), 3);
    EXPECT_EQ(panel->getTag(), 7);
    EXPECT_TRUE(near(panel->getPosition(), kCentre + Vec2(-300.f, 100.f)));
    EXPECT_FALSE(panel->isClickEffect());

    FyxSprite* image = layer->getSubSpriteByKey("image");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getSpriteFileName(), "button/home.png");
    EXPECT_EQ(image->getColor2(), (engine::Color3B{10, 20, 30}));
    // The colour has two getters, and the option has to reach both; a loader that set one of them
    // would pass the line above and fail here.
    EXPECT_EQ(image->getColor(), (engine::Color3B{10, 20, 30}));
    EXPECT_EQ(image->getOpacity(), 128);
    EXPECT_TRUE(image->isFlipX());
    EXPECT_TRUE(image->isFlipY());
    // Scale is not folded into the size: the node stays 40 × 30, and the scales 2 and 0.5 checked
    // below make it cover 80 × 15.
    EXPECT_EQ(image->getContentSize(), engine::Size(40.f, 30.f));  // ignoreSize false
    EXPECT_TRUE(near(image->getPosition(), kCentre + Vec2(10.f, -20.f)));
    EXPECT_FLOAT_EQ(image->getScaleX(), 2.f);
    EXPECT_FLOAT_EQ(image->getScaleY(), 0.5f);
    EXPECT_EQ(image->getAnchorPoint(), Vec2(0.f, 1.f));
    EXPECT_FLOAT_EQ(image->getRotation(), 45.f);
    EXPECT_EQ(image->getTag(), 11);
    EXPECT_EQ(image->getZOrder(), 5);
    EXPECT_FALSE(image->isVisible());
    // A picture is not clickable just by being built, unlike a button; setSubNodeOnClick, tested
    // further down, is one way to make it so.
    EXPECT_FALSE(image->isClickAble());
    EXPECT_FALSE(image->isClickEffect());
    // Saved as placed, so the game can put a dragged node back.
    EXPECT_TRUE(near(image->getSavedPosition(), image->getPosition()));
    EXPECT_FLOAT_EQ(image->getSavedScaleX(), 2.f);
    EXPECT_FLOAT_EQ(image->getSavedScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(image->getSavedRotate(), 45.f);
    EXPECT_EQ(image->getSavedZOrder(), 5);

    // Defaults: a picture keeps its own size, centred anchor, white, opaque.
    FyxSprite* centre = layer->getSubSpriteByKey("centre");
    ASSERT_NE(centre, nullptr);
    // Nothing in the loader may leave the size at zero or take it from the parent panel, which is
    // 200 × 100.
    EXPECT_EQ(centre->getContentSize(), engine::Size(120.f, 120.f));
    EXPECT_EQ(centre->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(centre->getOpacity(), 255);
    EXPECT_TRUE(centre->isVisible());
}

TEST_F(FyxLayerJsonTest, ButtonsAreClickableWithTheirPicturesAndTitle) {
    FyxLayerJson* layer = load("scenefiles/widgets.json");
    ASSERT_NE(layer, nullptr);

    FyxButton* button = layer->getSubButtonByKey("button");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isClickAble());
    EXPECT_TRUE(button->isSwallowsTouches());
    EXPECT_EQ(button->getSpriteFileName(), "button/home.png");
    EXPECT_EQ(button->getNormalFileName(), "button/home.png");
    // The suffix reads "|" when the widget has a pressed picture of its own, and the full file
    // name is then in getSelectedSpriteName. The plain button below has no such picture and an
    // empty suffix.
    EXPECT_EQ(button->getSelectedSpriteSuffix(), "|");
    EXPECT_EQ(button->getSelectedSpriteName(), "button/back.png");
    EXPECT_EQ(button->getDisabledSpriteSuffix(), "|");
    EXPECT_EQ(button->getDisabledSpriteName(), "button/camera.png");
    // Tint and opacity go off together with the picture swap, so a press is not shown in two ways
    // at once.
    EXPECT_FALSE(button->isColorEffect());  // the pressed picture is the press effect
    EXPECT_FALSE(button->isOpacityEffect());
    // A title control is a separate node that may be null, hence the hard check before its text
    // and font are read.
    ASSERT_NE(button->getTitleControl(), nullptr);
    EXPECT_EQ(button->getTitleControl()->getString(), "Go");
    EXPECT_FLOAT_EQ(button->getTitleControl()->getFontSize(), 30.f);
    EXPECT_EQ(button->getTitleControl()->getFontName(), "Arial");
    EXPECT_EQ(button->getTitleControl()->getColor(), (engine::Color3B{200, 100, 50}));

    // Without a pressed picture the default tint and opacity effect stay.
    FyxButton* plain = layer->getSubButtonByKey("plainButton");
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->isClickAble());
    EXPECT_TRUE(plain->isColorEffect());
    EXPECT_TRUE(plain->getSelectedSpriteSuffix().empty());

    // The pressed picture shows while the finger is down.
    const Vec2 at = worldAnchor(button);
    // A frame runs after each touch event and before the picture is read, so the check holds
    // whether the swap happens in the event itself or in the next update. Lifting the finger at
    // the same point must bring the normal picture back.
    stage.touchDown(at);
    stage.frame();
    EXPECT_EQ(button->getSpriteFileName(), "button/back.png");
    stage.touchUp(at);
    stage.frame();
    EXPECT_EQ(button->getSpriteFileName(), "button/home.png");
}

TEST_F(FyxLayerJsonTest, LabelsTakeTextFontBoxAndAlignment) {
    FyxLayerJson* layer = load("scenefiles/widgets.json");
    ASSERT_NE(layer, nullptr);

    engine::LabelTTF* label = layer->getSubLabelByKey("label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Hello");
    EXPECT_EQ(label->getFontName(), "Arial");
    EXPECT_FLOAT_EQ(label->getFontSize(), 24.f);
    EXPECT_EQ(label->getDimensions(), engine::Size(200.f, 50.f));
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::Right);
    EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlignment::Top);
    EXPECT_EQ(label->getColor(), (engine::Color3B{255, 0, 0}));
    EXPECT_EQ(label->getOpacity(), 100);
    EXPECT_TRUE(label->isFlipX());

    // A box needs both sides; the alignments default to the centre, the size to 20.
    engine::LabelTTF* plain = layer->getSubLabelByKey("plainLabel");
    ASSERT_NE(plain, nullptr);
    // With no usable box the dimensions stay at the default Size, so the label is not confined to
    // a fixed area as the 200 × 50 one above is.
    EXPECT_EQ(plain->getDimensions(), engine::Size());
    EXPECT_EQ(plain->getHorizontalAlignment(), engine::TextHAlignment::Center);
    EXPECT_EQ(plain->getVerticalAlignment(), engine::TextVAlignment::Center);
    EXPECT_FLOAT_EQ(plain->getFontSize(), 20.f);

    engine::LabelBMFont* score = layer->getSubLabelBMFontByKey("score");
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->getFntFile(), "game/common/number/score.fnt");
    // The file name alone could be stored without the font ever being read; a non-null font shows
    // that the .fnt file was really loaded.
    EXPECT_NE(score->getFont(), nullptr);
    EXPECT_EQ(score->getString(), "123");
    EXPECT_EQ(score->getColor(), (engine::Color3B{0, 255, 0}));
    EXPECT_EQ(score->getOpacity(), 200);
    EXPECT_EQ(score->getContentSize(), engine::Size(150.f, 40.f));
}

TEST_F(FyxLayerJsonTest, SkeletonsShareOneParsePerFileAndPlayTheirAnimation) {
    FyxLayerJson* layer = load("scenefiles/widgets.json");
    ASSERT_NE(layer, nullptr);

    FyxSkeletonAnimation* first = layer->getSubSkeletonByKey("skeleton");
    FyxSkeletonAnimation* copy = layer->getSubSkeletonByKey("skeletonCopy");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(copy, nullptr);
    // SetUp has dropped unused cache entries, so the first node finds no shared data, parses the
    // files and owns the result. The case with a filled cache has its own test below.
    EXPECT_TRUE(first->isOwnsSkeletonData());
    // The pointers are compared, not the contents: two separate parses of the same file would hold
    // equal data and still fail here.
    EXPECT_EQ(copy->getData(), first->getData());  // the second is a clone of the first
    EXPECT_EQ(first->getAnimationName(0), "animation");
    EXPECT_TRUE(first->isAnimationLoop(0));
    EXPECT_EQ(copy->getAnimationName(0), "");  // a clone plays only what its own widget says

    EXPECT_FALSE(first->isClickEffect());
    // ignoreSize false: the touch size is width × height around the anchor.
    ASSERT_TRUE(first->hasCustomizeTouchRect());
    // The rectangle is relative to the node: 100 × 80 centred on the anchor starts at (-100 / 2,
    // -80 / 2) = (-50, -40).
    EXPECT_EQ(first->getCustomizeTouchRect(), engine::Rect(-50.f, -40.f, 100.f, 80.f));
    EXPECT_FALSE(copy->hasCustomizeTouchRect());
    EXPECT_TRUE(near(first->getPosition(), kCentre + Vec2(0.f, -300.f)));
    EXPECT_TRUE(near(copy->getPosition(), kCentre + Vec2(300.f, 0.f)));
}

// The two widgets name the same files and differ in "Skin" alone, which also shows that a skin set
// on one node does not reach the other. customProperty is JSON text held in a JSON string, which
// is why its quotes are escaped.
TEST_F(FyxLayerJsonTest, ASkeletonWearsItsSkin) {
    // The runtime's arm fixture has the skins "1" and "2".
    writeText("scenefiles/skin.json", R"({"widgetTree": {"classname": "Panel", "children": [
        {"classname": "YolSpineView", "options": {"name": "arm",
         "customProperty": "{\"JsonFile\":\"skeleton/arm.json\",\"AtlasFile\":\"skeleton/arm.atlas\",\"Skin\":\"2\"}"}},
        {"classname": "YolSpineView", "options": {"name": "bare",
         "customProperty": "{\"JsonFile\":\"skeleton/arm.json\",\"AtlasFile\":\"skeleton/arm.atlas\"}"}}]}})");
    FyxLayerJson* layer = load("scenefiles/skin.json");
    ASSERT_NE(layer, nullptr);
    FyxSkeletonAnimation* arm = layer->getSubSkeletonByKey("arm");
    FyxSkeletonAnimation* bare = layer->getSubSkeletonByKey("bare");
    ASSERT_NE(arm, nullptr);
    ASSERT_NE(bare, nullptr);
    ASSERT_NE(arm->getSkeleton()->skin(), nullptr);
    EXPECT_EQ(arm->getSkeleton()->skin()->name(), "2");
    // Without a "Skin" entry the skeleton has no skin at all; the loader does not pick the first
    // one, "1", by itself.
    EXPECT_EQ(bare->getSkeleton()->skin(), nullptr);
}

TEST_F(FyxLayerJsonTest, SkeletonsComeFromTheDataCacheWhenItHoldsTheFile) {
    // The entry has to be in the cache before the scene is loaded, since the nodes choose their
    // data while they are built. The Ref keeps it alive for the comparison below.
    engine::Ref<FyxSkeletonData> cached = FyxSkeletonDataCache::getInstance()->addSkeletonData(
        "game/skeleton/123/123.json", "game/skeleton/123/123.atlas");
    ASSERT_NE(cached, nullptr);
    FyxLayerJson* layer = load("scenefiles/widgets.json");
    ASSERT_NE(layer, nullptr);
    for (const char* key : {"skeleton", "skeletonCopy"}) {
        FyxSkeletonAnimation* node = layer->getSubSkeletonByKey(key);
        ASSERT_NE(node, nullptr) << key;
        // Both nodes must point at the cached object itself. This differs from the uncached case,
        // where the first node owns its data and the second is cloned from it.
        EXPECT_EQ(node->getSharedSkeletonData(), cached.get()) << key;
    }
}

TEST_F(FyxLayerJsonTest, ScrollKindsBecomeScrollLayersOverTheirChildren) {
    FyxLayerJson* layer = load("scenefiles/widgets.json");
    ASSERT_NE(layer, nullptr);

    FyxScrollLayer* row = layer->getSubScrollLayerByKey("row");
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->isHScrollbox());  // direction 2, the default
    EXPECT_FALSE(row->getIsPaging());
    EXPECT_TRUE(row->isClipAreaEnabled());  // editorClipAble
    // The items are the widget's direct children row0, row1 and row2.
    EXPECT_EQ(row->getItemCount(), 3);
    EXPECT_EQ(row->getContentSize(), engine::Size(300.f, 100.f));
    // Built where it stands: its window and start are those of its place in the root panel.
    EXPECT_EQ(row->getScrollRect(), engine::Rect(362.f, 634.f, 300.f, 100.f));
    // The row's centre is at (512, 384 + 300) = (512, 684). Taking off half of its 300 × 100 size
    // gives the corner (362, 634), the same as the origin of the scroll window. A row built before
    // it was placed would have a window somewhere else.
    EXPECT_TRUE(near(row->getStartPosition(), Vec2(362.f, 634.f)));
    // The general layer lookup has to return the same object as the scroll lookup, not a wrapper
    // or a container around it.
    EXPECT_EQ(layer->getSubLayerByKey("row"), row);  // a scroll layer is a framework layer

    FyxScrollLayer* column = layer->getSubScrollLayerByKey("column");
    ASSERT_NE(column, nullptr);
    EXPECT_FALSE(column->isHScrollbox());  // direction 1
    EXPECT_FALSE(column->isClipAreaEnabled());
    EXPECT_EQ(column->getItemCount(), 2);

    FyxScrollLayer* pages = layer->getSubScrollLayerByKey("pages");
    ASSERT_NE(pages, nullptr);
    EXPECT_TRUE(pages->isHScrollbox());
    // Paging comes from the widget kind here; the row above scrolls horizontally as well but does
    // not page.
    EXPECT_TRUE(pages->getIsPaging());  // a PageView pages
}

// --- Placement and registry order --------------------------------------------------------------

TEST_F(FyxLayerJsonTest, ChildrenAreMeasuredFromTheirParentsAnchorPoint) {
    FyxLayerJson* layer = load("scenefiles/widgets.json");
    ASSERT_NE(layer, nullptr);
    // A child at (0, 0) of a 200 × 100 panel with anchor (0.5, 0.5) sits at (100, 50).
    FyxSprite* centre = layer->getSubSpriteByKey("centre");
    ASSERT_NE(centre, nullptr);
    // The position below is in the space of this parent, so a sprite hung on the root by mistake
    // has to be ruled out first.
    EXPECT_EQ(centre->getParent(), layer->getSubLayerByKey("panel"));
    EXPECT_TRUE(near(centre->getPosition(), Vec2(100.f, 50.f)));
    EXPECT_TRUE(near(centre->getSavedPosition(), Vec2(100.f, 50.f)));

    // Scroll items keep their place: (-100, 0) from the centre of a 300 × 100 row.
    FyxSprite* row0 = layer->getSubSpriteByKey("row0");
    ASSERT_NE(row0, nullptr);
    // The centre of the row is (150, 50), and (150 - 100, 50 + 0) gives (50, 50).
    EXPECT_TRUE(near(row0->getPosition(), Vec2(50.f, 50.f)));

    // A vertical list whose first item reaches above its top moves every item down by the
    // overhang: col0 at 150 + 200 has its top at 410 in a 300-point list, 110 too high.
    FyxSprite* col0 = layer->getSubSpriteByKey("col0");
    FyxSprite* col1 = layer->getSubSpriteByKey("col1");
    ASSERT_NE(col0, nullptr);
    ASSERT_NE(col1, nullptr);
    // The item starts at y = 350 and ends at 350 - 110 = 240, so its top is exactly at 300. The
    // second item moves by the same 110, from 210 to 100, which keeps the gap of 140 between them.
    EXPECT_NEAR(col0->getPositionY(), 240.f, 0.01f);
    EXPECT_NEAR(col1->getPositionY(), 100.f, 0.01f);
    // The saved position has to follow the shift. If it were stored before the move, putting a
    // dragged item back would send it to 350, above the top of the list.
    EXPECT_NEAR(col0->getSavedPosition().y, 240.f, 0.01f);

    // With the root's anchor at (0, 0) there is no offset.
    FyxLayerJson* corner = load("scenefiles/registry.json");
    ASSERT_NE(corner, nullptr);
    EXPECT_TRUE(near(corner->getSubNodeByKey("last")->getPosition(), Vec2(0.f, 0.f)));
}

// The order matters to callers in two ways: they walk the registry by index, and a key used twice
// finds the earliest entry.
TEST_F(FyxLayerJsonTest, RegistryListsNodesDepthFirstParentBeforeChildren) {
    FyxLayerJson* layer = load("scenefiles/widgets.json");
    ASSERT_NE(layer, nullptr);
    const std::vector<std::string> expected = {
        "panel",    "centre",       "image", "button", "plainButton", "label", "plainLabel",
        "skeleton", "skeletonCopy", "score", "row",    "row0",        "row1",  "row2",
        "column",   "col0",         "col1",  "pages",  "page0"};
    std::vector<std::string> keys;
    for (int i = 0; i < layer->getSubNodeCount(); ++i) keys.push_back(layer->getSubKeyByIndex(i));
    // Comparing the whole list catches a missing, extra or swapped entry at once. It has 19 names,
    // and the root panel is not among them.
    EXPECT_EQ(keys, expected);
    for (int i = 0; i < layer->getSubNodeCount(); ++i) {
        engine::Node* node = layer->getSubNodeByIndex(i);
        ASSERT_NE(node, nullptr) << keys[static_cast<size_t>(i)];
        EXPECT_EQ(layer->getSubKeyByNode(node), keys[static_cast<size_t>(i)]);
        // Index to key to index comes back to the same number because no key in this file is used
        // twice. With duplicates it would give the first entry's index instead, as the next test
        // shows.
        EXPECT_EQ(layer->getSubNodeIndexByKey(keys[static_cast<size_t>(i)]), i);
    }
}

// --- Lookups -----------------------------------------------------------------------------------

TEST_F(FyxLayerJsonTest, AKeyUsedTwiceFindsTheFirstAndKeysMatchExactly) {
    FyxLayerJson* layer = load("scenefiles/registry.json");
    ASSERT_NE(layer, nullptr);
    // Three entries are named "btn", and "upper" and "last" make up the five. A hard check,
    // because entries 1 and 2 are dereferenced below.
    ASSERT_EQ(layer->getSubNodeCount(), 5);
    // The panel "btn", its child "btn", then the button "btn".
    EXPECT_EQ(layer->getSubNodeIndexByKey("btn"), 0);
    FyxLayer* panel = layer->getSubLayerByKey("btn");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(layer->getSubNodeByKey("btn"), panel);
    EXPECT_EQ(layer->getSubNodeByIndex(1)->getParent(), panel);
    EXPECT_NE(dynamic_cast<FyxButton*>(layer->getSubNodeByIndex(2)), nullptr);
    // The key is resolved first and the class checked afterwards. The lookup does not search on
    // for a later "btn" of the right class, so the button at index 2 cannot be reached by key, but
    // still by index.
    EXPECT_EQ(layer->getSubButtonByKey("btn"), nullptr);  // the first "btn" is no button
    // Looking up by node compares the node itself, so an entry hidden behind an earlier one with
    // the same key still gives its name.
    EXPECT_EQ(layer->getSubKeyByNode(layer->getSubNodeByIndex(2)), "btn");

    EXPECT_EQ(layer->getSubNodeByKey("BTN"), nullptr);
    // A failed lookup has a fixed answer for each return type: -1 for an index, null for a node
    // and an empty string for a key. None of them stops the program, so callers can test the
    // result.
    EXPECT_EQ(layer->getSubNodeIndexByKey("nothing"), -1);
    EXPECT_EQ(layer->getSubNodeByIndex(-1), nullptr);
    // The count is one past the last valid index, the usual off-by-one case.
    EXPECT_EQ(layer->getSubNodeByIndex(layer->getSubNodeCount()), nullptr);
    EXPECT_EQ(layer->getSubKeyByIndex(99), "");
    EXPECT_EQ(layer->getSubKeyByNode(layer), "");  // the root is never registered
}

// The freedom is in the names of the options, not in their values: a node's key still has to match
// exactly, so "BTN" does not find "btn".
TEST_F(FyxLayerJsonTest, OptionKeysIgnoreLetterCase) {
    FyxLayerJson* layer = load("scenefiles/registry.json");
    ASSERT_NE(layer, nullptr);
    FyxSprite* upper = layer->getSubSpriteByKey("upper");  // "CLASSNAME", "OPTIONS", "NAME"
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(upper->getZOrder(), 9);  // "ZORDER"
    // (5, 6) arrives unchanged because this file's root has its anchor at (0, 0); under a centred
    // root the parent's offset would be added.
    EXPECT_TRUE(near(upper->getPosition(), Vec2(5.f, 6.f)));
    EXPECT_FLOAT_EQ(upper->getScaleX(), 3.f);
    EXPECT_FLOAT_EQ(upper->getAnchorPoint().x, 0.25f);
    EXPECT_FALSE(upper->isVisible());
    EXPECT_EQ(upper->getSpriteFileName(), "button/home.png");  // "FileNameData" / "PATH"
}

TEST_F(FyxLayerJsonTest, TypedLookupsAnswerOnlyTheirClass) {
    FyxLayerJson* layer = load("scenefiles/widgets.json");
    ASSERT_NE(layer, nullptr);
    struct Case {
        const char* key;
        bool sprite, layerKind, button, label, skeleton, bmfont, scroll;
    };
    // Two rows answer to two lookups because of inheritance: a button is also a sprite, and a
    // scroll layer is also a layer. The two label classes are unrelated, so "label" and "score" do
    // not answer for each other. The last row is a key that is not registered.
    const Case cases[] = {
        {"panel", false, true, false, false, false, false, false},
        {"image", true, false, false, false, false, false, false},
        {"button", true, false, true, false, false, false, false},
        {"label", false, false, false, true, false, false, false},
        {"skeleton", false, false, false, false, true, false, false},
        {"score", false, false, false, false, false, true, false},
        {"row", false, true, false, false, false, false, true},
        {"unknown", false, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        // The key is streamed into each check because the failing line alone would not tell which
        // row of the table it was.
        EXPECT_EQ(layer->getSubSpriteByKey(c.key) != nullptr, c.sprite) << c.key;
        EXPECT_EQ(layer->getSubLayerByKey(c.key) != nullptr, c.layerKind) << c.key;
        EXPECT_EQ(layer->getSubButtonByKey(c.key) != nullptr, c.button) << c.key;
        EXPECT_EQ(layer->getSubLabelByKey(c.key) != nullptr, c.label) << c.key;
        EXPECT_EQ(layer->getSubSkeletonByKey(c.key) != nullptr, c.skeleton) << c.key;
        EXPECT_EQ(layer->getSubLabelBMFontByKey(c.key) != nullptr, c.bmfont) << c.key;
        EXPECT_EQ(layer->getSubScrollLayerByKey(c.key) != nullptr, c.scroll) << c.key;
    }
}

// --- Touch -------------------------------------------------------------------------------------

TEST_F(FyxLayerJsonTest, SetSubNodeOnClickWiresTheHandlerEffectPriorityAndSwallowing) {
    FyxLayerJson* layer = load("scenefiles/widgets.json");
    ASSERT_NE(layer, nullptr);
    FyxSprite* centre = layer->getSubSpriteByKey("centre");
    ASSERT_NE(centre, nullptr);

    // The last three arguments are the effect mode, the touch priority and whether the touch is
    // swallowed. The calls below change all three, so each check shows that the later call
    // replaced the earlier setting.
    layer->setSubNodeOnClick("centre", rec.get(), &fyxnodetest::Recorder::onClick, 1, -5, true);
    EXPECT_TRUE(centre->isClickAble());
    EXPECT_TRUE(centre->isColorEffect());  // mode 1: the default effect
    EXPECT_EQ(centre->getEffectOpacity(), 180);
    EXPECT_EQ(centre->getTouchPriority(), -5);
    EXPECT_TRUE(centre->isSwallowsTouches());
    stage.tap(worldAnchor(centre));
    // Exactly one click: a node registered twice for touches would report two.
    EXPECT_EQ(rec->count("click"), 1);
    EXPECT_EQ(rec->lastNode, centre);

    layer->setSubNodeOnClick("centre", rec.get(), &fyxnodetest::Recorder::onClick, 0, -6, false);
    EXPECT_FALSE(centre->isColorEffect());  // mode 0: off
    EXPECT_FALSE(centre->isSwallowsTouches());
    EXPECT_EQ(centre->getTouchPriority(), -6);
    layer->setSubNodeOnClick("centre", rec.get(), &fyxnodetest::Recorder::onClick, 7, -6, false);
    // The effect was turned off by the mode 0 call just before, so false here shows that mode 7
    // did not turn it on again.
    EXPECT_FALSE(centre->isColorEffect());  // any other mode leaves it

    enginetest::LogCapture logs;
    layer->setSubNodeOnClick("nothing", rec.get(), &fyxnodetest::Recorder::onClick, 1, 0, true);
    // The label is registered and found, but it is an engine label without the framework's touch
    // support. It therefore gets another message than the unknown key, and both calls return
    // without doing harm.
    layer->setSubNodeOnClick("label", rec.get(), &fyxnodetest::Recorder::onClick, 1, 0, true);
    EXPECT_TRUE(logs.has({"nothing", "not registered"})) << logs.dump();
    EXPECT_TRUE(logs.has({"label", "not a framework node"})) << logs.dump();
}

TEST_F(FyxLayerJsonTest, PanelsAndPicturesDoNotTakeTouchesFromWhatIsDrawnOnThem) {
    // The root panel and a full-size picture register before the button on top of them, at the
    // same priority; neither may swallow the tap meant for the button.
    writeText("scenefiles/stack.json", R"({"widgetTree": {"classname": "Panel",
        "options": {"width": 1024, "height": 768},
        "children": [
          {"classname": "ImageView", "options": {"name": "back", "fileNameData": {"path": "button/home.png"},
                                                 "scaleX": 8, "scaleY": 6}},
          {"classname": "Button", "options": {"name": "go", "normalData": {"path": "button/back.png"}}}]}})");
    FyxLayerJson* layer = load("scenefiles/stack.json");
    ASSERT_NE(layer, nullptr);
    FyxButton* go = layer->getSubButtonByKey("go");
    ASSERT_NE(go, nullptr);
    // No widget here has a position, so picture and button share the centre (512, 384) and the tap
    // hits both of them.
    go->setOnClick(rec.get(), &fyxnodetest::Recorder::onClick);
    EXPECT_FALSE(layer->getSubSpriteByKey("back")->isSwallowsTouches());
    // A button swallows touches by default while panels and pictures do not. If one of these two
    // did, being registered earlier at the same priority, it would end the touch before the button
    // saw it.
    EXPECT_FALSE(layer->isSwallowsTouches());
    stage.tap(worldAnchor(go));
    EXPECT_EQ(rec->count("click"), 1);
}

// --- Replacing and removing ----------------------------------------------------------------------

TEST_F(FyxLayerJsonTest, ReplaceSubNodeTakesThePlaceOfTheOldNode) {
    FyxLayerJson* layer = load("scenefiles/widgets.json");
    ASSERT_NE(layer, nullptr);
    // The Ref keeps the old node alive after the layer has let go of it; its position and parent
    // are still read below.
    engine::Ref<engine::Node> old = layer->getSubNodeByKey("image");
    const int index = layer->getSubNodeIndexByKey("image");

    FyxSprite* kept = FyxSprite::create("button/back.png");
    layer->replaceSubNode("image", kept, true);
    EXPECT_EQ(layer->getSubNodeByKey("image"), kept);
    // The new node takes over the old one's slot instead of being added at the end, so code that
    // walks the registry by index sees the same order.
    EXPECT_EQ(layer->getSubNodeIndexByKey("image"), index);
    EXPECT_EQ(kept->getParent(), layer);
    EXPECT_EQ(kept->getZOrder(), 5);
    EXPECT_EQ(kept->getTag(), 11);
    // Both should be at (512 + 10, 384 - 20) = (522, 364).
    EXPECT_TRUE(near(kept->getPosition(), old->getPosition()));
    EXPECT_FLOAT_EQ(kept->getScaleX(), 2.f);
    EXPECT_FLOAT_EQ(kept->getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(kept->getRotation(), 45.f);
    EXPECT_EQ(old->getParent(), nullptr);
    // The old node has to leave the registry as well as the tree, or a lookup by node would still
    // give it the key of its successor.
    EXPECT_EQ(layer->getSubKeyByNode(old.get()), "");

    // Without keepTransform the new node keeps its own transform.
    FyxSprite* fresh = FyxSprite::create("button/home.png");
    fresh->setPosition(Vec2(1.f, 2.f));
    layer->replaceSubNode("image", fresh, false);
    EXPECT_TRUE(near(fresh->getPosition(), Vec2(1.f, 2.f)));
    EXPECT_FLOAT_EQ(fresh->getScaleX(), 1.f);
    // The tag moves to the new node even without keepTransform: that flag covers position and
    // scale, not the node's identity.
    EXPECT_EQ(fresh->getTag(), 11);
    EXPECT_EQ(kept->getParent(), nullptr);

    // The same node again, or an unknown key, changes nothing.
    layer->replaceSubNode("image", fresh, true);
    // Replacing a node by itself could remove it as the old one and lose it; the parent still
    // being the layer shows that this case is handled.
    EXPECT_EQ(fresh->getParent(), layer);
    enginetest::LogCapture logs;
    layer->replaceSubNode("nothing", FyxSprite::create(), true);
    EXPECT_TRUE(logs.has({"nothing", "not registered"})) << logs.dump();
}

TEST_F(FyxLayerJsonTest, RemoveSubNodeTakesTheNodeOutOfTreeAndRegistry) {
    FyxLayerJson* layer = load("scenefiles/widgets.json");
    ASSERT_NE(layer, nullptr);
    const int count = layer->getSubNodeCount();
    engine::Ref<engine::Node> centre = layer->getSubNodeByKey("centre");
    // The action serves as a probe for cleanup. At five seconds, and with no frame run in this
    // test, it cannot end by itself, so its count changes only if the removal stops it.
    centre->runAction(engine::DelayTime::create(5.f));

    // This node is a child of the panel, not of the layer, so removal has to work at any depth of
    // the tree.
    layer->removeSubNode("centre", false);
    EXPECT_EQ(layer->getSubNodeByKey("centre"), nullptr);
    EXPECT_EQ(layer->getSubNodeCount(), count - 1);
    EXPECT_EQ(centre->getParent(), nullptr);
    EXPECT_EQ(centre->getNumberOfRunningActions(), 1u);  // no cleanup asked

    engine::Ref<engine::Node> image = layer->getSubNodeByKey("image");
    image->runAction(engine::DelayTime::create(5.f));
    layer->removeSubNode("image", true);
    EXPECT_EQ(image->getNumberOfRunningActions(), 0u);
    layer->removeSubNode("image", true);  // gone already: nothing
    // Two entries fewer, not three: the repeated removal must not take out some other node.
    EXPECT_EQ(layer->getSubNodeCount(), count - 2);
}

TEST_F(FyxLayerJsonTest, NodesThatLeaveTheTreeStaySafeToLookUpUntilTheLayerGoes) {
    // Declared outside the block, so that it can still be asked after the layer's last Ref has
    // gone. A weak reference does not keep the node alive itself.
    engine::WeakRef<engine::Node> watched;
    {
        // The layer is created straight into a Ref, so the end of the block decides how long it
        // lives.
        engine::Ref<FyxLayerJson> layer = FyxLayerJson::create("scenefiles/anim.json");
        ASSERT_NE(layer, nullptr);
        scene->addChild(layer.get());
        FyxSprite* fish = layer->getSubSpriteByKey("fish");
        ASSERT_NE(fish, nullptr);
        watched = fish;
        // Removed behind the layer's back, as an action or the game may do.
        fish->runAction(FyxActionRemove::create());
        stage.advance(0.1);  // the release pool drains
        ASSERT_NE(watched.get(), nullptr);
        // The registry holds its own reference, which is why the lookup still works for a node
        // without a parent. Compare removeSubNode, which takes the entry out as well.
        EXPECT_EQ(layer->getSubSpriteByKey("fish"), watched.get());
        EXPECT_EQ(watched->getParent(), nullptr);
        layer->playAnimation("swim", true);  // animates the detached node: harmless
        EXPECT_TRUE(layer->isAnimationPlaying("swim"));
        layer->stopAnimation("swim");
        EXPECT_FALSE(layer->isAnimationPlaying("swim"));
        // This drops the scene's hold on the layer; the local Ref is the other one and ends with
        // the block.
        layer->removeFromParent();
    }
    stage.advance(0.1);
    EXPECT_EQ(watched.get(), nullptr);  // nothing is kept once the layer has gone
}

// --- Bad input ---------------------------------------------------------------------------------

TEST_F(FyxLayerJsonTest, UnknownKindsAndSkeletonsWithoutFilesAreSkippedWithTheirChildren) {
    // The capture has to exist before the file is loaded, since the messages are written while the
    // nodes are built.
    enginetest::LogCapture logs;
    FyxLayerJson* layer = load("scenefiles/bad.json");
    ASSERT_NE(layer, nullptr);
    // The two "under" names are children of skipped widgets: a child whose parent was not built is
    // left out too, not moved up to the next level.
    for (const char* gone : {"slider", "underSlider", "noAtlas", "underSkeleton", "notJson"})
        EXPECT_EQ(layer->getSubNodeIndexByKey(gone), -1) << gone;
    EXPECT_TRUE(logs.has({"slider", "Slider", "unknown"})) << logs.dump();
    EXPECT_TRUE(logs.has({"noAtlas", "JsonFile and AtlasFile"})) << logs.dump();
    EXPECT_TRUE(logs.has({"notJson", "customProperty"})) << logs.dump();
    // Everything after them is built.
    EXPECT_NE(layer->getSubButtonByKey("after"), nullptr);
    EXPECT_EQ(layer->getSubButtonByKey("after")->getSpriteFileName(), "button/home.png");
}

TEST_F(FyxLayerJsonTest, WrongTypesAreLoggedAndTheDefaultsUsed) {
    enginetest::LogCapture logs;
    FyxLayerJson* layer = load("scenefiles/bad.json");
    ASSERT_NE(layer, nullptr);
    FyxSprite* wrong = layer->getSubSpriteByKey("wrongTypes");
    ASSERT_NE(wrong, nullptr);
    // A numeric string is not converted: if "12" were read as a number, the node would be at (524,
    // 384).
    EXPECT_TRUE(near(wrong->getPosition(), kCentre));  // "x": "12" is not a number
    EXPECT_FLOAT_EQ(wrong->getScaleX(), 1.f);
    EXPECT_EQ(wrong->getTag(), 0);
    // A boolean of the wrong type does not fall back to its default. A node is visible when the
    // option is absent, yet a 1 here hides it.
    EXPECT_FALSE(wrong->isVisible());  // only a JSON true is true: 1 reads as false
    EXPECT_EQ(wrong->getSpriteFileName(), "");  // "fileNameData" must be {"path": ...}
    // Each bad option is reported with the name of its node, so one mistake does not keep the
    // others out of the log.
    for (const char* key : {"\"x\"", "\"visible\"", "\"scaleX\"", "\"tag\"", "\"fileNameData\""})
        EXPECT_TRUE(logs.has({"wrongTypes", key})) << key << "\n" << logs.dump();

    // Options that are not an object: a node with every default; children that are not an
    // array: none.
    EXPECT_TRUE(logs.has({"options should be an object"})) << logs.dump();
    EXPECT_TRUE(logs.has({"\"children\"", "should be an array"})) << logs.dump();
    // A node without a name is registered under the empty key, so it can be found like any other.
    EXPECT_NE(layer->getSubLayerByKey(""), nullptr);
}

TEST_F(FyxLayerJsonTest, APictureThatCannotBeLoadedLeavesAnEmptySprite) {
    enginetest::LogCapture logs;
    FyxLayerJson* layer = load("scenefiles/bad.json");
    ASSERT_NE(layer, nullptr);
    FyxSprite* missing = layer->getSubSpriteByKey("missingPicture");
    ASSERT_NE(missing, nullptr);
    // The node is still built and registered, so code that looks it up gets a sprite of no size
    // instead of null.
    EXPECT_EQ(missing->getContentSize(), engine::Size());
    EXPECT_TRUE(logs.has({"missingPicture", "no/such/picture.png"})) << logs.dump();
}

TEST_F(FyxLayerJsonTest, AMissingOrMalformedFileMakesNoLayer) {
    enginetest::LogCapture logs;
    EXPECT_EQ(FyxLayerJson::create("scenefiles/none.json"), nullptr);
    EXPECT_TRUE(logs.has({"scenefiles/none.json", "cannot be read"})) << logs.dump();
    EXPECT_EQ(FyxLayerJson::create("scenefiles/malformed.json"), nullptr);
    // An unreadable file and an unparsable one give different messages, which tells a wrong path
    // from wrong content.
    EXPECT_TRUE(logs.has({"scenefiles/malformed.json", "not a JSON object"})) << logs.dump();
    writeText("scenefiles/array.json", "[1, 2]");
    // "[1, 2]" is valid JSON, so this is refused for its top level, which has to be an object.
    EXPECT_EQ(FyxLayerJson::create("scenefiles/array.json"), nullptr);

    // A JSON object without a tree is an empty layer, logged.
    writeText("scenefiles/empty.json", "{}");
    engine::Ref<FyxLayerJson> empty = FyxLayerJson::create("scenefiles/empty.json");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getSubNodeCount(), 0);
    EXPECT_TRUE(logs.has({"scenefiles/empty.json", "no widgetTree"})) << logs.dump();
}

// --- Sprite sheets -----------------------------------------------------------------------------

TEST_F(FyxLayerJsonTest, SheetListsOfDifferentLengthsMeanFilePaths) {
    FyxLayerJson* layer = load("scenefiles/sheets_mismatch.json");
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layer->isUsingSpriteSheets());
    FyxSprite* picture = layer->getSubSpriteByKey("picture");
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->isFromFrameCache());
    // The size shows that the picture was really loaded from its path: a failed load would leave
    // the sprite empty, as tested above.
    EXPECT_EQ(picture->getContentSize(), engine::Size(120.f, 120.f));
}

TEST_F(FyxLayerJsonTest, WithSheetsPicturesAreFrameNames) {
    // The image has to be on disk before the load, which reads the sheets first so that the frame
    // names can be resolved.
    writePng("scenefiles/sheet.png", 64, 64);  // next to the fixture's sheet.plist, by search path
    FyxLayerJson* layer = load("scenefiles/sheets.json");
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->isUsingSpriteSheets());
    EXPECT_TRUE(engine::SpriteFrameCache::shared()->hasSpriteFrame("star.png"));

    FyxSprite* star = layer->getSubSpriteByKey("star");
    ASSERT_NE(star, nullptr);
    EXPECT_TRUE(star->isFromFrameCache());
    // The size is that of the frame in the plist; the whole sheet would be 64 × 64.
    EXPECT_EQ(star->getContentSize(), engine::Size(16.f, 24.f));
    FyxButton* go = layer->getSubButtonByKey("go");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->getContentSize(), engine::Size(30.f, 10.f));
    EXPECT_EQ(go->getNormalFileName(), "shell.png");
}

// --- The shipped curtain -----------------------------------------------------------------------

TEST_F(FyxLayerJsonTest, TheLoadingCurtainHoldsThirteenHiddenPictures) {
    FyxLayerJson* layer = load("game/json/loading.json");
    ASSERT_NE(layer, nullptr);
    // Without this hard check a fourteenth picture would go unnoticed, since the loop looks at no
    // more than thirteen.
    ASSERT_EQ(layer->getSubNodeCount(), 13);
    for (int n = 1; n <= 13; ++n) {
        const std::string key = FyxUtils::stringAddInt("layer", n, 3);
        FyxSprite* picture = layer->getSubSpriteByKey(key);
        ASSERT_NE(picture, nullptr) << key;
        // The names count from 1 and the registry from 0, so picture 1 is entry 0 and picture 13
        // is entry 12.
        EXPECT_EQ(layer->getSubKeyByIndex(n - 1), key);
        EXPECT_FALSE(picture->isVisible()) << key;
        EXPECT_EQ(picture->getSpriteFileName(), "game/loading/" + FyxUtils::stringAddInt("loading", n, 3) + ".png");
        // A missing file would not be noticed on a hidden picture. As a failed load leaves a
        // sprite of size zero, the width shows that the file was found.
        EXPECT_GT(picture->getContentSize().width, 0.f) << key;
        // All thirteen lie on the same spot, so it is their visibility that decides which of them
        // is seen.
        EXPECT_TRUE(near(picture->getPosition(), kCentre)) << key;
    }
}

}  // namespace
}  // namespace fyxscenetest
