// Start-up to the title scene and what the title does, through the built brimble binary: the
// splash's minimum time, the start-of-play requests, the play button on a fresh install and
// with a saved name, the back key, the information dialog, the music switch across restarts,
// and absences in the background.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "E2eRun.h"

using e2e::GameRun;

namespace {

const std::string kMoreGameData = ",1,brimble-park";
const std::string kRating =
    ",If you like this game please rate it to keep free updates coming. Thanks!,"
    "https://play.brimble.example/store/apps/details?id=com.brimble.park,0";

/// The title is up, its play button has come in and the bottom buttons are in place.
const char* kTitleUp = "wait 4\n";

/// The centre of a toolbar button on a 1024 × 768 window: left edge x0 (or right edge, with
/// fromRight), bottom 7 points up, the size of its picture.
std::string tapButton(const std::string& picture, float edge, bool fromRight) {
    engine::Ref<engine::Image> image = GameRun::picture(std::string(BRIMBLE_ASSETS_DIR) + "/" + picture);
    EXPECT_TRUE(image) << picture;
    const float w = image ? static_cast<float>(image->getWidth()) : 0.f;
    const float h = image ? static_cast<float>(image->getHeight()) : 0.f;
    const float x = fromRight ? edge - w / 2.f : edge + w / 2.f;
    return "tap " + std::to_string(std::lround(x)) + " " + std::to_string(std::lround(7.f + h / 2.f)) + "\n";
}

std::string tapMusicSwitch() { return tapButton("button/uiButton015.png", 1024.f - 115.f, true); }
std::string tapInfoButton() { return tapButton("button/uiButton014.png", 20.f, false); }

/// A saved player, as the name entry leaves it.
void saveName(GameRun& run) {
    GameRun::Settings s(run.dataDir + "/settings.db");
    s.store.setBool("firstPlayGame", false);
    s.store.setString("userName", "Alpha");
    s.store.setString("userId", "20260615100000AbcdefGhijkLmnop");
    s.store.setBool("isFirstPlay", false);
}

}  // namespace

TEST(TitleFlow, TheSplashStaysThreeSecondsThenTheTitleIsAnnounced) {
    GameRun early;
    ASSERT_EQ(early.brimble("", {"--seconds", "2.95"}), 0) << early.log();
    EXPECT_TRUE(early.requests(14).empty()) << "the title is not shown before 3 s";

    GameRun run;
    ASSERT_EQ(run.brimble("", {"--seconds", "3.2"}), 0) << run.log();
    EXPECT_EQ(run.requests(14), (std::vector<std::string>{""}));
    // The start timer fired at 2 s, before the title came.
    EXPECT_EQ(run.requests(21), (std::vector<std::string>{kMoreGameData}));
    EXPECT_EQ(run.requests(22), (std::vector<std::string>{kRating}));
    EXPECT_EQ(run.requests(41), (std::vector<std::string>{"brimble-fullscreen"}));
    EXPECT_LT(run.firstRequest(21), run.firstRequest(22));
    EXPECT_LT(run.firstRequest(22), run.firstRequest(41));
    EXPECT_LT(run.firstRequest(41), run.firstRequest(14));
    EXPECT_FALSE(run.settings()->store.getBool("isFirstRunAfterInstall", true));
}

TEST(TitleFlow, AKillBeforeTheStartTimerLeavesTheFirstRunFlag) {
    GameRun run;
    ASSERT_EQ(run.brimble("", {"--seconds", "1.5"}), 0) << run.log();
    EXPECT_TRUE(run.requests(21).empty());
    EXPECT_TRUE(run.settings()->store.getBool("isFirstRunAfterInstall", true));
}

TEST(TitleFlow, PlayOnAFreshInstallGoesToTheDressUpRoom) {
    GameRun run;
    ASSERT_EQ(run.brimble(std::string(kTitleUp) + "tapkey playButton\nwait 1.5\nquit\n"), 0) << run.log();
    // The first press after install shows no ad; the into-a-game ad request goes out.
    EXPECT_TRUE(run.requests(31).empty());
    EXPECT_EQ(run.requests(51), (std::vector<std::string>{""}));
    EXPECT_TRUE(run.logged("Welcome::onGotoNextScene: showing scene 10") || run.logged("not built 10")) << run.log();
    EXPECT_FALSE(run.logged("showing scene 12"));
}

TEST(TitleFlow, PlayWithASavedNameGoesToThePark) {
    GameRun run;
    saveName(run);
    ASSERT_EQ(run.brimble(std::string(kTitleUp) + "tapkey playButton\nwait 1.5\nquit\n"), 0) << run.log();
    EXPECT_EQ(run.requests(31), (std::vector<std::string>{"1"})) << "the play-button ad after the first press";
    EXPECT_TRUE(run.requests(51).empty());
    EXPECT_TRUE(run.logged("Welcome::onGotoNextScene: showing scene 12") || run.logged("not built 12")) << run.log();
}

TEST(TitleFlow, TheBackKeyAsksTheHostToQuit) {
    GameRun run;
    ASSERT_EQ(run.brimble(std::string(kTitleUp) + "key back\nwait 5\nscreenshot never.png\n"), 0) << run.log();
    EXPECT_EQ(run.requests(16), (std::vector<std::string>{""}));
    EXPECT_FALSE(std::filesystem::exists(run.dir / "never.png")) << "the host ended the game";
}

TEST(TitleFlow, TheInformationDialogsButtons) {
    GameRun run;
    const std::string script = std::string(kTitleUp) + tapInfoButton() +
                               "wait 0.6\ntapkey btnLikeUs\nwait 0.2\ntapkey btnContactUs\nwait 0.2\n"
                               "tapkey btnRateForUs\nwait 0.2\ntapkey btnClose\nwait 1\nquit\n";
    ASSERT_EQ(run.brimble(script), 0) << run.log();
    EXPECT_EQ(run.requests(1), (std::vector<std::string>{"https://social.brimble.example/brimblegames"}));
    EXPECT_EQ(run.requests(18).size(), 1u) << "the version is asked for the mail's subject";
    EXPECT_EQ(run.requests(2),
              (std::vector<std::string>{"feedback@brimble.example|Feedback about Brimble!(Android) V1.0.0"}));
    EXPECT_EQ(run.requests(23), (std::vector<std::string>{kRating}));
    EXPECT_NE(run.opened().find("https://social.brimble.example/brimblegames"), std::string::npos) << run.opened();
    EXPECT_NE(run.opened().find("mailto:feedback@brimble.example"), std::string::npos) << run.opened();
    // Closed: the buttons are hidden again, so a further tap on one is a script error.
    GameRun again;
    EXPECT_EQ(again.brimble(std::string(kTitleUp) + "tapkey btnClose\n"), 2) << "closed until the button opens it";
}

TEST(TitleFlow, TheMusicSwitchSurvivesARestart) {
    GameRun run;
    ASSERT_EQ(run.brimble(std::string(kTitleUp) + tapMusicSwitch() + "wait 0.2\nquit\n"), 0) << run.log();
    EXPECT_EQ(run.settings()->store.getInt("isBGMusicMute", 0), 1);
    EXPECT_EQ(run.settings()->store.getInt("isEffectMute", 0), 1);

    // The second run reads the switch: one more press turns the music back on.
    ASSERT_EQ(run.brimble(std::string(kTitleUp) + tapMusicSwitch() + "wait 0.2\nquit\n"), 0) << run.log();
    EXPECT_EQ(run.settings()->store.getInt("isBGMusicMute", 1), 0);
    EXPECT_EQ(run.settings()->store.getInt("isEffectMute", 1), 0);
}

struct Absence {
    const char* seconds;
    bool newSession;
};

class TitleAbsence : public ::testing::TestWithParam<Absence> {};

TEST_P(TitleAbsence, OnlyThirtySecondsAwayAskForAnAdAndRepeatTheStartRequests) {
    GameRun run;
    const std::string script =
        std::string(kTitleUp) + "background\nwait " + GetParam().seconds + "\nforeground\nwait 2.5\nquit\n";
    ASSERT_EQ(run.brimble(script), 0) << run.log();
    const bool again = GetParam().newSession;
    EXPECT_EQ(run.requests(31), again ? std::vector<std::string>{""} : std::vector<std::string>{});
    EXPECT_EQ(run.requests(21).size(), again ? 2u : 1u);
    EXPECT_EQ(run.requests(22).size(), again ? 2u : 1u);
    EXPECT_EQ(run.requests(41).size(), 1u) << "only start-up prepares an ad";
    if (again) {
        EXPECT_EQ(run.requests(21)[1], kMoreGameData);
        EXPECT_EQ(run.requests(22)[1], kRating);
    }
}

INSTANTIATE_TEST_SUITE_P(E2e, TitleAbsence, ::testing::Values(Absence{"29.999", false}, Absence{"30", true}));
