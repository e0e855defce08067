// Leaving the park: a facility click (throttled, under the curtain, through the loading scene),
// destinations that are not built, the gate and the back key to the title, one change of scene
// at a time, the map view remembered for the way back; and the stars lit from the saved stars.

#include "ParkFixture.h"
#include "app/Curtain.h"
#include "fyx/nodes/FyxSprite.h"

namespace parktest {
namespace {

class ParkNavigation : public ParkTest {
protected:
    /// The park entered back from a game, its curtain lifted.
    Ground* enterIdle() {
        Ground* g = enterPark(ROUTE_GAME_TO_GROUND);
        if (g) stage.advance(1.2);
        return g;
    }
};

TEST_F(ParkNavigation, StarsAreLitFromTheSavedStars) {
    gm()->setStar(7, 3);  // facility001
    gm()->setStar(1, 1);  // facility004
    ASSERT_TRUE(enterIdle());
    auto lit = [this](int facility, int i) {
        FyxSprite* star = park->getMap()->getSubSpriteByKey(FyxUtils::stringAddInt("facility", facility, 3) + "_star" +
                                                            std::to_string(i));
        EXPECT_NE(star, nullptr) << facility << " " << i;
        return star && star->getSpriteFileName().find("_L.") != std::string::npos;
    };
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(lit(1, i)) << i;
    EXPECT_TRUE(lit(4, 1));
    EXPECT_FALSE(lit(4, 2));
    EXPECT_FALSE(lit(4, 3));
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(lit(2, i)) << i;
}

TEST_F(ParkNavigation, FacilityClickIsThrottledAndLeavesUnderTheCurtain) {
    registerCounting(GAME_TYPE_P007);
    registerCounting(GAME_TYPE_P001);
    ASSERT_TRUE(enterIdle());
    stage.tap(bringToMiddle("facility001"));
    EXPECT_EQ(heard("sfx_general_01"), 1);
    EXPECT_EQ(gm()->getNextGameType(), GAME_TYPE_P007);
    EXPECT_FALSE(park->getMap()->isEnabled());

    // A second facility within a second is ignored.
    stage.advance(0.2);
    stage.tap(bringToMiddle("facility004"));
    EXPECT_EQ(heard("sfx_general_01"), 1);
    EXPECT_EQ(gm()->getNextGameType(), GAME_TYPE_P007);

    EXPECT_FALSE(park->getCurtain()->isLeaving());
    stage.advance(0.3);  // 0.45 s after the click
    EXPECT_TRUE(park->getCurtain()->isLeaving());
    const engine::Vec2 view = park->getMap()->getPosition();
    const float zoom = park->getMap()->getScale();

    stage.advance(1.2);  // the loading scene, then the attraction
    EXPECT_FALSE(parkIsRunning());
    EXPECT_EQ(gm()->getSceneRoute(), ROUTE_GROUND_TO_GAME);
    EXPECT_EQ(builds[GAME_TYPE_P007], 1);
    EXPECT_EQ(builds[GAME_TYPE_P001], 0);
    EXPECT_EQ(gm()->getGroundMapPosition(), view);
    EXPECT_FLOAT_EQ(gm()->getGroundMapScale(), zoom);
}

TEST_F(ParkNavigation, AFacilityThatIsNotBuiltLeavesTheParkRunning) {
    ASSERT_TRUE(enterIdle());
    const engine::Vec2 p = bringToMiddle("facility006");
    stage.tap(p);
    EXPECT_EQ(heard("sfx_general_01"), 1);
    EXPECT_TRUE(logged("not built"));
    // One click a second, built or not.
    stage.advance(0.5);
    stage.tap(p);
    EXPECT_EQ(heard("sfx_general_01"), 1);
    stage.advance(1.5);
    EXPECT_TRUE(parkIsRunning());
    EXPECT_FALSE(park->getCurtain()->isLeaving());
    EXPECT_FALSE(park->getCurtain()->isVisible());
    EXPECT_TRUE(park->getMap()->isEnabled());

    // Still usable: the map drags and, once built, the facility opens.
    const engine::Vec2 before = park->getMap()->getPosition();
    stage.drag(engine::Vec2(500, 300), engine::Vec2(450, 350), 0.2);
    EXPECT_NE(park->getMap()->getPosition(), before);
    registerCounting(GAME_TYPE_P004);
    stage.advance(1.1);
    stage.tap(bringToMiddle("facility006"));
    EXPECT_EQ(heard("sfx_general_01"), 2);
    stage.advance(1.5);
    EXPECT_EQ(builds[GAME_TYPE_P004], 1);
}

TEST_F(ParkNavigation, TheGateAndTheBackKeyGoToTheTitle) {
    for (bool gate : {true, false}) {
        SCOPED_TRACE(gate ? "gate" : "back key");
        builds.clear();
        ASSERT_TRUE(enterIdle());
        gm()->setSceneRoute(ROUTE_BADGES_TO_GROUND);
        if (gate) stage.tap(bringToMiddle("gate"));
        else stage.back();
        stage.advance(0.6);
        EXPECT_EQ(builds[SCENE_ID_WELCOME], 1);
        EXPECT_FALSE(parkIsRunning());
        EXPECT_EQ(gm()->getSceneRoute(), ROUTE_BADGES_TO_GROUND);  // the title's way leaves the route alone
    }
}

TEST_F(ParkNavigation, OnlyTheFirstChangeOfSceneIsTaken) {
    registerCounting(GAME_TYPE_P007);
    registerCounting(GAME_TYPE_PLAYER);
    ASSERT_TRUE(enterIdle());
    stage.tap(bringToMiddle("facility001"));
    // Before the curtain: the back key and the portrait are ignored.
    stage.advance(0.1);
    stage.back();
    FyxSprite* portrait = park->getTopBar()->getSubSpriteByKey("player");
    ASSERT_NE(portrait, nullptr);
    stage.tap(worldCentre(portrait));
    EXPECT_EQ(gm()->getNextGameType(), GAME_TYPE_P007);
    // Under the curtain: the same.
    stage.advance(0.6);
    stage.back();
    stage.advance(1.5);
    EXPECT_EQ(builds[GAME_TYPE_P007], 1);
    EXPECT_EQ(builds[GAME_TYPE_PLAYER], 0);
    EXPECT_EQ(builds[SCENE_ID_WELCOME], 0);
}

TEST_F(ParkNavigation, ThePortraitAndTheCupLeaveUnderTheCurtain) {
    registerCounting(GAME_TYPE_PLAYER);
    registerCounting(GAME_TYPE_BADGES);
    for (int id : {GAME_TYPE_PLAYER, GAME_TYPE_BADGES}) {
        SCOPED_TRACE(id);
        host.clear();
        ASSERT_TRUE(enterIdle());
        FyxSprite* button = park->getTopBar()->getSubSpriteByKey(id == GAME_TYPE_PLAYER ? "player" : "cup");
        ASSERT_NE(button, nullptr);
        stage.tap(worldCentre(button));
        EXPECT_TRUE(park->getCurtain()->isLeaving());
        stage.advance(1.2);
        EXPECT_EQ(builds[id], 1);
        EXPECT_EQ(host.texts(43), id == GAME_TYPE_BADGES ? std::vector<std::string>{"accomplishment,accomplishment"}
                                                         : std::vector<std::string>{});
    }
}

TEST_F(ParkNavigation, TheMapKeepsItsViewExceptAfterTheTitleAndTheDressUpRoom) {
    gm()->setGroundMapPosition(engine::Vec2(-700, -500));
    gm()->setGroundMapScale(0.9f);
    ASSERT_TRUE(enterIdle());
    EXPECT_EQ(park->getMap()->getPosition(), engine::Vec2(-700, -500));
    EXPECT_FLOAT_EQ(park->getMap()->getScale(), 0.9f);

    for (int route : {ROUTE_WELCOME_TO_GROUND, ROUTE_PLAYER_TO_GROUND}) {
        SCOPED_TRACE(route);
        ASSERT_TRUE(enterPark(route));
        EXPECT_EQ(park->getMap()->getPosition(), engine::Vec2(-40, -40));
        EXPECT_FLOAT_EQ(park->getMap()->getScale(), 1.3f);
        EXPECT_FALSE(park->getMap()->isEnabled());
        stage.advance(1.05);
        EXPECT_FLOAT_EQ(park->getMap()->getScale(), 0.37f);
        stage.advance(0.3);
        EXPECT_TRUE(park->getMap()->isEnabled());
    }
}

}  // namespace
}  // namespace parktest
