// Interval and instant actions on a node: values at chosen times, table-driven. Each case
// starts from a node at (10, 20), scale 1, rotation 0, opacity 255, white, visible.

#include <functional>
#include <string>
#include <vector>

#include "ActionFixture.h"
#include "engine/actions/Actions.h"
#include "engine/base/Integer.h"

namespace test {
namespace {

using namespace engine;

class ActionIntervalTest : public ActionFixture {};

// One table row. The row holds functions instead of objects because the table is built before any
// node exists, and each action is made only when its row runs.
struct Case {
    std::string name;
    std::function<Action*()> make;
    std::function<void(Node*)> prepare;  // may be empty
    std::vector<float> dts;              // the steps, in seconds
    // Returns one float per component, in the same order and number as expected, so a single
    // comparison loop serves positions, colours and flags alike.
    std::function<std::vector<float>(Node*)> read;
    std::vector<float> expected;
};

std::vector<float> pos(Node* n) { return {n->getPositionX(), n->getPositionY()}; }
std::vector<float> scale(Node* n) { return {n->getScaleX(), n->getScaleY()}; }
std::vector<float> rot(Node* n) { return {n->getRotation()}; }
std::vector<float> skew(Node* n) { return {n->getSkewX(), n->getSkewY()}; }
// Opacity and colour are stored as whole numbers, so rows that land between two values expect the
// rounded one: FadeOut at half time is 127.5 and reads 128, FadeTo 100 is 177.5 and reads 178.
std::vector<float> opacity(Node* n) { return {static_cast<float>(n->getOpacity())}; }
std::vector<float> color(Node* n) {
    const Color3B c = n->getColor();
    return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b)};
}
std::vector<float> visible(Node* n) { return {n->isVisible() ? 1.f : 0.f}; }

// Runs each row on its own node and compares the property only after the last step, so a row with
// two steps also checks that progress adds up across updates. "By" rows are relative to the
// prepared start: ScaleBy 2 from 1.5 heads for 3 and reads 2.25 half-way.
TEST_F(ActionIntervalTest, ValuesAtChosenTimes) {
    // Some expected values need working out. Blink with 2 blinks in 1 s gives each 0.5 s, hidden
    // for the first 0.25 s, so 0.1 is hidden, 0.3 shown and 0.6 hidden again. JumpBy with 2 hops
    // peaks at 0.25 s, where y is 20 + 50 = 70, and touches down at 0.5 s. RotateTo measures the
    // start back from the target along the short way, so 1500 counts as 60 and -170 as 190;
    // half-way these read 30 and 180, not 1470 and -180.
    const std::vector<Case> cases = {
        {"MoveTo quarter", [] { return MoveTo::create(1.f, Vec2(110, 220)); }, {}, {0.25f}, pos, {35, 70}},
        {"MoveTo two steps", [] { return MoveTo::create(1.f, Vec2(110, 220)); }, {}, {0.25f, 0.25f}, pos, {60, 120}},
        {"MoveTo past the end", [] { return MoveTo::create(1.f, Vec2(110, 220)); }, {}, {0.5f, 2.f}, pos, {110, 220}},
        {"MoveBy", [] { return MoveBy::create(0.5f, Vec2(100, -20)); }, {}, {0.125f}, pos, {35, 15}},
        {"MoveBy end", [] { return MoveBy::create(0.5f, Vec2(100, -20)); }, {}, {0.5f}, pos, {110, 0}},
        {"ScaleTo uniform", [] { return ScaleTo::create(1.f, 3.f); }, {}, {0.5f}, scale, {2, 2}},
        {"ScaleTo x/y", [] { return ScaleTo::create(1.f, 2.f, 0.5f); }, {}, {0.25f}, scale, {1.25f, 0.875f}},
        {"ScaleBy", [] { return ScaleBy::create(1.f, 2.f); }, [](Node* n) { n->setScale(1.5f); }, {0.5f}, scale,
         {2.25f, 2.25f}},
        {"ScaleBy end", [] { return ScaleBy::create(1.f, 2.f, 3.f); }, [](Node* n) { n->setScale(1.5f); }, {1.f},
         scale, {3.f, 4.5f}},
        {"RotateBy many turns", [] { return RotateBy::create(1.f, 1500.f); }, {}, {0.5f}, rot, {750}},
        {"RotateBy end", [] { return RotateBy::create(1.f, 1500.f); }, {}, {1.f}, rot, {1500}},
        {"RotateTo", [] { return RotateTo::create(0.5f, -5.f); }, {}, {0.25f}, rot, {-2.5f}},
        // From 1500 degrees (= 60) to 0 the short way is -60 degrees.
        {"RotateTo from many turns", [] { return RotateTo::create(1.f, 0.f); },
         [](Node* n) { n->setRotation(1500.f); }, {0.5f}, rot, {30}},
        {"RotateTo lands exactly", [] { return RotateTo::create(1.f, 0.f); },
         [](Node* n) { n->setRotation(1500.f); }, {1.f}, rot, {0}},
        // From -170 to 170 the short way crosses 180, a 20 degree turn.
        {"RotateTo across 180", [] { return RotateTo::create(1.f, 170.f); },
         [](Node* n) { n->setRotation(-170.f); }, {0.5f}, rot, {180}},
        {"FadeOut", [] { return FadeOut::create(1.f); }, {}, {0.5f}, opacity, {128}},
        {"FadeOut end", [] { return FadeOut::create(0.01f); }, {}, {1.f / 60}, opacity, {0}},
        {"FadeIn", [] { return FadeIn::create(1.f); }, [](Node* n) { n->setOpacity(0); }, {0.25f}, opacity, {64}},
        {"FadeTo", [] { return FadeTo::create(1.f, 100); }, {}, {0.5f}, opacity, {178}},
        {"FadeIn keeps hidden", [] { return FadeIn::create(0.2f); }, [](Node* n) { n->setVisible(false); }, {1.f},
         visible, {0}},
        {"TintTo", [] { return TintTo::create(1.f, 0, 128, 255); }, {}, {0.5f}, color, {128, 192, 255}},
        {"TintBy", [] { return TintBy::create(1.f, -100, 50, 0); },
         [](Node* n) { n->setColor({200, 200, 200}); }, {0.5f}, color, {150, 225, 200}},
        {"TintBy clamps", [] { return TintBy::create(1.f, -300, 100, 0); },
         [](Node* n) { n->setColor({200, 200, 200}); }, {1.f}, color, {0, 255, 200}},
        {"Blink first half hidden", [] { return Blink::create(1.f, 2); }, {}, {0.1f}, visible, {0}},
        {"Blink second half shown", [] { return Blink::create(1.f, 2); }, {}, {0.3f}, visible, {1}},
        {"Blink second blink hidden", [] { return Blink::create(1.f, 2); }, {}, {0.3f, 0.3f}, visible, {0}},
        {"Blink restores shown", [] { return Blink::create(1.f, 3); }, {}, {0.1f, 1.f}, visible, {1}},
        {"Blink restores hidden", [] { return Blink::create(1.f, 3); }, [](Node* n) { n->setVisible(false); },
         {0.3f, 1.f}, visible, {0}},
        // B(t) = (1-t)³P0 + 3t(1-t)²P1 + 3t²(1-t)P2 + t³P3 with P0 = (10, 20).
        {"BezierTo half", [] { return BezierTo::create(1.f, Vec2(0, 100), Vec2(100, 100), Vec2(100, 0)); }, {},
         {0.5f}, pos, {51.25f, 77.5f}},
        {"BezierTo quarter", [] { return BezierTo::create(1.f, Vec2(0, 100), Vec2(100, 100), Vec2(100, 0)); }, {},
         {0.25f}, pos, {19.84375f, 64.6875f}},
        {"BezierTo end", [] { return BezierTo::create(2.f, Vec2(0, 100), Vec2(100, 100), Vec2(100, 0)); }, {},
         {1.f, 1.f}, pos, {100, 0}},
        {"BezierBy half", [] { return BezierBy::create(1.f, Vec2(0, 100), Vec2(100, 100), Vec2(100, 0)); }, {},
         {0.5f}, pos, {60, 95}},
        {"SkewTo", [] { return SkewTo::create(1.f, 30.f, -10.f); }, {}, {0.5f}, skew, {15, -5}},
        {"SkewBy", [] { return SkewBy::create(1.f, 10.f, 10.f); },
         [](Node* n) {
             // A skew that is not zero shows that the action adds to the current value: 5 + 10 =
             // 15 on both axes.
             n->setSkewX(5.f);
             n->setSkewY(5.f);
         },
         {1.f}, skew, {15, 15}},
        {"JumpBy top of a hop", [] { return JumpBy::create(1.f, Vec2(100, 0), 50.f, 2); }, {}, {0.25f}, pos,
         {35, 70}},
        {"JumpBy between hops", [] { return JumpBy::create(1.f, Vec2(100, 0), 50.f, 2); }, {}, {0.5f}, pos,
         {60, 20}},
        {"JumpBy end", [] { return JumpBy::create(1.f, Vec2(100, 0), 50.f, 2); }, {}, {1.f}, pos, {110, 20}},
        {"DelayTime changes nothing", [] { return DelayTime::create(0.5f); }, {}, {0.2f, 0.5f}, pos, {10, 20}},
        {"Place", [] { return Place::create(Vec2(-5, 7)); }, {}, {0.f}, pos, {-5, 7}},
        {"Show", [] { return Show::create(); }, [](Node* n) { n->setVisible(false); }, {0.f}, visible, {1}},
        {"Hide", [] { return Hide::create(); }, {}, {0.f}, visible, {0}},
        {"ToggleVisibility", [] { return ToggleVisibility::create(); }, {}, {0.f}, visible, {0}},
        {"Hide reversed", [] { return Hide::create()->reverse(); }, [](Node* n) { n->setVisible(false); }, {0.f},
         visible, {1}},
    };
    for (const Case& c : cases) {
        // Puts the row's name into any failure message, since all rows share the same assertion
        // lines.
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        // Must come before runAction and the first step, because the action takes its start values
        // from the node.
        if (c.prepare) c.prepare(n);
        n->runAction(c.make());
        for (float dt : c.dts) step(dt);
        const std::vector<float> got = c.read(n);
        // Fatal on a mismatch, because the loop below indexes expected by the size of got.
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-3f) << "component " << i;
        // Many rows stop before their action ends. Removing the node with its actions keeps them
        // from stepping along with later rows, which share the same manager.
        n->removeFromParent();
    }
}

TEST_F(ActionIntervalTest, ZeroDurationFinishesOnTheFirstStepWithTheEndValue) {
    Node* n = addNode();
    n->runAction(MoveTo::create(0.f, Vec2(50, 60)));
    n->runAction(DelayTime::create(0.f));
    // Elapsed time and duration are both zero here, so progress cannot come from dividing one by
    // the other; the action has to jump to its end value and finish at once.
    step(0.f);
    EXPECT_EQ(n->getPosition(), Vec2(50, 60));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionIntervalTest, FinishesInTheStepThatReachesTheEnd) {
    Node* n = addNode();
    n->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
    // 29 frames are about 0.483 s, just short of the end, so the action must still be running.
    steps(29, 1.f / 60);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    // Thirty float additions of 1/60 need not give exactly 0.5, so this catches an action that
    // would linger for one more frame.
    steps(1, 1.f / 60);  // 30 frames of 1/60 s make the half second
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(n->getPositionX(), 40.f, 1e-4f);
}

TEST_F(ActionIntervalTest, ProgressActionsDriveAProgressTarget) {
    auto* bar = add(ProgressNode::create());
    // ProgressTo starts from whatever the bar shows: half-way from 40 to 100 is 70.
    bar->percent = 40.f;
    bar->runAction(ProgressTo::create(1.f, 100.f));
    step(0.5f);
    EXPECT_FLOAT_EQ(bar->percent, 70.f);
    step(0.5f);
    EXPECT_FLOAT_EQ(bar->percent, 100.f);

    // Reversing swaps the two ends, so the bar runs from 100 down to 0; 0.375 s is a quarter of
    // 1.5 s, which leaves 75.
    bar->runAction(ProgressFromTo::create(1.5f, 0.f, 100.f)->reverse());
    step(0.375f);
    EXPECT_FLOAT_EQ(bar->percent, 75.f);
}

TEST_F(ActionIntervalTest, ProgressOnAPlainNodeIsLoggedAndIgnored) {
    Node* n = addNode();
    // A plain Node does not implement ProgressTarget, so there is nothing to write the percentage
    // to.
    n->runAction(ProgressFromTo::create(0.5f, 0.f, 100.f));
    step(0.25f);
    EXPECT_TRUE(logged("not a progress bar"));
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);  // it still lasts its duration
    step(0.25f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

// Uses four distinct Integer objects as animation frames. Only their identity matters: the tests
// ask which object the node holds, not what number is inside it.
class ActionAnimateTest : public ActionIntervalTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, because add() puts the node into the scene created
        // there.
        ActionIntervalTest::SetUp();
        for (int i = 0; i < 4; ++i) frames_.emplace_back(Integer::create(i));
        original_ = Integer::create(99);
        node_ = add(FrameNode::create());
        // Assigned directly instead of through setDisplayFrameObject, so shown stays empty and
        // later counts only the frames set by the action.
        node_->frame = original_.get();
    }
    // Four frames of 0.08 s make one loop of 0.32 s. The list passes raw pointers, while frames_
    // holds the owning references for the whole test.
    Animation* animation(unsigned loops = 1) {
        std::vector<Object*> list;
        for (auto& f : frames_) list.push_back(f.get());
        return Animation::create(list, 0.08f, loops);
    }
    // Gives the index of the frame on display, 99 for the original frame, or -1 for anything else,
    // including no frame at all.
    int shownIndex() const {
        for (size_t i = 0; i < frames_.size(); ++i)
            if (node_->frame.get() == frames_[i].get()) return static_cast<int>(i);
        return node_->frame.get() == original_.get() ? 99 : -1;
    }
    std::vector<Ref<Object>> frames_;
    Ref<Object> original_;
    FrameNode* node_ = nullptr;
};

TEST_F(ActionAnimateTest, ShowsEachFrameForItsDelay) {
    node_->runAction(Animate::create(animation()));
    EXPECT_FLOAT_EQ(Animate::create(animation())->getDuration(), 0.32f);
    // Steps and the frame expected after each. The running times are 0.04, 0.09, 0.17, 0.25 and
    // 0.35 s, which avoid the frame borders at multiples of 0.08, where float rounding could tip
    // the result. The last one lies past the end and the final frame stays.
    const std::pair<float, int> timeline[] = {{0.04f, 0}, {0.05f, 1}, {0.08f, 2}, {0.08f, 3}, {0.1f, 3}};
    for (auto [dt, frame] : timeline) {
        step(dt);
        EXPECT_EQ(shownIndex(), frame);
    }
    EXPECT_EQ(node_->shown.size(), 4u);  // each frame set once, not every step
}

TEST_F(ActionAnimateTest, LoopsAndRestoresTheOriginalFrame) {
    Animation* a = animation(2);
    a->setRestoreOriginalFrame(true);
    node_->runAction(Animate::create(a));
    // 0.41 s is one full loop of 0.32 s plus 0.09 s, which falls in the frame that starts at 0.08
    // s.
    step(0.08f * 5 + 0.01f);  // the second loop's second frame
    EXPECT_EQ(shownIndex(), 1);
    // Runs past the full 0.64 s of both loops; only at the end is the original frame put back.
    step(1.f);
    EXPECT_EQ(shownIndex(), 99);
}

TEST_F(ActionAnimateTest, ReversePlaysTheFramesBackwards) {
    node_->runAction(Animate::create(animation())->reverse());
    step(0.01f);
    EXPECT_EQ(shownIndex(), 3);
    // Now at 0.09 s, one frame border further on, so the order 3, 2, 1, 0 has reached its second
    // entry.
    step(0.08f);
    EXPECT_EQ(shownIndex(), 2);
    step(1.f);
    EXPECT_EQ(shownIndex(), 0);
}

TEST_F(ActionAnimateTest, OnANodeWithoutFramesIsLoggedAndIgnored) {
    Node* n = addNode();
    n->runAction(Animate::create(animation()));
    // Without a FrameTarget the action has nowhere to put a frame, so a step must report this and
    // leave the node as it is.
    step(0.1f);
    EXPECT_TRUE(logged("cannot show frames"));
}

}  // namespace
}  // namespace test
