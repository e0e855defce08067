// Sequences, spawns, repeats, speed and easing wrappers: timing, counts and reverse.

#include <vector>

#include "ActionFixture.h"
#include "engine/actions/Actions.h"

namespace test {
namespace {

using namespace engine;

// Drives composite actions by hand. A test builds an action tree, runs it on a node from addNode()
// and moves time with step() or steps(), then compares node state or the recorded ids with
// hand-worked values. The expected positions count from (10, 20), where a fresh node stands, with
// full opacity, scale 1 and no rotation.
class ActionCompositeTest : public ActionFixture {
protected:
    /// A call-back that appends id to calls_.
    CallFunc* mark(int id) {
        // The handler captures the fixture itself, so marks made in one test share a single list,
        // whichever node runs them.
        return CallFunc::create(Handler<void()>([this, id] { calls_.push_back(id); }));
    }
    // Ids in the order the call-backs fired. Loops that run several cases clear it first, or
    // counts from the previous case would carry over.
    std::vector<int> calls_;
};

// One step of 1 s spans both halves, so the sequence must finish the first move and hand the
// remaining 0.5 s to the second: (10 + 100, 20 + 50). The comparison is exact because a finished
// step has to land on its end value without rounding drift.
TEST_F(ActionCompositeTest, OneLargeStepEndsASequenceExactlyAtItsEnd) {
    Node* n = addNode();
    n->runAction(Sequence::create({MoveBy::create(0.5f, Vec2(100, 0)), MoveBy::create(0.5f, Vec2(0, 50))}));
    step(1.f);
    EXPECT_EQ(n->getPosition(), Vec2(110, 70));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

// A step reads its start when it begins, not when the sequence does. At 0.25 s the first move is
// halfway from (10, 20) to (100, 0), which is (55, 10). At 0.75 s the second is halfway up from
// (100, 0), giving y = 25; a start read too early would have based it on (10, 20).
TEST_F(ActionCompositeTest, EachStepStartsFromWhereThePreviousOneLeftTheNode) {
    Node* n = addNode();
    n->runAction(Sequence::create({MoveTo::create(0.5f, Vec2(100, 0)), MoveBy::create(0.5f, Vec2(0, 50))}));
    step(0.25f);
    EXPECT_TRUE(n->getPosition().nearlyEquals(Vec2(55, 10)));
    step(0.5f);
    EXPECT_TRUE(n->getPosition().nearlyEquals(Vec2(100, 25)));
}

// The step sizes cover one step that swallows the whole sequence, many small ones (40 × 0.01 s =
// 0.4 s, well past the 0.1 s delay) and one equal to the delay. Neighbouring instants and the
// zero-length delay must neither be skipped nor fire twice, and order must hold.
TEST_F(ActionCompositeTest, InstantStepsRunExactlyOnceWhateverTheStepSize) {
    for (float dt : {10.f, 0.01f, 0.1f}) {
        SCOPED_TRACE(dt);
        calls_.clear();
        Node* n = addNode();
        n->runAction(
            Sequence::create({mark(1), DelayTime::create(0.1f), mark(2), mark(3), DelayTime::create(0.f), mark(4)}));
        steps(40, dt);
        EXPECT_EQ(calls_, (std::vector<int>{1, 2, 3, 4}));
    }
}

// A step of zero time still has to run the leading instant. The move then starts from (0, 0) and
// reaches (50, 0) halfway; had it started before the placement, it would have counted from (10,
// 20).
TEST_F(ActionCompositeTest, AnInstantFirstStepActsOnTheFirstUpdate) {
    Node* n = addNode();
    n->runAction(Sequence::create({Place::create(Vec2(0, 0)), MoveBy::create(1.f, Vec2(100, 0))}));
    step(0.f);
    EXPECT_EQ(n->getPosition(), Vec2(0, 0));
    step(0.5f);
    EXPECT_EQ(n->getPosition(), Vec2(50, 0));
}

// An empty sequence is accepted and simply finishes. A null entry is logged and dropped while the
// rest of the list still runs, so the node moves from x = 10 to 11.
TEST_F(ActionCompositeTest, EmptyAndNullStepsAreHarmless) {
    Node* n = addNode();
    n->runAction(Sequence::create(std::vector<FiniteTimeAction*>{}));
    n->runAction(Sequence::create({nullptr, MoveBy::create(0.1f, Vec2(1, 0))}));
    EXPECT_TRUE(logged("null action"));
    step(1.f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(n->getPosition(), Vec2(11, 20));
}

TEST_F(ActionCompositeTest, SpawnRunsSideBySideAndLastsAsLongAsTheLongest) {
    Node* n = addNode();
    // Three different lengths, 1 s, 0.5 s and instant, so the spawn has to keep running after two
    // of its parts are done.
    auto* s = Spawn::create({MoveBy::create(1.f, Vec2(100, 0)), FadeTo::create(0.5f, 0), mark(1)});
    EXPECT_FLOAT_EQ(s->getDuration(), 1.f);
    n->runAction(s);
    step(0.25f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 35.f);
    // Halfway through the 0.5 s fade the opacity is 255 / 2 = 127.5, which rounds to 128.
    EXPECT_EQ(n->getOpacity(), 128);
    EXPECT_EQ(calls_, std::vector<int>{1});
    step(0.5f);
    EXPECT_EQ(n->getOpacity(), 0);
    EXPECT_FLOAT_EQ(n->getPositionX(), 85.f);
    // At 0.75 s the fade is over but the move has a quarter left, so the spawn still counts as one
    // running action.
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    step(0.25f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(calls_, std::vector<int>{1});
}

TEST_F(ActionCompositeTest, RepeatRunsExactlyTheGivenNumberOfTimes) {
    struct Case {
        float dt;
        int steps;
    };
    // The cases are a step far longer than the repeat, frame-sized steps (80 / 60 s, about 1.33 s)
    // and a step that spans more than one 0.1 s run. Both repeats need at most 0.3 s, so there is
    // time to overshoot, and a fourth call would show up in the counts.
    for (Case c : {Case{10.f, 3}, Case{1.f / 60, 80}, Case{0.25f, 8}}) {
        SCOPED_TRACE(c.dt);
        calls_.clear();
        Node* n = addNode();
        n->runAction(Repeat::create(mark(7), 3));
        n->runAction(Repeat::create(Sequence::create({DelayTime::create(0.1f), mark(8)}), 3));
        steps(c.steps, c.dt);
        EXPECT_EQ(std::count(calls_.begin(), calls_.end(), 7), 3);
        EXPECT_EQ(std::count(calls_.begin(), calls_.end(), 8), 3);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    }
}

// A repeated relative move must add up, so each run starts from where the last one ended. After
// 0.6 s that is 10 + 10 + 10 + 0.4 × 10 = 34, and after four runs 10 + 40 = 50, even when one
// large step ends the repeat.
TEST_F(ActionCompositeTest, RepeatRestartsItsActionFromTheNodesState) {
    Node* n = addNode();
    auto* r = Repeat::create(MoveBy::create(0.25f, Vec2(10, 0)), 4);
    EXPECT_FLOAT_EQ(r->getDuration(), 1.f);
    n->runAction(r);
    step(0.6f);  // two runs and 0.4 of the third
    EXPECT_NEAR(n->getPositionX(), 34.f, 1e-4f);
    step(5.f);
    EXPECT_NEAR(n->getPositionX(), 50.f, 1e-4f);
}

TEST_F(ActionCompositeTest, RepeatForeverCarriesTimeIntoTheNextRun) {
    for (bool oneStep : {false, true}) {
        SCOPED_TRACE(oneStep);
        calls_.clear();
        Node* n = addNode();
        n->runAction(RepeatForever::create(Sequence::create({MoveBy::create(0.5f, Vec2(10, 0)), mark(1)})));
        if (oneStep) step(1.25f);
        else steps(5, 0.25f);
        EXPECT_EQ(calls_.size(), 2u);
        EXPECT_NEAR(n->getPositionX(), 35.f, 1e-4f);
        EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
        // This action has no end. Left in place, the node would go on adding to calls_ during the
        // next pass and spoil its count.
        n->removeFromParent();
    }
}

// A run of zero length uses up no time, so carrying time over as above would loop without end
// inside one step. One run per step is the rule instead: three steps, three calls.
TEST_F(ActionCompositeTest, RepeatForeverOfAnInstantRunsOncePerStep) {
    Node* n = addNode();
    n->runAction(RepeatForever::create(Sequence::create({mark(1)})));
    steps(3, 1.f);
    EXPECT_EQ(calls_.size(), 3u);
}

// At speed 2 the 1 s move is half done after 0.25 s: 10 + 50 = 60. At speed 0.5 the spin covers
// 360 × 0.5 × 0.25 = 45 degrees in the same time.
TEST_F(ActionCompositeTest, SpeedScalesTime) {
    Node* n = addNode();
    n->runAction(Speed::create(MoveBy::create(1.f, Vec2(100, 0)), 2.f));
    auto* forever = Speed::create(RepeatForever::create(RotateBy::create(1.f, 360.f)), 0.5f);
    n->runAction(forever);
    step(0.25f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 60.f);
    EXPECT_FLOAT_EQ(n->getRotation(), 45.f);
    step(0.25f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);  // the move is done, the spin goes on
    // The speed can change while the action runs. Zero freezes it without ending it, so the
    // rotation stays at the 90 degrees reached after 0.5 s.
    forever->setSpeed(0.f);
    step(1.f);
    EXPECT_FLOAT_EQ(n->getRotation(), 90.f);
}

// At half time, rate 2 gives 0.5² = 0.25, so x = 10 + 25. The scale goes from 1 to 2, so a curve
// value of 1.0876975 shows as 2.0876975. At the end the overshoot must be gone and the scale
// exactly 2.
TEST_F(ActionCompositeTest, EaseAppliesTheCurveToTheInnerAction) {
    Node* n = addNode();
    n->runAction(EaseIn::create(MoveBy::create(1.f, Vec2(100, 0)), 2.f));
    n->runAction(EaseBackOut::create(ScaleTo::create(1.f, 2.f)));
    step(0.5f);
    EXPECT_NEAR(n->getPositionX(), 35.f, 1e-4f);
    EXPECT_NEAR(n->getScale(), 2.0876975f, 1e-5f);  // overshoots past 2
    step(0.5f);
    EXPECT_EQ(n->getScale(), 2.f);
}

TEST_F(ActionCompositeTest, NamedEasesUseTheirCurves) {
    // Pairs each named wrapper with the curve it should use. The lambdas capture nothing, so they
    // convert to plain function pointers, and the spelled-out return type gives them one common
    // signature. A new wrapper needs a row here to be covered.
    const std::pair<FiniteTimeAction* (*)(ActionInterval*), EaseType> named[] = {
        {[](ActionInterval* a) -> FiniteTimeAction* { return EaseSineIn::create(a); }, EaseType::SineIn},
        {[](ActionInterval* a) -> FiniteTimeAction* { return EaseSineOut::create(a); }, EaseType::SineOut},
        {[](ActionInterval* a) -> FiniteTimeAction* { return EaseSineInOut::create(a); }, EaseType::SineInOut},
        {[](ActionInterval* a) -> FiniteTimeAction* { return EaseQuadIn::create(a); }, EaseType::QuadIn},
        {[](ActionInterval* a) -> FiniteTimeAction* { return EaseQuadOut::create(a); }, EaseType::QuadOut},
        {[](ActionInterval* a) -> FiniteTimeAction* { return EaseQuadInOut::create(a); }, EaseType::QuadInOut},
        {[](ActionInterval* a) -> FiniteTimeAction* { return EaseCubicIn::create(a); }, EaseType::CubicIn},
        {[](ActionInterval* a) -> FiniteTimeAction* { return EaseCubicOut::create(a); }, EaseType::CubicOut},
        {[](ActionInterval* a) -> FiniteTimeAction* { return EaseCubicInOut::create(a); }, EaseType::CubicInOut},
        {[](ActionInterval* a) -> FiniteTimeAction* { return EaseQuartIn::create(a); }, EaseType::QuartIn},
        {[](ActionInterval* a) -> FiniteTimeAction* { return EaseQuartOut::create(a); }, EaseType::QuartOut},
        {[](ActionInterval* a) -> FiniteTimeAction* { return EaseQuartInOut::create(a); }, EaseType::QuartInOut},
        {[](ActionInterval* a) -> FiniteTimeAction* { return EaseQuintIn::create(a); }, EaseType::QuintIn},
        {[](ActionInterval* a) -> FiniteTimeAction* { return EaseQuintOut::create(a); }, EaseType::QuintOut},
        {[](ActionInterval* a) -> FiniteTimeAction* { return EaseQuintInOut::create(a); }, EaseType::QuintInOut},
        {[](ActionInterval* a) -> FiniteTimeAction* { return EaseExpoIn::create(a); }, EaseType::ExpoIn},
        {[](ActionInterval* a) -> FiniteTimeAction* { return EaseExpoOut::create(a); }, EaseType::ExpoOut},
        {[](ActionInterval* a) -> FiniteTimeAction* { return EaseExpoInOut::create(a); }, EaseType::ExpoInOut},
        {[](ActionInterval* a) -> FiniteTimeAction* { return EaseCircIn::create(a); }, EaseType::CircIn},
        {[](ActionInterval* a) -> FiniteTimeAction* { return EaseCircOut::create(a); }, EaseType::CircOut},
        {[](ActionInterval* a) -> FiniteTimeAction* { return EaseCircInOut::create(a); }, EaseType::CircInOut},
        {[](ActionInterval* a) -> FiniteTimeAction* { return EaseElasticIn::create(a); }, EaseType::ElasticIn},
        {[](ActionInterval* a) -> FiniteTimeAction* { return EaseElasticOut::create(a); }, EaseType::ElasticOut},
        {[](ActionInterval* a) -> FiniteTimeAction* { return EaseElasticInOut::create(a); }, EaseType::ElasticInOut},
        {[](ActionInterval* a) -> FiniteTimeAction* { return EaseBackIn::create(a); }, EaseType::BackIn},
        {[](ActionInterval* a) -> FiniteTimeAction* { return EaseBackOut::create(a); }, EaseType::BackOut},
        {[](ActionInterval* a) -> FiniteTimeAction* { return EaseBackInOut::create(a); }, EaseType::BackInOut},
        {[](ActionInterval* a) -> FiniteTimeAction* { return EaseBounceIn::create(a); }, EaseType::BounceIn},
        {[](ActionInterval* a) -> FiniteTimeAction* { return EaseBounceOut::create(a); }, EaseType::BounceOut},
        {[](ActionInterval* a) -> FiniteTimeAction* { return EaseBounceInOut::create(a); }, EaseType::BounceInOut},
        {[](ActionInterval* a) -> FiniteTimeAction* { return EaseIn::create(a, 3.f); }, EaseType::RateIn},
        {[](ActionInterval* a) -> FiniteTimeAction* { return EaseOut::create(a, 3.f); }, EaseType::RateOut},
        {[](ActionInterval* a) -> FiniteTimeAction* { return EaseInOut::create(a, 3.f); }, EaseType::RateInOut},
        {[](ActionInterval* a) -> FiniteTimeAction* { return EaseBezier::create(a, 0.f, 0.1f, 0.9f, 1.f); },
         EaseType::Bezier},
    };
    // These values and the rate below must match the arguments passed in the table's last rows,
    // since the expected value is computed from them separately.
    const float params[4] = {0.f, 0.1f, 0.9f, 1.f};
    const float rate[1] = {3.f};
    for (const auto& [make, type] : named) {
        // Relies on enumerator order: apart from Bezier, a type at or after RateIn takes one rate,
        // and those before it take no parameters. An enumerator added after RateIn would be handed
        // the rate too.
        const float* p = type == EaseType::Bezier ? params : (type >= EaseType::RateIn ? rate : nullptr);
        const float expected = 100.f * easing::evaluate(type, 0.3f, p);
        Node* n = addNode();
        // From the origin, x is simply 100 times the eased progress and can be compared with the
        // curve directly.
        n->setPosition(0.f, 0.f);
        n->runAction(make(MoveBy::create(1.f, Vec2(100, 0))));
        step(0.3f);
        EXPECT_NEAR(n->getPositionX(), expected, 1e-3f) << "type " << static_cast<int>(type);
    }
}

TEST_F(ActionCompositeTest, EaseOverASequenceDoesNotReplayFinishedSteps) {
    // Ease-in rate 0.5 over a path: the curve runs ahead, and steps finish early.
    Node* n = addNode();
    // Rate 0.5 is a square root: 0.25 becomes 0.5 and 0.5625 becomes 0.75. At 0.75 the second move
    // is halfway, at (100, 50). If the finished placement or first move were applied again, the
    // node would be pulled back off that path.
    n->runAction(EaseIn::create(Sequence::create({Place::create(Vec2(0, 0)), MoveTo::create(0.5f, Vec2(100, 0)),
                                                  MoveTo::create(0.5f, Vec2(100, 100))}),
                                0.5f));
    step(0.25f);  // eased 0.5: the end of the first move
    EXPECT_TRUE(n->getPosition().nearlyEquals(Vec2(100, 0)));
    step(0.3125f);  // t = 0.5625, eased 0.75
    EXPECT_TRUE(n->getPosition().nearlyEquals(Vec2(100, 50)));

    // An overshooting curve extrapolates the last step and still ends exactly.
    Node* m = addNode();
    m->runAction(EaseBackOut::create(
        Sequence::create({MoveTo::create(0.5f, Vec2(100, 0)), MoveTo::create(0.5f, Vec2(100, 100)), mark(1)})));
    step(0.5f);
    // The curve is at 1.0876975, past the end of the 1 s sequence. The last move covers 0.5 to 1,
    // so its own progress is 0.5876975 / 0.5, about 1.175, and y overshoots to about 117.5.
    EXPECT_NEAR(m->getPositionY(), 100.f * (1.0876975f - 0.5f) / 0.5f, 1e-3f);
    // Eased time has passed 1 but real time has not, so the closing call-back must wait until the
    // action truly ends.
    EXPECT_TRUE(calls_.empty());
    step(0.5f);
    EXPECT_EQ(m->getPosition(), Vec2(100, 100));
    EXPECT_EQ(calls_, std::vector<int>{1});
}

TEST_F(ActionCompositeTest, ReversePlaysBackwards) {
    Node* n = addNode();
    auto* path = Sequence::create({MoveBy::create(0.5f, Vec2(100, 0)), MoveBy::create(0.5f, Vec2(0, 50))});
    // The reverse plays the steps in opposite order, each negated. It therefore begins with the
    // 0.5 s move by (0, -50), and 0.25 s into it y is 70 - 25 = 45.
    n->runAction(Sequence::create({path, path->reverse()}));
    step(1.25f);  // a quarter into the reverse: half of the way down
    EXPECT_TRUE(n->getPosition().nearlyEquals(Vec2(110, 45)));
    step(1.f);
    EXPECT_TRUE(n->getPosition().nearlyEquals(Vec2(10, 20)));

    // A curve reversed follows the same points the other way; an eased move mirrors its timing.
    Node* a = addNode();
    Node* b = addNode();
    auto* curve = BezierBy::create(1.f, Vec2(0, 100), Vec2(100, 100), Vec2(100, 0));
    auto* eased = EaseSineIn::create(MoveBy::create(1.f, Vec2(0, 40)));
    // The clones run, while the originals stay unstarted as templates for the reverses made below.
    a->runAction(Spawn::create({curve->clone(), eased->clone()}));
    // (110, 60) is where a ends: (10, 20) plus the curve's (100, 0) plus the eased (0, 40). The
    // reverses are relative, so they retrace a's path only from that point.
    b->setPosition(110.f, 60.f);
    b->runAction(Spawn::create({curve->reverse(), eased->reverse()}));
    step(0.75f);
    const Vec2 aAt075 = a->getPosition();
    step(10.f);  // a finishes
    Node* c = addNode();
    c->setPosition(110.f, 60.f);
    c->runAction(Spawn::create({curve->reverse(), eased->reverse()}));
    step(0.25f);
    // A reverse at time t must match the forward run at 1 - t, so c at 0.25 s stands where a stood
    // at 0.75 s. Node b checks the far end of the same reverse.
    EXPECT_TRUE(c->getPosition().nearlyEquals(aAt075, 1e-3f));
    EXPECT_TRUE(b->getPosition().nearlyEquals(Vec2(10, 20), 1e-3f));
}

// Relative actions on one node must each add their own change rather than write start plus
// progress, or the later one would erase the earlier. Halfway, x is 10 + 50 and y is 20 + 25 from
// the jump's travel + 10 from its peak, giving (60, 55).
TEST_F(ActionCompositeTest, RelativeMovesAddUpAndAbsoluteOnesOverride) {
    Node* n = addNode();
    n->runAction(MoveBy::create(1.f, Vec2(100, 0)));
    n->runAction(JumpBy::create(1.f, Vec2(0, 50), 10.f, 1));
    step(0.5f);
    EXPECT_TRUE(n->getPosition().nearlyEquals(Vec2(60, 55)));
    step(0.5f);
    EXPECT_TRUE(n->getPosition().nearlyEquals(Vec2(110, 70)));

    // A shake on top of a walk.
    Node* m = addNode();
    m->runAction(MoveBy::create(1.f, Vec2(100, 0)));
    // The shake cancels itself out: y drops to 10 at 0.25 s and is back at 20 at 0.5 s, while x
    // keeps walking undisturbed.
    m->runAction(Sequence::create({MoveBy::create(0.25f, Vec2(0, -10)), MoveBy::create(0.25f, Vec2(0, 10))}));
    step(0.25f);
    EXPECT_TRUE(m->getPosition().nearlyEquals(Vec2(35, 10)));
    step(0.25f);
    EXPECT_TRUE(m->getPosition().nearlyEquals(Vec2(60, 20)));
    step(0.5f);
    EXPECT_TRUE(m->getPosition().nearlyEquals(Vec2(110, 20)));

    // An absolute move sets the position outright, whatever ran before it.
    Node* k = addNode();
    k->runAction(MoveBy::create(1.f, Vec2(0, 100)));
    // Started second, so its write comes after the relative move's in the same step. The 100
    // points the other action added to y leave no trace.
    k->runAction(MoveTo::create(1.f, Vec2(110, 20)));
    step(1.f);
    EXPECT_EQ(k->getPosition(), Vec2(110, 20));
}

// Played backwards, the 0.5 s turn must fill the last half of the 1 s reverse, as it filled the
// first half going forward. At 1.25 s it has not begun; at 1.75 s it is half undone, from 90 to 45
// degrees.
TEST_F(ActionCompositeTest, SpawnReverseEndsShorterPartsTogether) {
    Node* n = addNode();
    auto* s = Spawn::create({MoveBy::create(1.f, Vec2(100, 0)), RotateBy::create(0.5f, 90.f)});
    n->runAction(Sequence::create({s, s->reverse()}));
    step(1.25f);
    EXPECT_FLOAT_EQ(n->getRotation(), 90.f);  // the reversed turn waits for the second half
    step(0.5f);
    EXPECT_NEAR(n->getRotation(), 45.f, 1e-3f);
    step(1.f);
    EXPECT_TRUE(n->getPosition().nearlyEquals(Vec2(10, 20)));
    EXPECT_NEAR(n->getRotation(), 0.f, 1e-3f);
}

// A move or scale to an absolute target learns its start only when it runs, so there is nothing to
// go back to. One such part makes the whole wrapper's reverse null, with a log entry, so callers
// must check the result.
TEST_F(ActionCompositeTest, NoReverseWhereTheStartIsUnknown) {
    EXPECT_EQ(Sequence::create({MoveBy::create(1.f, Vec2(1, 1)), MoveTo::create(1.f, Vec2())})->reverse(), nullptr);
    EXPECT_EQ(EaseSineIn::create(ScaleTo::create(1.f, 2.f))->reverse(), nullptr);
    EXPECT_TRUE(logged("cannot be reversed"));
}

TEST_F(ActionCompositeTest, ClonesRunIndependently) {
    auto* seq = Sequence::create({MoveBy::create(1.f, Vec2(100, 0)), mark(5)});
    Node* a = addNode();
    Node* b = addNode();
    a->runAction(seq);
    step(0.5f);
    // Cloned while the original is half done, yet the copy starts from zero on its own node: 0.5 s
    // later b is at 60 while a has finished at 110. Both copies of the call-back write to the same
    // list, hence two fives.
    b->runAction(seq->clone());
    step(0.5f);
    EXPECT_FLOAT_EQ(a->getPositionX(), 110.f);
    EXPECT_FLOAT_EQ(b->getPositionX(), 60.f);
    step(0.5f);
    EXPECT_EQ(calls_, (std::vector<int>{5, 5}));
}

// A delay drawing a new duration at every run, as a random delay does.
class DrawnDelay : public DelayTime {
public:
    static DrawnDelay* create(std::vector<float> draws) {
        // The new object is handed to the autorelease pool, so the caller does not own the
        // returned pointer and must not delete it.
        auto* d = new DrawnDelay(std::move(draws));
        d->autorelease();
        return d;
    }
    // A clone gets the full list but starts again at its first draw, wherever the original had got
    // to.
    DrawnDelay* clone() const override { return create(draws_); }

protected:
    explicit DrawnDelay(std::vector<float> draws) : DelayTime(0.f), draws_(std::move(draws)) {}
    // Sets the length before a run starts, replacing the 0 given to the constructor. The index
    // wraps round, so the list must hold at least one value.
    void onPrepareRun() override { setDuration(draws_[next_++ % draws_.size()]); }

private:
    std::vector<float> draws_;
    size_t next_ = 0;
};

// A sequence must use the duration drawn for the current run, not one stored when it was built.
// The draws add up to 0.125, 0.5 and 0.75, then wrap to give 0.875; the next would fall at 1.25,
// past the 1 s simulated here.
TEST_F(ActionCompositeTest, ADurationDrawnAtEachStartHoldsInsideSequences) {
    Node* n = addNode();
    std::vector<float> times;
    float now = 0.f;
    n->runAction(RepeatForever::create(Sequence::create(
        {DrawnDelay::create({0.125f, 0.375f, 0.25f}),
         CallFunc::create(Handler<void()>([&] { times.push_back(now); }))})));
    for (int i = 0; i < 16; ++i) {
        // Advanced before the step, so a call-back records the time at the end of its step. The
        // step and the draws are binary fractions, so the sums are exact and the lists can be
        // compared for equality.
        now += 0.0625f;
        step(0.0625f);
    }
    EXPECT_EQ(times, (std::vector<float>{0.125f, 0.5f, 0.75f, 0.875f}));
}

}  // namespace
}  // namespace test
