// Back from an attraction, once the curtain has lifted: the cup wiggles and the cloth award is
// offered when stars were won, and a full-screen ad comes after two finished games or five starts
// abandoned (also when the counts ran past those marks).

#include "ParkFixture.h"
#include "app/Curtain.h"
#include "yol/dialog/YolModalDialog.h"

namespace parktest {
namespace {

class ParkAfterCurtain : public ParkOnFixtureMap {
protected:
    /// Stars per game (games 1..n) and the total held when the game was entered.
    void setStars(const std::vector<int>& stars, int atStart) {
        int g = 1;
        for (int s : stars) gm()->setStar(g++, s);
        gm()->setStarsAtGameStart(atStart);
    }
    engine::Node* cup() const { return park->getTopBar()->getSubNodeByKey("cup"); }
    /// Enters back by route and waits for the curtain and the checks after it.
    void enterAndWait(int route) {
        ASSERT_TRUE(enterPark(route));
        EXPECT_TRUE(park->getCurtain()->isVisible());
        stage.advance(0.9);
        EXPECT_EQ(park->getClothAwardDialog(), nullptr);  // not before the curtain is up
        stage.advance(0.3);
    }
};

struct StarCase {
    const char* name;
    std::vector<int> stars;
    int atStart;
    int route;
    bool wiggles;
    bool award;
};

class ParkStarRewards : public ParkAfterCurtain, public ::testing::WithParamInterface<StarCase> {};

TEST_P(ParkStarRewards, CupAndClothAwardFollowTheStarsWon) {
    const StarCase& c = GetParam();
    setStars(c.stars, c.atStart);
    enterAndWait(c.route);
    ASSERT_NE(cup(), nullptr);
    EXPECT_EQ(cup()->getNumberOfRunningActions() > 0, c.wiggles);
    EXPECT_EQ(park->getClothAwardDialog() != nullptr, c.award);
    EXPECT_EQ(heard("popup_backtomakeup"), c.award ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Stars, ParkStarRewards,
    ::testing::Values(StarCase{"FirstStarsOpenNoAward", {2}, 0, ROUTE_GAME_TO_GROUND, false, false},
                      StarCase{"ThreeStarsWiggleTheCup", {3}, 2, ROUTE_GAME_TO_GROUND, true, false},
                      StarCase{"FourStarsOfferItemFive", {2, 2}, 3, ROUTE_GAME_TO_GROUND, true, true},
                      StarCase{"NoStarsWon", {2, 2}, 4, ROUTE_GAME_TO_GROUND, false, false},
                      StarCase{"NotFromAGame", {2, 2}, 0, ROUTE_BADGES_TO_GROUND, false, false}),
    [](const ::testing::TestParamInfo<StarCase>& p) { return std::string(p.param.name); });

TEST_F(ParkAfterCurtain, AnAwardAlreadyBoughtIsNotOfferedAgain) {
    setStars({3, 3, 3}, 8);  // 9 stars: items 5 and 8 within reach
    gm()->setClothLock(5, false);
    enterAndWait(ROUTE_GAME_TO_GROUND);
    EXPECT_NE(park->getClothAwardDialog(), nullptr);  // item 8
    gm()->setClothLock(8, false);
    enterAndWait(ROUTE_GAME_TO_GROUND);
    EXPECT_EQ(park->getClothAwardDialog(), nullptr);
}

TEST_F(ParkAfterCurtain, TheAwardGoesToTheDressUpRoomOrClosesAndIsForgotten) {
    registerCounting(GAME_TYPE_PLAYER);
    for (const char* button : {"close", "ok"}) {
        SCOPED_TRACE(button);
        setStars({2, 2}, 3);
        enterAndWait(ROUTE_GAME_TO_GROUND);
        YolModalDialog* dialog = park->getClothAwardDialog();
        ASSERT_NE(dialog, nullptr);
        stage.advance(0.5);  // opened
        auto* content = dynamic_cast<FyxLayerJson*>(dialog->getContent());
        ASSERT_NE(content, nullptr);
        engine::Node* node = content->getSubNodeByKey(button);
        ASSERT_NE(node, nullptr);
        stage.tap(worldCentre(node));
        stage.advance(1.2);
        if (std::string(button) == "close") {
            EXPECT_EQ(park->getClothAwardDialog(), nullptr);
            EXPECT_TRUE(parkIsRunning());
            EXPECT_EQ(heard("close"), 1);
        } else {
            EXPECT_EQ(builds[GAME_TYPE_PLAYER], 1);
            EXPECT_EQ(heard("button2"), 1);
        }
    }
}

struct AdCase {
    int timesUp, abandoned;
    int ads;
    int timesUpAfter, abandonedAfter;
};

class ParkAds : public ParkAfterCurtain, public ::testing::WithParamInterface<AdCase> {};

TEST_P(ParkAds, AFullScreenAdAfterTwoFinishedGamesOrFiveAbandonedStarts) {
    const AdCase& c = GetParam();
    gm()->setTimesUpCount(c.timesUp);
    gm()->setAbandonedGameCount(c.abandoned);
    enterAndWait(ROUTE_GAME_TO_GROUND);
    EXPECT_EQ(host.requests(31).size(), size_t(c.ads));
    EXPECT_EQ(gm()->getTimesUpCount(), c.timesUpAfter);
    EXPECT_EQ(gm()->getAbandonedGameCount(), c.abandonedAfter);
}

INSTANTIATE_TEST_SUITE_P(Counts, ParkAds,
                         ::testing::Values(AdCase{1, 0, 0, 1, 0}, AdCase{2, 0, 1, 0, 0}, AdCase{3, 0, 1, 0, 0},
                                           AdCase{0, 4, 0, 0, 4}, AdCase{0, 5, 1, 0, 0}, AdCase{1, 6, 1, 1, 0},
                                           AdCase{2, 5, 1, 0, 5}));

}  // namespace
}  // namespace parktest
