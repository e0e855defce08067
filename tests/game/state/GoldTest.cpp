// The coin counter: built from the two counter files, its label following the stored total, the
// reward animation (coins credited in full at once, the label counting up in seven steps) and the
// frame taking the taps on it.

#include <string>
#include <vector>

#include "StateFixture.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/Scene.h"
#include "fyx/nodes/FyxLayer.h"
#include "fyx/scenefile/FyxLayerJson.h"
#include "state/Gold.h"

namespace {

using engine::Vec2;

class Tapped : public engine::Object {
public:
    void onClick(engine::Node*, engine::Touch*) { ++clicks; }
    int clicks = 0;
};

class GoldTest : public statetest::StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        scene = engine::Scene::create();
        stage.run(scene);
    }

    /// A counter from file, added to the running scene at its usual z-order.
    Gold* addGold(const std::string& file = "game/json/coin.json") {
        Gold* gold = Gold::creatWithFile(file);
        EXPECT_NE(gold, nullptr) << file;
        if (gold) scene->addChild(gold, Gold::kZOrder);
        return gold;
    }

    static int shown(const Gold* gold) { return std::stoi(gold->getNumLabel()->getString()); }

    /// Every value the label showed while time ran for seconds, without repeats, and the time
    /// (seconds from now) at which each first showed.
    void watchLabel(Gold* gold, double seconds, std::vector<int>& values, std::vector<double>& times) {
        values = {shown(gold)};
        times = {0.0};
        const double frame = 1.0 / 60.0;
        for (double t = frame; t <= seconds + 1e-9; t += frame) {
            stage.frame();
            if (shown(gold) != values.back()) {
                values.push_back(shown(gold));
                times.push_back(t);
            }
        }
    }

    engine::Scene* scene = nullptr;
};

TEST_F(GoldTest, BothCounterFilesBuildAndTheLabelFollowsTheStoredTotal) {
    for (const char* file : {"game/json/coin.json", "game/json/coin2.json"}) {
        SCOPED_TRACE(file);
        gm->subGold(gm->getGoldSum());
        gm->saveGold(120);
        Gold* gold = addGold(file);
        ASSERT_TRUE(gold && gold->getNumLabel() && gold->getGoldLayer() && gold->getSceneJson());
        EXPECT_EQ(gold->getNumLabel()->getString(), "120");

        // Coins land on the counter: the landing point lies inside the frame.
        const engine::Rect frame = gold->getGoldLayer()->getContentRectInWorld();
        EXPECT_TRUE(frame.containsPoint(gold->getSceneJson()->convertToWorldSpace(gold->getCoinLandingPoint())));

        // The park pins the frame's top-right corner to the screen's.
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        gold->setGoldLayerPosition(Vec2(visible.width, visible.height), Vec2(1.f, 1.f));
        const engine::Rect pinned = gold->getGoldLayer()->getContentRectInWorld();
        EXPECT_NEAR(pinned.maxX(), visible.width, 0.5f);
        EXPECT_NEAR(pinned.maxY(), visible.height, 0.5f);

        // Whoever changes the total, the label follows while the counter is in the scene...
        gm->saveGold(30);
        EXPECT_EQ(gold->getNumLabel()->getString(), "150");
        Gold::subGold(50);
        EXPECT_EQ(gold->getNumLabel()->getString(), "100");
        // ...and stops listening once it has left.
        engine::Ref<Gold> kept(gold);
        gold->removeFromParent(true);
        gm->saveGold(7);
        EXPECT_EQ(gold->getNumLabel()->getString(), "100");
    }
}

TEST_F(GoldTest, AddAndSubtractStoreFlushAndNotify) {
    gm->saveGold(40);
    const size_t before = notes->count("goldChanged");
    Gold::addGold(60, true);
    EXPECT_EQ(Gold::getTotalGold(), 100);
    Gold::subGold(100 + 40);  // more than the total: none left, never negative
    EXPECT_EQ(Gold::getTotalGold(), 0);
    Gold::addGold(40);
    Gold::subGold(100);
    EXPECT_EQ(Gold::getTotalGold(), 0) << "subGold(100) with 40 leaves 0";
    EXPECT_EQ(notes->count("goldChanged"), before + 4);
}

TEST_F(GoldTest, ARewardIsStoredAtOnceAndTheLabelCountsUpInSevenSteps) {
    struct Case {
        int reward;
        int share;  // what each of the first six steps shows
        int last;   // what the seventh adds
    };
    for (const Case& c : {Case{500, 71, 74}, Case{5, 0, 5}, Case{2500, 357, 358}}) {
        SCOPED_TRACE(c.reward);
        gm->subGold(gm->getGoldSum());
        gm->saveGold(1000);
        Gold* gold = addGold("game/json/coin2.json");
        ASSERT_TRUE(gold);

        gold->playAddGoldAni(c.reward, Vec2(512, 200));
        EXPECT_EQ(gm->getGoldSum(), 1000 + c.reward) << "credited in full when granted";
        EXPECT_EQ(shown(gold), 1000) << "the label waits for the coins to land";

        std::vector<int> values;
        std::vector<double> times;
        watchLabel(gold, 2.0, values, times);
        std::vector<int> expected = {1000};
        if (c.share > 0)
            for (int s = 1; s <= 6; ++s) expected.push_back(1000 + s * c.share);
        expected.push_back(1000 + 6 * c.share + c.last);
        EXPECT_EQ(values, expected);
        // The first coin lands after 0.5 s; a step every 0.1 s from then.
        EXPECT_NEAR(times.back(), 1.2, 0.03);
        if (c.share > 0) EXPECT_NEAR(times[1], 0.6, 0.03);
        EXPECT_EQ(gm->getGoldSum(), 1000 + c.reward) << "the count-up moves the label only";
        gold->removeFromParent(true);
    }
}

TEST_F(GoldTest, LeavingTheSceneMidCountKeepsEveryCoin) {
    gm->saveGold(1000);
    Gold* gold = addGold();
    ASSERT_TRUE(gold);
    gold->playAddGoldAni(500, Vec2(300, 300));
    stage.advance(0.8);  // the count-up is under way
    ASSERT_GT(shown(gold), 1000);
    ASSERT_LT(shown(gold), 1500);

    stage.run(engine::Scene::create());  // the scene is left
    stage.advance(2.0);
    EXPECT_EQ(gm->getGoldSum(), 1500);

    engine::Scene* next = engine::Scene::create();
    stage.run(next);
    Gold* again = Gold::creatWithFile("game/json/coin.json");
    next->addChild(again);
    EXPECT_EQ(again->getNumLabel()->getString(), "1500");
}

TEST_F(GoldTest, OverlappingRewardsAreEachCreditedInFull) {
    gm->saveGold(1000);
    Gold* gold = addGold();
    ASSERT_TRUE(gold);
    gold->playAddGoldAni(500, Vec2(300, 300));
    stage.advance(0.7);  // the first reward is counting up
    gold->playAddGoldAni(300, Vec2(600, 300));
    EXPECT_EQ(gm->getGoldSum(), 1800);
    EXPECT_LE(shown(gold), 1800);
    stage.advance(3.0);
    EXPECT_EQ(gm->getGoldSum(), 1800) << "neither lost nor paid twice";
    EXPECT_EQ(gold->getNumLabel()->getString(), "1800");
}

TEST_F(GoldTest, TheCounterSwallowsTapsOnItOnly) {
    // Something behind the counter that asks for touches just after it would.
    engine::Ref<Tapped> behind = engine::makeRef<Tapped>();
    FyxLayer* map = FyxLayer::create();
    map->setOnClick(behind.get(), &Tapped::onClick);
    map->setNewTouchPriority(Gold::kTouchPriority + 1);
    scene->addChild(map);
    Gold* gold = addGold();
    ASSERT_TRUE(gold);
    stage.frame();

    const engine::Rect frame = gold->getGoldLayer()->getContentRectInWorld();
    stage.tap(Vec2(frame.midX(), frame.midY()));
    EXPECT_EQ(behind->clicks, 0) << "a tap on the counter stops there";
    stage.tap(Vec2(512, 384));
    EXPECT_EQ(behind->clicks, 1) << "a tap elsewhere reaches the map";
}

}  // namespace
