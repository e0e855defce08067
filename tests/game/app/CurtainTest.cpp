// The change of scene under the curtain: the leaving scene, the loading scene and the arriving
// scene show one picture; the loading scene's routes; one change at a time; a visible curtain
// takes every touch.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppFixture.h"
#include "app/Curtain.h"
#include "app/Middle.h"
#include "engine/director/Director.h"
#include "fyx/nodes/FyxSprite.h"

using apptest::AppTest;

namespace {

/// The numbers of the pictures the curtain shows.
std::vector<int> shownPictures(Curtain* curtain) {
    // A null curtain gives an empty list. Each picture's own visibility is asked, not the
    // curtain's, so a test that needs both must check both.
    std::vector<int> out;
    for (int n = 1; n <= Curtain::kPictures; ++n) {
        engine::Node* p = curtain ? curtain->getSubNodeByKey(Curtain::pictureKey(n)) : nullptr;
        if (p && p->isVisible()) out.push_back(n);
    }
    return out;
}

/// The Middle layer of a running loading scene, or null.
Middle* middleOf(engine::Scene* scene) {
    // Looks at direct children only. A null result also tells the tests that the running scene is
    // not a loading scene.
    if (!scene) return nullptr;
    for (engine::Node* child : scene->getChildren())
        if (auto* m = dynamic_cast<Middle*>(child)) return m;
    return nullptr;
}

}  // namespace

// Starts each test on a running scene that holds a hidden curtain. From there leave() picks a
// picture and, after its wait, brings in the loading scene, whose Middle layer follows the route
// and has GameManager call the registered builder. The builders note what they made in built, and
// time moves only through stage.advance.
class CurtainTest : public AppTest {
protected:
    // The base set-up comes first because the stage and the reset services must exist before
    // scenes are made. A failed assertion here makes GoogleTest skip the test body, so no test
    // runs with a null curtain.
    void SetUp() override {
        AppTest::SetUp();
        leaving = engine::Scene::create();
        curtain = Curtain::create();
        ASSERT_NE(curtain, nullptr);
        leaving->addChild(curtain, Curtain::kZOrder);
        stage.run(leaving);
    }

    /// Registers an arriving scene for id: it covers itself with its own curtain, as the park and
    /// the games do, and notes what the loading scene showed when it was built.
    void registerArriving(int id) {
        // The builder captures this and writes to the fixture's fields, so it must not be called
        // after the fixture is gone; the next reset replaces it with an empty one.
        GameManager::sharedGameManager()->registerSceneBuilder(id, [this, id] {
            engine::Scene* s = engine::Scene::create();
            arrivingCurtain = Curtain::create();
            s->addChild(arrivingCurtain, Curtain::kZOrder);
            arrivingCurtain->cover();
            // The loading scene is still the running one while the builder works, which is the
            // moment to read its pictures. If no Middle is found the list stays empty and the
            // comparison in the test fails.
            Middle* m = middleOf(stage.director().getRunningScene());
            middlePictures = m ? shownPictures(m->getCurtain()) : std::vector<int>{};
            built.push_back({id, s});
            return s;
        });
    }

    // Plain pointers that own nothing. The tests use the leaving scene and its curtain only before
    // the change happens, since they may be destroyed with it.
    engine::Scene* leaving = nullptr;
    Curtain* curtain = nullptr;
    Curtain* arrivingCurtain = nullptr;
    std::vector<int> middlePictures;
};

TEST_F(CurtainTest, OnePictureFadesInOverTheOldSceneAndOutOverTheNewOne) {
    registerArriving(SCENE_ID_GROUND);
    EXPECT_FALSE(curtain->isVisible()) << "a curtain starts hidden";

    // The fade lasts 0.7 s and the scene changes after 0.8 s. The check at 0.75 s falls between
    // the two: full opacity, old scene. The further 0.1 s reaches 0.85 s, past the change.
    curtain->leave(ROUTE_GAME_TO_GROUND, 0.7f, 0.f, 0.8f);
    // leave() has just drawn this number. The three curtains are all compared with it, so a second
    // draw anywhere on the way would show up as a different picture.
    const int n = GameManager::sharedGameManager()->getLoadingLayerNo();
    ASSERT_GE(n, 1);
    ASSERT_LE(n, 13);
    EXPECT_EQ(shownPictures(curtain), std::vector<int>{n});
    stage.advance(0.75);
    EXPECT_EQ(stage.director().getRunningScene(), leaving) << "the scene changes only after W";
    EXPECT_EQ(curtain->getSubNodeByKey(Curtain::pictureKey(n))->getOpacity(), 255) << "faded in over T1";

    stage.advance(0.1);
    ASSERT_EQ(builds(SCENE_ID_GROUND), 1);
    EXPECT_EQ(middlePictures, std::vector<int>{n}) << "the loading scene shows the same picture";
    EXPECT_EQ(shownPictures(arrivingCurtain), std::vector<int>{n});
    EXPECT_EQ(stage.director().getRunningScene(), built[0].scene);

    arrivingCurtain->uncover(1.f);
    stage.advance(1.05);
    EXPECT_FALSE(arrivingCurtain->isVisible());
    EXPECT_TRUE(shownPictures(arrivingCurtain).empty());
}

TEST_F(CurtainTest, PicturesAreDrawnFromAllThirteen) {
    // Fourteen slots let the numbers 1 to 13 index directly; slot 0 is not checked.
    std::vector<bool> seen(14, false);
    // With even draws, the chance that 200 of them miss at least one of 13 pictures is about 13 ×
    // (12/13)^200, or 1.5 in a million.
    for (int i = 0; i < 200; ++i) {
        Curtain* c = Curtain::create();
        leaving->addChild(c);
        c->leave(ROUTE_GROUND_TO_GAME, 0.8f, 0.03f, 100.f);
        seen[GameManager::sharedGameManager()->getLoadingLayerNo()] = true;
        // Gives up the claim that leave() took; otherwise the next leave would be refused and draw
        // nothing. The 100 s wait keeps the changes themselves from happening.
        Navigation::reset();
    }
    for (int n = 1; n <= 13; ++n) EXPECT_TRUE(seen[n]) << n;
}

struct RouteCase {
    int route;
    bool destinationBuilt;  // route 1: the destination has a builder
    int expectBuilt;        // the scene id built, -1 for none
    int expectAd;           // the host request made, 0 for none
};

class MiddleRouteTest : public CurtainTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(MiddleRouteTest, LeavesByTheRoute) {
    const RouteCase c = GetParam();
    // The park is registered in every case, so a route that falls back to it has somewhere to
    // land.
    registerEmpty(SCENE_ID_GROUND);
    GameManager::sharedGameManager()->gotoNextGameSceneBefore(GAME_TYPE_P003);
    if (c.destinationBuilt) registerEmpty(GAME_TYPE_P003);

    curtain->leave(c.route, 0.8f, 0.03f, 0.9f);
    // Passes the 0.9 s wait, so the loading scene is up and has acted on its route.
    stage.advance(1.0);
    stage.advance(0.1);  // the 0.01 s fade into a game

    if (c.expectBuilt < 0) {
        EXPECT_TRUE(built.empty());
        EXPECT_NE(middleOf(stage.director().getRunningScene()), nullptr) << "unknown routes stay";
    } else {
        ASSERT_EQ(built.size(), 1u);
        EXPECT_EQ(built[0].id, c.expectBuilt);
        EXPECT_EQ(stage.director().getRunningScene(), built[0].scene);
    }
    // The whole list is compared, so a second request fails as well as a wrong one, and an
    // expected 0 means no request at all.
    std::vector<int> codes;
    for (const auto& r : host.requests()) codes.push_back(r.code);
    EXPECT_EQ(codes, c.expectAd ? std::vector<int>{c.expectAd} : std::vector<int>{});
}

// Returns to the park expect 51 and not 31 because the video counter starts afresh in each case,
// and the first return asks for a video.
INSTANTIATE_TEST_SUITE_P(
    Routes, MiddleRouteTest,
    ::testing::Values(RouteCase{ROUTE_GAME_TO_GROUND, false, SCENE_ID_GROUND, 51},
                      RouteCase{ROUTE_PLAYER_TO_GROUND, false, SCENE_ID_GROUND, 51},
                      RouteCase{ROUTE_BADGES_TO_GROUND, false, SCENE_ID_GROUND, 51},
                      RouteCase{ROUTE_GROUND_TO_GAME, true, GAME_TYPE_P003, 51},
                      // A destination outside the build: back to the park, no ad.
                      RouteCase{ROUTE_GROUND_TO_GAME, false, SCENE_ID_GROUND, 0},
                      RouteCase{ROUTE_WELCOME_TO_GROUND, false, -1, 0},
                      RouteCase{ROUTE_RESTART_GAME, false, -1, 0}));

TEST_F(CurtainTest, ARouteIntoAGameRegistersTheGamesEffects) {
    registerEmpty(GAME_TYPE_P009);
    GameManager::sharedGameManager()->gotoNextGameSceneBefore(GAME_TYPE_P009);
    curtain->leave(ROUTE_GROUND_TO_GAME, 0.8f, 0.03f, 0.9f);
    stage.advance(1.1);
    EXPECT_EQ(builds(GAME_TYPE_P009), 1);
    // An unregistered key gives -1, so any index from 0 up proves the game's effects were loaded
    // on the way.
    EXPECT_GE(FyxUtils::getEffectIndexByKey("sfx_game09_3"), 0);
    EXPECT_EQ(GameManager::sharedGameManager()->getSceneRoute(), ROUTE_GROUND_TO_GAME);
}

TEST_F(CurtainTest, OneChangeOfSceneAtATime) {
    registerArriving(SCENE_ID_GROUND);
    registerEmpty(SCENE_ID_WELCOME);
    curtain->leave(ROUTE_PLAYER_TO_GROUND, 0.8f, 0.01f, 0.8f, true);
    const int n = GameManager::sharedGameManager()->getLoadingLayerNo();
    // Still inside the 0.8 s wait, so the first change is pending when the others are tried.
    stage.advance(0.3);
    // A second leave (a second tap) and the back key's fade to the title are both refused.
    curtain->leave(ROUTE_GAME_TO_GROUND, 0.7f, 0.f, 0.1f);
    EXPECT_FALSE(Navigation::showSceneById(SCENE_ID_WELCOME, 0.5f, "test"));
    // A new draw could repeat the number by chance; the route and the single ad request checked
    // below settle that the second leave did nothing.
    EXPECT_EQ(GameManager::sharedGameManager()->getLoadingLayerNo(), n);
    // Reaches 1.8 s, well past the 0.1 s and 0.5 s the refused changes asked for, so either would
    // have shown by now.
    stage.advance(1.5);
    EXPECT_EQ(builds(SCENE_ID_WELCOME), 0);
    EXPECT_EQ(builds(SCENE_ID_GROUND), 1);
    EXPECT_EQ(GameManager::sharedGameManager()->getSceneRoute(), ROUTE_PLAYER_TO_GROUND);
    EXPECT_EQ(host.texts(51).size(), 1u) << "one loading scene, one ad request";

    // Arrived: the next change is free again.
    EXPECT_FALSE(Navigation::isChanging());
    EXPECT_TRUE(Navigation::showSceneById(SCENE_ID_WELCOME, 0.5f, "test"));
}

TEST_F(CurtainTest, ThreeReturnsToTheParkAskTwoVideosThenOneFullScreenAd) {
    registerArriving(SCENE_ID_GROUND);
    // Each round needs its own game scene and curtain, because the previous round ended in the
    // park.
    for (int i = 0; i < 3; ++i) {
        engine::Scene* game = engine::Scene::create();
        Curtain* c = Curtain::create();
        game->addChild(c, Curtain::kZOrder);
        stage.run(game);
        c->leave(ROUTE_GAME_TO_GROUND, 0.7f, 0.f, 0.8f);
        stage.advance(1.0);
    }
    // The host is not cleared between rounds, so the list shows the counter carrying over from one
    // scene to the next.
    std::vector<int> codes;
    for (const auto& r : host.requests()) codes.push_back(r.code);
    EXPECT_EQ(codes, (std::vector<int>{51, 51, 31}));
    EXPECT_EQ(builds(SCENE_ID_GROUND), 3);
}

TEST_F(CurtainTest, AVisibleCurtainTakesEveryTouch) {
    // A button asked before everything else the game registers (first-time help level).
    FyxSprite* button = FyxSprite::create("button/uiButton014.png");
    button->setPosition(engine::Vec2(512, 384));
    int clicks = 0;
    button->setOnClick(FyxTouchHandler(button, [&clicks](engine::Node*, engine::Touch*) { ++clicks; }));
    button->setNewTouchPriority(-99999);
    leaving->addChild(button, 1);
    stage.frame();

    // Proves that the button answers a tap, so the clicks missing later are the curtain's doing.
    stage.tap(engine::Vec2(512, 384));
    EXPECT_EQ(clicks, 1) << "a hidden curtain takes nothing";
    EXPECT_FALSE(curtain->isTakingTouches());

    curtain->cover();
    stage.tap(engine::Vec2(512, 384));
    stage.tap(engine::Vec2(10, 10));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(curtain->isTakingTouches());

    curtain->uncover(1.f);
    stage.advance(0.5);
    stage.tap(engine::Vec2(512, 384));
    EXPECT_EQ(clicks, 1) << "still fading out: still covering";
    // Brings the total to 1.1 s, past the 1 s fade, after which touches reach the button again.
    stage.advance(0.6);
    stage.tap(engine::Vec2(512, 384));
    EXPECT_EQ(clicks, 2);
}

class CurtainWideTest : public AppTest {
protected:
    CurtainWideTest() : AppTest(engine::Size(1920, 1080)) {}
};

TEST_F(CurtainWideTest, FitsTheVisibleHeightAndCentresInTheWindow) {
    Curtain* c = Curtain::create();
    ASSERT_NE(c, nullptr);
    // At 1920 pixels across 1024 units the scale is 1.875, so 1080 pixels show 576 units of
    // height, and 576 / 768 = 0.75.
    EXPECT_FLOAT_EQ(c->getScale(), 0.75f);
    EXPECT_EQ(c->getPosition(), engine::Vec2(512, 384));
    // The number is padded with zeros to three digits.
    EXPECT_EQ(Curtain::pictureKey(7), "layer007");
}
