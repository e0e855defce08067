// Property-list nodes: sub-sprites placed by index, the attribute rules, rectangles, lazy
// pictures, clicks, menu items, changing sub-nodes, and indices checked on load and lookup.

#include <gtest/gtest.h>

#include <string>

#include "FyxSceneFileFixture.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemSprite.h"
#include "fyx/nodes/FyxSprite.h"
#include "fyx/plistnode/FyxLayerPList.h"
#include "fyx/plistnode/FyxSpritePList.h"

namespace fyxscenetest {
namespace {

using engine::Vec2;

/// Writes down menu item activations.
class ItemRecorder : public engine::Object {
public:
    // Keeps the bare pointer without a reference; the test compares it with an item that is still
    // in the tree.
    void onItem(engine::MenuItem* item) { items.push_back(item); }
    std::vector<engine::MenuItem*> items;
};

// Loads the shared property lists through the fixture and looks at the nodes they make. The
// expected numbers come from those files, so a change to dialog.plist, layer.plist or
// badindex.plist has to be matched here.
class FyxPlistNodeTest : public FyxSceneFileTest {
protected:
    void SetUp() override {
        FyxSceneFileTest::SetUp();
        // Written before a test loads its list. Half of this size, 50 and 25, is the shift checked
        // for "centred".
        writePng("plist/box100x50.png", 100, 50);
    }

    /// dialog.plist, added to the scene.
    FyxSpritePList* dialog(bool lazy = false) {
        // create answers null when the list cannot be used. Passing that on unadded lets the
        // caller's ASSERT_NE report it.
        FyxSpritePList* made = FyxSpritePList::create("scenefiles/dialog.plist", lazy);
        if (made) scene->addChild(made);
        return made;
    }

    // Values go in as strings, even "true" and "-1", so setAttributesFromDict has to read them as
    // text.
    static engine::Dictionary* dict(std::initializer_list<std::pair<const char*, const char*>> entries) {
        engine::Dictionary* d = engine::Dictionary::create();
        for (const auto& [key, value] : entries) d->setObject(key, engine::String::create(value));
        return d;
    }
};

TEST_F(FyxPlistNodeTest, SubSpritesTakeTheirIndexAsTagZOrderAndKeyPosition) {
    FyxSpritePList* node = dialog();
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->getSubNodeCount(), 4);
    // "first" asks for index 3; "ok" has an empty "index", so its place in the file (1) counts.
    const char* keys[] = {"centred", "ok", "anchored", "first"};
    // Key, index, tag, z order and node are looked up in both directions, so an index that is
    // right in one table and wrong in another is caught.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(node->getSubKeyByIndex(i), keys[i]);
        EXPECT_EQ(node->getSubNodeIndexByKey(keys[i]), i);
        engine::Node* sub = node->getSubNodeByKey(keys[i]);
        ASSERT_NE(sub, nullptr) << keys[i];
        EXPECT_EQ(sub->getParent(), node);
        EXPECT_EQ(sub->getTag(), i);
        EXPECT_EQ(sub->getZOrder(), i);
        EXPECT_EQ(node->getSubNodeByIndex(i), sub);
        EXPECT_EQ(node->getSubKeyByNode(sub), keys[i]);
        EXPECT_EQ(node->getSubKeyByTag(i), keys[i]);
    }
    EXPECT_EQ(node->getSubSpriteByKey("first")->getSpriteFileName(), "button/back.png");
    EXPECT_EQ(node->getSubNodeIndexByKey("OK"), -1);  // keys match exactly

    // The root: its own picture and attributes, opacity modulo 256.
    EXPECT_EQ(node->getSpriteFileName(), "button/home.png");
    EXPECT_EQ(node->getPosition(), Vec2(512.f, 384.f));
    // The remainder after dividing by 256: a value of 300, for example, gives 300 - 256 = 44.
    EXPECT_EQ(node->getOpacity(), 44);
}

TEST_F(FyxPlistNodeTest, AttributesFollowTheirRules) {
    FyxSpritePList* node = dialog();
    ASSERT_NE(node, nullptr);

    FyxSprite* ok = node->getSubSpriteByKey("ok");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getPosition(), Vec2(60.f, 60.f));
    EXPECT_FLOAT_EQ(ok->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(ok->getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(ok->getRotation(), 30.f);
    // Saved as placed, for putting a dragged node back.
    EXPECT_EQ(ok->getSavedPosition(), Vec2(60.f, 60.f));
    EXPECT_FLOAT_EQ(ok->getSavedScale(), 0.5f);
    EXPECT_FLOAT_EQ(ok->getSavedRotate(), 30.f);
    // The z order saved is the sub-node's index, the same 1 that the first test finds for "ok".
    EXPECT_EQ(ok->getSavedZOrder(), 1);

    // "newAnchorPoint" {0,0} on 100 × 50 at {200,100}: the position was the centre's.
    FyxSprite* centred = node->getSubSpriteByKey("centred");
    ASSERT_NE(centred, nullptr);
    EXPECT_EQ(centred->getAnchorPoint(), Vec2(0.f, 0.f));
    // Moving the anchor from the centre to the corner takes half the size off: 200 - 50 = 150 and
    // 100 - 25 = 75, so the picture stays where it was.
    EXPECT_EQ(centred->getPosition(), Vec2(150.f, 75.f));
    // "anchorPoint" {0,0} does not move the node; "visible" false hides it; "contentSize".
    FyxSprite* anchored = node->getSubSpriteByKey("anchored");
    ASSERT_NE(anchored, nullptr);
    EXPECT_EQ(anchored->getAnchorPoint(), Vec2(0.f, 0.f));
    // Here the numbers stay and the picture shifts instead: its lower left corner, not its centre,
    // is now at (200, 100).
    EXPECT_EQ(anchored->getPosition(), Vec2(200.f, 100.f));
    EXPECT_FALSE(anchored->isVisible());
    EXPECT_EQ(anchored->getContentSize(), engine::Size(80.f, 40.f));

    // "visible" true leaves a hidden node hidden; false hides a shown one.
    FyxSprite* sprite = FyxSprite::create();
    sprite->setVisible(false);
    // The attribute works one way only. Code that hid a node can apply attributes again without
    // making it reappear.
    node->setAttributesFromDict(sprite, dict({{"visible", "true"}}));
    EXPECT_FALSE(sprite->isVisible());
    sprite->setVisible(true);
    node->setAttributesFromDict(sprite, dict({{"visible", "false"}}));
    EXPECT_FALSE(sprite->isVisible());
    // Empty values are not applied.
    sprite->setPosition(Vec2(7.f, 8.f));
    // An empty string must count as "not given". Read as a number it could turn the position into
    // (0, 0) and the scale into 0.
    node->setAttributesFromDict(sprite, dict({{"position", ""}, {"scale", ""}, {"opacity", "-1"}}));
    EXPECT_EQ(sprite->getPosition(), Vec2(7.f, 8.f));
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 1.f);
    EXPECT_EQ(sprite->getOpacity(), 255);  // -1 modulo 256
}

TEST_F(FyxPlistNodeTest, RectanglesAreKeptByIndex) {
    FyxSpritePList* node = dialog();
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->getRectsCount(), 2);
    EXPECT_EQ(node->getRectIndexByKey("hit"), 1);
    EXPECT_EQ(node->getRectKeyByIndex(0), "drop");
    // Lookups answer an optional, so presence is asserted before the value is read.
    ASSERT_TRUE(node->getRectByKey("hit").has_value());
    EXPECT_EQ(*node->getRectByKey("hit"), engine::Rect(10.f, 20.f, 30.f, 40.f));
    // A negative origin is kept as it stands.
    EXPECT_EQ(*node->getRectByIndex(0), engine::Rect(-5.f, 6.f, 7.f, 8.f));
    // -1 and 2 are the nearest indices outside the two entries, 0 and 1. Rectangle lookups answer
    // an empty optional there, the key lookup below an empty string.
    EXPECT_FALSE(node->getRectByIndex(-1).has_value());
    EXPECT_FALSE(node->getRectByIndex(2).has_value());
    EXPECT_FALSE(node->getRectByKey("none").has_value());
    EXPECT_EQ(node->getRectKeyByIndex(2), "");
}

TEST_F(FyxPlistNodeTest, ALayerRootHasNoPictureAndIgnoresOpacity) {
    FyxLayerPList* layer = FyxLayerPList::create("scenefiles/layer.plist", false);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getPosition(), Vec2(10.f, 20.f));
    // For a layer root the value stays at full opacity, unlike the sprite root above, which took
    // its 44 from the file.
    EXPECT_EQ(layer->getOpacity(), 255);
    EXPECT_EQ(layer->getSubNodeCount(), 3);
    EXPECT_EQ(layer->getRectsCount(), 0);  // no "rects": none, still loaded
    EXPECT_EQ(layer->getSubSpriteByKey("shown")->getSpriteFileName(), "button/home.png");
}

TEST_F(FyxPlistNodeTest, LazyPicturesWaitForLoadVisibleSpriteTexture) {
    FyxLayerPList* layer = FyxLayerPList::create("scenefiles/layer.plist", true);
    ASSERT_NE(layer, nullptr);
    FyxSprite* shown = layer->getSubSpriteByKey("shown");
    FyxSprite* hidden = layer->getSubSpriteByKey("hidden");
    FyxSprite* blank = layer->getSubSpriteByKey("blank");
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(hidden, nullptr);
    ASSERT_NE(blank, nullptr);
    for (FyxSprite* s : {shown, hidden, blank}) {
        // Two names are in play: getFileName tells the picture in use now, getSpriteFileName the
        // one the sprite is meant to show. While lazy, the first is the placeholder and the second
        // is already known.
        EXPECT_EQ(s->getFileName(), FyxSprite::kPlaceholderFile);
        EXPECT_FALSE(s->isSpriteLoaded());
    }
    EXPECT_EQ(shown->getSpriteFileName(), "button/home.png");

    // Goes by visibility at the time of the call; a hidden sprite keeps its placeholder.
    layer->loadVisibleSpriteTexture(false);
    EXPECT_EQ(shown->getFileName(), "button/home.png");
    EXPECT_TRUE(shown->isSpriteLoaded());
    EXPECT_EQ(hidden->getFileName(), FyxSprite::kPlaceholderFile);  // hidden: skipped
    EXPECT_EQ(blank->getFileName(), FyxSprite::kPlaceholderFile);   // no picture to load

    // A sprite root waits too, and loads first.
    FyxSpritePList* node = dialog(true);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getFileName(), FyxSprite::kPlaceholderFile);
    EXPECT_EQ(node->getSubSpriteByKey("ok")->getFileName(), FyxSprite::kPlaceholderFile);
    // One call on the root covers the root's own picture and those of its visible sub-sprites.
    node->loadVisibleSpriteTexture(false);
    EXPECT_EQ(node->getFileName(), "button/home.png");
    EXPECT_EQ(node->getSubSpriteByKey("ok")->getFileName(), "button/home.png");
    // "anchored" was hidden by its "visible" false, so it is skipped like "hidden" above.
    EXPECT_EQ(node->getSubSpriteByKey("anchored")->getFileName(), FyxSprite::kPlaceholderFile);
}

TEST_F(FyxPlistNodeTest, SetSubSpriteOnClickMakesAClickableSwallowingButton) {
    FyxSpritePList* node = dialog();
    ASSERT_NE(node, nullptr);
    // One call sets the handler, makes the sprite clickable, makes it swallow touches and sets its
    // priority; the checks below take these one by one.
    node->setSubSpriteOnClick("first", rec.get(), &fyxnodetest::Recorder::onClick, -200);
    FyxSprite* first = node->getSubSpriteByKey("first");
    EXPECT_TRUE(first->isClickAble());
    EXPECT_TRUE(first->isSwallowsTouches());
    EXPECT_EQ(first->getTouchPriority(), -200);
    EXPECT_EQ(first->getSelectedSpriteSuffix(), "");
    // Taps the sprite's anchor in world space, so the test does not depend on where the root
    // stands.
    stage.tap(worldAnchor(first));
    EXPECT_EQ(rec->count("click"), 1);
    EXPECT_EQ(rec->lastNode, first);

    // Capturing starts only here, so the message found must come from the unknown key. Such a key
    // is logged and changes nothing on "first".
    enginetest::LogCapture logs;
    node->setSubSpriteOnClick("none", rec.get(), &fyxnodetest::Recorder::onClick, -200);
    EXPECT_TRUE(logs.has({"none", "names no sub-sprite"})) << logs.dump();
}

TEST_F(FyxPlistNodeTest, ASpriteTurnedIntoAMenuItemKeepsItsKeyAndPlace) {
    FyxSpritePList* node = dialog();
    ASSERT_NE(node, nullptr);
    engine::Ref<ItemRecorder> items = engine::makeRef<ItemRecorder>();
    // The first flag asks for a selected picture, the second for a disabled one. With true and
    // false the item gets "home_selected.png", the file name with "_selected" before its
    // extension, and no disabled image.
    node->convertSpriteToMenuItem("ok", true, false, items.get(), &ItemRecorder::onItem, -300);

    auto* item = dynamic_cast<engine::MenuItemSprite*>(node->getSubNodeByKey("ok"));
    ASSERT_NE(item, nullptr);
    // The entry is still there but no longer holds a FyxSprite, so the sprite lookup answers null
    // while the node lookup finds the item. Code that keeps the old sprite pointer must not expect
    // it to be the sub-node any more.
    EXPECT_EQ(node->getSubSpriteByKey("ok"), nullptr);
    EXPECT_EQ(node->getSubNodeCount(), 4);
    EXPECT_EQ(node->getSubKeyByNode(item), "ok");
    // Tag, z order, position, scale and rotation are taken over from the sprite, the same values
    // that the attribute test finds for "ok".
    EXPECT_EQ(item->getTag(), 1);
    EXPECT_EQ(item->getZOrder(), 1);
    EXPECT_EQ(item->getPosition(), Vec2(60.f, 60.f));
    EXPECT_FLOAT_EQ(item->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(item->getRotation(), 30.f);
    auto* selected = dynamic_cast<engine::Sprite*>(item->getSelectedImage());
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->getFileName(), "button/home_selected.png");
    EXPECT_EQ(item->getDisabledImage(), nullptr);

    engine::Menu* menu = node->getMenu();
    ASSERT_NE(menu, nullptr);
    // The item hangs under the menu, not directly under the root, so lookups by key have to reach
    // one level deeper after a conversion.
    EXPECT_EQ(item->getParent(), menu);
    EXPECT_EQ(menu->getParent(), node);
    EXPECT_EQ(menu->getTouchPriority(), -300);
    // At (0, 0) the menu adds no offset, so the position copied from the sprite still means the
    // same place in the root.
    EXPECT_EQ(menu->getPosition(), Vec2(0.f, 0.f));
    EXPECT_FALSE(menu->isIgnoreAnchorPointForPosition());

    stage.tap(item->convertToWorldSpace(item->getAnchorPointInPoints()));
    // Asserted before items[0] is read, since a missed tap leaves the list empty.
    ASSERT_EQ(items->items.size(), 1u);
    EXPECT_EQ(items->items[0], item);

    // A second conversion reuses the menu (its priority stays).
    node->convertSpriteToMenuItem("first", false, true, items.get(), &ItemRecorder::onItem, -1);
    EXPECT_EQ(node->getSubNodeByKey("first")->getParent(), menu);
    EXPECT_EQ(menu->getTouchPriority(), -300);
    // An unknown key must be harmless: no item is made and nothing crashes.
    node->convertSpriteToMenuItem("none", false, false, items.get(), &ItemRecorder::onItem, -1);  // nothing
}

TEST_F(FyxPlistNodeTest, SubNodesCanBeReplacedAddedAndRemoved) {
    FyxSpritePList* node = dialog();
    ASSERT_NE(node, nullptr);
    // Holds a reference, because the replaced node may lose its last owner in setSubNode and its
    // parent is still asked for below.
    engine::Ref<engine::Node> old = node->getSubNodeByKey("ok");
    FyxSprite* fresh = FyxSprite::create("button/camera.png");
    // The newcomer takes over the slot, so tag and z order become 1 whatever it carried before.
    node->setSubNode("ok", fresh);
    EXPECT_EQ(node->getSubNodeByKey("ok"), fresh);
    EXPECT_EQ(fresh->getTag(), 1);
    EXPECT_EQ(fresh->getZOrder(), 1);
    EXPECT_EQ(old->getParent(), nullptr);

    FyxSprite* added = FyxSprite::create("button/back.png");
    node->setSubNode("extra", added);  // a new key is appended
    EXPECT_EQ(node->getSubNodeCount(), 5);
    // The new index is the old count, 4, so the existing indices do not move.
    EXPECT_EQ(node->getSubNodeIndexByKey("extra"), 4);
    EXPECT_EQ(added->getTag(), 4);

    node->setSubNode(0, nullptr);  // removes only
    // Clearing a slot removes the node but keeps the key and the count, so the sub-nodes behind it
    // keep their indices.
    EXPECT_EQ(node->getSubNodeByIndex(0), nullptr);
    EXPECT_EQ(node->getSubKeyByIndex(0), "centred");

    enginetest::LogCapture logs;
    // By index, setSubNode reaches existing entries only. With five entries 9 is out of range, and
    // unlike a new key it does not append.
    node->setSubNode(9, FyxSprite::create());
    node->setSubNode(-1, FyxSprite::create());
    EXPECT_EQ(node->getChildByTag(9), nullptr);
    EXPECT_TRUE(logs.has({"index 9", "is not a sub-node"})) << logs.dump();
}

TEST_F(FyxPlistNodeTest, IndicesAreCheckedOnLoadAndLookup) {
    // Started before create, because the refusals are logged while the file loads.
    enginetest::LogCapture logs;
    FyxLayerPList* layer = FyxLayerPList::create("scenefiles/badindex.plist", false);
    ASSERT_NE(layer, nullptr);
    // Five entries: only "good" (0) and "later" (its place, 3) are sound.
    ASSERT_EQ(layer->getSubNodeCount(), 5);
    EXPECT_EQ(layer->getSubKeyByIndex(0), "good");
    EXPECT_EQ(layer->getSubKeyByIndex(3), "later");
    EXPECT_EQ(layer->getSubSpriteByKey("later")->getSpriteFileName(), "button/back.png");
    // Refused entries leave empty slots instead of closing up, so "later" stays at 3 and the count
    // remains five.
    for (int i : {1, 2, 4}) {
        EXPECT_EQ(layer->getSubKeyByIndex(i), "") << i;
        EXPECT_EQ(layer->getSubNodeByIndex(i), nullptr) << i;
    }
    for (const char* refused : {"far", "negative", "twice"}) {
        EXPECT_EQ(layer->getSubNodeIndexByKey(refused), -1) << refused;
        EXPECT_TRUE(logs.has({"badindex.plist", refused, "skipped"})) << refused << "\n" << logs.dump();
    }
    // The refused entries must not slip in as children without an index: two sound entries make
    // two children.
    EXPECT_EQ(layer->getChildrenCount(), 2u);
    // A rectangle index beyond the entries is refused too.
    ASSERT_EQ(layer->getRectsCount(), 1);
    // The refused rectangle leaves an empty slot too: the count is 1, but index 0 has no key.
    EXPECT_EQ(layer->getRectKeyByIndex(0), "");
    EXPECT_EQ(layer->getRectIndexByKey("far"), -1);

    // Lookups outside the range answer nothing, even where a child carries such a tag: an
    // untagged child has tag -1, a foreign one any tag.
    engine::Node* untagged = engine::Node::create();
    layer->addChild(untagged);
    engine::Node* foreign = engine::Node::create();
    layer->addChild(foreign, 0, 99);
    // A bare search by tag would find the untagged child for -1 and the foreign one for 99. The
    // range check has to come before it.
    EXPECT_EQ(layer->getSubNodeByIndex(-1), nullptr);
    EXPECT_EQ(layer->getSubNodeByIndex(99), nullptr);
    EXPECT_EQ(layer->getSubKeyByIndex(-1), "");
    EXPECT_EQ(layer->getSubKeyByTag(99), "");
    EXPECT_EQ(layer->getSubKeyByNode(foreign), "");
    EXPECT_EQ(layer->getSubKeyByNode(untagged), "");
    // A node carrying a sub-node's tag is not that sub-node.
    engine::Node* impostor = engine::Node::create();
    impostor->setTag(3);
    // Tag 3 belongs to "later", so the lookup must compare the node itself and not just its tag.
    EXPECT_EQ(layer->getSubKeyByNode(impostor), "");
}

TEST_F(FyxPlistNodeTest, AFileThatCannotBeReadMakesNoNode) {
    enginetest::LogCapture logs;
    EXPECT_EQ(FyxSpritePList::create("scenefiles/none.plist", false), nullptr);
    EXPECT_EQ(FyxLayerPList::create("scenefiles/none.plist", false), nullptr);
    EXPECT_TRUE(logs.has({"scenefiles/none.plist", "nothing to read"})) << logs.dump();
    // "subSprite" must be a dictionary.
    writeText("scenefiles/wrong.plist",
              R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)"
              R"(<key>filename</key><string>button/home.png</string>)"
              R"(<key>subSprite</key><string>oops</string></dict></plist>)");
    // The file parses and names a usable root picture, yet no half-built node comes back: one
    // wrong type refuses the whole file.
    EXPECT_EQ(FyxSpritePList::create("scenefiles/wrong.plist", false), nullptr);
    EXPECT_TRUE(logs.has({"scenefiles/wrong.plist", "\"subSprite\" is not a dictionary"})) << logs.dump();
}

}  // namespace
}  // namespace fyxscenetest
