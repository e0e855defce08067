// The end of a game: the clock running out, the bonus-time offer, saving, the results dialog and
// its count-ups, stars and coins, and the ways out of the results.

#include "MiniGameFixture.h"
#include "engine/labels/LabelBMFont.h"
#include "fyx/nodes/FyxSprite.h"

namespace minigametest {
namespace {

// These tests follow a game from its last tick to the scene after it. When the clock runs out,
// Playing leads to Results, or first to BonusOffer if the player has at least fifty coins and has
// not had the offer in this game. A purchase goes through BonusCountdown back to Playing; a
// refusal, or too few coins for the price, goes on to Results. From there "next" leads to Leaving
// and the park, "again" to Restarting and a new game.
class ResultsTest : public MiniGameTest {
protected:
    /// The text of a results label (bitmap or plain).
    static std::string resultText(const std::string& key) {
        FyxLayerJson* file = game()->getTimesUpJson();
        if (!file) return "<no results>";
        // Bitmap labels are tried first; a key that has none falls through to the plain label's
        // text.
        if (engine::LabelBMFont* bm = file->getSubLabelBMFontByKey(key)) return bm->getString();
        return labelText(file, key);
    }
    /// Plays a game that ends with score, the player holding gold coins; answers it at the results.
    FakeGame* playTo(int score, int gold = 0) {
        // The coins are set before play begins because they decide what happens at the end: the
        // default of 0 stays below the fifty that would bring the offer, so the clock leads
        // straight to the results.
        setGold(gold);
        FakeGame* g = toPlaying();
        g->addFractionLable(score, engine::Vec2());
        runClockOut();
        return g;
    }
};

TEST_F(ResultsTest, TheGameEndsOnTheFirstTickThatReadsZero) {
    FakeGame::next().seconds = 3.f;
    FakeGame* g = toPlaying();
    // toPlaying left play running for a moment; line the clock up with a tick.
    g->addRemainTime(3.f - g->getRemainTime(), engine::Vec2());
    // The clock moves in ticks of 0.1 s: after 2.95 s 29 of them have run and 3.0 - 2.9 leaves
    // 0.1.
    stage.advance(2.95);
    EXPECT_EQ(labelText(g->getTopJson(), "time"), "0.1");
    stage.advance(0.1);
    EXPECT_EQ(labelText(g->getTopJson(), "time"), "0.0");
    // The tick that brings the clock to zero does not end the game; the next one finds zero and
    // does.
    EXPECT_EQ(g->getGameState(), PBaseState::Playing);
    EXPECT_EQ(played("DUB_Narratage_1"), 0);
    stage.advance(0.1);
    EXPECT_EQ(g->getGameState(), PBaseState::Results);
    EXPECT_EQ(played("DUB_Narratage_1"), 1);
    EXPECT_EQ(g->count("over"), 1);
    EXPECT_TRUE(g->isGameOver());
    // Further time must not push the clock below zero or start it again.
    stage.advance(1.0);
    EXPECT_EQ(labelText(g->getTopJson(), "time"), "0.0");
}

TEST_F(ResultsTest, ScoreAndStarsAreSavedAndTheResultsCountUpAndLightTheStars) {
    // 25000 lies between the two-star score of 20000 and the three-star score of 30000.
    FakeGame* g = playTo(25000);
    ASSERT_EQ(g->getGameState(), PBaseState::Results);
    EXPECT_EQ(gm()->getGameFractionByGameNum(1), 25000);
    EXPECT_EQ(gm()->getStar(1), 2);
    EXPECT_EQ(gm()->getTimesUpCount(), 1);
    EXPECT_EQ(gm()->getGamesSinceChest(), 1);
    EXPECT_TRUE(sentAnalytics("stars,ClownfishTracking_2star"));
    ASSERT_NE(g->getTimesUpDialog(), nullptr);
    EXPECT_TRUE(g->getTimesUpDialog()->isShowing());
    EXPECT_EQ(resultText("highscore"), "25,000");
    // The list holds the earned stars only, hidden until their turn comes.
    ASSERT_EQ(g->getResultStars().size(), 2u);
    EXPECT_FALSE(g->getResultStars()[0]->isVisible());

    stage.advance(0.65);  // the "over" animation starts at 0.6 s, the first star with it
    EXPECT_EQ(played("timeup_star2"), 1);
    // One of two laughs is played, so the sum is checked and not a particular one.
    EXPECT_EQ(played("timeup_laugh1") + played("timeup_laugh2"), 1);
    EXPECT_TRUE(g->getResultStars()[0]->isVisible());
    EXPECT_FALSE(g->getResultStars()[1]->isVisible());
    // Stars follow each other at half-second intervals.
    stage.advance(0.5);
    EXPECT_TRUE(g->getResultStars()[1]->isVisible());
    EXPECT_EQ(played("stareach"), 2);
    stage.advance(1.0);
    EXPECT_EQ(resultText("score_show"), "25,000");
    // One coin for each full 5000 points: 25000 / 5000 = 5.
    EXPECT_EQ(resultText("gold"), "5");
}

TEST_F(ResultsTest, CountUpsRunSevenStepsAndEndOnTheExactNumber) {
    struct Case {
        int score;
        std::vector<std::string> steps;
    };
    // A step is the score divided by seven in whole numbers: 7 / 7 = 1 climbs evenly, while 6 / 7
    // = 0 stays at 0 until the last step sets the exact score.
    const Case cases[] = {
        {7, {"1", "2", "3", "4", "5", "6", "7"}},
        {6, {"0", "0", "0", "0", "0", "0", "6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        playTo(c.score);
        // The extra 0.05 s puts every reading halfway between two steps, so rounding of the time
        // cannot shift it.
        stage.advance(0.55);  // the count-up starts 0.5 s after the results open
        for (const std::string& step : c.steps) {
            stage.advance(0.1);
            EXPECT_EQ(resultText("score_show"), step);
        }
        // Past the seventh step the number must stand still.
        stage.advance(0.5);
        EXPECT_EQ(resultText("score_show"), c.steps.back());
    }
}

TEST_F(ResultsTest, EndOfGameCoinsAreCreditedInFullWhenTheGameEnds) {
    struct Case {
        int score;
        int coins;
    };
    // Whole thousands of five decide: 4999 gives nothing, 14999 still only 2, and 15000 gives 3.
    for (const Case& c : {Case{4999, 0}, Case{14999, 2}, Case{15000, 3}}) {
        SCOPED_TRACE(c.score);
        FakeGame* g = playTo(c.score, 10);
        EXPECT_EQ(g->getRollGold(), c.coins);
        EXPECT_EQ(gm()->getGoldSum(), 10 + c.coins);  // before the count-up has shown them
        stage.advance(0.5);
        // The tap comes at 0.5 s, just as the count-up is due to start.
        tapKey(g->getTimesUpDialog(), "next");  // leaving before the count-up has run loses nothing
        stage.advance(1.0);
        EXPECT_EQ(runningSceneName(), "park");
        EXPECT_EQ(gm()->getGoldSum(), 10 + c.coins);
        Navigation::reset();
    }
}

TEST_F(ResultsTest, NextGoesToTheParkAndAgainRestarts) {
    FakeGame* g = playTo(100);
    stage.advance(0.5);
    tapKey(g->getTimesUpDialog(), "next");
    // The state changes with the tap itself; the scene follows later.
    EXPECT_EQ(g->getGameState(), PBaseState::Leaving);
    EXPECT_TRUE(sentAnalytics("playGameReal,ClownfishTracking"));
    stage.advance(1.0);
    EXPECT_EQ(runningSceneName(), "park");

    Navigation::reset();
    FakeGame* first = playTo(100);
    stage.advance(0.5);
    tapKey(first->getTimesUpDialog(), "again");
    EXPECT_EQ(first->getGameState(), PBaseState::Restarting);
    stage.advance(0.6);
    // A restart builds a new game object, which begins behind the curtain, so the old pointer must
    // no longer be the current game.
    ASSERT_NE(game(), first);
    EXPECT_EQ(game()->getGameState(), PBaseState::BehindCurtain);
}

TEST_F(ResultsTest, BonusTimeIsOfferedOnceToAPlayerWithFiftyCoins) {
    struct Case {
        int gold;
        bool offered;
    };
    // 49 and 50 lie on either side of the limit.
    for (const Case& c : {Case{49, false}, Case{50, true}}) {
        SCOPED_TRACE(c.gold);
        setGold(c.gold);
        FakeGame* g = toPlaying();
        runClockOut();
        EXPECT_EQ(g->getGameState(), c.offered ? PBaseState::BonusOffer : PBaseState::Results);
        EXPECT_EQ(played("popup_timeup"), c.offered ? 1 : 0);
        // The flag reads true as long as the offer has not been used up, and false from the moment
        // it is shown.
        EXPECT_EQ(g->isBonusTimeOffered(), !c.offered);  // once shown, never again in this game
        // While the offer is open the game is not over yet, so "over" has to wait for the player's
        // choice.
        EXPECT_EQ(g->count("over"), c.offered ? 0 : 1);
        // played() would otherwise count this round's sounds in the next.
        stage.audio().clear();
    }
}

TEST_F(ResultsTest, BuyingBonusTimeWithTooFewCoinsLeadsToTheResults) {
    // 60 coins are enough to see the offer but short of its price of 500.
    setGold(60);
    FakeGame* g = toPlaying();
    runClockOut();
    stage.advance(0.5);
    tapKey(g->getBonusTimeDialog(), "buy");
    ASSERT_NE(g->getGoldPopDialog(), nullptr);
    EXPECT_EQ(g->getGameState(), PBaseState::BonusOffer);
    // The coin dialog is already there while the offer closes; its button is tapped only after
    // that.
    stage.advance(0.7);  // the offer has finished closing
    tapKey(g->getGoldPopDialog(), "yes");
    EXPECT_EQ(g->getGameState(), PBaseState::Results);
    EXPECT_EQ(gm()->getGoldSum(), 60);
}

TEST_F(ResultsTest, BoughtBonusTimeAddsEightSecondsAfterTheCountdownThenTheResultsOpen) {
    setGold(600);
    FakeGame* g = toPlaying();
    runClockOut();
    stage.advance(0.5);
    tapKey(g->getBonusTimeDialog(), "buy");
    // 600 - 500 = 100: the price is taken at the tap, before the countdown has begun.
    EXPECT_EQ(gm()->getGoldSum(), 100);
    EXPECT_EQ(g->getGameState(), PBaseState::BonusCountdown);
    EXPECT_TRUE(sentAnalytics("gameContinue,ClownfishTracking"));
    // Checked 0.05 s before and 0.05 s after the countdown's end, to pin down the moment play
    // resumes.
    stage.advance(countdownSeconds() - 0.05);
    EXPECT_EQ(g->getGameState(), PBaseState::BonusCountdown);
    stage.advance(0.1);
    EXPECT_EQ(g->getGameState(), PBaseState::Playing);
    // The clock may already have made a tick of 0.1 s, hence the tolerance.
    EXPECT_NEAR(g->getRemainTime(), 8.f, 0.11f);
    // 0.2 s more than the bonus, because the game ends one tick after the clock has reached zero.
    stage.advance(8.2);
    // The 100 coins left would still be enough for an offer, so it is the once-per-game rule that
    // is tested here.
    EXPECT_EQ(g->getGameState(), PBaseState::Results);  // no second offer
    EXPECT_EQ(g->count("over"), 1);
}

TEST_F(ResultsTest, DecliningBonusTimeOpensTheResults) {
    setGold(600);
    FakeGame* g = toPlaying();
    runClockOut();
    stage.advance(0.5);
    // Declining costs nothing and goes straight to the results, without the countdown.
    tapKey(g->getBonusTimeDialog(), "cancel");
    EXPECT_EQ(g->getGameState(), PBaseState::Results);
    EXPECT_EQ(gm()->getGoldSum(), 600);
}

}  // namespace
}  // namespace minigametest
