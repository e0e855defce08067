// The action manager through the node API: tags, counts, pausing, restarting, running before
// entering the tree, and changes made from inside a step (run these under ASan).

#include <vector>

#include "ActionFixture.h"
#include "engine/actions/Actions.h"
#include "engine/base/WeakRef.h"

namespace test {
namespace {

using namespace engine;

class ActionManagerTest : public ActionFixture {
protected:
    CallFunc* call(std::function<void()> fn) { return CallFunc::create(Handler<void()>(std::move(fn))); }
};

TEST_F(ActionManagerTest, TaggedActionIsFoundOnlyWhileRunning) {
    Node* n = addNode();
    Action* a = MoveBy::create(0.5f, Vec2(10, 0));
    a->setTag(100);
    n->runAction(a);
    n->runAction(RotateBy::create(1.f, 90.f));
    EXPECT_EQ(n->getActionByTag(100), a);
    EXPECT_EQ(n->getActionByTag(6387), nullptr);
    EXPECT_EQ(n->getNumberOfRunningActions(), 2u);
    step(0.5f);
    EXPECT_EQ(n->getActionByTag(100), nullptr);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionManagerTest, StopByTagStopsThatActionOnly) {
    Node* n = addNode();
    Action* loop = n->runAction(RepeatForever::create(RotateBy::create(1.f, 360.f)));
    loop->setTag(3131);
    n->runAction(MoveBy::create(1.f, Vec2(100, 0)));
    step(0.25f);
    n->stopActionByTag(3131);
    step(0.25f);
    EXPECT_FLOAT_EQ(n->getRotation(), 90.f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 60.f);
    EXPECT_EQ(n->getActionByTag(3131), nullptr);
}

TEST_F(ActionManagerTest, StopActionAndStopAll) {
    Node* n = addNode();
    Action* move = n->runAction(MoveBy::create(1.f, Vec2(100, 0)));
    n->runAction(FadeOut::create(1.f));
    step(0.5f);
    n->stopAction(move);
    step(0.25f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 60.f);
    EXPECT_EQ(n->getOpacity(), 64);
    n->stopAllActions();
    step(0.25f);
    EXPECT_EQ(n->getOpacity(), 64);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, RunningOneObjectTwiceAtOnceIsRefused) {
    Node* a = addNode();
    Node* b = addNode();
    Action* move = MoveBy::create(0.5f, Vec2(10, 0));
    a->runAction(move);
    b->runAction(move);
    EXPECT_TRUE(logged("already running"));
    EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
    step(0.5f);
    EXPECT_FLOAT_EQ(a->getPositionX(), 20.f);
    EXPECT_FLOAT_EQ(b->getPositionX(), 10.f);
}

TEST_F(ActionManagerTest, ARetainedActionRestartsFromTheBeginning) {
    Node* n = addNode();
    int calls = 0;
    Ref<Action> pop(Sequence::create({ScaleTo::create(0.5f, 2.f), call([&] { ++calls; })}));
    Ref<Action> spin(EaseSineInOut::create(RotateBy::create(1.f, 90.f)));
    for (int play = 0; play < 3; ++play) {
        SCOPED_TRACE(play);
        n->setScale(1.f);
        n->setRotation(0.f);
        n->runAction(pop);
        n->runAction(spin);
        step(0.25f);
        EXPECT_FLOAT_EQ(n->getScale(), 1.5f);
        EXPECT_NEAR(n->getRotation(), 90.f * easing::sineInOut(0.25f), 1e-4f);
        if (play == 1) {
            n->stopAllActions();  // stopped half-way, then played again
        } else {
            step(1.f);
            EXPECT_FLOAT_EQ(n->getScale(), 2.f);
            EXPECT_FLOAT_EQ(n->getRotation(), 90.f);
        }
    }
    EXPECT_EQ(calls, 2);
}

TEST_F(ActionManagerTest, PausedNodeMakesNoProgressAndResumesWhereItStopped) {
    Node* n = addNode();
    Node* other = addNode();
    n->runAction(MoveBy::create(1.f, Vec2(100, 0)));
    other->runAction(MoveBy::create(1.f, Vec2(100, 0)));
    step(0.25f);
    n->pauseSchedulerAndActions();
    step(0.5f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 35.f);
    EXPECT_FLOAT_EQ(other->getPositionX(), 85.f);
    n->runAction(RotateBy::create(1.f, 90.f));  // added while paused: waits too
    step(0.5f);
    EXPECT_FLOAT_EQ(n->getRotation(), 0.f);
    n->resumeSchedulerAndActions();
    step(0.25f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 60.f);
    EXPECT_FLOAT_EQ(n->getRotation(), 22.5f);
}

TEST_F(ActionManagerTest, ActionsOnANodeOutsideTheTreeBeginWhenItEnters) {
    Node* n = Node::create();
    n->runAction(MoveBy::create(1.f, Vec2(100, 0)));
    EXPECT_TRUE(manager()->isTargetPaused(n));
    step(0.5f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 0.f);
    scene_->addChild(n);
    step(0.5f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 50.f);
    // Taken out without cleanup it pauses, and goes on when it is back.
    Ref<Node> hold(n);
    n->removeFromParent(false);
    step(0.25f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 50.f);
    scene_->addChild(n);
    step(0.25f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 75.f);
}

TEST_F(ActionManagerTest, ASequenceThatRemovesItsNodeStopsAndTheNodeIsReleasedAfterTheUpdate) {
    int after = 0;
    WeakRef<Node> weak;
    {
        Node* n = addNode();
        weak = n;
        n->runAction(
            Sequence::create({MoveBy::create(0.1f, Vec2(5, 0)), RemoveSelf::create(), call([&] { ++after; })}));
        n->runAction(RepeatForever::create(RotateBy::create(1.f, 10.f)));
    }
    AutoreleasePool::shared().drain();  // now only the scene and the manager hold the node
    step(1.f);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    EXPECT_FALSE(weak);  // the parent let go, the manager released it once the update ended
    step(1.f);
    EXPECT_EQ(after, 0);
}

TEST_F(ActionManagerTest, ACallbackMayStopItsNodesActionsAndStartNewOnes) {
    Node* n = addNode();
    int before = 0, skipped = 0;
    Ref<Action> again;  // the same sequence object, started anew by its own call-back
    again = Sequence::create({call([&] { ++before; }), DelayTime::create(0.1f), call([&] {
                                  n->stopAllActions();
                                  n->runAction(MoveBy::create(0.5f, Vec2(100, 0)));
                                  n->runAction(again);
                              }),
                              call([&] { ++skipped; })});
    n->runAction(again);
    n->runAction(RepeatForever::create(
        Spawn::create({RotateBy::create(1.f, 10.f), Repeat::create(ScaleBy::create(0.1f, 1.f), 5)})));
    step(0.2f);  // first call-back, then the restart
    EXPECT_EQ(before, 1);
    EXPECT_EQ(skipped, 0);
    EXPECT_EQ(n->getNumberOfRunningActions(), 2u);  // the new move and the restarted sequence
    EXPECT_FLOAT_EQ(n->getPositionX(), 10.f);        // both first step on the next update
    step(0.05f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 20.f);
    EXPECT_EQ(before, 2);
    EXPECT_FLOAT_EQ(n->getRotation(), 0.f);  // the spin was stopped before its first step
    step(0.1f);
    EXPECT_EQ(skipped, 0);
}

TEST_F(ActionManagerTest, CallbacksMayStopOtherNodesAndEverything) {
    Node* a = addNode();
    Node* b = addNode();
    Node* c = addNode();
    WeakRef<Node> weakB(b);
    AutoreleasePool::shared().drain();
    // a steps first (it got actions first): it removes b, whose action has not stepped yet,
    // and starts a move on c, stepped later in this same update, which must wait for the next.
    a->runAction(call([&] {
        b->removeFromParent();
        c->runAction(MoveBy::create(1.f, Vec2(100, 0)));
    }));
    b->runAction(MoveBy::create(1.f, Vec2(100, 0)));
    c->runAction(RotateBy::create(1.f, 90.f));
    step(0.5f);
    EXPECT_FALSE(weakB);
    EXPECT_FLOAT_EQ(c->getPositionX(), 10.f);
    c->runAction(call([&] { manager()->removeAllActions(); }));
    step(0.5f);
    EXPECT_FLOAT_EQ(c->getPositionX(), 60.f);
    step(0.5f);
    EXPECT_FLOAT_EQ(c->getPositionX(), 60.f);
    EXPECT_EQ(c->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, AnActionStoppedByHandIsDropped) {
    Node* n = addNode();
    Action* spin = n->runAction(RepeatForever::create(RotateBy::create(1.f, 360.f)));
    spin->stop();
    step(0.5f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(n->getRotation(), 0.f);
    n->runAction(spin);  // and it can run again
    step(0.25f);
    EXPECT_FLOAT_EQ(n->getRotation(), 90.f);
}

TEST_F(ActionManagerTest, ManagerKeepsTargetsAliveWhileTheyHaveActions) {
    WeakRef<Node> weak;
    {
        Node* n = Node::create();  // never added to the tree
        weak = n;
        n->runAction(MoveBy::create(1.f, Vec2(1, 0)));
    }
    AutoreleasePool::shared().drain();
    ASSERT_TRUE(weak);
    weak.get()->stopAllActions();
    EXPECT_TRUE(weak);  // released through the pool, not inside the call
    AutoreleasePool::shared().drain();
    EXPECT_FALSE(weak);
}

TEST_F(ActionManagerTest, NullAndInvalidArgumentsAreHarmless) {
    Node* n = addNode();
    EXPECT_EQ(n->runAction(nullptr), nullptr);
    manager()->addAction(MoveBy::create(1.f, Vec2()), nullptr, false);
    EXPECT_EQ(n->getActionByTag(Action::kInvalidTag), nullptr);
    manager()->removeAction(MoveBy::create(1.f, Vec2()));  // never ran
    n->stopActionByTag(42);
    step(1.f);
    EXPECT_TRUE(logged("null target"));
}

}  // namespace
}  // namespace test
