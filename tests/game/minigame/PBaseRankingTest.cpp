// Saving the best score, the score upload after a new record, and the attraction's ranking on
// the results dialog, in the texts the desktop host reads and answers.

#include "MiniGameFixture.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"
#include "engine/notify/NotificationCenter.h"
#include "fyx/nodes/FyxSprite.h"

namespace minigametest {
namespace {

// Each test here plays a game to a chosen score with playTo() and then steps the stage's clock
// through the results dialog, reading what went to the host by message number: 1025 carries the
// score upload, 1027 the ranking request. The ranking does not come back as a return value but as
// a notification, which answer() posts in the host's place. Since the request only goes out once
// the stars have popped and the panel has moved, the tests advance by rankMoment() before they
// look for it or answer it.
class RankingTest : public MiniGameTest {
protected:
    void SetUp() override {
        MiniGameTest::SetUp();
        // Together with the id below this makes the player a registered one; without it no score
        // is uploaded.
        gm()->setNotFirstPlayGame();
        gm()->setUserUniqueId("u1");
    }
    FakeGame* playTo(int score) {
        FakeGame* g = toPlaying();
        // The zero point adds the score without a pop-up.
        g->addFractionLable(score, engine::Vec2());
        runClockOut();
        return g;
    }
    /// The ranking answer as the host's event brings it.
    static void answer(const std::string& text) {
        engine::NotificationCenter::shared().postNotification("getScoreTopNotification",
                                                              engine::String::create(text));
    }
    static FyxLayerJson* results() { return game()->getTimesUpJson(); }
    static bool visible(const std::string& key) {
        // With no results file, or no node under the key, the answer is simply false.
        engine::Node* n = results() ? results()->getSubNodeByKey(key) : nullptr;
        return n && n->isVisible();
    }
    /// Seconds from the results opening to the end of the panel's rise, for a number of stars.
    static double rankMoment(int stars) { return 0.6 + (stars + 1) * 0.5 + 0.65; }
};

TEST_F(RankingTest, BestScoresOnlyRiseAndOnlyANewBestIsUploaded) {
    struct Case {
        int score;
        int best;
        bool record;
    };
    // One below, equal to and one above the stored 1200: equalling the best is no record and sends
    // nothing.
    for (const Case& c : {Case{1199, 1200, false}, Case{1200, 1200, false}, Case{1201, 1201, true}}) {
        SCOPED_TRACE(c.score);
        gm()->setGameFraction(GameManager::scoreKey(1), 1200);
        // Earlier uploads are dropped, so the count below belongs to this round alone.
        host.clear();
        FakeGame* g = playTo(c.score);
        EXPECT_EQ(gm()->getGameFractionByGameNum(1), c.best);
        EXPECT_EQ(g->isNewRecord(), c.record);
        EXPECT_EQ(host.texts(1025).size(), c.record ? 1u : 0u);
        Navigation::reset();
    }
    // The upload: the id, the nine best scores in game order, their sum; the total is stored.
    gm()->setGameFraction(GameManager::scoreKey(3), 500);
    gm()->setGameFraction(GameManager::scoreKey(9), 7);
    host.clear();
    // The last round left 1201 as the best of game 1, so 2000 is a new record and triggers the
    // upload.
    playTo(2000);
    ASSERT_EQ(host.texts(1025).size(), 1u);
    // Games 3 and 9 stand third and ninth among the scores, unplayed games count as 0, and 2000 +
    // 500 + 7 = 2507 closes the text.
    EXPECT_EQ(host.texts(1025)[0], "u1,2000,0,500,0,0,0,0,0,7,2507");
    EXPECT_EQ(gm()->getTotalGameFraction(), 2507);
}

TEST_F(RankingTest, AnUnregisteredPlayerUploadsNothingButStillSeesTheRecordAndTheRanking) {
    // Undoes the registration from SetUp(). Only the upload depends on it: the record flag and the
    // ranking request do not.
    gm()->setFirstPlayGame(true);
    FakeGame* g = playTo(12000);
    EXPECT_TRUE(g->isNewRecord());
    EXPECT_TRUE(host.texts(1025).empty());
    stage.advance(rankMoment(1));
    EXPECT_EQ(host.texts(1027).size(), 1u);
}

TEST_F(RankingTest, ANewBestPopsTheBadgesAndAsksForTheGamesRanking) {
    // The game number ends up in the request, as "game4" after the player's id.
    FakeGame::next().gameNo = 4;
    FyxUtils::playBackgroundMusic("sound/background5.mp3");
    playTo(12000);  // one star
    EXPECT_TRUE(stage.audio().music().paused);  // the results pause the music
    // Taken before the panel moves, as the reference for the 95 points it rises.
    const float y = results()->getPositionY();
    EXPECT_FALSE(visible("new"));
    stage.advance(0.6 + 2 * 0.5);  // the stars are done: the ranking moment
    EXPECT_TRUE(host.texts(1027).empty());
    // 0.95 s outlasts the 0.65 s rise, so the request and the first badge are both due by now.
    stage.advance(0.95);
    EXPECT_TRUE(visible("new"));
    EXPECT_EQ(host.texts(1027), std::vector<std::string>{"u1,game4"});
    EXPECT_NEAR(results()->getPositionY(), y + 95.f, 0.5f);
    EXPECT_FALSE(stage.audio().music().paused);  // resumed for the record
    stage.advance(0.5);
    EXPECT_TRUE(visible("record"));
    EXPECT_EQ(played("popup_rank"), 1);
}

TEST_F(RankingTest, WithoutANewBestTheresNoRankingButThePanelStillRises) {
    // A best far above 12000 rules out a record while the game still earns its one star.
    gm()->setGameFraction(GameManager::scoreKey(1), 50000);
    FyxUtils::playBackgroundMusic("sound/background3.mp3");
    FakeGame* g = playTo(12000);
    const float y = results()->getPositionY();
    // The extra second gives a late badge or request time to show up before the checks that there
    // is none.
    stage.advance(rankMoment(1) + 1.0);
    EXPECT_FALSE(g->isNewRecord());
    EXPECT_TRUE(host.texts(1027).empty());
    EXPECT_FALSE(visible("new"));
    EXPECT_FALSE(visible("record"));
    EXPECT_NEAR(results()->getPositionY(), y + 95.f, 0.5f);
    EXPECT_TRUE(stage.audio().music().paused);
}

TEST_F(RankingTest, WithoutANetworkTheHostShowsTheMessageInstead) {
    // With "N" as the answer to message 64 the game takes the network to be missing and sends
    // message 7 in place of the ranking request.
    host.setAnswer(64, "N");
    playTo(12000);
    stage.advance(rankMoment(1));
    EXPECT_TRUE(host.texts(1027).empty());
    EXPECT_EQ(host.texts(7), std::vector<std::string>{PBase::kNoNetworkMessage});
}

TEST_F(RankingTest, TheAnswerFillsTheRowsTheResultsHave) {
    struct Case {
        const char* answer;
        const char* rank1;
        const char* rank2;
    };
    // After the first two fields each row is rank, name and score, with "p" between rows. A rank
    // of "x" is shown as "-".
    const Case cases[] = {
        {"1,own,x,Alpha,12345,p,x,Beta,9000", "-", "-"},
        // The desktop host's answer: the rank of each row, and a third row the results lack.
        {"1,own,1,Alpha,12345,p,2,Beta,9000,p,3,Gamma,800", "1", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        playTo(12000);
        stage.advance(rankMoment(1));
        answer(c.answer);
        EXPECT_FALSE(visible("name001"));  // applied at the scene's next step
        stage.frame();
        EXPECT_TRUE(visible("layer1"));
        // Both answers begin with 1, and it is the first row that gets frame_2.png while the
        // second keeps another picture.
        EXPECT_EQ(results()->getSubSpriteByKey("layer1")->getSpriteFileName(), "game/common/timeUp/frame_2.png");
        EXPECT_NE(results()->getSubSpriteByKey("layer2")->getSpriteFileName(), "game/common/timeUp/frame_2.png");
        EXPECT_EQ(labelText(results(), "rank001"), c.rank1);
        EXPECT_EQ(labelText(results(), "name001"), "Alpha");
        EXPECT_EQ(labelText(results(), "score001"), "12,345");
        EXPECT_EQ(labelText(results(), "rank002"), c.rank2);
        EXPECT_EQ(labelText(results(), "name002"), "Beta");
        EXPECT_EQ(labelText(results(), "score002"), "9,000");
        EXPECT_TRUE(visible("score002"));
        EXPECT_FALSE(visible("loading"));
        Navigation::reset();
    }
}

TEST_F(RankingTest, AnAnswerThatComesTooLateOrIsNoTextIsIgnored) {
    FakeGame* g = playTo(12000);
    stage.advance(rankMoment(1));
    // An Integer is an object the notification can carry but not a text, so it is logged and no
    // row is filled.
    engine::NotificationCenter::shared().postNotification("getScoreTopNotification", engine::Integer::create(5));
    stage.frame();
    EXPECT_FALSE(visible("name001"));
    EXPECT_TRUE(logged("not a text"));

    tapKey(g->getTimesUpDialog(), "next");
    // The results are already being left, so this answer has no rows to fill; the change to the
    // park must go on undisturbed.
    answer("1,own,1,Alpha,12345");
    stage.frame();
    EXPECT_EQ(g->getTimesUpJson(), nullptr);
    stage.advance(1.0);
    EXPECT_EQ(runningSceneName(), "park");
}

}  // namespace
}  // namespace minigametest
