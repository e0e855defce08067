// The life of one attraction: curtain, start dialog, countdown, first-time help, play, pause,
// help, leaving and restarting.

#include <functional>

#include "MiniGameFixture.h"
#include "app/Curtain.h"
#include "engine/actions/Action.h"
#include "engine/notify/NotificationCenter.h"
#include "fyx/nodes/FyxButton.h"
#include "fyx/nodes/FyxSprite.h"
#include "yol/toolbar/YolToolbar.h"

namespace minigametest {
namespace {

using FlowTest = MiniGameTest;

TEST_F(FlowTest, TheCurtainTakesEveryTouchThenTheStartDialogOpens) {
    FakeGame* g = enter();
    EXPECT_EQ(g->getGameState(), PBaseState::BehindCurtain);
    EXPECT_TRUE(g->isPaused());
    EXPECT_TRUE(sentAnalytics("playGame,ClownfishTracking"));
    ASSERT_NE(g->getCurtain(), nullptr);
    EXPECT_TRUE(g->getCurtain()->isTakingTouches());
    tap(g->target);  // the game's own click-able node, under the curtain
    EXPECT_EQ(g->targetClicks, 0);

    // The dialog opens about one second in: not yet after 0.9 s, but after 0.2 s more.
    // toStartDialog() waits 1.6 s so that it has also settled.
    stage.advance(0.9);
    EXPECT_EQ(g->getGameState(), PBaseState::BehindCurtain);
    EXPECT_FALSE(g->getToolPopDialog()->isShowing());
    stage.advance(0.2);
    EXPECT_EQ(g->getGameState(), PBaseState::StartDialog);
    EXPECT_TRUE(g->getToolPopDialog()->isShowing());
    EXPECT_FALSE(g->getCurtain()->isTakingTouches());
    EXPECT_EQ(played("popup_normal"), 1);
}

TEST_F(FlowTest, PlayRunsTheCountdownThenPlayAndTheClockStart) {
    FakeGame* g = enter();
    toStartDialog();
    tapKey(g->getToolPopDialog(), "play");
    EXPECT_EQ(g->getGameState(), PBaseState::Countdown);
    EXPECT_TRUE(g->getCountdown()->isVisible());
    EXPECT_EQ(played("DUB_Narratage_4"), 1);

    // Taken from the animation itself, so the checks 0.1 s before and after its end still fit when
    // its length changes.
    const float countdown = countdownSeconds();
    // countdownSeconds() gives 0 when the animation is not found, and the advance below would then
    // be negative.
    ASSERT_GT(countdown, 1.f);
    stage.advance(countdown - 0.1);
    EXPECT_EQ(g->count("start"), 0);
    stage.advance(0.2);
    EXPECT_EQ(g->getGameState(), PBaseState::Playing);
    EXPECT_EQ(g->count("start"), 1);
    EXPECT_FALSE(g->isPaused());
    const float left = g->getRemainTime();
    // Play began roughly 0.1 s ago on a clock of 60 s, FakeGame's default, so a little under 60 is
    // left.
    EXPECT_GE(left, 59.8f);  // a tick or two since play began
    stage.advance(1.0);
    EXPECT_EQ(labelText(g->getTopJson(), "time"), PBase::formatClock(left - 1.f));
    // The counterpart to the curtain test: the same node that got no click under the curtain gets
    // one during play.
    tap(g->target);
    EXPECT_EQ(g->targetClicks, 1);
}

TEST_F(FlowTest, TheFirstTimeHelpIsDismissedFromOneSecondOnThenNeverShownAgain) {
    // The fixture switches this help off, so it has to be switched on again before the countdown
    // ends.
    setSetting(GameManager::kKeyFirstEnterGame, true);
    FakeGame* g = enter();
    toStartDialog();
    tapKey(g->getToolPopDialog(), "play");
    // Stops just 0.05 s after the countdown, so that the first tap below falls well within the
    // help's first second.
    stage.advance(countdownSeconds() + 0.05);
    ASSERT_EQ(g->getGameState(), PBaseState::FirstHelp);
    EXPECT_TRUE(g->isPaused());  // the help's own timer runs all the same
    FyxSprite* help = g->getFirstHelpSprite();
    ASSERT_NE(help, nullptr);

    tap(help);  // the touch that ended the countdown, or an impatient one
    EXPECT_EQ(g->getGameState(), PBaseState::FirstHelp);
    // Together with the time already passed this goes beyond one second, from where a tap counts.
    stage.advance(1.0);
    tap(help);
    EXPECT_EQ(g->getGameState(), PBaseState::Playing);
    EXPECT_EQ(g->getFirstHelpSprite(), nullptr);
    EXPECT_FALSE(setting(GameManager::kKeyFirstEnterGame, true));
    EXPECT_EQ(g->count("start"), 1);

    // toPlaying() itself expects play 0.1 s after the countdown, so a help shown a second time
    // would already fail there.
    FakeGame* again = toPlaying();  // straight to play after the countdown
    EXPECT_EQ(again->getFirstHelpSprite(), nullptr);
}

TEST_F(FlowTest, ThePauseButtonActsOnlyWhilePlaying) {
    // The back key presses the pause button whatever covers it, so it reaches every state.
    struct Case {
        const char* name;
        std::function<void()> reach;
        PBaseState state;
    };
    // Each case enters a new game, so none depends on how the one before ended. The steps ask
    // game() for the running game instead of keeping a pointer, which would still mean the
    // previous one.
    const Case cases[] = {
        {"behind the curtain", [&] { enter(); }, PBaseState::BehindCurtain},
        {"start dialog", [&] { enter(), toStartDialog(); }, PBaseState::StartDialog},
        {"countdown",
         [&] {
             enter(), toStartDialog();
             tapKey(game()->getToolPopDialog(), "play");
             stage.advance(1.0);
         },
         PBaseState::Countdown},
        {"results", [&] { toPlaying(), runClockOut(); }, PBaseState::Results},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.reach();
        const PBaseState before = game()->getGameState();
        // Makes sure the state was really reached; otherwise an unchanged state after the back key
        // would prove nothing about it.
        ASSERT_EQ(before, c.state);
        stage.back();
        stage.frame();
        EXPECT_EQ(game()->getGameState(), before);
        EXPECT_FALSE(game()->getPauseDialog()->isShowing());
    }
    // A countdown that ends while play could have been paused starts play as usual.
    enter(), toStartDialog();
    tapKey(game()->getToolPopDialog(), "play");
    stage.advance(2.1);
    stage.back();
    // A further full countdown length covers whatever was left of it when the back key came.
    stage.advance(countdownSeconds());
    EXPECT_EQ(game()->getGameState(), PBaseState::Playing);
    EXPECT_FALSE(game()->getPauseDialog()->isShowing());
}

TEST_F(FlowTest, PausingStopsTheGameAndTheClockAndBouncesTheDialogButtons) {
    FakeGame* g = toPlaying();
    stage.advance(1.0);
    // The hooks may have been called on the way to play, so the checks below compare with these
    // counts and not with zero.
    const int pauses = g->count("pause"), resumes = g->count("resume");
    tapPauseButton();
    ASSERT_EQ(g->getGameState(), PBaseState::Paused);
    EXPECT_TRUE(g->getPauseDialog()->isShowing());
    EXPECT_TRUE(g->isPaused());
    EXPECT_EQ(g->count("pause"), pauses + 1);
    EXPECT_EQ(played("popup_normal"), 2);  // the start dialog, then the pause dialog

    // Read once the pause has taken effect; 1.55 s later both the clock text and the mover's
    // position must be exactly the same.
    const std::string clock = labelText(g->getTopJson(), "time");
    const float x = g->mover->getPositionX();
    stage.advance(0.55);
    auto* resume = dynamic_cast<FyxButton*>(
        dynamic_cast<FyxLayerJson*>(g->getPauseDialog()->getContent())->getSubNodeByKey("resume"));
    ASSERT_NE(resume, nullptr);
    EXPECT_NE(resume->getActionByTag(FyxButton::kBounceTag), nullptr);  // the bounce runs while paused
    stage.advance(1.0);
    EXPECT_EQ(labelText(g->getTopJson(), "time"), clock);
    EXPECT_FLOAT_EQ(g->mover->getPositionX(), x);

    tapKey(g->getPauseDialog(), "resume");
    EXPECT_EQ(g->getGameState(), PBaseState::Playing);
    EXPECT_EQ(g->count("resume"), resumes + 1);
    // A whole second is enough to change the clock's text, and the mover goes 60 units to the
    // right in it.
    stage.advance(1.0);
    EXPECT_NE(labelText(g->getTopJson(), "time"), clock);
    EXPECT_GT(g->mover->getPositionX(), x);
}

TEST_F(FlowTest, ResumeResumesTheEffectsThePauseStopped) {
    FakeGame* g = toPlaying();
    FyxUtils::playEffect("underwater_background", true);  // the scene's ambient loop
    // Searches the list again at each call instead of keeping a pointer across the pause, and
    // gives null once the loop is no longer in it.
    const auto ambient = [&]() -> const engine::RecordingAudioBackend::Effect* {
        for (const auto& e : stage.audio().playing())
            if (e.path.find("underwater_background") != std::string::npos) return &e;
        return nullptr;
    };
    ASSERT_NE(ambient(), nullptr);
    stage.advance(2.1);
    tapPauseButton();
    ASSERT_NE(ambient(), nullptr);
    // The loop has to stay in the list with its flag set: pausing must not end it, or resuming
    // would have nothing to carry on.
    EXPECT_TRUE(ambient()->paused);
    tapKey(g->getPauseDialog(), "resume");
    ASSERT_NE(ambient(), nullptr);
    EXPECT_FALSE(ambient()->paused);
}

TEST_F(FlowTest, TheHelpDialogOpensFromThePauseDialogAndClosesBackToPlay) {
    FakeGame* g = toPlaying();
    stage.advance(2.1);
    tapPauseButton();
    stage.advance(0.5);
    tapKey(g->getPauseDialog(), "help");
    ASSERT_EQ(g->getGameState(), PBaseState::Help);
    ASSERT_NE(g->getHelpDialog(), nullptr);
    EXPECT_TRUE(g->getHelpDialog()->isShowing());
    // The help takes the place of the pause dialog, so closing it leads straight back to play and
    // not to the pause dialog.
    EXPECT_FALSE(g->getPauseDialog()->isShowing());
    auto* content = dynamic_cast<FyxLayerJson*>(g->getHelpDialog()->getContent());
    // FakeGame's default game number is 1, and both the course picture and the figure are the ones
    // numbered 001.
    EXPECT_EQ(content->getSubSpriteByKey("image")->getSpriteFileName(), "game/help/course001.png");
    EXPECT_EQ(content->getSubSpriteByKey("npc")->getSpriteFileName(), "game/help/npc001.png");
    stage.advance(0.7);  // past the close button's bounce, which takes no click
    tapKey(g->getHelpDialog(), "help_close");
    EXPECT_EQ(g->getGameState(), PBaseState::Playing);
    EXPECT_FALSE(g->isPaused());
    // The game lets go of the dialog on closing, so content, which was taken from it, must not be
    // used from here on.
    EXPECT_EQ(g->getHelpDialog(), nullptr);
}

TEST_F(FlowTest, SoundSwitchesMusicAndEffectsTogether) {
    FakeGame* g = toPlaying();
    stage.advance(2.1);
    tapPauseButton();
    stage.advance(0.5);
    auto* content = dynamic_cast<FyxLayerJson*>(g->getPauseDialog()->getContent());
    // One button drives two separate mute flags. Both are checked after each tap, since a tap that
    // reached only one would leave them out of step.
    tapKey(g->getPauseDialog(), "sound");
    EXPECT_TRUE(FyxUtils::getIsBGMusicMute());
    EXPECT_TRUE(FyxUtils::getIsEffectMute());
    EXPECT_EQ(content->getSubSpriteByKey("sound")->getSpriteFileName(), "game/map/ui/pause/sound_press.png");
    stage.advance(0.3);
    tapKey(g->getPauseDialog(), "sound");
    EXPECT_FALSE(FyxUtils::getIsBGMusicMute());
    EXPECT_FALSE(FyxUtils::getIsEffectMute());
    EXPECT_EQ(content->getSubSpriteByKey("sound")->getSpriteFileName(), "game/map/ui/pause/sound.png");
}

TEST_F(FlowTest, MapClosesTheCurtainAndTheLoadingSceneOpensThePark) {
    FakeGame* g = toPlaying();
    stage.advance(2.1);
    tapPauseButton();
    stage.advance(0.5);
    tapKey(g->getPauseDialog(), "map");
    EXPECT_EQ(g->getGameState(), PBaseState::Leaving);
    EXPECT_TRUE(g->getCurtain()->isLeaving());
    EXPECT_TRUE(g->getCurtain()->isTakingTouches());
    // Only the range is checked, so the test holds whichever of the 13 pictures is set for the way
    // out.
    const int picture = gm()->getLoadingLayerNo();
    EXPECT_GE(picture, 1);
    EXPECT_LE(picture, 13);
    // The curtain needs time to close: 0.7 s after the tap the park must not be running yet, and
    // at 1.0 s it must be.
    stage.advance(0.7);
    EXPECT_NE(runningSceneName(), "park");
    stage.advance(0.3);
    EXPECT_EQ(gm()->getSceneRoute(), ROUTE_GAME_TO_GROUND);
    EXPECT_EQ(runningSceneName(), "park");
}

TEST_F(FlowTest, RestartBuildsTheSameGameAgainBehindTheLastCurtainPicture) {
    FakeGame* first = toPlaying();
    stage.advance(2.1);
    tapPauseButton();
    stage.advance(0.5);
    // Read before the restart, so the comparison further down shows that restarting keeps the
    // number instead of choosing another.
    const int picture = gm()->getLoadingLayerNo();
    tapKey(first->getPauseDialog(), "restart");
    EXPECT_EQ(first->getGameState(), PBaseState::Restarting);
    EXPECT_EQ(gm()->getSceneRoute(), ROUTE_RESTART_GAME);
    EXPECT_FALSE(first->getCurtain()->isLeaving());  // no curtain on a restart
    stage.advance(0.6);
    FakeGame* second = game();
    ASSERT_NE(second, nullptr);
    // The first game may be gone by now, so its pointer is only compared and never followed.
    EXPECT_NE(second, first);
    EXPECT_EQ(second->getGameState(), PBaseState::BehindCurtain);
    EXPECT_EQ(gm()->getLoadingLayerNo(), picture);
    // Looks at the new curtain itself, because an unchanged number would not show that this
    // picture is the visible one.
    EXPECT_TRUE(second->getCurtain()->getSubNodeByKey(Curtain::pictureKey(picture))->isVisible());
    EXPECT_EQ(second->getFractionNum(), 0);
}

TEST_F(FlowTest, CancelInTheStartDialogCountsAnAbandonedGameAndLeaves) {
    FakeGame* g = enter();
    toStartDialog();
    tapKey(g->getToolPopDialog(), "cancel");
    // The fixture sets the count to 0, so 1 means that this cancel was counted exactly once.
    EXPECT_EQ(gm()->getAbandonedGameCount(), 1);
    EXPECT_EQ(g->getGameState(), PBaseState::Leaving);
    engine::NotificationCenter::shared().postNotification("pausegame");  // no pause on the way out
    EXPECT_FALSE(g->getPauseDialog()->isShowing());
    stage.advance(1.0);
    EXPECT_EQ(runningSceneName(), "park");
}

TEST_F(FlowTest, GoingToTheBackgroundPausesOnlyWhilePlaying) {
    // Posts the notification directly, which stands in for the app going to the background and
    // needs no tap.
    auto background = [] { engine::NotificationCenter::shared().postNotification("pausegame"); };
    FakeGame* g = enter();
    toStartDialog();
    tapKey(g->getToolPopDialog(), "play");
    background();  // during the countdown
    EXPECT_EQ(g->getGameState(), PBaseState::Countdown);
    stage.advance(countdownSeconds() + 0.1);
    ASSERT_EQ(g->getGameState(), PBaseState::Playing);
    tapPauseButton();  // the click guard is now taken ...
    tapKey(g->getPauseDialog(), "resume");
    background();  // ... but going to the background pauses all the same
    EXPECT_EQ(g->getGameState(), PBaseState::Paused);
    EXPECT_TRUE(g->getPauseDialog()->isShowing());
    // Taken after the first pause, so a second call of the hook while already paused would raise
    // the count and fail the check below.
    const int pauses = g->count("pause");
    background();
    EXPECT_EQ(g->count("pause"), pauses);  // no second pause over the open dialog
}

TEST_F(FlowTest, StarsHeldAtTheStartAreStoredOnlyWhenEnteredFromThePark) {
    gm()->setStar(2, 3);
    struct Case {
        int route;
        int stored;
    };
    // Three stars are held in both rounds. Coming from the park stores the 3; a restart leaves the
    // stored value alone, so the 0 set just before remains.
    for (const Case& c : {Case{ROUTE_GROUND_TO_GAME, 3}, Case{ROUTE_RESTART_GAME, 0}}) {
        SCOPED_TRACE(c.route);
        // Needed in each round: the 3 stored by the first would otherwise still be there in the
        // second.
        gm()->setStarsAtGameStart(0);
        gm()->setSceneRoute(c.route);
        enter();
        EXPECT_EQ(gm()->getStarsAtGameStart(), c.stored);
    }
}

TEST_F(FlowTest, GamesNineAndTenLeaveWithTheirBackButton) {
    for (int n : {9, 10}) {
        SCOPED_TRACE(n);
        // The round for game nine ends by leaving for the park, so the navigation state is cleared
        // before game ten is entered.
        Navigation::reset();
        // Has to be set before enter(), because the game copies these settings while it is being
        // built.
        FakeGame::next().gameNo = n;
        FakeGame::next().hasTimer = false;
        FakeGame* g = enter();
        // Without a start dialog there is nothing to tap and no countdown to wait for: play begins
        // by itself once the curtain has opened, as the check after 1.1 s shows.
        EXPECT_EQ(g->getToolPopDialog(), nullptr);
        EXPECT_EQ(g->getToolJson(), nullptr);
        // The back button carries the pause button's tag, which is why tapPauseButton() below
        // presses it and the game leaves instead of pausing.
        auto* back = dynamic_cast<FyxSprite*>(g->getToolbar()->getItemByTag(PBase::kPauseButtonTag));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->getSpriteFileName(), "button/back.png");
        stage.advance(1.1);
        EXPECT_EQ(g->getGameState(), PBaseState::Playing);
        engine::NotificationCenter::shared().postNotification("pausegame");
        // The game is playing, the state in which other games would pause, but these two do not
        // open the dialog even then.
        EXPECT_FALSE(g->getPauseDialog()->isShowing());
        stage.advance(2.1);
        tapPauseButton();
        EXPECT_EQ(g->getGameState(), PBaseState::Leaving);
        stage.advance(1.0);
        EXPECT_EQ(runningSceneName(), "park");
    }
}

TEST_F(FlowTest, TheCoinsDialogOfGamesNineAndTenLeadsToThePark) {
    FakeGame::next().gameNo = 9;
    FakeGame::next().hasTimer = false;
    FakeGame* g = enter();
    stage.advance(1.1);
    g->initPopGoldNotEnought(false);  // what the claw machine does when a try costs too much
    ASSERT_NE(g->getGoldPopDialog(), nullptr);
    stage.advance(0.5);
    tapKey(g->getGoldPopDialog(), "yes");
    // A route of its own, different from the ROUTE_GAME_TO_GROUND that the pause dialog's map
    // button ends with.
    EXPECT_EQ(gm()->getSceneRoute(), ROUTE_PLAYER_TO_GROUND);
    // One frame is enough here, whereas leaving through the map or back button takes up to a
    // second for the curtain.
    stage.frame();
    EXPECT_EQ(runningSceneName(), "park");
}

}  // namespace
}  // namespace minigametest
