// The director: screen metrics, scene changes and their order, pause, and work from other threads.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/base/WeakRef.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionFade.h"
#include "engine/director/View.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/touch/TouchDispatcher.h"
#include "support/Stage.h"

namespace {

using namespace engine;

// Shared by the scenes of a test, in call order. It outlives each test, so the fixture clears it
// in SetUp, and tests clear it again to look at one step alone.
std::vector<std::string> gLog;

// A scene that logs its life cycle. Each override calls the base first and logs afterwards, so an
// entry means the base step is done, and anything the base step itself logged comes earlier in the
// list.
struct RecScene : Scene {
    // The new scene is autoreleased, so the release pool also holds it until a frame passes. A
    // test that expects a "destroy" entry at a given moment must run a frame beforehand.
    static RecScene* make(const std::string& n) { auto* s = new RecScene(); s->setName(n); s->autorelease(); return s; }
    ~RecScene() override { gLog.push_back("destroy " + getName()); }
    void onEnter() override { Scene::onEnter(); gLog.push_back("enter " + getName()); }
    void onEnterTransitionDidFinish() override { Scene::onEnterTransitionDidFinish(); gLog.push_back("finish " + getName()); }
    void onExitTransitionDidStart() override { Scene::onExitTransitionDidStart(); gLog.push_back("exitstart " + getName()); }
    void onExit() override { Scene::onExit(); gLog.push_back("exit " + getName()); }
    void cleanup() override { Scene::cleanup(); gLog.push_back("cleanup " + getName()); }
    void tick(float) { ++ticks; }
    int ticks = 0;
};

// A frame size in pixels and the metrics expected for a 1024 x 768 canvas. The scale is the larger
// of w / 1024 and h / 768, the visible size is the frame divided by it, and the origin is half of
// what is cropped.
struct MetricsCase {
    float w, h;
    float visibleW, visibleH, originX, originY, scale;
};

class DirectorMetrics : public ::testing::TestWithParam<MetricsCase> {};

TEST_P(DirectorMetrics, NoBorderPolicyCropsNeverStretches) {
    const MetricsCase& c = GetParam();
    test::Stage stage(Size(c.w, c.h));
    Director& d = stage.director();
    EXPECT_EQ(d.getWinSize(), Size(1024, 768));
    EXPECT_NEAR(d.getVisibleSize().width, c.visibleW, 0.01);
    EXPECT_NEAR(d.getVisibleSize().height, c.visibleH, 0.01);
    EXPECT_NEAR(d.getVisibleOrigin().x, c.originX, 0.01);
    EXPECT_NEAR(d.getVisibleOrigin().y, c.originY, 0.01);
    View* v = d.getView();
    EXPECT_NEAR(v->getScaleX(), c.scale, 1e-4);
    EXPECT_NEAR(v->getScaleY(), c.scale, 1e-4);
    // The viewport holds the whole canvas, centred on the frame.
    Rect vp = v->getViewPortRect();
    // For a 1920 x 1080 frame the viewport is 1920 x 1440 and starts at y = (1080 - 1440) / 2 =
    // -180, so it overhangs the frame equally above and below.
    EXPECT_NEAR(vp.size.width, 1024 * c.scale, 0.01);
    EXPECT_NEAR(vp.origin.y, (c.h - 768 * c.scale) / 2, 0.01);
    // The visible origin maps to the frame's bottom-left pixel (top-left is y = h in window terms).
    Vec2 px = v->designToScreen(d.getVisibleOrigin());
    EXPECT_NEAR(px.x, 0, 0.01);
    EXPECT_NEAR(px.y, c.h, 0.01);
    // Window y grows downwards, so (w, 0) is the top-right pixel and must map to the far corner of
    // the visible area.
    Vec2 back = v->screenToDesign(Vec2(c.w, 0));
    EXPECT_NEAR(back.x, c.originX + c.visibleW, 0.01);
    EXPECT_NEAR(back.y, c.originY + c.visibleH, 0.01);
}

// With 1920 x 1080 the width decides: the scale is 1.875, 1080 / 1.875 = 576 units stay visible,
// and (768 - 576) / 2 = 96 are cut at the bottom. With 768 x 1024 the height decides: the scale is
// 1.3333, 576 of 1024 units of width remain, and 224 are cut at the left.
INSTANTIATE_TEST_SUITE_P(Frames, DirectorMetrics,
                         ::testing::Values(MetricsCase{1024, 768, 1024, 768, 0, 0, 1},
                                           MetricsCase{2048, 1536, 1024, 768, 0, 0, 2},
                                           MetricsCase{1920, 1080, 1024, 576, 0, 96, 1.875f},
                                           MetricsCase{1366, 768, 1024, 575.72f, 0, 96.14f, 1.333984f},
                                           MetricsCase{768, 1024, 576, 768, 224, 0, 1.333333f}));

class DirectorScenes : public ::testing::Test {
protected:
    void SetUp() override { gLog.clear(); }
    test::Stage stage;
};

TEST_F(DirectorScenes, PlainReplaceHappensAtTheEndOfTheFrameInOrder) {
    stage.run(RecScene::make("A"));
    stage.frame();  // the release pool lets go of the new scene: only the director holds it
    gLog.clear();
    stage.director().replaceScene(RecScene::make("B"));
    EXPECT_EQ(stage.director().getRunningScene()->getName(), "A");  // not yet: the caller finishes first
    stage.frame();
    // The old scene is fully gone before the new one enters, so the two never overlap in a plain
    // replace. The fade tested below orders this differently.
    EXPECT_EQ(gLog, (std::vector<std::string>{"exitstart A", "exit A", "cleanup A", "destroy A", "enter B", "finish B"}));
    EXPECT_EQ(stage.director().getRunningScene()->getName(), "B");
}

TEST_F(DirectorScenes, FadeKeepsOldSceneRunningAndFinishesAfterItLetGoOfIt) {
    auto* a = RecScene::make("A");
    stage.run(a);
    // An interval of 0 makes the tick count rise with the frames, which shows whether the outgoing
    // scene is still being updated.
    a->schedule(Handler<void(float)>(a, &RecScene::tick), 0.f);
    gLog.clear();
    auto* b = RecScene::make("B");
    stage.director().replaceScene(b, 0.5f);
    stage.frame();
    EXPECT_TRUE(stage.director().isInTransition());
    // There is no "exit A" yet: during the fade A has only been told that its exit began, while B
    // has already entered but not finished entering.
    EXPECT_EQ(gLog, (std::vector<std::string>{"exitstart A", "enter B"}));
    // While a fade runs, the running scene is the transition itself, neither A nor B. Code that
    // compares getRunningScene with its own scene has to allow for this.
    auto* fade = dynamic_cast<TransitionFade*>(stage.director().getRunningScene());
    ASSERT_NE(fade, nullptr);
    const int ticksBefore = a->ticks;
    // The fade lasts 0.5 s, so its middle is at 0.25 s. At about 0.2 s the old scene still shows
    // under a largely opaque overlay, and at about 0.3 s the new one has taken its place.
    stage.advance(0.2);
    EXPECT_GT(a->ticks, ticksBefore);  // the outgoing scene keeps running during the fade
    EXPECT_FALSE(fade->isShowingInScene());
    EXPECT_GT(fade->getOverlay()->getOpacity(), 150);
    stage.advance(0.1);
    EXPECT_TRUE(fade->isShowingInScene());
    gLog.clear();
    stage.advance(0.25);
    EXPECT_FALSE(stage.director().isInTransition());
    // B is told that it has finished only after A is destroyed, so the end of B's entry can count
    // on A's resources having been let go.
    EXPECT_EQ(gLog, (std::vector<std::string>{"exit A", "cleanup A", "destroy A", "finish B"}));
    EXPECT_EQ(stage.director().getRunningScene(), b);
}

TEST_F(DirectorScenes, ChangesAskedDuringAFadeWaitAndAreNeitherLostNorDoubled) {
    stage.run(RecScene::make("A"));
    auto* b = RecScene::make("B");
    stage.director().replaceScene(b, 0.5f);
    stage.frame();
    auto* c = RecScene::make("C");
    // The fade to B is already under way, so this request is queued. The second request for C adds
    // nothing, and neither does the one for B, which leaves one pending change.
    stage.director().replaceScene(c);
    stage.director().replaceScene(c);  // asked twice: applied once
    stage.director().replaceScene(b);  // the scene fading in: nothing more
    EXPECT_EQ(stage.director().pendingSceneChanges(), 1u);
    // 0.3 s is still inside the 0.5 s fade, so C keeps waiting. The next 0.5 s passes its end, and
    // the queued change is then applied without a fade.
    stage.advance(0.3);
    EXPECT_TRUE(stage.director().isInTransition());
    stage.advance(0.5);
    EXPECT_EQ(stage.director().getRunningScene(), c);
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "enter C"), 1);
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "finish B"), 1);
    EXPECT_EQ(stage.director().pendingSceneChanges(), 0u);
}

TEST_F(DirectorScenes, TouchesAreNotDispatchedDuringAFade) {
    stage.run(RecScene::make("A"));
    stage.director().replaceScene(RecScene::make("B"), 0.5f);
    stage.frame();
    EXPECT_FALSE(stage.director().getTouchDispatcher()->isDispatchingEvents());
    // 0.6 s outlasts the 0.5 s fade, after which dispatching must be switched on again.
    stage.advance(0.6);
    EXPECT_TRUE(stage.director().getTouchDispatcher()->isDispatchingEvents());
}

TEST_F(DirectorScenes, PauseFreezesTimersAndDelaysContinueWithTheirRemainingTime) {
    auto* a = RecScene::make("A");
    stage.run(a);
    int fired = 0;
    // The 2.0 s delay has 0.5 s left when the pause begins at 1.5 s, and the 30 s spent paused do
    // not count. After resuming, 0.45 s brings it to 1.95 s, which is too early, and another 0.1 s
    // to 2.05 s, when it fires once.
    a->scheduleOnce(Handler<void(float)>(a, [&](float) { ++fired; }), 2.0f);
    stage.advance(1.5);
    stage.director().pause();
    stage.advance(30);
    EXPECT_EQ(fired, 0);
    stage.director().resume();
    stage.advance(0.45);
    EXPECT_EQ(fired, 0);
    stage.advance(0.1);
    EXPECT_EQ(fired, 1);
}

TEST_F(DirectorScenes, WorkFromOtherThreadsRunsOnTheGameThreadInOrder) {
    stage.run(RecScene::make("A"));
    std::vector<int> order;
    std::thread::id gameThread = std::this_thread::get_id();
    std::atomic<bool> allOnGameThread{true};
    std::thread t([&] {
        for (int i = 0; i < 100; ++i)
            stage.director().runOnGameThread([&, i] {
                if (std::this_thread::get_id() != gameThread) allOnGameThread = false;
                order.push_back(i);
            });
    });
    // Joining first means that all 100 calls are queued before the frame runs. The list is still
    // empty at that point, which shows that queued work waits for a frame.
    t.join();
    EXPECT_TRUE(order.empty());
    stage.frame();
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
    EXPECT_TRUE(allOnGameThread);
}

TEST_F(DirectorScenes, EndExitsTheRunningScene) {
    stage.run(RecScene::make("A"));
    // This frame lets the release pool drop its hold on A. Without it, end() would not be letting
    // go of the last reference, and "destroy A" could be absent from the log.
    stage.frame();
    gLog.clear();
    stage.director().end();
    EXPECT_TRUE(stage.director().isEnded());
    EXPECT_EQ(stage.director().getRunningScene(), nullptr);
    EXPECT_EQ(gLog, (std::vector<std::string>{"exitstart A", "exit A", "cleanup A", "destroy A"}));
}

}  // namespace
