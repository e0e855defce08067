// The gold chest (500 coins, once per chest, a new one 10 s later, one on entry only after five
// finished games, paid even when the park is left while it opens) and the walking visitors.

#include <algorithm>
#include <set>

#include "ParkFixture.h"
#include "fyx/nodes/FyxSprite.h"
#include "fyx/skeleton/FyxSkeletonAnimation.h"
#include "park/FyxLayerEx.h"

namespace parktest {
namespace {

class ParkChest : public ParkTest {
protected:
    /// The chest places holding a chest.
    std::vector<FyxSprite*> fullPlaces() const {
        std::vector<FyxSprite*> out;
        for (FyxSprite* p : park->getChestPlaces())
            if (p->getUserTag() == Ground::kChestTagFull) out.push_back(p);
        return out;
    }
    /// Taps the chest at place.
    void tapChest(FyxSprite* place) { stage.tap(bringToMiddle(park->getMap()->getSubKeyByNode(place))); }
};

TEST_F(ParkChest, EntryPutsOutAChestOnlyAfterFiveFinishedGames) {
    for (int games : {4, 5, 7}) {
        SCOPED_TRACE(games);
        gm()->setGamesSinceChest(games);
        ASSERT_TRUE(enterPark(ROUTE_GAME_TO_GROUND));
        EXPECT_EQ(park->getChestPlaces().size(), size_t(Ground::kChestPlaces));
        const size_t expected = games >= 5 ? 1 : 0;
        EXPECT_EQ(fullPlaces().size(), expected);
        EXPECT_EQ(gm()->getGamesSinceChest(), games >= 5 ? 0 : games);
        for (FyxSprite* p : fullPlaces())
            EXPECT_NE(dynamic_cast<FyxSkeletonAnimation*>(p->getUserObject()), nullptr);
    }
}

TEST_F(ParkChest, AChestPaysFiveHundredCoinsOnceAndAnotherFollowsTenSecondsLater) {
    gm()->setGamesSinceChest(5);
    ASSERT_TRUE(enterPark(ROUTE_GAME_TO_GROUND));
    stage.advance(1.2);
    ASSERT_EQ(fullPlaces().size(), 1u);
    FyxSprite* place = fullPlaces().front();
    tapChest(place);
    stage.advance(0.2);
    tapChest(place);  // a second tap on the opening chest
    stage.advance(0.4);
    EXPECT_EQ(gm()->getGoldSum(), 500);
    stage.advance(3.0);
    EXPECT_EQ(gm()->getGoldSum(), 500);
    EXPECT_TRUE(fullPlaces().empty());
    // An empty place takes no touch: a drag over it moves the map.
    const engine::Vec2 before = park->getMap()->getPosition();
    stage.drag(bringToMiddle(park->getMap()->getSubKeyByNode(place)), engine::Vec2(300, 300), 0.2);
    EXPECT_NE(park->getMap()->getPosition(), before);

    stage.advance(7.5);  // 10 s after the coins
    ASSERT_EQ(fullPlaces().size(), 1u);
    tapChest(fullPlaces().front());
    stage.advance(2.0);
    EXPECT_EQ(gm()->getGoldSum(), 1000);
}

TEST_F(ParkChest, AChestOpenedJustBeforeLeavingStillPays) {
    gm()->setGamesSinceChest(5);
    ASSERT_TRUE(enterPark(ROUTE_GAME_TO_GROUND));
    stage.advance(1.2);
    ASSERT_EQ(fullPlaces().size(), 1u);
    tapChest(fullPlaces().front());
    stage.advance(0.1);
    stage.run(engine::Scene::create());  // the park is gone before the coins would fly
    stage.advance(1.0);
    EXPECT_EQ(gm()->getGoldSum(), 500);
}

using ParkVisitors = ParkTest;

TEST_F(ParkVisitors, ThreeVisitorsOfThreeKindsWalkToTheirEndAndBack) {
    for (int day = 1; day <= 6; ++day) {  // another wall time seeds another draw
        SCOPED_TRACE(day);
        stage.clock().setWallMillis(localNoon(2026, 3, day) + day * 7919);
        ASSERT_TRUE(enterPark(ROUTE_GAME_TO_GROUND));
        const std::vector<FyxLayerEx*>& walkers = park->getWalkers();
        const std::vector<int>& kinds = park->getWalkerKinds();
        ASSERT_EQ(walkers.size(), 3u);
        EXPECT_EQ(std::set<int>(kinds.begin(), kinds.end()).size(), 3u);
        for (size_t i = 0; i < walkers.size(); ++i) {
            const int skin = std::stoi(walkers[i]->getSkinName());
            EXPECT_GE(skin, 1);
            EXPECT_LE(skin, Ground::visitorSkins(kinds[i]));
            // Walking out: the second skeleton shows; the third visitor walks mirrored.
            EXPECT_FALSE(walkers[i]->getFirstSkeleton()->isVisible());
            EXPECT_TRUE(walkers[i]->getSecondSkeleton()->isVisible());
            EXPECT_EQ(walkers[i]->getSecondSkeleton()->getScaleX() < 0, i == 2) << i;
            EXPECT_EQ(walkers[i]->getFirstSkeleton()->getScaleX() < 0, i == 2) << i;
        }
    }
    FyxLayerEx* first = park->getWalkers().front();
    engine::Node* end = park->getMap()->getSubNodeByKey("man1_end");
    engine::Node* start = park->getMap()->getSubNodeByKey("man1_start");
    ASSERT_TRUE(end && start);
    stage.advance(5.0);
    EXPECT_NEAR(worldAnchor(first).x, end->convertToWorldSpace(end->getAnchorPointInPoints()).x, 1.f);
    EXPECT_TRUE(first->getFirstSkeleton()->isVisible());
    EXPECT_FALSE(first->getSecondSkeleton()->isVisible());
    stage.advance(5.0);
    EXPECT_NEAR(worldAnchor(first).x, start->convertToWorldSpace(start->getAnchorPointInPoints()).x, 1.f);
    EXPECT_TRUE(first->getSecondSkeleton()->isVisible());
}

}  // namespace
}  // namespace parktest
