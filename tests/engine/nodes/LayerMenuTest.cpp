// Layers and menus taking touches through the whole input path (frame pixels → design points).
#include <gtest/gtest.h>

#include <map>

#include "engine/director/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/Scene.h"
#include "engine/touch/KeypadDispatcher.h"
#include "engine/touch/Touch.h"
#include "engine/touch/TouchDispatcher.h"
#include "support/Stage.h"

namespace {

using namespace engine;

struct TouchLayer : Layer {
    // Enabling touch here does not register the layer yet; that waits until it runs in a scene.
    // The layer is autoreleased, so the scene it is added to has to keep it.
    static TouchLayer* make(int priority, bool claim) {
        auto* l = new TouchLayer();
        l->setTouchPriority(priority);
        l->claim = claim;
        l->setTouchEnabled(true);
        l->autorelease();
        return l;
    }
    // The result tells the dispatcher whether this layer claims the touch. A claimed touch does
    // not go on to layers with a lower priority.
    bool onTouchBegan(Touch* t) override { began.push_back(t->getLocation()); return claim; }
    void onTouchMoved(Touch* t) override { moved.push_back(t->getLocation()); }
    void onTouchEnded(Touch* t) override { ended.push_back(t->getLocation()); }
    void keyBackClicked() override { ++backs; }
    bool claim = true;
    int backs = 0;
    std::vector<Vec2> began, moved, ended;
};

// Records the tag of each activated item in order, so one list shows both which items fired and
// how often.
struct Clicks : Object {
    void onItem(MenuItem* item) { hits.push_back(item->getTag()); }
    std::vector<int> hits;
};

TEST(LayerTouch, TouchesArriveInDesignPointsOnAWideFrame) {
    test::Stage stage(Size(1920, 1080));  // 16:9: the canvas is cropped top and bottom
    Scene* scene = Scene::create();
    TouchLayer* layer = TouchLayer::make(0, true);
    scene->addChild(layer);
    stage.run(scene);
    stage.drag(Vec2(100, 200), Vec2(300, 250), 0.1);
    // ASSERT stops the test here if no touch arrived, before began[0] reads from an empty vector.
    ASSERT_EQ(layer->began.size(), 1u);
    EXPECT_NEAR(layer->began[0].x, 100, 0.01);
    EXPECT_NEAR(layer->began[0].y, 200, 0.01);
    ASSERT_FALSE(layer->moved.empty());
    EXPECT_NEAR(layer->ended.at(0).x, 300, 0.01);
    EXPECT_NEAR(layer->ended.at(0).y, 250, 0.01);
}

TEST(LayerTouch, RegistersOnlyWhileRunningAndFollowsPriorityChanges) {
    test::Stage stage;
    Scene* scene = Scene::create();
    // Smaller numbers come first, so -10 is asked before 10 although low is added to the scene
    // earlier.
    TouchLayer* low = TouchLayer::make(10, true);
    TouchLayer* high = TouchLayer::make(-10, true);
    TouchDispatcher* td = stage.director().getTouchDispatcher();
    EXPECT_FALSE(td->isRegistered(static_cast<TargetedTouchDelegate*>(low)));
    scene->addChild(low);
    scene->addChild(high);
    stage.run(scene);
    stage.tap(Vec2(5, 5));
    EXPECT_EQ(high->began.size(), 1u);
    EXPECT_EQ(low->began.size(), 0u);  // swallowed by the higher priority
    // The new priority must take effect on a layer that is already registered. At -20 it now comes
    // before -10, so the same tap reaches low for the first time.
    low->setTouchPriority(-20);
    stage.tap(Vec2(5, 5));
    EXPECT_EQ(low->began.size(), 1u);
    low->removeFromParent();
    EXPECT_FALSE(td->isRegistered(static_cast<TargetedTouchDelegate*>(low)));
}

TEST(LayerTouch, BackKeyReachesKeypadLayersWhileRunning) {
    test::Stage stage;
    Scene* scene = Scene::create();
    TouchLayer* layer = TouchLayer::make(0, false);
    layer->setKeypadEnabled(true);
    scene->addChild(layer);
    stage.run(scene);
    stage.back();
    EXPECT_EQ(layer->backs, 1);
    // The extra reference keeps the layer readable after its parent drops it; the release at the
    // end of the test balances it.
    layer->retain();
    layer->removeFromParent();
    stage.back();
    EXPECT_EQ(layer->backs, 1);
    layer->release();
}

// An all-at-once layer that records the distance and angle between two fingers.
struct GestureLayer : Layer {
    static GestureLayer* make() {
        auto* l = new GestureLayer();
        l->setTouchMode(TouchMode::AllAtOnce);
        l->setTouchEnabled(true);
        l->autorelease();
        return l;
    }
    // All fingers of the event are stored before the single sample() call, so a distance never
    // mixes one finger's new position with the other's old one.
    void onTouchesBegan(const std::vector<Touch*>& ts) override { for (Touch* t : ts) fingers[t->getId()] = t->getLocation(); sample(); }
    void onTouchesMoved(const std::vector<Touch*>& ts) override { for (Touch* t : ts) fingers[t->getId()] = t->getLocation(); sample(); }
    // Counts calls, not fingers: two fingers lifted together must arrive as one call, so a pinch
    // leaves ends at 1.
    void onTouchesEnded(const std::vector<Touch*>& ts) override { ++ends; }
    // Measures the vector from finger 0 to finger 1, with the angle in degrees, and relies on the
    // ids being 0 and 1. The size check comes first because indexing the map with a missing id
    // would insert a finger at a default position.
    void sample() {
        if (fingers.size() < 2) return;
        Vec2 d = fingers[1] - fingers[0];
        distances.push_back(d.length());
        angles.push_back(d.angle() * 180.f / 3.14159265f);
    }
    std::map<int, Vec2> fingers;
    std::vector<float> distances, angles;
    int ends = 0;
};

TEST(LayerTouch, PinchAndTwistArriveAsTwoFingersTogether) {
    test::Stage stage(Size(1920, 1080));
    Scene* scene = Scene::create();
    GestureLayer* layer = GestureLayer::make();
    scene->addChild(layer);
    stage.run(scene);
    stage.pinch(Vec2(512, 384), 100, 300, 0.25);
    ASSERT_GE(layer->distances.size(), 2u);
    EXPECT_NEAR(layer->distances.front(), 100, 0.05);
    EXPECT_NEAR(layer->distances.back(), 300, 0.05);
    EXPECT_EQ(layer->ends, 1);
    // The finger positions must go too. Otherwise the twist's first event could be paired with a
    // position left over from the pinch.
    layer->distances.clear();
    layer->angles.clear();
    layer->fingers.clear();
    // Both fingers circle the centre at radius 80, so they stay 160 apart. Finger 0 turns from 0
    // to 90 degrees, which takes the direction towards finger 1 from 180 to 270, reported as -90.
    stage.twist(Vec2(512, 384), 80, 0, 90, 0.25);
    ASSERT_GE(layer->angles.size(), 2u);
    EXPECT_NEAR(layer->angles.front(), 180, 0.05);  // finger 1 starts opposite finger 0
    EXPECT_NEAR(layer->angles.back(), -90, 0.05);
    EXPECT_NEAR(layer->distances.back(), 160, 0.05);
}

class MenuTouch : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        clicks = new Clicks();
        menu = Menu::create();
        // With its anchor and position both at (0, 0), the menu adds no offset, so item positions
        // equal the points the tests tap.
        menu->ignoreAnchorPointForPosition(false);
        menu->setAnchorPoint(Vec2(0, 0));
        menu->setPosition(Vec2(0, 0));
        for (int i = 0; i < 2; ++i) {
            Node* img = Node::create();
            img->setContentSize(Size(100, 50));
            // A bare node with a size is enough as the picture, because these tests only hit-test.
            // The items sit at x 100 and 300 and are 100 wide, which leaves a gap of 100 between
            // them.
            MenuItemSprite* item =
                MenuItemSprite::create(img, nullptr, nullptr, MenuItem::Callback(clicks, &Clicks::onItem));
            item->setTag(i + 1);
            item->setPosition(Vec2(100 + 200 * i, 100));
            menu->addItem(item);
        }
        scene->addChild(menu);
        stage.run(scene);
    }
    // Balances the new in SetUp; clicks is never put in the autorelease pool.
    void TearDown() override { clicks->release(); }
    test::Stage stage;
    Scene* scene = nullptr;
    Menu* menu = nullptr;
    Clicks* clicks = nullptr;
};

TEST_F(MenuTouch, ActivatesTheItemTheFingerLiftsOn) {
    stage.tap(Vec2(100, 100));
    stage.tap(Vec2(320, 110));
    EXPECT_EQ(clicks->hits, (std::vector<int>{1, 2}));
    stage.tap(Vec2(200, 100));  // between the items: nothing
    EXPECT_EQ(clicks->hits.size(), 2u);
}

TEST_F(MenuTouch, SlidingOffCancelsAndDisabledItemsAreSkipped) {
    // The touch starts on item 1 but lifts 300 points above it, outside the 50-point-high item, so
    // nothing fires.
    stage.drag(Vec2(100, 100), Vec2(100, 400), 0.2);
    EXPECT_TRUE(clicks->hits.empty());
    static_cast<MenuItem*>(menu->getChildByTag(1))->setEnabled(false);
    stage.tap(Vec2(100, 100));
    EXPECT_TRUE(clicks->hits.empty());
}

TEST_F(MenuTouch, CancelledTouchNeverActivates) {
    stage.touchDown(Vec2(100, 100));
    stage.frame();
    // A cancelled touch must also clear the menu's selection, or the item would stay selected with
    // no finger on it.
    stage.touchCancel();
    EXPECT_TRUE(clicks->hits.empty());
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
}

TEST_F(MenuTouch, ItemRemovedByItsOwnCallbackIsSafe) {
    auto* item = static_cast<MenuItem*>(menu->getChildByTag(1));
    // The item leaves the menu while the menu is still in the middle of activating it, so the menu
    // must cope with the item being gone when the callback returns.
    item->setCallback(MenuItem::Callback(menu, [](MenuItem* self) { self->removeFromParent(); }));
    stage.tap(Vec2(100, 100));
    EXPECT_EQ(menu->getChildByTag(1), nullptr);
    // The second tap lands on the empty spot and checks that the menu kept nothing of the removed
    // item.
    stage.tap(Vec2(100, 100));
}

}  // namespace
