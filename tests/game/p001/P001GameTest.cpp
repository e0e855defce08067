// The clam game played through the Stage: building, the intro and shuffle, taps right and
// wrong, the choice running out, pausing in and after a choice, the power-up, coin levels and
// the end of the game.

#include <algorithm>
#include <set>

#include "P001Fixture.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/particles/ParticleSystem.h"
#include "fyx/nodes/FyxSprite.h"
#include "yol/toolbar/YolToolbar.h"

namespace p001test {
namespace {

// Each test plays the real clam game on a stage whose clock moves only when the test advances it,
// and reads the result from animation names, tags, layer states, scores and recorded sounds. A
// level runs from the intro through the shuffle to the choice, which ends with a tap or a time-out
// and leads to the next level. Clams take taps only during the choice, so a test waits for it
// before tapping. Many tests go straight to level 2, past the free power-up offer that covers
// clams in level 1. Deadlines are checked by stopping shortly before and shortly after them.
std::string playing(FyxSkeletonAnimation* clam) { return clam ? clam->getAnimationName(0) : "<none>"; }

TEST_F(P001Test, LevelOneHidesTheFishInOneOfThreeClams) {
    P001* g = enter();
    ASSERT_NE(g, nullptr);
    FyxLayerJson* file = g->getSceneJson();
    EXPECT_EQ(g->getLevel(), 1);
    EXPECT_EQ(g->getClamCount(), 3);
    // The rows of three, four and five clams all exist from the start, and a level shows one of
    // them. Keys are made of the row's size and the place, so the second clam of the row of four
    // is "clam042".
    for (int n = 3; n <= 5; ++n) {
        ASSERT_EQ(g->getClamLayers(n).size(), static_cast<size_t>(n));
        for (int i = 1; i <= n; ++i) {
            const std::string key = "clam0" + std::to_string(n) + std::to_string(i);
            FyxSkeletonAnimation* clam = file->getSubSkeletonByKey(key);
            ASSERT_NE(clam, nullptr) << key;
            // Places and keys count from 1, the list of layers from 0.
            EXPECT_EQ(clam->getParent(), g->getClamLayers(n)[i - 1]) << key;
            EXPECT_EQ(g->getClamLayers(n)[i - 1]->isVisible(), n == 3) << key;
            EXPECT_FALSE(g->getClamLayers(n)[i - 1]->isEnabled()) << "no taps before the choice";
            // The fish clam takes over the key of the ordinary clam it replaces, so looking up
            // that key yields the fish clam.
            const bool fish = n == 3 && i == g->getFishPlace();
            EXPECT_EQ(clam == g->getFishClam(), fish) << key;
            EXPECT_EQ(Common::getUserDataAsInt(clam), fish ? P001::kFishClamData : P001::kShellClamData) << key;
        }
    }
    EXPECT_GE(g->getFishPlace(), 1);
    EXPECT_LE(g->getFishPlace(), 3);
    EXPECT_EQ(g->getHiddenShell()->getParent(), nullptr) << "the clam the fish clam stands in for is out";
    // The position is relative to the clam's own layer. A swap moves the layers, so the fish clam
    // needs the same offset as the others to stay in line.
    EXPECT_EQ(g->getFishClam()->getPosition(), engine::Vec2(P001::kClamX, P001::kClamY));
    EXPECT_EQ(playing(g->getFishClam()), "aniCloseidle");
    EXPECT_FALSE(g->getChoiceLayer()->isVisible());
    EXPECT_EQ(g->getBubbles().size(), 6u);
    EXPECT_NE(g->getBackgroundFish(), nullptr);
    EXPECT_EQ(g->getToolJson()->getPosition(), engine::Vec2(924.f, 50.f)) << "power-up at the bottom right";
}

TEST_F(P001Test, TheIntroShowsTheFishThenTheClamsSwapAndTheFishIsFollowed) {
    P001* g = toPlaying();
    ASSERT_NE(g, nullptr);
    stage.frame();
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(playing(g->getClamAtPlace(i)), "aniOpen") << i;
    // Each of the three clams plays the opening sound once, and the same goes for the closing
    // sound below.
    EXPECT_EQ(played("sfx_game01_1"), 3);
    stage.advance(1.05);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(playing(g->getClamAtPlace(i)), "aniClose") << i;
    EXPECT_EQ(played("sfx_game01_2"), 3);
    EXPECT_EQ(played("sfx_game01_3"), 0) << "the clams rest closed for half a second";

    // Five swaps of 0.4 s, 0.41 s apart; the choice opens 0.4 s after the last one.
    const double shuffleSeconds = 0.5 + 5 * 0.41 + 0.4;
    // The shuffle time adds up to 0.5 + 2.05 + 0.4 = 2.95 s. At 2.85 s all five swaps are done but
    // the choice is still shut; 0.15 s later, at 3.0 s, it is open.
    stage.advance(shuffleSeconds - 0.1);
    EXPECT_EQ(played("sfx_game01_3"), 5);
    EXPECT_EQ(g->getSwapsDone(), 5);
    EXPECT_FALSE(g->isChoosing());
    stage.advance(0.15);
    ASSERT_TRUE(g->isChoosing());

    // The list of layers follows the clams: the layer at place k stands at place k's position.
    const std::vector<FyxLayer*>& layers = g->getClamLayers(3);
    const std::vector<engine::Vec2>& slots = g->getSlotPositions(3);
    // A swap that lost one layer and listed another twice would leave fewer than three distinct
    // entries.
    std::set<FyxLayer*> distinct(layers.begin(), layers.end());
    EXPECT_EQ(distinct.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(layers[k]->getPosition().x, slots[k].x, 0.01f) << k;
        EXPECT_NEAR(layers[k]->getPosition().y, slots[k].y, 0.01f) << k;
        EXPECT_TRUE(layers[k]->isEnabled()) << k;
    }
    // Wherever it went, the fish clam is still the one of its key.
    EXPECT_EQ(g->getSceneJson()->getSubSkeletonByKey("clam03" + std::to_string(g->getFishPlace())), g->getFishClam());
    EXPECT_TRUE(g->getChoiceLayer()->isVisible());
    EXPECT_EQ(played("DUB_Narratage_2"), 1) << "the instruction, at the first choice only";
}

TEST_F(P001Test, FindingTheFishScoresAndAddsTheWholeSecondsLeft) {
    struct Case {
        double after;  // seconds into the 4 s choice of level 2
        int seconds;   // whole seconds left
    };
    // Only whole seconds count, and fractions are dropped: 4 - 1.7 = 2.3 gives 2, 4 - 0.2 = 3.8
    // gives 3, and 4 - 3.5 = 0.5 gives 0. Each row plays a new game up to level 2.
    for (const Case c : {Case{1.7, 2}, Case{0.2, 3}, Case{3.5, 0}}) {
        SCOPED_TRACE(c.after);
        P001* g = toLevelTwoChoice();
        ASSERT_NE(g, nullptr);
        EXPECT_FLOAT_EQ(g->getChoiceTime(), 4.f) << "6.5 s less the table's 2.5";
        ASSERT_EQ(g->getComboCount(), 1);
        ASSERT_EQ(g->getFractionNum(), 500) << "level 1: the table's points, factor 1, the first of a combo";
        stage.advance(c.after);
        const float before = g->getRemainTime();
        // Finding the fish on level 1 was recorded too, so the list is emptied to count this tap's
        // sound alone.
        stage.audio().clear();
        tapFish(g);
        // The game clock runs on during the frames the tap takes, so the gain may differ a little
        // from the whole seconds.
        EXPECT_NEAR(g->getRemainTime() - before, c.seconds, 0.11);
        // Level 1 brought 500 points and this find adds another 500; the combo grows to 2 without
        // raising the points yet.
        EXPECT_EQ(g->getFractionNum(), 1000) << "the second of a combo scores the plain points";
        EXPECT_EQ(g->getComboCount(), 2);
        EXPECT_FALSE(g->isChoosing());
        EXPECT_EQ(playing(g->getFishClam()), "aniHappy");
        EXPECT_EQ(g->getFishClam()->getTag(), P001::kTagFound);
        EXPECT_EQ(fishLayer(g)->getZOrder(), P001::kTappedClamZOrder);
        EXPECT_EQ(played("sfx_game01_5"), 1);
        // Level 2 plays with the row of four. It is locked as soon as one clam is chosen, so a
        // second tap cannot score again.
        for (FyxLayer* layer : g->getClamLayers(4)) EXPECT_FALSE(layer->isEnabled());
        // The fish's joy, 0.1 s, and the row of five comes in.
        toNextLevel(g);
        EXPECT_EQ(g->getLevel(), 3);
        EXPECT_EQ(g->getClamCount(), 5);
        stage.advance(0.3);
        for (FyxLayer* layer : g->getClamLayers(4)) EXPECT_FALSE(layer->isVisible());
        for (int i = 0; i < 5; ++i) {
            EXPECT_TRUE(g->getClamLayers(5)[i]->isVisible());
            // The new row has to start exactly at its slots, since its shuffle begins from there.
            EXPECT_EQ(g->getClamLayers(5)[i]->getPosition(), g->getSlotPositions(5)[i]);
        }
        // The one fish clam moves from row to row: it now answers to a key of the row of five, and
        // the ordinary clam it displaced there is out of the scene.
        EXPECT_EQ(g->getSceneJson()->getSubSkeletonByKey("clam05" + std::to_string(g->getFishPlace())), g->getFishClam());
        EXPECT_EQ(g->getHiddenShell()->getParent(), nullptr);
    }
}

TEST_F(P001Test, AWrongClamSnapsShutResetsTheComboAndEndsTheLevel) {
    P001* g = toLevelTwoChoice();
    ASSERT_NE(g, nullptr);
    stage.advance(1.0);
    ASSERT_EQ(g->getComboCount(), 1);
    engine::Node* wrong = wrongLayer(g);
    ASSERT_NE(wrong, nullptr);
    stage.audio().clear();
    // This looks the wrong clam up again, but nothing has moved or been hidden since the lookup
    // above, so it taps that same layer.
    tapWrong(g);
    auto* clam = dynamic_cast<FyxSkeletonAnimation*>(wrong->getChildren().front());
    EXPECT_EQ(playing(clam), "aniAttack");
    EXPECT_EQ(wrong->getZOrder(), P001::kTappedClamZOrder);
    EXPECT_EQ(g->getComboCount(), 0);
    EXPECT_EQ(g->getFractionNum(), 500) << "nothing scored";
    EXPECT_EQ(played("sfx_game01_6"), 1);
    // The sound is due 0.7 s after the tap, and the checks at about 0.6 s and 0.75 s enclose it.
    stage.advance(0.6);
    EXPECT_EQ(played("p005_hited"), 0);
    stage.advance(0.15);
    EXPECT_EQ(played("p005_hited"), 1) << "the snap, 0.7 s after the tap";
    toNextLevel(g);
    EXPECT_EQ(g->getLevel(), 3);
    // The tapped clam was raised above its neighbours for the attack; by the next level its layer
    // is back at the common order.
    EXPECT_EQ(wrong->getZOrder(), P001::kClamLayerZOrder);
}

TEST_F(P001Test, WhenTheTimeRunsOutTheFishShowsItselfAndTheComboStays) {
    P001* g = toLevelTwoChoice();
    ASSERT_NE(g, nullptr);
    stage.audio().clear();
    // Of the 4 s, 0.1 s are left here, and the next step of 0.15 s passes the end.
    stage.advance(g->getChoiceTime() - 0.1);
    EXPECT_TRUE(g->isChoosing());
    EXPECT_GT(g->getChoiceBar()->getPercentage(), 0.f);
    stage.advance(0.15);
    EXPECT_FALSE(g->isChoosing());
    EXPECT_EQ(playing(g->getFishClam()), "aniUnhappy");
    // The tag tells how the choice ended: this one stands for a time-out, while a tap on the fish
    // leaves kTagFound.
    EXPECT_EQ(g->getFishClam()->getTag(), P001::kTagTimedOut);
    EXPECT_EQ(played("sfx_general_08"), 1);
    EXPECT_FLOAT_EQ(g->getChoiceBar()->getPercentage(), 0.f);
    EXPECT_NEAR(g->getChoiceBird()->getPositionX(), P001::kBirdRightX, 0.01f) << "the marker at the bar's right end";
    EXPECT_FALSE(g->getBirdParticles()->isActive());
    for (FyxLayer* layer : g->getClamLayers(4)) EXPECT_FALSE(layer->isEnabled());
    EXPECT_EQ(g->getComboCount(), 1) << "a time-out does not break the combo";
    toNextLevel(g);
    EXPECT_EQ(g->getLevel(), 3);
}

TEST_F(P001Test, TheMarkerRidesTheShrinkingBar) {
    P001* g = toPlaying();
    ASSERT_TRUE(toChoice(g));
    EXPECT_NEAR(g->getChoiceBar()->getPercentage(), 100.f, 0.5f);
    // The marker stands at kBirdRightX less the remaining share of kBirdTravel. A full bar
    // therefore puts it at the far left, 75 percent puts it a quarter of the way to the right, and
    // an empty bar puts it at the right end.
    EXPECT_NEAR(g->getChoiceBird()->getPositionX(), P001::kBirdRightX - P001::kBirdTravel, 0.5f);
    stage.advance(1.0);  // a quarter of the 4 s choice
    EXPECT_NEAR(g->getChoiceBar()->getPercentage(), 75.f, 0.6f);
    EXPECT_NEAR(g->getChoiceBird()->getPositionX(), P001::kBirdRightX - 0.75f * P001::kBirdTravel, 5.f);
    EXPECT_TRUE(g->getBirdParticles()->isActive());
}

TEST_F(P001Test, APauseDuringTheChoiceDoesNotEatChoiceTime) {
    P001* g = toPlaying();
    ASSERT_TRUE(toChoice(g));
    stage.advance(1.0);
    tap(g->getToolbar()->getItemByTag(PBase::kPauseButtonTag));
    ASSERT_EQ(g->getGameState(), PBaseState::Paused);
    for (FyxLayer* layer : g->getClamLayers(3)) EXPECT_FALSE(layer->isEnabled()) << "no taps under the dialog";
    // Ten seconds are far more than the 4 s of the choice, so a timer that ran on under the dialog
    // would have ended it.
    stage.advance(10.0);
    EXPECT_TRUE(g->isChoosing());
    tapKey(g->getPauseDialog(), "resume");
    ASSERT_EQ(g->getGameState(), PBaseState::Playing);
    for (FyxLayer* layer : g->getClamLayers(3)) EXPECT_TRUE(layer->isEnabled()) << "taps are back";
    stage.frame();
    EXPECT_NEAR(g->getChoiceBar()->getPercentage(), 75.f, 2.f) << "the timer goes on where it stopped (give or take the taps' frames)";
    // Together with the second before the pause this makes 3.8 s of the 4 s, so the choice is
    // still open; the next 0.3 s bring it to 4.1 s.
    stage.advance(2.8);
    EXPECT_TRUE(g->isChoosing());
    stage.advance(0.3);
    EXPECT_FALSE(g->isChoosing());
    EXPECT_EQ(g->getFishClam()->getTag(), P001::kTagTimedOut);
}

TEST_F(P001Test, APauseAfterATapGivesTheNextChoiceNoExtraTime) {
    P001* g = toPlaying();
    ASSERT_TRUE(toChoice(g));
    tapFish(g);
    // The choice is over, yet its bar is still visible. A pause here must not be taken for one
    // during a choice, although the visible layer alone would suggest it.
    ASSERT_TRUE(g->getChoiceLayer()->isVisible()) << "the bar stays up while the fish celebrates";
    // The pause tap follows the clam tap almost at once, so the guard against quick repeated taps
    // is cleared first.
    FyxUtils::resetClickGuard();
    tap(g->getToolbar()->getItemByTag(PBase::kPauseButtonTag));
    ASSERT_EQ(g->getGameState(), PBaseState::Paused);
    stage.advance(5.0);
    tapKey(g->getPauseDialog(), "resume");
    ASSERT_TRUE(toChoice(g));
    EXPECT_EQ(g->getLevel(), 2);
    stage.frame();
    EXPECT_NEAR(g->getChoiceBar()->getPercentage(), 100.f, 1.f);
    // Had the 5 s of the pause been added to this choice, it would still be open now.
    stage.advance(g->getChoiceTime() + 0.05);
    EXPECT_FALSE(g->isChoosing()) << "the pause before this choice lent it no time";
    EXPECT_EQ(g->getFishClam()->getTag(), P001::kTagTimedOut);
}

TEST_F(P001Test, ThePowerUpLeavesOnlyTheFishClamAndTheTimerRuns) {
    setStock(2);
    P001* g = toPlaying();
    EXPECT_FALSE(g->getToolButton()->isEnabled()) << "no power-up during the intro";
    ASSERT_TRUE(toChoice(g));
    // Level 1 is finished without the power-up, so that the tool is used in level 2, when the free
    // offer no longer lies over the clams.
    tapFish(g);
    toNextLevel(g);
    EXPECT_FALSE(g->getToolButton()->isEnabled()) << "nor during the next intro";
    ASSERT_TRUE(toChoice(g));
    EXPECT_TRUE(g->getToolButton()->isEnabled());
    stage.advance(0.5);
    const float percent = g->getChoiceBar()->getPercentage();
    tap(g->getToolButton());
    EXPECT_EQ(gm()->getGameToolNumByGameNo(1), 1);
    // The power-up hides the layers of the ordinary clams and leaves the fish clam's layer where
    // the shuffle put it.
    for (FyxLayer* layer : g->getClamLayers(4))
        EXPECT_EQ(layer->isVisible(), layer == fishLayer(g));
    EXPECT_FALSE(g->getToolButton()->isEnabled());
    EXPECT_TRUE(g->isChoosing());
    stage.advance(0.5);
    // Half a second of a 4 s choice is 12.5 percent of the bar, so a drop of more than 10 shows
    // that it did not stop.
    EXPECT_LT(g->getChoiceBar()->getPercentage(), percent - 10.f) << "the timer keeps running";
    // A tap where a hidden clam stood does nothing; the fish clam still takes its tap.
    for (FyxLayer* layer : g->getClamLayers(4))
        if (layer != fishLayer(g)) tap(layer);
    EXPECT_TRUE(g->isChoosing());
    tapFish(g);
    EXPECT_EQ(g->getFishClam()->getTag(), P001::kTagFound);
    toNextLevel(g);
    stage.advance(0.3);
    // The hiding lasts for that one level: the next row comes in complete.
    for (FyxLayer* layer : g->getClamLayers(5)) EXPECT_TRUE(layer->isVisible());
}

TEST_F(P001Test, EveryThirdLevelTheFishPaysTheTablesCoins) {
    setGold(0);
    P001* g = toPlaying();
    // Besides reaching level 3, these two finds build the combo that the score check below depends
    // on.
    for (int level = 1; level <= 2; ++level) {
        ASSERT_TRUE(toChoice(g)) << level;
        tapFish(g);
        toNextLevel(g);
    }
    EXPECT_EQ(gm()->getGoldSum(), 0) << "levels 1 and 2 pay no coins";
    ASSERT_EQ(g->getLevel(), 3);
    EXPECT_TRUE(g->isCoinLevel());
    EXPECT_EQ(g->getClamCount(), 5);
    // The level is harder than the first, which had five swaps of 0.4 s.
    EXPECT_EQ(g->getSwapsPerLevel(), 9);
    EXPECT_FLOAT_EQ(g->getSwapDuration(), 0.3f);
    EXPECT_EQ(g->getPointsFactor(), 2);
    // The intro shows the fish with its coin.
    for (int i = 0; i < 60 && g->getFishClam()->getTag() != P001::kTagOpening; ++i) stage.frame();
    EXPECT_EQ(playing(g->getFishClam()), "aniHappycoin");
    ASSERT_TRUE(toChoice(g));
    const int score = g->getFractionNum();
    tapFish(g);
    EXPECT_EQ(gm()->getGoldSum(), 5) << "the table's coins, credited at once";
    EXPECT_EQ(g->getFishClam()->getTag(), P001::kTagFoundCoin);
    EXPECT_EQ(playing(g->getFishClam()), "aniHappycoin");
    // The unit is the table's 500 times the level's factor 2, which is 1000. The third find in a
    // row doubles it to 2000, whereas the first two finds scored the plain points.
    EXPECT_EQ(g->getFractionNum() - score, 2 * 1000) << "third of a combo: twice the unit of 2 x 500";
    toNextLevel(g);
    EXPECT_EQ(g->getLevel(), 4);
}

TEST_F(P001Test, AtTheEndTheScoreGoesToTheResultsAndTheClamsStop) {
    setGold(0);
    P001* g = toPlaying();
    ASSERT_TRUE(toChoice(g));
    tapFish(g);
    // After the first find nobody taps, so the later choices run out by themselves until the game
    // time is used up. The loop gives up after 120 s.
    for (int i = 0; i < 60 * 120 && g->getGameState() == PBaseState::Playing; ++i) stage.frame();
    stage.advance(1.0);
    ASSERT_EQ(g->getGameState(), PBaseState::Results);
    EXPECT_TRUE(g->isGameEnded());
    EXPECT_EQ(g->getRollScore(), g->getFractionNum());
    EXPECT_FALSE(g->isChoosing());
    // The positions are copied by value, so they can be compared with where the layers stand three
    // seconds later.
    std::vector<engine::Vec2> at;
    for (FyxLayer* layer : g->getClamLayers(g->getClamCount())) at.push_back(layer->getPosition());
    const int swaps = g->getSwapsDone();
    stage.advance(3.0);
    EXPECT_EQ(g->getSwapsDone(), swaps) << "no swaps behind the results";
    for (size_t k = 0; k < at.size(); ++k) EXPECT_EQ(g->getClamLayers(g->getClamCount())[k]->getPosition(), at[k]);
    for (FyxLayer* layer : g->getClamLayers(g->getClamCount())) EXPECT_FALSE(layer->isEnabled());
}

}  // namespace
}  // namespace p001test
