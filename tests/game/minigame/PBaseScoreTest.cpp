// The clock's format and additions, the score with its combo rule and pop-ups, double score with
// the marquee, stars, the progress bar, and coins won during play.

#include <algorithm>

#include "MiniGameFixture.h"
#include "engine/labels/LabelBMFont.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/ProgressTimer.h"
#include "fyx/nodes/FyxSprite.h"

namespace minigametest {
namespace {

// The tests change the score, the clock or the coins of a running game directly and read the
// outcome from its labels, sprites and getters. Points pass through the combo rule into the score,
// which in turn moves the progress bar, lights the stars and, for points won at a place on the
// screen, shows a pop-up. Effects that take time are checked by advancing the stage to just before
// and just after the moment they should change. Pausing must hold the timed ones, namely double
// score, the bar and the play time.
class ScoreTest : public MiniGameTest {
protected:
    /// The texts of the bitmap labels (score pop-ups) under the game's scene file.
    static std::vector<std::string> popUps() {
        std::vector<std::string> texts;
        // Only direct children are looked at, and those that are not bitmap labels are skipped.
        for (engine::Node* child : game()->getSceneJson()->getChildren())
            if (auto* label = dynamic_cast<engine::LabelBMFont*>(child)) texts.push_back(label->getString());
        return texts;
    }
    static bool hasPopUp(const std::string& text) {
        const std::vector<std::string> all = popUps();
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    /// The "+n" labels near the top bar's clock (children of the game layer).
    static std::vector<std::string> plusLabels() {
        std::vector<std::string> texts;
        // The same search as popUps(), but for plain labels and in the game layer itself.
        for (engine::Node* child : game()->getChildren())
            if (auto* label = dynamic_cast<engine::LabelTTF*>(child)) texts.push_back(label->getString());
        return texts;
    }
    // Any point other than zero will do: a zero point means that no label is wanted.
    static constexpr engine::Vec2 kAt{400.f, 300.f};
};

TEST_F(ScoreTest, TheClockShowsOneDecimalInAtLeastThreeCharacters) {
    struct Case {
        float seconds;
        const char* text;
    };
    for (const Case& c : {Case{60.f, "60.0"}, Case{9.5f, "9.5"}, Case{0.f, "0.0"}, Case{100.f, "100.0"},
                          Case{0.1f, "0.1"}}) {
        EXPECT_EQ(PBase::formatClock(c.seconds), c.text) << c.seconds;
    }
    // Two decimals give "2.25", four characters, which two spaces on the left fill up to the width
    // of six. The prefix is not part of that width.
    EXPECT_EQ(PBase::stringAddFloat("t=", 2.25f, 2, 6), "t=  2.25");
}

TEST_F(ScoreTest, AddedTimeChangesTheClockAndFliesAClockWithThePlusLabel) {
    FakeGame* g = toPlaying();
    const float left = g->getRemainTime();
    g->addRemainTime(2.7f, engine::Vec2());  // no point: the time alone
    EXPECT_NEAR(g->getRemainTime(), left + 2.7f, 1e-4f);
    EXPECT_TRUE(plusLabels().empty());
    // This time with a point, so the label appears as well; the 2 s come on top of the 2.7 s from
    // before.
    g->addRemainTime(2.f, kAt);
    EXPECT_NEAR(g->getRemainTime(), left + 4.7f, 1e-4f);
    EXPECT_EQ(plusLabels(), std::vector<std::string>{"+2"});
    stage.advance(2.5);
    EXPECT_TRUE(plusLabels().empty());  // risen, faded and removed
    // Taking away more than is left stops the clock at zero.
    g->addRemainTime(-1000.f, engine::Vec2());
    EXPECT_EQ(labelText(g->getTopJson(), "time"), "0.0");
}

TEST_F(ScoreTest, TheComboRuleMultipliesFromTheThirdSuccessAndEveryFifthStepDoublesTheUnit) {
    FakeGame::next().gameNo = 2;  // a 3 s double-score period
    FakeGame* g = toPlaying();
    struct Step {
        int combo;
        int added;
        const char* popUp;
        bool doubled;
    };
    // From the third success the factor is the combo less one. The sixth starts double score, so
    // the unit goes from 100 to 200 and 200 * 5 = 1000 is added.
    const Step steps[] = {
        {1, 100, "+100", false},    {2, 100, "+100", false},   {3, 200, "100*2", false},
        {4, 300, "100*3", false},   {5, 400, "100*4", false},  {6, 1000, "200*5", true},
        {7, 1200, "200*6", true},   {8, 1400, "200*7", true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.combo);
        const int before = g->getFractionNum();
        g->success(100, kAt);
        EXPECT_EQ(g->combo(), s.combo);
        EXPECT_EQ(g->getFractionNum() - before, s.added);
        EXPECT_TRUE(hasPopUp(s.popUp));
        EXPECT_EQ(g->isDoubleScore(), s.doubled);
    }
    EXPECT_TRUE(g->getBonusLights().front()->isVisible());
    // Just beyond the 3 s of this game; the lights go out together with the doubling.
    stage.advance(3.05);
    EXPECT_FALSE(g->isDoubleScore());
    EXPECT_FALSE(g->getBonusLights().front()->isVisible());
    const int before = g->getFractionNum();
    g->success(100, kAt);  // combo 9, back to the plain unit
    // The combo outlives the doubling: 100 * (9 - 1) = 800.
    EXPECT_EQ(g->getFractionNum() - before, 800);
    // A failure puts the combo back to its start, so the next success adds a plain 100: 800 + 100
    // = 900 since the same starting score.
    g->failure();
    g->success(100, kAt);
    EXPECT_EQ(g->getFractionNum() - before, 900);
}

TEST_F(ScoreTest, DoubleScoreLastsEightSecondsInTheClamGameAndThreeElsewhere) {
    struct Case {
        int gameNo;
        float seconds;
    };
    for (const Case& c : {Case{1, 8.f}, Case{4, 3.f}}) {
        SCOPED_TRACE(c.gameNo);
        FakeGame::next().gameNo = c.gameNo;
        FakeGame* g = toPlaying();
        // Six successes in a row are the fewest that start double score.
        for (int i = 0; i < 6; ++i) g->success(10);
        ASSERT_TRUE(g->isDoubleScore());
        // Read 0.1 s before the end of the period and, after the next step, 0.1 s past it.
        stage.advance(c.seconds - 0.1);
        EXPECT_TRUE(g->isDoubleScore());
        stage.advance(0.2);
        EXPECT_FALSE(g->isDoubleScore());
    }
}

TEST_F(ScoreTest, TheDoubleScorePeriodWaitsWhileTheGameIsPaused) {
    FakeGame::next().gameNo = 2;
    FakeGame* g = toPlaying();
    for (int i = 0; i < 6; ++i) g->success(10);
    // With the wait for the button below, 2.1 s of the 3 s are used up before the pause.
    stage.advance(1.0);
    stage.advance(1.1);  // the pause button's click guard
    tapPauseButton();
    // Longer than the whole period, so it would have run out if the pause did not hold it.
    stage.advance(5.0);
    EXPECT_TRUE(g->isDoubleScore());
    tapKey(g->getPauseDialog(), "resume");
    // The 0.9 s that were left are over now: 2.1 + 1.0 = 3.1 s of play.
    stage.advance(1.0);
    EXPECT_FALSE(g->isDoubleScore());
}

TEST_F(ScoreTest, TheMarqueeRunsRoundTheVisibleEdgesWithLightsOfThreeKinds) {
    FakeGame* g = toPlaying();
    const std::vector<FyxSprite*>& lights = g->getBonusLights();
    // Also guards the fixed indices below.
    ASSERT_GT(lights.size(), 40u);
    // Kinds cycle 100, 101, 102 without restarting at a corner; the first is 28 points in.
    for (size_t i = 0; i < lights.size(); ++i) EXPECT_EQ(lights[i]->getUserTag(), 100.f + static_cast<float>(i % 3));
    // The first lights stand at 28, 68 and 100: the gaps are 40 and 32, so the spacing depends on
    // the kinds and is not even.
    EXPECT_FLOAT_EQ(lights[0]->getPositionX(), 28.f);
    EXPECT_FLOAT_EQ(lights[0]->getPositionY(), 20.f);
    EXPECT_FLOAT_EQ(lights[1]->getPositionX(), 68.f);
    EXPECT_FLOAT_EQ(lights[2]->getPositionX(), 100.f);
    // Before the effect starts all lights are hidden, and none may stand outside the 1024 by 768
    // screen.
    for (FyxSprite* light : lights) {
        EXPECT_FALSE(light->isVisible());
        EXPECT_GE(light->getPositionX(), 0.f);
        EXPECT_LE(light->getPositionX(), 1024.f);
        EXPECT_GE(light->getPositionY(), 0.f);
        EXPECT_LE(light->getPositionY(), 768.f);
    }
    g->playBonusWholeEffect();
    FyxSprite* light = lights[0];
    EXPECT_EQ(light->getSpriteFileName(), "game/common/01_1.png");
    // Each picture lasts 0.2 s; the extra 0.01 s puts the readings just behind a change. Three
    // pictures and one dark step make a round of 0.8 s.
    stage.advance(0.21);
    EXPECT_EQ(light->getSpriteFileName(), "game/common/01_2.png");
    stage.advance(0.2);
    EXPECT_EQ(light->getSpriteFileName(), "game/common/01_3.png");
    stage.advance(0.2);
    EXPECT_FALSE(light->isVisible());
    stage.advance(0.2);
    EXPECT_TRUE(light->isVisible());
    EXPECT_EQ(light->getSpriteFileName(), "game/common/01_1.png");
    // Ending the mode has to hide the lights at once, even in the middle of their round.
    g->leaveBonusModel();
    EXPECT_FALSE(g->isDoubleScore());
    EXPECT_FALSE(light->isVisible());
}

TEST_F(ScoreTest, StarsFollowTheScoreOnTheTopBar) {
    FakeGame* g = toPlaying();
    struct Case {
        int score;
        int stars;
    };
    // Each star's score is tested together with the number just below it: a star is earned on
    // reaching the score, not on passing it.
    const Case cases[] = {{9999, 0}, {10000, 1}, {19999, 1}, {20000, 2}, {29999, 2}, {30000, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        // Sets the score outright, so the rows do not add up.
        g->resetFractionLable(c.score);
        EXPECT_EQ(g->getStarNum(), c.stars);
        for (int i = 1; i <= 3; ++i) {
            FyxSprite* star = g->getTopJson()->getSubSpriteByKey("star_" + std::to_string(i));
            // Stars up to the earned number show the lit picture, the rest the unlit one.
            EXPECT_EQ(star->getSpriteFileName(), i <= c.stars ? "game/common/ui/bar003.png" : "game/common/ui/bar004.png")
                << i;
        }
    }
    EXPECT_EQ(played("getonestar"), 3);  // once for each newly lit star, never again
    // Falling to zero and climbing back lights all three again, but the sound count must stay at
    // three.
    g->resetFractionLable(0);
    g->resetFractionLable(30000);
    EXPECT_EQ(played("getonestar"), 3);
    // The same score is kept in two labels, one with commas for show and one with the bare digits.
    EXPECT_EQ(labelText(g->getTopJson(), "fraction_show"), "30,000");
    EXPECT_EQ(labelText(g->getTopJson(), "fraction"), "30000");
}

TEST_F(ScoreTest, StarMarksStandAlongTheBarAtTheirShareOfTheThreeStarScore) {
    // The scores have to be set before enter(), which creates the game that places the marks.
    FakeGame::next().star1 = 5000;
    FakeGame::next().star2 = 15000;
    FakeGame::next().star3 = 20000;
    FakeGame* g = enter();
    const float width = g->getTopJson()->getSubNodeByKey("layer")->getContentSize().width;
    // 5000 / 20000 = 0.25 of the bar's width, and 15000 / 20000 = 0.75 for the second star.
    EXPECT_FLOAT_EQ(g->getTopJson()->getSubNodeByKey("star_1")->getPositionX(), width * 0.25f);
    EXPECT_FLOAT_EQ(g->getTopJson()->getSubNodeByKey("star_2")->getPositionX(), width * 0.75f);
}

TEST_F(ScoreTest, TheProgressBarRunsToTheScoreAndHoldsWhilePaused) {
    FakeGame* g = toPlaying();  // full at 30000
    engine::ProgressTimer* bar = g->getProgressBar();
    ASSERT_NE(bar, nullptr);
    g->addFractionLable(15000, engine::Vec2());  // 50 %, in 1.5 s
    // A third of the way through the 1.5 s an even run would stand near 16.7 %, so the limits of
    // 10 and 25 leave room but rule out a jump.
    stage.advance(0.5);
    const float early = bar->getPercentage();
    EXPECT_GT(early, 10.f);
    EXPECT_LT(early, 25.f);
    stage.advance(1.6);  // the click guard of the pause button is past as well
    EXPECT_NEAR(bar->getPercentage(), 50.f, 0.01f);

    g->addFractionLable(15000, engine::Vec2());  // on to 100 %
    // Stops the second run in the middle, after 0.3 s of it.
    stage.advance(0.3);
    tapPauseButton();
    const float held = bar->getPercentage();
    // The run had 1.2 s to go, so without the pause the bar would have reached its end by now.
    stage.advance(2.0);
    EXPECT_FLOAT_EQ(bar->getPercentage(), held);
    tapKey(g->getPauseDialog(), "resume");
    // More than the rest of the run, whether it carries on or takes its full 1.5 s again.
    stage.advance(1.6);
    EXPECT_NEAR(bar->getPercentage(), 100.f, 0.01f);
}

TEST_F(ScoreTest, PopUpsShowWhereThePointsWereWonAndNotForAPointOfZero) {
    FakeGame* g = toPlaying();
    g->addFractionLable(500, engine::Vec2());
    EXPECT_TRUE(popUps().empty());
    g->addFractionLable(500, kAt);
    EXPECT_EQ(popUps(), std::vector<std::string>{"+500"});
    // The first number is what the score gains, the second only the unit for the label: 600 / 200
    // gives "200*3". The score is then 500 + 500 + 600 = 1600.
    g->addFractionLableBonus(600, 200, kAt);
    EXPECT_TRUE(hasPopUp("200*3"));
    EXPECT_EQ(g->getFractionNum(), 1600);
    stage.advance(1.2);
    EXPECT_TRUE(popUps().empty());
    // Taking off more than the 1600 there are leaves zero, not a negative score.
    g->subFractionLable(5000);
    EXPECT_EQ(g->getFractionNum(), 0);
}

TEST_F(ScoreTest, TheMilestonePopUpStartsAtTenThousandInEveryGame) {
    // The second round shows that the milestone reached in one game is not carried into the next.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        FakeGame* g = toPlaying();
        g->addFractionLableOther(9000, kAt);
        EXPECT_TRUE(popUps().empty());
        // 9000 + 1500 = 10500 passes ten thousand, and the pop-up shows the whole score, not the
        // points just added.
        g->addFractionLableOther(1500, kAt);
        EXPECT_EQ(popUps(), std::vector<std::string>{"+10500"});
        g->addFractionLableOther(500, kAt);  // 11000: the same milestone
        EXPECT_EQ(popUps().size(), 1u);
        // 11000 + 9500 = 20500 passes the next ten thousand.
        g->addFractionLableOther(9500, kAt);
        EXPECT_TRUE(hasPopUp("+20500"));
        Navigation::reset();
    }
}

TEST_F(ScoreTest, NumbersTakeACommaEveryThreeDigitsFromTheRight) {
    struct Case {
        const char* in;
        const char* out;
    };
    // The minus sign is not counted as a digit, so "-12345" gets its comma after the 12.
    for (const Case& c : {Case{"0", "0"}, Case{"999", "999"}, Case{"1000", "1,000"}, Case{"12345", "12,345"},
                          Case{"1234567", "1,234,567"}, Case{"-12345", "-12,345"}})
        EXPECT_EQ(PBase::formatNumberWithComma(c.in, ","), c.out) << c.in;
}

TEST_F(ScoreTest, CoinsWonDuringPlayAreSavedTheMomentTheyAreWon) {
    setGold(10);
    FakeGame* g = toPlaying();
    g->addGoldIntoUserDefault(50, kAt);
    // The second reward comes while the first is still being shown: 10 + 50 + 25 = 85 is stored at
    // once, whatever the counter has reached.
    g->addGoldIntoUserDefault(25, kAt);  // overlapping rewards each count in full
    EXPECT_EQ(gm()->getGoldSum(), 85);
    stage.advance(2.1);
    tapPauseButton();
    stage.advance(0.5);
    tapKey(g->getPauseDialog(), "map");  // leaving before the counter has counted up
    stage.advance(1.0);
    EXPECT_EQ(runningSceneName(), "park");
    EXPECT_EQ(gm()->getGoldSum(), 85);
}

TEST_F(ScoreTest, SpokenCommentsComeAtMostOncePerIntervalAndNeverRepeatTheLastLine) {
    toPlaying();
    // Collects the numbers of the spoken lines in the order they were played, limited to a range
    // with both ends included; 5 to 11 are the happy lines, 12 to 18 the unhappy ones.
    auto spoken = [&](int first, int last) {
        std::vector<int> numbers;
        for (const std::string& p : stage.audio().played()) {
            const std::string key = FyxUtils::effectKeyForFile(p);
            if (key.rfind("DUB_Narratage_", 0) != 0) continue;
            // The prefix is 14 characters long, and the number follows it.
            const int n = std::stoi(key.substr(14));
            if (n >= first && n <= last) numbers.push_back(n);
        }
        return numbers;
    };
    PBase::playHappyEffect(1.f);  // the first of a run stays silent
    EXPECT_TRUE(spoken(5, 11).empty());
    // Half of the interval of 1 s.
    stage.advance(0.5);
    PBase::playHappyEffect(1.f);  // too soon
    EXPECT_TRUE(spoken(5, 11).empty());
    for (int i = 0; i < 12; ++i) {
        // Just over the interval, so each of the twelve calls must speak.
        stage.advance(1.1);
        PBase::playHappyEffect(1.f);
    }
    const std::vector<int> happy = spoken(5, 11);
    ASSERT_EQ(happy.size(), 12u);
    // Only neighbours are compared: with seven lines for twelve calls some have to come back
    // later.
    for (size_t i = 1; i < happy.size(); ++i) EXPECT_NE(happy[i], happy[i - 1]);
    PBase::playUnhappyEffect(0.f);  // its own bookkeeping: silent the first time too
    EXPECT_TRUE(spoken(12, 18).empty());
    // With an interval of zero a single frame is enough for the next call to speak.
    stage.frame();
    PBase::playUnhappyEffect(0.f);
    EXPECT_EQ(spoken(12, 18).size(), 1u);
}

TEST_F(ScoreTest, PlayTimeStopsWhileTheGameIsPaused) {
    FakeGame* g = toPlaying();
    // toPlaying() has already let the game run for a moment, so times are measured as differences
    // from here.
    const int64_t start = g->getPlayTimeMillis();
    stage.advance(2.1);
    const int64_t played = g->getPlayTimeMillis() - start;
    EXPECT_NEAR(static_cast<double>(played), 2100.0, 20.0);
    tapPauseButton();
    const int64_t atPause = g->getPlayTimeMillis();
    // The clock of the stage goes on, but play time must not gain a single millisecond.
    stage.advance(3.0);
    EXPECT_EQ(g->getPlayTimeMillis(), atPause);
    tapKey(g->getPauseDialog(), "resume");
    stage.advance(1.0);
    // Measured from the pause, so the 3 s spent in the dialog would show up here if they were
    // counted.
    EXPECT_NEAR(static_cast<double>(g->getPlayTimeMillis() - atPause), 1000.0, 20.0);
}

}  // namespace
}  // namespace minigametest
