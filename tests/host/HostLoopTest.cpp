// The host's whole run, headless: HostLoop::run called as a function with a test app, a script
// and the flags brimble takes; then one case runs the built brimble binary itself.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "engine/settings/SettingsStore.h"
#include "engine/textures/Image.h"
#include "engine/touch/KeypadDelegate.h"
#include "engine/touch/KeypadDispatcher.h"
#include "engine/touch/Touch.h"
#include "engine/touch/TouchDelegate.h"
#include "engine/touch/TouchDispatcher.h"
#include "fyx/utils/FyxUtils.h"
#include "host/HostApp.h"
#include "host/HostLoop.h"
#include "support/ScratchFolder.h"

namespace {

using engine::Vec2;

/// A small game: a red left half, a blue right half and a green band along the top; it records
/// every finger (with the clock's time) and asks the host to quit on the back key, as the
/// title scene does.
class TestApp : public HostApp, public engine::TargetedTouchDelegate, public engine::KeypadDelegate {
public:
    struct Touched {
        std::string phase;
        Vec2 at;
        double seconds;
    };

    // Runs once per host run. The delegates are added after the scene is running, and the paths
    // are noted here because the host takes its settings and folder down again when the run ends.
    void start() override {
        ++starts;
        auto* d = engine::Director::getInstance();
        // The zero point for the times in Touched, so a script's wait can be compared with them
        // directly.
        startMicros = engine::Clock::current().monotonicMicros();
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::LayerColor::create(engine::Color4B{255, 0, 0, 255}, 512, 768));
        engine::LayerColor* blue = engine::LayerColor::create(engine::Color4B{0, 0, 255, 255}, 512, 768);
        blue->setPosition(Vec2(512, 0));
        scene->addChild(blue);
        engine::LayerColor* green = engine::LayerColor::create(engine::Color4B{0, 255, 0, 255}, 1024, 68);
        // The band covers y 700 to 768, the top of the canvas, as y counts upwards. It is added
        // last and so is drawn over both halves.
        green->setPosition(Vec2(0, 700));
        scene->addChild(green);
        d->runWithScene(scene);
        d->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
        d->getKeypadDispatcher()->addDelegate(this);
        FyxUtils::umengEvent0("started");
        writable = engine::FileUtils::shared().getWritablePath();
        settingsPath = engine::SettingsStore::shared().path();
    }
    void enterBackground() override {}
    void enterForeground() override {}
    void end() override {
        ++ends;
        // Taken while the director is still there, to be compared with the host's own count after
        // the run.
        framesAtEnd = engine::Director::getInstance()->getTotalFrames();
    }

    // note returns true, which claims the finger; a targeted delegate gets the later moves and the
    // end only for fingers it claimed.
    bool onTouchBegan(engine::Touch* t) override { return note("began", t); }
    void onTouchMoved(engine::Touch* t) override { note("moved", t); }
    void onTouchEnded(engine::Touch* t) override { note("ended", t); }
    // Does not stop anything itself: it sends action 16 over the bridge, and the host decides to
    // end the run.
    void keyBackClicked() override { FyxUtils::callaction_void(16, ""); }

    std::vector<Touched> touches;
    int starts = 0, ends = 0;
    unsigned framesAtEnd = 0;
    int64_t startMicros = 0;
    std::string writable, settingsPath;

private:
    // Microseconds since start become seconds. Under the fast option the clock is virtual, so
    // these times do not depend on the speed of the machine.
    bool note(const char* phase, engine::Touch* t) {
        touches.push_back({phase, t->getLocation(),
                           static_cast<double>(engine::Clock::current().monotonicMicros() - startMicros) / 1e6});
        return true;
    }
};

class HostLoopTest : public ::testing::Test {
protected:
    // The common base of the runs: no window, virtual time, a fixed seed, and all output inside
    // the test's own scratch folder. Neither a frame count nor a time limit is set, so each test
    // has to bring its own end.
    HostOptions options() {
        HostOptions o;
        o.headless = true;
        o.fast = true;
        o.seed = 7;
        o.dataDir = dir / "data";
        o.bridgeLogPath = dir / "bridge.jsonl";
        return o;
    }
    // Pictures loaded by the test are autoreleased, and no frame drains the pool after the run.
    void TearDown() override { engine::AutoreleasePool::shared().drain(); }
    std::string script(const std::string& text) { return dir.write("script.txt", text); }
    // The Ref holds its own reference, so the picture stays alive even if the autorelease pool is
    // drained.
    static engine::Ref<engine::Image> load(const std::string& path) {
        return engine::Ref<engine::Image>(engine::Image::createWithFile(path));
    }

    enginetest::ScratchFolder dir;
    enginetest::LogCapture log;
    TestApp app;
};

TEST_F(HostLoopTest, AScriptTapsDragsAndTakesAScreenshotOnVirtualTime) {
    HostOptions o = options();
    const std::string shot = dir / "shot.png";
    // The screenshot stands between tap and drag, and quit before the 500 frames, so a command
    // that ran out of turn would show in the results.
    o.scriptPath =
        script("wait 0.5\ntap 100 200\nscreenshot " + shot + "\ndrag 600 300 800 300 0.25\nquit\nframes 500\n");
    HostLoop loop(o);
    ASSERT_EQ(loop.run(app), 0) << log.dump();
    EXPECT_EQ(app.starts, 1);
    EXPECT_EQ(app.ends, 1);

    // The tap: down and up at the point asked for, half a virtual second in, one frame apart.
    ASSERT_GE(app.touches.size(), 4u);
    EXPECT_EQ(app.touches[0].phase, "began");
    EXPECT_EQ(app.touches[0].at, Vec2(100, 200));
    // A wait ends on a frame boundary, so up to two frames of 1/60 s are allowed either way.
    EXPECT_NEAR(app.touches[0].seconds, 0.5, 2.0 / 60);
    EXPECT_EQ(app.touches[1].phase, "ended");
    EXPECT_NEAR(app.touches[1].seconds - app.touches[0].seconds, 1.0 / 60, 1e-4);
    // The drag: from its start to its end over a quarter of a second, moving every frame.
    EXPECT_EQ(app.touches[2].phase, "began");
    EXPECT_EQ(app.touches[2].at, Vec2(600, 300));
    EXPECT_EQ(app.touches.back().phase, "ended");
    EXPECT_EQ(app.touches.back().at, Vec2(800, 300));
    // The end of the drag may fall one frame early or late; the small extra absorbs floating point
    // error.
    EXPECT_NEAR(app.touches.back().seconds - app.touches[2].seconds, 0.25, 1.0 / 60 + 1e-6);
    // Two events belong to the tap, and a quarter of a second at 60 frames a second gives at least
    // 15 for the drag.
    EXPECT_GE(app.touches.size(), 2u + 15u);
    // `quit` stopped the run: the 500 frames after it never ran.
    EXPECT_LT(loop.framesRun(), 100);

    // The screenshot is the window's size, rows from the top as the player sees them.
    engine::Ref<engine::Image> image = load(shot);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getWidth(), 1024);
    EXPECT_EQ(image->getHeight(), 768);
    // Picture rows count from the top: row 400 lies well under the band and shows the red half,
    // while row 20 is about y 748 and falls inside the band, which starts at 700.
    EXPECT_EQ(image->getPixel(100, 400), (engine::Color4B{255, 0, 0, 255}));
    EXPECT_EQ(image->getPixel(900, 400), (engine::Color4B{0, 0, 255, 255}));
    EXPECT_EQ(image->getPixel(100, 20), (engine::Color4B{0, 255, 0, 255}));
}

TEST_F(HostLoopTest, TheDataFolderIsMadeAndHoldsTheSettingsAndTheBridgeRecords) {
    HostOptions o = options();
    // None of these folders exists yet, so the run has to make the parents as well.
    o.dataDir = dir / "deep/er/brimble";
    o.frames = 3;
    HostLoop loop(o);
    ASSERT_EQ(loop.run(app), 0) << log.dump();
    EXPECT_EQ(loop.framesRun(), 3);
    // The host and the director count frames separately, and both must arrive at the limit.
    EXPECT_EQ(app.framesAtEnd, 3u);
    EXPECT_EQ(app.writable, dir / "deep/er/brimble/");
    EXPECT_EQ(app.settingsPath, dir / "deep/er/brimble/settings.db");
    EXPECT_TRUE(std::filesystem::exists(dir / "deep/er/brimble/settings.db"));
    struct stat st {};
    ASSERT_EQ(::stat((dir / "deep/er/brimble").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    // The app's analytics event went through the bridge: logged and written locally.
    std::ifstream bridgeLog(dir / "bridge.jsonl");
    std::string first;
    // Only the first line is read. The event is sent from start, so this also shows that no other
    // request was recorded before it.
    std::getline(bridgeLog, first);
    EXPECT_EQ(first, "{\"dir\":\"request\",\"kind\":\"void\",\"code\":43,\"tag\":0,\"text\":\"started\"}");
    EXPECT_NE(enginetest::ScratchFolder::read(dir / "deep/er/brimble/analytics.log").find(" started"),
              std::string::npos);
    // Everything the run set up is taken down again.
    EXPECT_EQ(FyxUtils::getHostPort(), nullptr);
    EXPECT_FALSE(engine::SettingsStore::shared().isOpen());
    EXPECT_NE(engine::FileUtils::shared().getWritablePath(), dir / "deep/er/brimble/");
}

TEST_F(HostLoopTest, HeadlessAudioUsesTheDummyDriverUnlessTheUserChoseOne) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied into a string, as the pointer from getenv may not survive the changes to the variable
    // below.
    const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    HostOptions o = options();
    o.frames = 1;
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_EQ(HostLoop(o).run(app), 0);
    // The run sets the variable in this process and leaves it set, so it can be read afterwards.
    EXPECT_STREQ(std::getenv("SDL_AUDIODRIVER"), "dummy");
    // Any value already present counts as the user's choice and must come through the run
    // unchanged.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    TestApp second;
    ASSERT_EQ(HostLoop(o).run(second), 0);
    EXPECT_STREQ(std::getenv("SDL_AUDIODRIVER"), "disk");
    if (saved)
        setenv("SDL_AUDIODRIVER", saved->c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

TEST_F(HostLoopTest, SecondsCountVirtualTimeUnderFast) {
    HostOptions o = options();
    o.seconds = 0.5;
    HostLoop loop(o);
    ASSERT_EQ(loop.run(app), 0);
    // 0.5 s at 60 frames a second is 30 frames. The count is exact because each frame moves the
    // virtual clock by the same step.
    EXPECT_EQ(loop.framesRun(), 30);
}

TEST_F(HostLoopTest, TheGameQuittingThroughTheBridgeStopsTheHost) {
    HostOptions o = options();
    // The 600 frames are there to keep the script busy: if the quit request were lost, the frame
    // count would give it away.
    o.scriptPath = script("wait 0.1\nkey back\nframes 600\n");
    HostLoop loop(o);
    ASSERT_EQ(loop.run(app), 0) << log.dump();
    // The back key (about frame 7) asked for host action 16; under --fast the host's quit event
    // reaches the game in that same frame and ends the director, long before the 600 frames.
    EXPECT_GE(loop.framesRun(), 6);
    EXPECT_LE(loop.framesRun(), 8);
    EXPECT_EQ(app.ends, 1);
    EXPECT_NE(
        enginetest::ScratchFolder::read(dir / "bridge.jsonl").find("\"kind\":\"event\",\"code\":16,\"action\":16"),
        std::string::npos);
}

TEST_F(HostLoopTest, AHeadlessScriptRunOutEndsTheRun) {
    HostOptions o = options();
    // With no other limit set, the end of the script is what stops a run without a window;
    // otherwise this test would never return.
    o.scriptPath = script("frames 5\n");
    HostLoop loop(o);
    ASSERT_EQ(loop.run(app), 0);
    EXPECT_EQ(loop.framesRun(), 5);
}

TEST_F(HostLoopTest, AScriptWithErrorsStopsBeforeTheGameStarts) {
    HostOptions o = options();
    // The first line is valid and the fault is in the second, yet the game must not start: the
    // script is checked as a whole before any of it runs.
    o.scriptPath = script("wait 1\ntap here\n");
    testing::internal::CaptureStderr();
    // Exit code 2 stands for bad input, the same as for bad command line arguments; a failure
    // during the run gives 1.
    EXPECT_EQ(HostLoop(o).run(app), 2);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("line 2: tap needs X Y"), std::string::npos) << err;
    EXPECT_EQ(app.starts, 0);
}

TEST_F(HostLoopTest, AFailedScreenshotFailsTheRun) {
    HostOptions o = options();
    o.frames = 1;
    // The parent folders do not exist and are not made for a screenshot, so writing it fails after
    // the frame has run.
    o.screenshotPath = dir / "no/such/folder/shot.png";
    EXPECT_EQ(HostLoop(o).run(app), 1);
    EXPECT_TRUE(log.has({"no/such/folder/shot.png"}));
}

TEST_F(HostLoopTest, TheEndScreenshotAndAnotherRunInTheSameProcess) {
    HostOptions o = options();
    o.frames = 2;
    // Filling 640 by 360 scales the canvas by 640 / 1024 = 0.625 to a height of 480. The 120 rows
    // too many go half at the top and half at the bottom, and the band is only 68 * 0.625 = 42.5
    // rows high, so the upper 60 swallow it.
    o.windowWidth = 640;
    o.windowHeight = 360;
    o.screenshotPath = dir / "end.png";
    ASSERT_EQ(HostLoop(o).run(app), 0);
    // A new app for the second run, so its counters and touches start from nothing.
    TestApp second;
    o.windowWidth = 800;
    o.windowHeight = 600;
    o.screenshotPath = dir / "end2.png";
    ASSERT_EQ(HostLoop(o).run(second), 0) << log.dump();
    engine::Ref<engine::Image> a = load(dir / "end.png"), b = load(dir / "end2.png");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->getWidth(), 640);
    EXPECT_EQ(a->getHeight(), 360);
    EXPECT_EQ(b->getWidth(), 800);
    EXPECT_EQ(b->getHeight(), 600);
    // 16:9 crops the canvas top and bottom: the green band at the top is cut off.
    EXPECT_EQ(a->getPixel(50, 5), (engine::Color4B{255, 0, 0, 255}));
    // 800 by 600 has the canvas's own 4:3 shape, so nothing is cropped and row 5 still shows the
    // band.
    EXPECT_EQ(b->getPixel(50, 5), (engine::Color4B{0, 255, 0, 255}));
}

TEST(HostBinary, RunsHeadlessForTenFramesAndWritesTheScreenshot) {
    enginetest::ScratchFolder dir;
    const std::string shot = dir / "shot.png";
    // timeout ends a hanging program after 60 seconds with a non-zero exit code, so the test fails
    // and does not block. The quotes keep paths with spaces in one piece.
    const std::string command = std::string("timeout 60 '") + BRIMBLE_EXE +
                                "' --headless --fast --frames 10 --screenshot '" + shot + "' --data-dir '" +
                                (dir / "data") + "' > '" + (dir / "out.txt") + "' 2>&1";
    const int status = std::system(command.c_str());
    // system returns a wait status and not the exit code, so it must be a normal exit before
    // WEXITSTATUS means anything.
    ASSERT_TRUE(WIFEXITED(status)) << command;
    EXPECT_EQ(WEXITSTATUS(status), 0) << enginetest::ScratchFolder::read(dir / "out.txt");
    engine::Ref<engine::Image> image(engine::Image::createWithFile(shot));
    ASSERT_TRUE(image) << enginetest::ScratchFolder::read(dir / "out.txt");
    EXPECT_EQ(image->getWidth(), 1024);
    EXPECT_EQ(image->getHeight(), 768);
    EXPECT_TRUE(std::filesystem::exists(dir / "data/settings.db"));
    EXPECT_NE(enginetest::ScratchFolder::read(dir / "out.txt").find("stopped after 10 frames"), std::string::npos);
    // Gives up the test's reference first, so that draining the pool can free the picture. There
    // is no fixture here whose TearDown would do it.
    image = nullptr;
    engine::AutoreleasePool::shared().drain();
}

TEST(HostBinary, BadArgumentsExitWithUsage) {
    enginetest::ScratchFolder dir;
    const std::string command =
        std::string("timeout 60 '") + BRIMBLE_EXE + "' --frames nope > '" + (dir / "out.txt") + "' 2>&1";
    // The arguments are refused before a run begins, so no data folder or screenshot path is
    // needed.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    const std::string out = enginetest::ScratchFolder::read(dir / "out.txt");
    // The message must name both the flag and the rejected value, with the usage text printed as
    // well.
    EXPECT_NE(out.find("--frames: 'nope'"), std::string::npos) << out;
    EXPECT_NE(out.find("usage: brimble"), std::string::npos);
}

}  // namespace
