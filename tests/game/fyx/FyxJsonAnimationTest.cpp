// Keyframe animations of scene files: segment timing, the values each keyframe reaches, loops,
// tags, play and stop, every tween type, and animations following replaced nodes.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "FyxSceneFileFixture.h"
#include "engine/actions/Actions.h"
#include "fyx/nodes/FyxSprite.h"
#include "fyx/scenefile/FyxJsonAnimation.h"

namespace fyxscenetest {
namespace {

using engine::Vec2;

// Loads scene files into a layer, plays their named animations and steps the stage's clock,
// comparing node values with those worked out from the keyframes. The gap between frame ids times
// the unit time gives a segment's length, and positions count from the parent's anchor point,
// which is why kCentre is added for the fish. Most tests share anim.json, while the tween test
// writes its own file and checks it against separately written curves. Each advance goes on from
// the one before, so the waits in a test add up.
const Vec2 kCentre(512.f, 384.f);

class FyxJsonAnimationTest : public FyxSceneFileTest {};

TEST_F(FyxJsonAnimationTest, KeyframesBecomeSegmentsOfTheirFrameDistance) {
    FyxLayerJson* layer = load("scenefiles/anim.json");
    ASSERT_NE(layer, nullptr);
    FyxSprite* fish = layer->getSubSpriteByKey("fish");
    ASSERT_NE(fish, nullptr);
    // frameids 0, 10, 30 at 0.1 s: segments of 0, 1 and 2 s, 3 s in all.
    EXPECT_FLOAT_EQ(layer->getAnimationDuration("swim"), 3.f);
    EXPECT_FALSE(layer->isAnimationLoop("swim"));
    EXPECT_FALSE(layer->isAnimationPlaying("swim"));

    // With true, starting the animation first stops every action on its nodes; with false, only
    // those carrying the same tag.
    layer->playAnimation("swim", true);
    EXPECT_TRUE(layer->isAnimationPlaying("swim"));
    EXPECT_NE(fish->getActionByTag(42), nullptr);  // "ActionTag"
    stage.advance(0.5);
    // Without easing, half of the 1 s segment gives half of the 100 points and half of the 90
    // degrees.
    EXPECT_NEAR(fish->getPositionX(), kCentre.x + 50.f, 0.5f);  // halfway through the 1 s segment
    EXPECT_NEAR(fish->getRotation(), 45.f, 0.5f);
    stage.advance(0.5);
    // The second keyframe's values, positions measured from the parent's anchor point.
    EXPECT_NEAR(fish->getPositionX(), kCentre.x + 100.f, 0.01f);
    EXPECT_NEAR(fish->getPositionY(), kCentre.y, 0.01f);
    EXPECT_NEAR(fish->getRotation(), 90.f, 0.01f);
    EXPECT_NEAR(fish->getScaleX(), 2.f, 0.01f);
    EXPECT_NEAR(fish->getScaleY(), 3.f, 0.01f);
    // The fade ends at 0; one step of rounding is allowed.
    EXPECT_LE(fish->getOpacity(), 1);
    stage.advance(1.0);
    EXPECT_NEAR(fish->getPositionY(), kCentre.y + 100.f, 0.5f);  // halfway through the 2 s segment
    EXPECT_TRUE(layer->isAnimationPlaying("swim"));
    // 0.5 + 0.5 + 1.0 + 1.05 = 3.05 s, just past the 3 s total, so the animation has ended as well
    // as reached its last values.
    stage.advance(1.05);
    // The third keyframe, with every unspecified value at its default.
    EXPECT_NEAR(fish->getPositionY(), kCentre.y + 200.f, 0.01f);
    EXPECT_NEAR(fish->getRotation(), 0.f, 0.01f);
    EXPECT_NEAR(fish->getScaleX(), 1.f, 0.01f);
    EXPECT_EQ(fish->getOpacity(), 255);
    EXPECT_FALSE(layer->isAnimationPlaying("swim"));

    // The same actions run again from the start at the next play.
    fish->setPosition(Vec2(0.f, 0.f));
    // The fish was moved to (0, 0) first. Reaching kCentre.x + 100 after 1 s shows that the 0 s
    // first segment puts it back at the first keyframe and that targets are absolute, not added to
    // where the node stands.
    layer->playAnimation("swim", true);
    stage.advance(1.0);
    EXPECT_NEAR(fish->getPositionX(), kCentre.x + 100.f, 0.01f);
}

TEST_F(FyxJsonAnimationTest, LoopingAnimationsRepeatUntilStopped) {
    FyxLayerJson* layer = load("scenefiles/anim.json");
    ASSERT_NE(layer, nullptr);
    engine::Node* inner = layer->getSubNodeByKey("inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_TRUE(layer->isAnimationLoop("bob"));
    EXPECT_FLOAT_EQ(layer->getAnimationDuration("bob"), 0.5f);

    layer->playAnimation("bob", true);
    stage.advance(0.5);
    // (50, -20) from the centre of the 200 × 100 box.
    EXPECT_NEAR(inner->getPositionX(), 150.f, 0.5f);
    EXPECT_NEAR(inner->getPositionY(), 30.f, 0.5f);
    // 2.2 s in all, more than four passes of 0.5 s, so an animation that ran only once would have
    // finished long ago.
    stage.advance(1.7);
    EXPECT_TRUE(layer->isAnimationPlaying("bob"));
    layer->stopAnimation("bob");
    EXPECT_FALSE(layer->isAnimationPlaying("bob"));
    EXPECT_EQ(inner->getActionByTag(7), nullptr);
}

TEST_F(FyxJsonAnimationTest, PlayStopsTheSameTagOrEveryActionOfTheNode) {
    FyxLayerJson* layer = load("scenefiles/anim.json");
    ASSERT_NE(layer, nullptr);
    FyxSprite* fish = layer->getSubSpriteByKey("fish");
    ASSERT_NE(fish, nullptr);
    // The delays change nothing on the fish; at 10 s they simply outlast the test, so one that is
    // gone was stopped and did not run out.
    engine::Action* other = engine::DelayTime::create(10.f);
    other->setTag(99);
    fish->runAction(other);
    engine::Action* sameTag = engine::DelayTime::create(10.f);
    sameTag->setTag(42);
    fish->runAction(sameTag);

    layer->playAnimation("swim", false);
    EXPECT_EQ(fish->getActionByTag(99), other);  // another tag keeps running
    EXPECT_NE(fish->getActionByTag(42), sameTag);
    EXPECT_TRUE(layer->isAnimationPlaying("swim"));
    layer->playAnimation("swim", false);  // again while running: restarted, not doubled
    // The delay tagged 99 and one swim action.
    EXPECT_EQ(fish->getNumberOfRunningActions(), 2u);

    layer->playAnimation("swim", true);
    EXPECT_EQ(fish->getActionByTag(99), nullptr);
    EXPECT_EQ(fish->getNumberOfRunningActions(), 1u);

    layer->playAllAnimation(true);
    EXPECT_TRUE(layer->isAnimationPlaying("swim"));
    EXPECT_TRUE(layer->isAnimationPlaying("bob"));
    layer->stopAllAnimation();
    EXPECT_FALSE(layer->isAnimationPlaying("swim"));
    EXPECT_FALSE(layer->isAnimationPlaying("bob"));
}

TEST_F(FyxJsonAnimationTest, MalformedAnimationsAreSkippedAndUnknownNamesDoNothing) {
    // Must exist before load, because the warnings are logged while the file is read.
    enginetest::LogCapture logs;
    FyxLayerJson* layer = load("scenefiles/anim.json");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getAnimation("broken"), nullptr);  // no node list
    EXPECT_TRUE(logs.has({"broken", "animates no node"})) << logs.dump();
    EXPECT_TRUE(logs.has({"has no name"})) << logs.dump();
    // Entries of unknown nodes and entries without keyframes are dropped; the animation stays.
    ASSERT_NE(layer->getAnimation("ghost"), nullptr);
    // Unlike "broken", which has no node list and is not kept, "ghost" has a list whose entries
    // were all dropped, so it stays with no nodes.
    EXPECT_EQ(layer->getAnimation("ghost")->getNodeCount(), 0u);
    EXPECT_TRUE(logs.has({"nobody", "not registered"})) << logs.dump();
    EXPECT_TRUE(logs.has({"fish", "no keyframes"})) << logs.dump();
    // A later animation of the same name replaces the earlier one.
    EXPECT_FLOAT_EQ(layer->getAnimationDuration("dup"), 2.f);
    // Sorted by name, with "dup" once although the file defines it twice.
    EXPECT_EQ(layer->getAnimationNames(), (std::vector<std::string>{"bob", "dup", "ghost", "swim"}));

    layer->playAnimation("nope", true);
    layer->stopAnimation("nope");
    EXPECT_FLOAT_EQ(layer->getAnimationDuration("nope"), 0.f);
    EXPECT_FALSE(layer->isAnimationLoop("nope"));
    EXPECT_FALSE(layer->isAnimationPlaying("nope"));
}

TEST_F(FyxJsonAnimationTest, ReplacedNodesTakeTheirAnimationsAlong) {
    FyxLayerJson* layer = load("scenefiles/anim.json");
    ASSERT_NE(layer, nullptr);
    // The Ref keeps the old node alive after the layer lets go of it, so that it can still be
    // checked below.
    engine::Ref<engine::Node> old = layer->getSubNodeByKey("fish");
    layer->playAnimation("swim", true);
    // Stops partway, so "swim" is running when its node is replaced.
    stage.advance(0.25);

    FyxSprite* replacement = FyxSprite::create("button/back.png");
    layer->replaceSubNode("fish", replacement, true);
    EXPECT_EQ(old->getNumberOfRunningActions(), 0u);  // removed with cleanup
    // The running action went away with the old node, and the new one starts nothing until the
    // next play.
    EXPECT_FALSE(layer->isAnimationPlaying("swim"));
    EXPECT_EQ(layer->getAnimation("swim")->getNode(0), replacement);
    // Both animations drive the fish, so the replacement has to reach each of them, not just the
    // one that was playing.
    EXPECT_EQ(layer->getAnimation("dup")->getNode(0), replacement);

    // Taken after the replacement, so any later change would mean that "swim" still moves the old
    // node.
    const Vec2 oldPosition = old->getPosition();
    replacement->setPosition(kCentre);
    layer->playAnimation("swim", true);
    EXPECT_NE(replacement->getActionByTag(42), nullptr);
    stage.advance(1.0);
    EXPECT_NEAR(replacement->getPositionX(), kCentre.x + 100.f, 0.01f);
    EXPECT_EQ(old->getPosition(), oldPosition);
    EXPECT_TRUE(layer->isAnimationPlaying("swim"));
}

// --- Tween types -------------------------------------------------------------------------------

/// The easing formulas, written out here from their definitions.
float bounceOut(float t) {
    // Four parabolas joined end to end. As k = d × d, the first reaches 1 at t = 1/d, about 0.36.
    const float k = 7.5625f, d = 2.75f;
    if (t < 1.f / d) return k * t * t;
    // At t = 0.5 this arc applies: 0.5 - 1.5/2.75 is about -0.045, squared and times k about
    // 0.016, plus 0.75 gives 0.766.
    if (t < 2.f / d) return k * (t - 1.5f / d) * (t - 1.5f / d) + 0.75f;
    if (t < 2.5f / d) return k * (t - 2.25f / d) * (t - 2.25f / d) + 0.9375f;
    return k * (t - 2.625f / d) * (t - 2.625f / d) + 0.984375f;
}

struct Tween {
    int type;
    std::string parameters;  // the tweenParameter array's text, or ""
    // Maps the elapsed share of the segment to the share of the distance covered. The result may
    // leave 0 to 1, as the back and elastic curves do.
    std::function<float(float)> curve;
    const char* name;
};

std::vector<Tween> tweenTable() {
    const float pi = 3.14159265f;
    const float s = 1.70158f;
    // Builds an in-out curve from its "in" half: run at double speed and half height, then
    // mirrored. Quad in-out at t = 0.75 gives 1 - 0.5² / 2 = 0.875.
    auto inOut = [](std::function<float(float)> in) {
        return [in](float t) { return t < 0.5f ? in(2.f * t) / 2.f : 1.f - in(2.f - 2.f * t) / 2.f; };
    };
    // n is captured by value because the returned curve outlives this call.
    auto power = [](int n) { return [n](float t) { return std::pow(t, static_cast<float>(n)); }; };
    auto powerOut = [](int n) { return [n](float t) { return 1.f - std::pow(1.f - t, static_cast<float>(n)); }; };
    auto circIn = [](float t) { return 1.f - std::sqrt(1.f - t * t); };
    // Gives 2^-10 at t = 0, not 0, so the formula is not exact at the start of a segment.
    auto expoIn = [](float t) { return std::exp2(10.f * (t - 1.f)); };
    auto linear = [](float t) { return t; };
    return {
        {-1, "[0, 0, 0.1, 0.9, 0.2, 1.3, 1, 1]",
         [](float t) {
             // A cubic through the four middle numbers of the array; the outer pairs do not enter.
             // At t = 0.5 it gives 0.0125 + 0.3375 + 0.075 + 0.1625 = 0.5875, so the node should
             // stand at x = 58.75.
             const float u = 1.f - t;
             return u * u * u * 0.1f + 3.f * t * u * u * 0.9f + 3.f * t * t * u * 0.2f + t * t * t * 1.3f;
         },
         "bezier"},
        {-1, "[0.1, 0.9, 0.2, 1.3]", linear, "bezier with 4 numbers: none"},
        {-1, "", linear, "bezier without numbers: none"},
        {0, "", linear, "none"},
        {1, "", [pi](float t) { return 1.f - std::cos(t * pi / 2.f); }, "sine in"},
        {2, "", [pi](float t) { return std::sin(t * pi / 2.f); }, "sine out"},
        {3, "", [pi](float t) { return (1.f - std::cos(t * pi)) / 2.f; }, "sine in-out"},
        {4, "", power(2), "quad in"},
        {5, "", powerOut(2), "quad out"},
        {6, "", inOut(power(2)), "quad in-out"},
        {7, "", power(3), "cubic in"},
        {8, "", powerOut(3), "cubic out"},
        {9, "", inOut(power(3)), "cubic in-out"},
        {10, "", power(4), "quart in"},
        {11, "", powerOut(4), "quart out"},
        {12, "", inOut(power(4)), "quart in-out"},
        {13, "", power(5), "quint in"},
        {14, "", powerOut(5), "quint out"},
        {15, "", inOut(power(5)), "quint in-out"},
        {16, "", expoIn, "expo in"},
        {17, "", [](float t) { return 1.f - std::exp2(-10.f * t); }, "expo out"},
        {18, "", inOut(expoIn), "expo in-out"},
        {19, "", circIn, "circ in"},
        {20, "", [](float t) { return std::sqrt(1.f - (t - 1.f) * (t - 1.f)); }, "circ out"},
        {21, "", inOut(circIn), "circ in-out"},
        {22, "",
         [pi](float t) {
             // p is the length of one swing. At t = 0.5 the result is -0.03125 × 0.5, about
             // -0.016, so the node is slightly behind its start.
             const float p = 0.3f;
             return -std::exp2(10.f * (t - 1.f)) * std::sin((t - 1.f - p / 4.f) * 2.f * pi / p);
         },
         "elastic in"},
        {23, "", [s](float t) { return (t - 1.f) * (t - 1.f) * ((s + 1.f) * (t - 1.f) + s) + 1.f; }, "back out"},
        {24, "",
         [s](float t) {
             // The in-out form uses a larger overshoot than back out. At t = 0.25, u is 0.5 and
             // the result about -0.1: the node first moves some 10 points backwards.
             const float k = s * 1.525f;
             const float u = 2.f * t;
             return t < 0.5f ? u * u * ((k + 1.f) * u - k) / 2.f
                             : ((u - 2.f) * (u - 2.f) * ((k + 1.f) * (u - 2.f) + k) + 2.f) / 2.f;
         },
         "back in-out"},
        {25, "", [](float t) { return 1.f - bounceOut(1.f - t); }, "bounce in"},
        {26, "", bounceOut, "bounce out"},
        {27, "", [](float t) { return t < 0.5f ? (1.f - bounceOut(1.f - 2.f * t)) / 2.f : (1.f + bounceOut(2.f * t - 1.f)) / 2.f; },
         "bounce in-out"},
        {28, "", linear, "28: none"},
        {-2, "", linear, "-2: none"},
    };
}

TEST_F(FyxJsonAnimationTest, EveryTweenTypeEasesItsSegment) {
    // One node per tween type, each moving 100 points along x over one 1 s segment.
    const std::vector<Tween> table = tweenTable();
    // Nodes are named by their place in the table, not by tween type, because -1 occurs three
    // times.
    std::ostringstream json;
    // With the panel's anchor at (0, 0), positionx counts from its corner, so the expected x needs
    // no centre added.
    json << R"({"widgetTree": {"classname": "Panel", "options": {"anchorPointX": 0, "anchorPointY": 0}, "children": [)";
    for (size_t i = 0; i < table.size(); ++i)
        json << (i ? "," : "") << R"({"classname": "ImageView", "options": {"name": "n)" << i << R"("}})";
    json << R"(]}, "animation": {"actionlist": [{"name": "ease", "unittime": 0.1, "actionnodelist": [)";
    for (size_t i = 0; i < table.size(); ++i) {
        // A single keyframe at frame 10 × 0.1 s makes one 1 s segment that begins from where the
        // node stands, at x = 0.
        json << (i ? "," : "") << R"({"name": "n)" << i << R"(", "actionframelist": [{"frameid": 10, "positionx": 100,)"
             << R"( "tweenType": )" << table[i].type;
        // Rows without numbers leave the key out altogether, which covers type -1 with no
        // parameters given.
        if (!table[i].parameters.empty()) json << R"(, "tweenParameter": )" << table[i].parameters;
        json << "}]}";
    }
    json << "]}]}}";
    FyxLayerJson* layer = load(writeText("scenefiles/tweens.json", json.str()));
    ASSERT_NE(layer, nullptr);
    EXPECT_FLOAT_EQ(layer->getAnimationDuration("ease"), 1.f);

    layer->playAnimation("ease", true);
    // advance takes a step, not a point in time, so the time already run is subtracted: 0.25 s
    // each round.
    float elapsed = 0.f;
    for (float t : {0.25f, 0.5f, 0.75f}) {
        stage.advance(t - elapsed);
        elapsed = t;
        for (size_t i = 0; i < table.size(); ++i) {
            engine::Node* node = layer->getSubNodeByKey("n" + std::to_string(i));
            ASSERT_NE(node, nullptr);
            // 0.05 of 100 points allows an error of 0.0005 in the curve, tight enough to tell
            // neighbouring types such as quart and quint apart.
            EXPECT_NEAR(node->getPositionX(), 100.f * table[i].curve(t), 0.05f)
                << table[i].name << " (tweenType " << table[i].type << ") at t = " << t;
        }
    }
}

}  // namespace
}  // namespace fyxscenetest
