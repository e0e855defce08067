// The in-memory half of GameManager: navigation fields, the scene-builder registry, the effects a
// mini-game registers on entry, and the counters scenes pass to each other.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StateFixture.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/nodes/Scene.h"
#include "state/GameManager.h"

using statetest::StateTest;

// Each test starts with a plain scene already running, so "nothing happened" can be checked by
// finding that same scene still in place. The counting builders report through the members below,
// which lets a test tell a scene that was never built from one that was built but not shown.
class GameManagerNavigation : public StateTest {
protected:
    void SetUp() override {
        // The base goes first, since stage and gm are inherited from it.
        StateTest::SetUp();
        start = engine::Scene::create();
        stage.run(start);
    }

    /// Registers a builder for id that makes a fresh scene and counts its calls.
    void registerCounting(int id) {
        // One counter serves all ids registered this way. That is enough where no build is
        // expected, but a test with two ids cannot tell from it which of them was built.
        gm->registerSceneBuilder(id, [this] {
            ++builds;
            built = engine::Scene::create();
            return built;
        });
    }

    /// Indices of the effect keys of files in the registry (-1 for one not registered).
    static std::vector<int> indicesOf(const std::vector<std::string>& files) {
        // The result follows the order of files, so 0, 1, 2 and so on means that the effects were
        // registered in list order.
        std::vector<int> out;
        for (const std::string& f : files) out.push_back(FyxUtils::getEffectIndexByKey(FyxUtils::effectKeyForFile(f)));
        return out;
    }

    engine::Scene* start = nullptr;
    // The scene made last by a counting builder; null until one has run.
    engine::Scene* built = nullptr;
    int builds = 0;
};

TEST_F(GameManagerNavigation, FieldsStartAsTheGameExpects) {
    EXPECT_EQ(gm->getNextGameType(), 0);
    EXPECT_EQ(gm->getSceneRoute(), 0);
    EXPECT_EQ(gm->getLoadingLayerNo(), 1);
    EXPECT_EQ(gm->getGroundMapPosition(), engine::Vec2(0, 0));
    EXPECT_FLOAT_EQ(gm->getGroundMapScale(), 0.62f);  // 4:3 frame: height scale 1
    EXPECT_EQ(gm->getAddGoldOnce(), 0);
    // Five is also the mark at which checkChestCounter() answers true, so a new run begins with a
    // chest due.
    EXPECT_EQ(gm->getGamesSinceChest(), 5);
    EXPECT_EQ(gm->getStarsAtGameStart(), 0);
    EXPECT_EQ(gm->getAbandonedGameCount(), 0);
    EXPECT_EQ(gm->getTimesUpCount(), 0);
    EXPECT_EQ(gm->getDailyBonusGold(), 0);
}

TEST_F(GameManagerNavigation, MapScaleFollowsTheHeightScaleUntilSet) {
    stage.director().getView()->setFrameSize(1920, 1080);  // 16:9 shows 576 of the 768 design points
    // A quarter of the design height is cut off, so the factor is 0.75 and the scale 0.75 * 0.62 =
    // 0.465.
    EXPECT_FLOAT_EQ(gm->getGroundMapScale(), 576.f / 768.f * 0.62f);
    gm->setGroundMapScale(1.3f);
    // Back at 4:3 the computed scale would be 0.62 again. Still reading 1.3 shows that a stored
    // scale replaces the computation and does not get multiplied by the height factor.
    stage.director().getView()->setFrameSize(1024, 768);
    EXPECT_FLOAT_EQ(gm->getGroundMapScale(), 1.3f);
}

TEST_F(GameManagerNavigation, BeforeOnlyStoresTheDestination) {
    registerCounting(GAME_TYPE_BADGES);
    gm->gotoNextGameSceneBefore(GAME_TYPE_BADGES);
    // Gives a change of scene time to show, had one been started.
    stage.advance(0.1);
    EXPECT_EQ(gm->getNextGameType(), 11);
    EXPECT_EQ(builds, 0);
    EXPECT_EQ(stage.director().getRunningScene(), start);
}

TEST_F(GameManagerNavigation, BuildsTheRegisteredSceneAndRegistersItsEffectsInOrder) {
    registerCounting(GAME_TYPE_P004);
    gm->gotoNextGameSceneBefore(GAME_TYPE_P004);
    // Takes no id: the destination is the one stored by the call before, so the two must come in
    // this order.
    gm->gotoNextGameScene();
    stage.advance(0.05);  // the 0.01 s fade is over within a few frames
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(stage.director().getRunningScene(), built);
    EXPECT_FALSE(stage.director().isInTransition());

    const std::vector<std::string> files = GameManager::soundEffectsOfGame(GAME_TYPE_P004);
    ASSERT_EQ(files.size(), 7u);
    EXPECT_EQ(files[1], "sound/P004_intoball.mp3");
    // Indices from 0 upwards also show that the registry was empty when the game was entered.
    EXPECT_EQ(indicesOf(files), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST_F(GameManagerNavigation, SceneIdWithoutABuilderLogsAndKeepsTheRunningScene) {
    gm->gotoNextGameSceneBefore(GAME_TYPE_P006);
    gm->gotoNextGameScene();
    stage.advance(0.1);
    EXPECT_EQ(stage.director().getRunningScene(), start);
    // The logged number is the id, which runs one behind the constant's name: P006 is 5, and the
    // dress-up room after the ten games is 10.
    EXPECT_TRUE(logged("gotoNextGameScene: not built 5"));
    // The effects are still registered: the entry itself went ahead.
    EXPECT_GE(FyxUtils::getEffectIndexByKey("p006_tooleffect"), 0);
}

TEST_F(GameManagerNavigation, BuilderThatGivesNoSceneIsTreatedAsMissing) {
    // Having a builder is not enough. A null result must end like a missing one, with the same log
    // text and the running scene left in place.
    gm->registerSceneBuilder(GAME_TYPE_PLAYER, [] { return static_cast<engine::Scene*>(nullptr); });
    gm->gotoNextGameSceneBefore(GAME_TYPE_PLAYER);
    gm->gotoNextGameScene();
    stage.advance(0.1);
    EXPECT_EQ(stage.director().getRunningScene(), start);
    EXPECT_TRUE(logged("not built 10"));
}

TEST_F(GameManagerNavigation, IdOutsideTheTableBuildsAndRegistersNothing) {
    // SCENE_ID_COUNT lies just past the last valid id, so it is turned away at registration and
    // the builder is not kept.
    gm->registerSceneBuilder(SCENE_ID_COUNT, [] { return engine::Scene::create(); });
    EXPECT_FALSE(gm->hasSceneBuilder(SCENE_ID_COUNT));
    EXPECT_TRUE(logged("registerSceneBuilder"));
    // The park has a builder, but it is not a destination of gotoNextGameScene.
    gm->registerSceneBuilder(SCENE_ID_GROUND, [] { return engine::Scene::create(); });
    // The cast gives both list elements one type, which the loop over a braced list needs. Each id
    // goes through the ordinary entry and the restart, as both have to reject it.
    for (int id : {int(SCENE_ID_GROUND), -1}) {
        gm->gotoNextGameSceneBefore(id);
        gm->gotoNextGameScene();
        gm->gotoNextGameSceneUseTransition();
    }
    stage.advance(0.1);
    EXPECT_EQ(stage.director().getRunningScene(), start);
    // The index is -1 for a key that is not registered, so a rejected id has not brought in this
    // effect either.
    EXPECT_EQ(FyxUtils::getEffectIndexByKey("sfx_game01_1"), -1);
}

TEST_F(GameManagerNavigation, ParkAndTitleAreBuiltByIdOnly) {
    // The Ref keeps the scene alive from here until the check at the end, however long the
    // director waits before taking it over.
    engine::Ref<engine::Scene> park(engine::Scene::create());
    gm->registerSceneBuilder(SCENE_ID_GROUND, [&] { return park.get(); });
    EXPECT_EQ(gm->buildScene(SCENE_ID_WELCOME), nullptr);
    EXPECT_TRUE(logged("not built 13"));
    // A missing builder is reported to the caller as false here, while buildScene() answers null
    // for the same id.
    EXPECT_FALSE(gm->showSceneById(SCENE_ID_WELCOME, 0.f));
    EXPECT_TRUE(gm->showSceneById(SCENE_ID_GROUND, 0.f));
    stage.advance(0.1);
    EXPECT_EQ(stage.director().getRunningScene(), park.get());
}

TEST_F(GameManagerNavigation, RestartFadesForHalfASecondAndRegistersNoEffects) {
    registerCounting(GAME_TYPE_P003);
    gm->gotoNextGameSceneBefore(GAME_TYPE_P003);
    gm->gotoNextGameSceneUseTransition();
    // Well inside the fade: the new scene is already built, but the transition is still running.
    stage.advance(0.1);
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(stage.director().isInTransition()) << "the restart runs a 0.5 s fade";
    stage.advance(0.5);
    EXPECT_EQ(stage.director().getRunningScene(), built);
    // Unlike gotoNextGameScene(), the restart leaves the effect registry untouched.
    EXPECT_EQ(FyxUtils::getEffectIndexByKey("sfx_game03_1"), -1);
}

TEST_F(GameManagerNavigation, RestartIgnoresTheDressUpRoomAndTheBadges) {
    registerCounting(GAME_TYPE_PLAYER);
    registerCounting(GAME_TYPE_BADGES);
    for (int id : {GAME_TYPE_PLAYER, GAME_TYPE_BADGES}) {
        gm->gotoNextGameSceneBefore(id);
        gm->gotoNextGameSceneUseTransition();
    }
    // Longer than the 0.5 s restart fade, so a change wrongly started would be finished by now.
    stage.advance(0.6);
    EXPECT_EQ(builds, 0);
    EXPECT_EQ(stage.director().getRunningScene(), start);
}

TEST_F(GameManagerNavigation, EffectsAreRegisteredOncePerRun) {
    gm->gotoNextGameSceneBefore(GAME_TYPE_P001);
    gm->preLoadSoundEffect();
    gm->preLoadSoundEffect();
    gm->gotoNextGameSceneBefore(GAME_TYPE_P002);
    gm->preLoadSoundEffect();
    // Seven keys of game 1 once each, so game 2's first effect is the eighth entry.
    EXPECT_EQ(FyxUtils::getEffectIndexByKey("p005_hited"), 6);
    // Had the second preload of game 1 added its keys again, this index would be 14 instead of 7.
    EXPECT_EQ(FyxUtils::getEffectIndexByKey("p002_hit"), 7);

    // Game 5 shares "p005_hited" and "p004_outwater"; only its three own keys are new.
    gm->gotoNextGameSceneBefore(GAME_TYPE_P004);
    gm->preLoadSoundEffect();
    gm->gotoNextGameSceneBefore(GAME_TYPE_P005);
    gm->preLoadSoundEffect();
    EXPECT_EQ(FyxUtils::getEffectIndexByKey("p005_hited"), 6);
    // The first two games fill 0 to 14 and the seven effects of GAME_TYPE_P004 fill 15 to 21. The
    // new keys of GAME_TYPE_P005 therefore start at 22 and end at 24.
    EXPECT_EQ(FyxUtils::getEffectIndexByKey("p005_throw"), 22);
    EXPECT_EQ(FyxUtils::getEffectIndexByKey("p005_waterout"), 24);
}

TEST_F(GameManagerNavigation, EffectTableCountsPerGame) {
    // The position in the array is the game's id, 0 to 9. A new effect in a game's list needs its
    // count changed here and may shift the indices expected in the test above.
    const size_t counts[] = {7, 8, 5, 7, 5, 4, 5, 7, 3, 3};
    for (int id = 0; id < 10; ++id) EXPECT_EQ(GameManager::soundEffectsOfGame(id).size(), counts[id]) << id;
    EXPECT_TRUE(GameManager::soundEffectsOfGame(GAME_TYPE_PLAYER).empty());
    EXPECT_EQ(GameManager::soundEffectsOfGame(GAME_TYPE_P010).back(), "sound/p008_arrow.mp3");
    EXPECT_EQ(GameManager::soundEffectsOfGame(GAME_TYPE_P009).front(), "sound/sfx_game09_1.mp3");
}

// --- Counters --------------------------------------------------------------------------------------

class GameManagerCounters : public StateTest {};

TEST_F(GameManagerCounters, StarsAtGameStartAreTakenOnlyOnEntryFromThePark) {
    gm->setStar(1, 2);
    gm->setSceneRoute(ROUTE_GROUND_TO_GAME);
    EXPECT_TRUE(gm->recordStarsAtGameStart());
    EXPECT_EQ(gm->getStarsAtGameStart(), 2);

    // Stars won, then a restart: the park must still see the stars won in this visit.
    gm->setStar(1, 3);
    gm->setSceneRoute(ROUTE_RESTART_GAME);
    EXPECT_FALSE(gm->recordStarsAtGameStart());
    EXPECT_EQ(gm->getStarsAtGameStart(), 2);
    // The snapshot is still 2 while the total is 3. If the restart had taken it again, both would
    // be 3 and the star just won could not be noticed.
    EXPECT_GT(gm->getTotalStar(), gm->getStarsAtGameStart());
}

TEST_F(GameManagerCounters, AdRuleFiresOnceACounterReachesItsMark) {
    struct Case {
        int timesUp;
        int abandoned;
        bool ad;
        int timesUpAfter;
        int abandonedAfter;
    };
    // The marks are 2 finished and 5 abandoned games; the first row sits one below each. A firing
    // resets only its own counter, so in the last row the 5 abandoned games survive and can still
    // bring an ad at a later check.
    const Case cases[] = {
        {1, 4, false, 1, 4},
        {2, 0, true, 0, 0},
        {3, 0, true, 0, 0},  // ran past 2 through restarts before reaching the park
        {0, 5, true, 0, 0},
        {0, 7, true, 0, 0},
        {2, 5, true, 0, 5},  // one ad at a time: the finished count goes first
    };
    for (const Case& c : cases) {
        // Both counters are set afresh for each row, so no row depends on what the one before left
        // behind.
        gm->setTimesUpCount(c.timesUp);
        gm->setAbandonedGameCount(c.abandoned);
        EXPECT_EQ(gm->checkAdCounters(), c.ad) << c.timesUp << "/" << c.abandoned;
        EXPECT_EQ(gm->getTimesUpCount(), c.timesUpAfter) << c.timesUp << "/" << c.abandoned;
        EXPECT_EQ(gm->getAbandonedGameCount(), c.abandonedAfter) << c.timesUp << "/" << c.abandoned;
    }
}

TEST_F(GameManagerCounters, FinishedGamesFeedTheAdAndTheChest) {
    EXPECT_TRUE(gm->checkChestCounter()) << "the first visit of a run has a chest";
    EXPECT_EQ(gm->getGamesSinceChest(), 0);
    // Four games after the reset leave the counter at 4, one short. The failed check must not
    // reset it, or the fifth game below would not bring the chest.
    for (int i = 0; i < 4; ++i) gm->countFinishedGame();
    EXPECT_FALSE(gm->checkChestCounter());
    gm->countFinishedGame();
    // countFinishedGame() raises two counters at once. The chest check has reset its own but not
    // this one, which still holds all five games.
    EXPECT_EQ(gm->getTimesUpCount(), 5);
    EXPECT_TRUE(gm->checkChestCounter());
    gm->countAbandonedGame();
    EXPECT_EQ(gm->getAbandonedGameCount(), 1);
}

TEST(GameManagerShared, OneInstanceForTheProcessWithItsCataloguesFilled) {
    GameManager* a = GameManager::sharedGameManager();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, GameManager::sharedGameManager());
    // Filled without a call to init() here, whereas a manager made directly has empty lists until
    // init() has run.
    EXPECT_EQ(a->getClothCatalogue().size(), 10u);
    EXPECT_EQ(a->getToolCatalogue().size(), 8u);
}
