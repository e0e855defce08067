// The call-back action's three forms, its weak targets and the data it keeps alive.

#include "ActionFixture.h"
#include "engine/actions/Actions.h"
#include "engine/base/Integer.h"
#include "engine/base/WeakRef.h"

namespace test {
namespace {

using namespace engine;

// A game object receiving call-backs.
class Listener : public Object {
public:
    static Listener* create() {
        auto* l = new Listener();
        // The pool takes over the initial reference, so a caller that needs the object beyond the
        // next drain wraps it in a Ref.
        l->autorelease();
        return l;
    }
    void onPlain() { ++plain; }
    void onNode(Node* n) { node = n; }
    void onData(Node* n, Object* d) {
        node = n;
        data = d;
    }
    int plain = 0;
    // These pointers own nothing, so recording a payload does not extend its life and cannot mask
    // what the action itself holds.
    Node* node = nullptr;
    Object* data = nullptr;
};

class ActionInstantTest : public ActionFixture {};

TEST_F(ActionInstantTest, CallFuncFormsReceiveTheNodeAndTheData) {
    Ref<Listener> l(Listener::create());
    Node* n = addNode();
    Integer* answer = Integer::create(42);
    n->runAction(Sequence::create({CallFunc::create(l.get(), &Listener::onPlain),
                                   CallFunc::create(l.get(), &Listener::onNode)}));
    // One step of zero length runs both calls, because instant actions use up no time inside a
    // sequence.
    step(0.f);
    EXPECT_EQ(l->plain, 1);
    EXPECT_EQ(l->node, n);

    Node* other = addNode();
    other->runAction(CallFunc::create(l.get(), &Listener::onData, answer));
    step(0.f);
    EXPECT_EQ(l->node, other);
    EXPECT_EQ(l->data, answer);
}

TEST_F(ActionInstantTest, CallFuncKeepsItsDataAliveUntilItIsGone) {
    Ref<Listener> l(Listener::create());
    WeakRef<Object> data;
    Ref<Action> kept;
    {
        Integer* answer = Integer::create(7);
        data = answer;
        kept = CallFunc::create(l.get(), &Listener::onData, answer);
    }
    AutoreleasePool::shared().drain();
    EXPECT_TRUE(data);  // only the action holds it now
    Node* n = addNode();
    n->runAction(kept);
    step(0.f);
    EXPECT_EQ(l->data, data.get());
    // The action has finished, so this drops its last owner, and the payload goes with it; l->data
    // is a raw pointer and does not count.
    kept = nullptr;
    AutoreleasePool::shared().drain();
    EXPECT_FALSE(data);
}

TEST_F(ActionInstantTest, CallFuncIntoADestroyedObjectDoesNothing) {
    Node* n = addNode();
    WeakRef<Listener> weak;
    {
        // makeRef leaves no reference in the pool, so the listener dies at the closing brace. With
        // create() it would live until a drain and the assertion below would fail.
        Ref<Listener> l = makeRef<Listener>();
        weak = l.get();
        n->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create(l.get(), &Listener::onPlain),
                                       CallFunc::create(l.get(), &Listener::onNode), MoveBy::create(0.f, Vec2(1, 0))}));
    }
    ASSERT_FALSE(weak);
    // One second covers the 0.1 s delay and everything after it; the zero-length move then adds 1
    // to the starting x of 10.
    step(1.f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 11.f);  // the sequence went on past the dead calls
}

TEST_F(ActionInstantTest, RemoveSelfWithoutCleanupKeepsTheOtherActions) {
    Ref<Node> n(addNode());
    n->runAction(MoveBy::create(1.f, Vec2(100, 0)));
    n->runAction(RemoveSelf::create(false));
    step(0.5f);
    EXPECT_EQ(n->getParent(), nullptr);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);  // paused outside the tree, not stopped
    scene_->addChild(n);
    // The first step brought x to 60; back in the scene, the remaining half second carries it to
    // 110.
    step(0.5f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 110.f);
}

}  // namespace
}  // namespace test
