// Start-up and the lifecycle: the scale factors, the splash, the session timers, and going to
// the background and back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppFixture.h"
#include "app/AppDelegate.h"
#include "app/SessionTimer.h"
#include "app/Splash.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/director/Director.h"
#include "engine/notify/NotificationCenter.h"
#include "fyx/nodes/FyxButton.h"

using apptest::AppTest;

namespace {
// Compared whole with what the host received under code 21, so the leading comma is part of the
// expected text.
const std::string kMoreGameData = ",1,brimble-park";
const std::string kRating =
    ",If you like this game please rate it to keep free updates coming. Thanks!,"
    "https://play.brimble.example/store/apps/details?id=com.brimble.park,0";
}  // namespace

// --- Splash ------------------------------------------------------------------------------------

class SplashTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        registerEmpty(SCENE_ID_WELCOME);
    }
    // Null until a scene has been built. The first entry is the title because SCENE_ID_WELCOME is
    // the one id this fixture registers.
    engine::Scene* title() const { return built.empty() ? nullptr : built[0].scene; }
};

TEST_F(SplashTest, StaysThreeSecondsWithTheTitleBuiltInAdvance) {
    engine::Scene* splash = Splash::scene();
    stage.run(splash);
    ASSERT_EQ(builds(SCENE_ID_WELCOME), 1) << "built as soon as the splash has entered";
    EXPECT_GT(title()->referenceCount(), 1) << "held by the splash until shown";

    // The two steps bracket the three seconds: 2.98 s must still show the splash, and 2.98 + 0.04
    // = 3.02 s must show the title.
    stage.advance(2.98);
    EXPECT_EQ(stage.director().getRunningScene(), splash);
    EXPECT_TRUE(host.texts(14).empty());

    stage.advance(0.04);
    EXPECT_EQ(stage.director().getRunningScene(), title());
    EXPECT_EQ(host.texts(14), (std::vector<std::string>{""}));
    stage.advance(5);
    EXPECT_EQ(host.texts(14).size(), 1u);
    EXPECT_EQ(builds(SCENE_ID_WELCOME), 1);
}

TEST_F(SplashTest, ALateEntranceShowsTheTitleAtOnce) {
    engine::Ref<engine::Scene> splash(Splash::scene());
    // The wait counts from the building of the splash, not from its entering: 3.2 s is already
    // past 3 s, so a single frame is enough.
    stage.clock().advance(3.2);  // the splash was built, then its entering ended late
    stage.run(splash.get());
    stage.frame();
    EXPECT_EQ(stage.director().getRunningScene(), title());
    EXPECT_EQ(host.texts(14).size(), 1u);
}

TEST_F(SplashTest, ShowsThePictureCoveringTheVisibleScreen) {
    Splash* layer = Splash::create();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->getPicture(), nullptr);
    const engine::Rect box = layer->getPicture()->getBoundingBox();
    ASSERT_GT(box.size.width, 0.f) << "the splash picture is shipped";
    const engine::Vec2 o = stage.director().getVisibleOrigin();
    const engine::Size v = stage.director().getVisibleSize();
    // The left and bottom edges may lie at or before the visible ones, the right and top edges at
    // or beyond them, so no strip of the screen stays uncovered.
    EXPECT_LE(box.origin.x, o.x);
    EXPECT_LE(box.origin.y, o.y);
    EXPECT_GE(box.origin.x + box.size.width, o.x + v.width);
    EXPECT_GE(box.origin.y + box.size.height, o.y + v.height);
}

// --- Start-up and lifecycle --------------------------------------------------------------------

class AppStartTest : public AppTest {
protected:
    // The centre is shared and outlives the test, while the observer added by the background test
    // refers to that test's local counter, so the registration has to go before anything posts
    // again.
    void TearDown() override {
        engine::NotificationCenter::shared().removeAllObservers(listener.get());
        AppTest::TearDown();
    }
    void start() { ASSERT_TRUE(app.applicationDidFinishLaunching()); }
    /// Goes to the background, lets ms pass with no frames (the phone draws nothing), comes back.
    void away(int64_t ms) {
        app.enterBackground();
        stage.clock().advance(static_cast<double>(ms) / 1000.0);
        app.enterForeground();
    }

    AppDelegate app;
    engine::Ref<engine::Node> listener = engine::makeRef<engine::Node>();
};

TEST_F(AppStartTest, StartTimerMakesTheStartOfPlayRequestsOnceTwoSecondsIn) {
    start();
    // 1.95 s and then 1.95 + 0.1 = 2.05 s lie on either side of the two-second delay, so requests
    // that come early or late both fail.
    stage.advance(1.95);
    EXPECT_TRUE(host.texts(21).empty());
    EXPECT_TRUE(GameManager::sharedGameManager()->getIsFirstRunAfterInstall()) << "killed before 2 s: still true";

    stage.advance(0.1);
    EXPECT_EQ(host.texts(21), (std::vector<std::string>{kMoreGameData}));
    EXPECT_EQ(host.texts(22), (std::vector<std::string>{kRating}));
    EXPECT_EQ(host.texts(41), (std::vector<std::string>{"brimble-fullscreen"}));
    EXPECT_FALSE(GameManager::sharedGameManager()->getIsFirstRunAfterInstall());
    EXPECT_FALSE(app.getSessionTimer()->isStartPending());

    stage.advance(10);
    EXPECT_EQ(host.texts(21).size(), 1u) << "fires once per arming";
    EXPECT_EQ(host.texts(41).size(), 1u);
}

// Trace: 1.5 s pass before the pause, leaving 0.5 s. After the return 0.45 s gives 1.95 s, still
// silent, and 0.1 s more gives 2.05 s and the first request. The 40 s away is over the session
// limit, so the return arms a timer of its own, whose request comes within the last 2 s.
TEST_F(AppStartTest, AStartTimerPendingInTheBackgroundFiresAfterTheRestOfItsDelay) {
    start();
    stage.advance(1.5);
    app.enterBackground();
    stage.advance(40);  // the director is paused: timers freeze even if frames ran
    EXPECT_TRUE(host.texts(21).empty());
    app.enterForeground();
    stage.advance(0.45);
    EXPECT_TRUE(host.texts(21).empty());
    stage.advance(0.1);
    EXPECT_EQ(host.texts(21).size(), 1u) << "plus the resume timer's, 2 s after the return";
    stage.advance(2);
    EXPECT_EQ(host.texts(21).size(), 2u);
}

TEST_F(AppStartTest, StartUpSetsTheEngineUp) {
    start();
    EXPECT_DOUBLE_EQ(stage.director().getAnimationInterval(), 1.0 / 60.0);
    EXPECT_EQ(FyxButton::getClickEffectDefault(), 1);
    EXPECT_EQ(FyxUtils::getEffectIndexByKey("timeup_star0"), 24);
    ASSERT_NE(stage.director().getRunningScene(), nullptr);
    EXPECT_TRUE(GameManager::sharedGameManager()->hasSceneBuilder(SCENE_ID_WELCOME));
    // The cast yields null for any other type, so this pins the splash layer as the scene's first
    // child.
    EXPECT_NE(dynamic_cast<Splash*>(stage.director().getRunningScene()->getChildren().at(0)), nullptr);
}

struct AwayCase {
    int64_t ms;
    bool newSession;
};

class AppAwayTest : public AppStartTest, public ::testing::WithParamInterface<AwayCase> {};

TEST_P(AppAwayTest, OnlyAnAbsenceOfThirtySecondsStartsANewSession) {
    const AwayCase c = GetParam();
    start();
    // Three seconds let the start timer fire; clearing the host and the log afterwards leaves just
    // what the absence and the return cause.
    stage.advance(3);
    host.clear();
    logLines.clear();

    away(c.ms);
    // Checked before any frame runs, so the ad has to be sent from within enterForeground().
    EXPECT_EQ(host.texts(31).size(), c.newSession ? 1u : 0u) << "the ad comes at once";
    EXPECT_EQ(logged("session resume less than: 30000"), !c.newSession);
    stage.advance(1.95);
    EXPECT_TRUE(host.texts(21).empty());
    stage.advance(0.1);
    EXPECT_EQ(host.texts(21), c.newSession ? std::vector<std::string>{kMoreGameData} : std::vector<std::string>{});
    EXPECT_EQ(host.texts(22), c.newSession ? std::vector<std::string>{kRating} : std::vector<std::string>{});
    EXPECT_TRUE(host.texts(41).empty()) << "no ad is prepared on resume";
}

// 29999 and 30000 ms stand on either side of the limit and show that exactly thirty seconds counts
// as a new session.
INSTANTIATE_TEST_SUITE_P(Absences, AppAwayTest,
                         ::testing::Values(AwayCase{29999, false}, AwayCase{30000, true}, AwayCase{120000, true}));

TEST_F(AppStartTest, AForegroundWithoutABackgroundMeasuresFromStartUp) {
    // Measured from zero the absence would be 45 + 1 = 46 s and bring an ad; measured from
    // start-up it is 1 s and brings none.
    stage.clock().advance(45);  // the machine was up long before the game started
    start();
    stage.advance(1);
    app.enterForeground();
    EXPECT_TRUE(host.texts(31).empty());
}

TEST_F(AppStartTest, BackgroundPausesTheDirectorTheMusicAndTheAmbientLoop) {
    int heard = 0;
    engine::NotificationCenter::shared().addObserver(
        listener.get(), engine::NotificationCenter::Callback(listener.get(), [&heard](engine::Object*) { ++heard; }),
        "pausegame");
    start();
    Common::stopAndPlayBgMusic(1);
    FyxUtils::playEffect("welcome_background", true);
    ASSERT_TRUE(stage.audio().isPlaying("sound/welcome_background.mp3"));

    app.enterBackground();
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(stage.director().isPaused());
    EXPECT_FALSE(stage.director().isAnimating());
    EXPECT_FALSE(stage.audio().isMusicAudible());
    ASSERT_EQ(stage.audio().playing().size(), 1u) << "the loop is paused, not stopped";
    EXPECT_TRUE(stage.audio().playing()[0].paused);

    stage.clock().advance(5);
    app.enterForeground();
    EXPECT_FALSE(stage.director().isPaused());
    EXPECT_TRUE(stage.director().isAnimating());
    EXPECT_TRUE(stage.audio().isMusicAudible());
    ASSERT_EQ(stage.audio().playing().size(), 1u);
    EXPECT_FALSE(stage.audio().playing()[0].paused) << "the ambient loop sounds again";
}

// --- Scale factors -----------------------------------------------------------------------------

struct ScaleCase {
    float w, h;
    float scaleWidth, scaleHeight;
};

class ScaleTest : public AppTest, public ::testing::WithParamInterface<ScaleCase> {
protected:
    // The size is needed while the base is being built; GetParam() is static and already set by
    // then, so it can be called here.
    ScaleTest() : AppTest(engine::Size(GetParam().w, GetParam().h)) {}
    AppDelegate app;
};

TEST_P(ScaleTest, StartUpSetsBothFactorsFromTheVisibleSize) {
    const ScaleCase c = GetParam();
    // The factors are globals and outlast a test, so each case starts from the same pair; a 0.75
    // or 0.5625 afterwards can only come from start().
    TO_SCALE_WIDTH = TO_SCALE_HEIGHT = 1.f;
    app.start();
    EXPECT_FLOAT_EQ(TO_SCALE_WIDTH, c.scaleWidth);
    EXPECT_FLOAT_EQ(TO_SCALE_HEIGHT, c.scaleHeight);
}

// The factors follow the shape, not the pixel count. Height over width is 768 / 1024 = 0.75 for
// the first two screens; for the wide ones it is 1080 / 1920 = 0.5625, and 0.5625 / 0.75 = 0.75 is
// the height factor. For the upright screen the width factor is (768 / 1024) / (1024 / 768) =
// 0.5625. The other factor stays at 1.
INSTANTIATE_TEST_SUITE_P(Screens, ScaleTest,
                         ::testing::Values(ScaleCase{1024, 768, 1.f, 1.f}, ScaleCase{2048, 1536, 1.f, 1.f},
                                           ScaleCase{1920, 1080, 1.f, 0.75f}, ScaleCase{1280, 720, 1.f, 0.75f},
                                           ScaleCase{768, 1024, 0.5625f, 1.f}));
