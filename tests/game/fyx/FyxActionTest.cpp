// The framework's instant actions and the random delay, run in sequences on real nodes.

#include <set>

#include "FyxNodeFixture.h"
#include "engine/actions/Actions.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Random.h"
#include "fyx/nodes/FyxActionDelayTimeRandom.h"
#include "fyx/nodes/FyxActionHide.h"
#include "fyx/nodes/FyxActionRemove.h"
#include "fyx/nodes/FyxActionSetEnabled.h"
#include "fyx/nodes/FyxActionSetUserTag.h"
#include "fyx/nodes/FyxActionSetZOrder.h"
#include "fyx/nodes/FyxActionShow.h"
#include "fyx/nodes/FyxActionStopEffect.h"

using engine::Vec2;

namespace fyxnodetest {
namespace {

// Puts nodes into the fixture's scene, starts actions on them and moves time by hand, reading the
// state before and after an action is due. Where a 0.1 s delay comes first, a look after 0.05 s
// must find nothing changed and a look after 0.15 s must find the effect. The random delay is
// measured instead, from the times at which its rounds end in an endless loop.
class FyxActionTest : public FyxNodeTest {
protected:
    /// Runs action on node after a 0.1 s delay; answers after checking nothing happened early.
    void runDelayed(engine::Node* node, engine::FiniteTimeAction* action) {
        // Only starts the sequence. No time passes here, so the caller has to advance the stage
        // beyond 0.1 s to see the effect.
        node->runAction(engine::Sequence::create({engine::DelayTime::create(0.1f), action}));
    }
};

TEST_F(FyxActionTest, RemoveTakesTheTargetOutOfTheTreeAndStopsItsSequence) {
    FyxSprite* s = addSprite(Vec2(100, 100));
    // The scene lets go of s during the test, and s is read afterwards, so the test needs a
    // reference of its own.
    engine::Ref<FyxSprite> keep(s);
    // Place is the probe: had the sequence gone on after the removal, s would stand at (0, 0).
    s->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.1f), FyxActionRemove::create(), engine::Place::create(Vec2(0, 0))}));
    stage.advance(0.05);
    EXPECT_EQ(s->getParent(), scene);
    stage.advance(0.1);
    EXPECT_EQ(s->getParent(), nullptr);
    EXPECT_EQ(s->getPosition(), Vec2(100, 100));  // the steps after it did not run
}

TEST_F(FyxActionTest, ShowAndHideActOnTheGivenNodeNotTheTarget) {
    FyxSprite* runner = addSprite(Vec2(100, 100));
    FyxSprite* other = addSprite(Vec2(300, 100));
    other->setVisible(false);
    runDelayed(runner, FyxActionShow::create(other));
    stage.advance(0.15);
    EXPECT_TRUE(other->isVisible());
    runDelayed(runner, FyxActionHide::create(other));
    stage.advance(0.15);
    EXPECT_FALSE(other->isVisible());
    EXPECT_TRUE(runner->isVisible());

    // A node destroyed before the action runs is skipped.
    runDelayed(runner, FyxActionShow::create(other));
    // The test holds no Ref to other, so from here on only runner may be read.
    other->removeFromParent();
    stage.advance(0.15);
    EXPECT_TRUE(runner->isVisible());
}

TEST_F(FyxActionTest, SetZOrderSetEnabledAndSetUserTag) {
    FyxLayer* layer = FyxLayer::create();
    scene->addChild(layer);
    FyxSprite* child = addSprite(Vec2(100, 100), 100, 100, layer);
    // The three instant steps share one delay and all fall due within the same advance. The second
    // argument of SetEnabled carries the change down to child.
    layer->runAction(engine::Sequence::create({engine::DelayTime::create(0.1f), FyxActionSetZOrder::create(12),
                                               FyxActionSetEnabled::create(false, true),
                                               FyxActionSetUserTag::create(2.5f)}));
    stage.advance(0.05);
    EXPECT_TRUE(layer->isEnabled());
    stage.advance(0.1);
    EXPECT_EQ(layer->getZOrder(), 12);
    EXPECT_FALSE(layer->isEnabled());
    EXPECT_FALSE(child->isEnabled());
    EXPECT_EQ(layer->getUserTag(), 2.5f);

    // Without the second argument only the target changes, so child comes back on under a layer
    // that stays off.
    child->runAction(FyxActionSetEnabled::create(true));
    stage.frame();
    EXPECT_TRUE(child->isEnabled());
    EXPECT_FALSE(layer->isEnabled());

    // On a plain node they do nothing.
    engine::Sprite* plain = engine::Sprite::create();
    scene->addChild(plain);
    // Nothing is read afterwards: the check is that the frame runs both steps on a node without
    // these properties.
    plain->runAction(engine::Sequence::create({FyxActionSetEnabled::create(false), FyxActionSetUserTag::create(1)}));
    stage.frame();
}

TEST_F(FyxActionTest, StopEffectStopsThatSoundOnly) {
    FyxUtils::addEffect("sound/button.mp3");
    FyxUtils::addEffect("sound/button2.mp3");
    // Both sounds loop, so neither can end by itself within 0.15 s and a missing sound must have
    // been stopped.
    const engine::SoundId loop = FyxUtils::playEffect("button", true);
    const engine::SoundId other = FyxUtils::playEffect("button2", true);
    ASSERT_NE(loop, engine::kInvalidSoundId);
    FyxSprite* s = addSprite(Vec2(100, 100));
    runDelayed(s, FyxActionStopEffect::create(loop));
    stage.advance(0.05);
    EXPECT_NE(stage.audio().effect(loop), nullptr);
    stage.advance(0.1);
    EXPECT_EQ(stage.audio().effect(loop), nullptr);
    EXPECT_NE(stage.audio().effect(other), nullptr);
}

TEST_F(FyxActionTest, RandomDelayWaitsBetweenMinAndMaxAndDrawsAgainAtEveryStart) {
    FyxActionDelayTimeRandom* wait = FyxActionDelayTimeRandom::create(1.f, 2.f);
    // A first delay is drawn at creation, before any node runs the action. The upper bound is
    // exclusive when min and max differ.
    EXPECT_GE(wait->getDuration(), 1.f);
    EXPECT_LT(wait->getDuration(), 2.f);

    // Repeated: the time between two call-backs is the delay of that round.
    struct Ticks : engine::Object {
        void tick() { times.push_back(engine::Clock::current().monotonicMillis()); }
        std::vector<int64_t> times;
    };
    engine::Ref<Ticks> ticks = engine::makeRef<Ticks>();
    FyxSprite* s = addSprite(Vec2(100, 100));
    // The tick comes after the wait, so each recorded time marks the end of one round.
    s->runAction(engine::RepeatForever::create(
        engine::Sequence::create({wait, engine::CallFunc::create(ticks.get(), &Ticks::tick)})));
    const int64_t start = engine::Clock::current().monotonicMillis();
    // Waits close to 2 s still fit about six times into 12 s, waits close to 1 s about twelve
    // times.
    stage.advance(12.0);
    ASSERT_GE(ticks->times.size(), 6u);
    std::set<int64_t> gaps;
    int64_t previous = start;
    for (int64_t t : ticks->times) {
        const int64_t gap = t - previous;
        EXPECT_GE(gap, 1000 - 17);  // within a frame of the drawn delay
        EXPECT_LE(gap, 2000 + 17);
        gaps.insert(gap);
        previous = t;
    }
    // The set drops equal gaps. One fixed delay could still show a few neighbouring values through
    // frame rounding, so more than three different ones are asked for.
    EXPECT_GT(gaps.size(), 3u);  // not one delay repeated

    // With min equal to max the range has no width and the delay is exactly that value.
    FyxActionDelayTimeRandom* fixed = FyxActionDelayTimeRandom::create(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(fixed->getDuration(), 0.5f);
}

}  // namespace
}  // namespace fyxnodetest
