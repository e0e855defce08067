// The node tree: lifecycle order, z-order, tags, transforms, and changing the tree mid-walk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "support/Stage.h"

namespace {

using namespace engine;

// Shared by all recording nodes and scenes, so one list shows the order across the whole tree.
// SetUp clears it for each NodeTree test, and tests clear it again to drop the events of their own
// preparation.
std::vector<std::string> gLog;

// A node that records its lifecycle hooks and draws.
struct Rec : Node {
    explicit Rec(std::string n) { setName(std::move(n)); }
    static Rec* make(const std::string& n) { auto* r = new Rec(n); r->autorelease(); return r; }
    // The log line follows the base call. The parent-first order expected below therefore holds
    // only if Node::onEnter does not enter the children itself. The hook runs last, so whatever it
    // triggers is logged after this node's own line.
    void onEnter() override { Node::onEnter(); gLog.push_back("enter " + getName()); if (onEnterHook) onEnterHook(this); }
    void onEnterTransitionDidFinish() override { Node::onEnterTransitionDidFinish(); gLog.push_back("finish " + getName()); }
    void onExitTransitionDidStart() override { Node::onExitTransitionDidStart(); gLog.push_back("exitstart " + getName()); }
    void onExit() override { Node::onExit(); gLog.push_back("exit " + getName()); if (onExitHook) onExitHook(this); }
    void cleanup() override { Node::cleanup(); gLog.push_back("cleanup " + getName()); }
    // Leaves the renderer alone, which is why the tests can walk the tree with a null one.
    void draw(Renderer*, const AffineTransform&) override { gLog.push_back("draw " + getName()); if (onDrawHook) onDrawHook(this); }
    // Each hook is tested before use, since calling an empty std::function throws.
    std::function<void(Rec*)> onEnterHook, onExitHook, onDrawHook;
};

// Logs the lifecycle like Rec but does not override draw, so walking a scene adds no "draw S" line
// to the log.
struct RecScene : Scene {
    static RecScene* make(const std::string& n) { auto* s = new RecScene(); s->setName(n); s->autorelease(); return s; }
    void onEnter() override { Scene::onEnter(); gLog.push_back("enter " + getName()); }
    void onEnterTransitionDidFinish() override { Scene::onEnterTransitionDidFinish(); gLog.push_back("finish " + getName()); }
    void onExitTransitionDidStart() override { Scene::onExitTransitionDidStart(); gLog.push_back("exitstart " + getName()); }
    void onExit() override { Scene::onExit(); gLog.push_back("exit " + getName()); }
    void cleanup() override { Scene::cleanup(); gLog.push_back("cleanup " + getName()); }
};

class NodeTree : public ::testing::Test {
protected:
    void SetUp() override { gLog.clear(); }
    test::Stage stage;
};

TEST_F(NodeTree, LifecycleOrderParentFirstOnEnterChildrenFirstOnExit) {
    Scene* scene = RecScene::make("S");
    Rec* a = Rec::make("A");
    Rec* a1 = Rec::make("A1");
    Rec* b = Rec::make("B");
    a->addChild(a1);
    // B is added first but has the higher z, so the expected log shows that children enter in
    // z-order, not in the order they were added.
    scene->addChild(b, 2);
    scene->addChild(a, 1);
    stage.run(scene);
    // The whole tree enters before the first "finish": these are two separate walks, both parent
    // first.
    EXPECT_EQ(gLog, (std::vector<std::string>{"enter S", "enter A", "enter A1", "enter B", "finish S", "finish A",
                                              "finish A1", "finish B"}));
    gLog.clear();
    // Removal with cleanup makes three walks: "exitstart" goes parent first, then "exit" and
    // "cleanup" go children first.
    scene->removeChild(a, true);
    EXPECT_EQ(gLog, (std::vector<std::string>{"exitstart A", "exitstart A1", "exit A1", "exit A", "cleanup A1",
                                              "cleanup A"}));
    EXPECT_FALSE(a1->isRunning());
}

TEST_F(NodeTree, ChildAddedToRunningParentEntersAtOnceAndOnlyOnce) {
    Scene* scene = RecScene::make("S");
    stage.run(scene);
    gLog.clear();
    Rec* a = Rec::make("A");
    Rec* late = Rec::make("L");
    // L could be entered twice here, once by addChild on a parent that is entering and once by the
    // walk that is entering A's children. The log must show it once.
    a->onEnterHook = [late](Rec* self) { self->addChild(late); };  // added from inside its parent's onEnter
    scene->addChild(a);
    EXPECT_EQ(gLog, (std::vector<std::string>{"enter A", "enter L", "finish A", "finish L"}));
}

TEST_F(NodeTree, ZOrderIsStableAndReorderGoesLastInItsZ) {
    Node* p = Node::create();
    Node* n[4];
    for (int i = 0; i < 4; ++i) {
        n[i] = Node::create();
        n[i]->setTag(i);
    }
    p->addChild(n[0], 1);
    p->addChild(n[1], 0);
    p->addChild(n[2], 1);
    p->addChild(n[3], -1);
    auto order = [&] {
        std::vector<int> tags;
        for (Node* c : p->getChildren()) tags.push_back(c->getTag());
        return tags;
    };
    // The z values by tag are 1, 0, 1 and -1. Sorting gives 3, 1 and then 0 before 2, because
    // nodes with equal z keep the order they were added in.
    EXPECT_EQ(order(), (std::vector<int>{3, 1, 0, 2}));
    // The z stays at 1, yet the call has an effect: n[0] moves behind n[2], the other node with
    // that z.
    p->reorderChild(n[0], 1);
    EXPECT_EQ(order(), (std::vector<int>{3, 1, 2, 0}));
    n[3]->setZOrder(5);
    EXPECT_EQ(order(), (std::vector<int>{1, 2, 0, 3}));
    EXPECT_EQ(p->getChildByTag(2), n[2]);
    p->removeChildByTag(2);
    EXPECT_EQ(p->getChildByTag(2), nullptr);
}

TEST_F(NodeTree, DrawOrderPutsNegativeZBeforeTheParent) {
    Scene* scene = RecScene::make("S");
    Rec* parent = Rec::make("P");
    parent->addChild(Rec::make("front"), 1);
    parent->addChild(Rec::make("behind"), -1);
    parent->addChild(Rec::make("zero"), 0);
    scene->addChild(parent);
    gLog.clear();
    // The scene never runs here; visit is called directly, so the log holds only draws.
    parent->visit(nullptr, AffineTransform::identity());
    EXPECT_EQ(gLog, (std::vector<std::string>{"draw behind", "draw P", "draw zero", "draw front"}));
    gLog.clear();
    // Hiding the parent must hide its children too, including the one with negative z that is
    // drawn before it.
    parent->setVisible(false);
    parent->visit(nullptr, AffineTransform::identity());
    EXPECT_TRUE(gLog.empty());
}

TEST_F(NodeTree, RefusesSecondParentAndCycles) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    a->addChild(b);
    b->addChild(c);
    // The refusal is silent: the tree stays as it was, which the checks on parents and on the
    // child count confirm.
    c->addChild(a);  // would make a cycle
    EXPECT_EQ(a->getParent(), nullptr);
    a->addChild(c);  // c already has a parent
    EXPECT_EQ(c->getParent(), b);
    EXPECT_EQ(a->getChildrenCount(), 1u);
}

TEST_F(NodeTree, RemovingSiblingsAndSelfDuringDrawIsSafe) {
    Scene* scene = RecScene::make("S");
    Rec* a = Rec::make("A");
    Rec* b = Rec::make("B");
    Rec* c = Rec::make("C");
    scene->addChild(a, 0);
    scene->addChild(b, 1);
    scene->addChild(c, 2);
    stage.run(scene);
    // While drawing, A removes itself and B, and adds D: B is not drawn, D waits for the next walk.
    a->onDrawHook = [scene, b](Rec* self) {
        scene->removeChild(b, true);
        self->removeFromParent(true);
        scene->addChild(Rec::make("D"), 3);
    };
    gLog.clear();
    scene->visit(nullptr, AffineTransform::identity());
    // Removals and additions take effect at once, so their events appear between "draw A" and
    // "draw C". Only the drawing of D is put off; it has already entered.
    EXPECT_EQ(gLog, (std::vector<std::string>{"draw A", "exitstart B", "exit B", "cleanup B", "exitstart A", "exit A",
                                              "cleanup A", "enter D", "finish D", "draw C"}));
    gLog.clear();
    scene->visit(nullptr, AffineTransform::identity());
    EXPECT_EQ(gLog, (std::vector<std::string>{"draw C", "draw D"}));
}

TEST_F(NodeTree, RemovingTheNextSiblingDuringExitWalkIsSafe) {
    Scene* scene = RecScene::make("S");
    Rec* a = Rec::make("A");
    Rec* b = Rec::make("B");
    Node* holder = Node::create();
    holder->addChild(a);
    holder->addChild(b);
    scene->addChild(holder);
    stage.run(scene);
    // Runs while the holder's children are being exited, so B is reached from two sides, by this
    // removal and by the walk. Exactly one "exit B" must result.
    a->onExitHook = [holder, b](Rec*) { holder->removeChild(b, true); };
    gLog.clear();
    scene->removeChild(holder, true);
    // B is removed (and exits) from inside A's exit; the walk then skips it.
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "exit B"), 1);
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "exit A"), 1);
    // Empties the pool inside the test, so that a node released once too often would show up here
    // and not in a later test.
    AutoreleasePool::shared().drain();
}

// One row of the table: the node's settings, a point in its own space and where that point lands
// in its parent. Rotation is in degrees, and positive turns clockwise.
struct TransformCase {
    const char* name;
    Vec2 position, anchor;
    Size size;
    float sx, sy, rotation;
    bool ignoreAnchor;
    Vec2 local, expectedParent;
};

class NodeTransform : public ::testing::TestWithParam<TransformCase> {};

TEST_P(NodeTransform, NodeToParentAndBack) {
    const TransformCase& c = GetParam();
    test::Stage stage;
    Node* n = Node::create();
    n->setContentSize(c.size);
    n->setAnchorPoint(c.anchor);
    n->ignoreAnchorPointForPosition(c.ignoreAnchor);
    n->setPosition(c.position);
    n->setScale(c.sx, c.sy);
    n->setRotation(c.rotation);
    Vec2 p = n->nodeToParentTransform().apply(c.local);
    EXPECT_NEAR(p.x, c.expectedParent.x, 1e-3) << c.name;
    EXPECT_NEAR(p.y, c.expectedParent.y, 1e-3) << c.name;
    // The inverse is applied to the computed point, not the expected one, so this checks that the
    // two transforms undo each other.
    Vec2 back = n->parentToNodeTransform().apply(p);
    EXPECT_NEAR(back.x, c.local.x, 1e-3) << c.name;
    EXPECT_NEAR(back.y, c.local.y, 1e-3) << c.name;
}

// Points are taken relative to the anchor, scaled, rotated and then moved to the position. In
// "mirror" the anchor is at x 20, so 40 becomes (40 - 20) · -1 = -20. In "scale then rotate" (1,
// 1) becomes (2, 3) and then (-3, 2); rotating first would give (-2, 3).
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeTransform,
    ::testing::Values(
        // The anchor point lands on the position.
        TransformCase{"anchor at position", {100, 50}, {0.5f, 0.5f}, {40, 20}, 1, 1, 0, false, {20, 10}, {100, 50}},
        TransformCase{"corner from anchor", {100, 50}, {0.5f, 0.5f}, {40, 20}, 1, 1, 0, false, {0, 0}, {80, 40}},
        // Ignoring the anchor for position: position is the bottom-left corner.
        TransformCase{"ignore anchor", {100, 50}, {0.5f, 0.5f}, {40, 20}, 1, 1, 0, true, {0, 0}, {100, 50}},
        // Mirroring with a negative x scale around the anchor.
        TransformCase{"mirror", {0, 0}, {0.5f, 0}, {40, 20}, -1, 1, 0, false, {40, 0}, {-20, 0}},
        // 90 degrees clockwise turns +x into -y.
        TransformCase{"rotate cw", {10, 10}, {0, 0}, {10, 10}, 1, 1, 90, false, {1, 0}, {10, 9}},
        TransformCase{"scale then rotate", {0, 0}, {0, 0}, {10, 10}, 2, 3, -90, false, {1, 1}, {-3, 2}}),
    [](const auto& info) {
        std::string n = info.param.name;
        // GoogleTest allows only letters, digits and underscores in these names, so "rotate cw"
        // becomes "rotate_cw". The cast matters because isalnum is undefined for negative char
        // values.
        for (char& ch : n) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(NodeTree, WorldConversionsGoThroughEveryAncestor) {
    Node* outer = Node::create();
    outer->setPosition(100, 100);
    outer->setScale(2);
    Node* inner = Node::create();
    inner->setContentSize(Size(10, 10));
    inner->setAnchorPoint(Vec2(0.5f, 0.5f));
    inner->setPosition(10, 0);
    inner->setRotation(180);
    outer->addChild(inner);
    // Relative to the anchor (5, 5) the point is (5, 0). The half turn makes it (-5, 0), the
    // position moves it to (5, 0) in outer, and scaling by 2 plus 100 gives (110, 100).
    Vec2 w = inner->convertToWorldSpace(Vec2(10, 5));  // the right edge's middle
    EXPECT_NEAR(w.x, 100 + 2 * (10 - 5), 1e-3);
    EXPECT_NEAR(w.y, 100, 1e-3);
    Vec2 l = inner->convertToNodeSpace(w);
    EXPECT_NEAR(l.x, 10, 1e-3);
    EXPECT_NEAR(l.y, 5, 1e-3);
    // Measured from the anchor point and not from the corner, so x is 10 - 5 = 5.
    Vec2 ar = inner->convertToNodeSpaceAR(w);
    EXPECT_NEAR(ar.x, 5, 1e-3);
    // In outer, the turned square covers x 5 to 15 and y -5 to 5, which becomes 110 to 130 and 90
    // to 110 in the world. The origin is the lower-left corner even though the node is upside
    // down.
    Rect box = inner->getBoundingBoxInWorld();
    EXPECT_NEAR(box.size.width, 20, 1e-3);
    EXPECT_NEAR(box.origin.x, 110, 1e-3);
    EXPECT_NEAR(box.origin.y, 90, 1e-3);
}

TEST_F(NodeTree, VisibilityInTreeWalksAncestors) {
    Node* a = Node::create();
    Node* b = Node::create();
    a->addChild(b);
    EXPECT_TRUE(b->isVisibleInTree());
    // Only a's own flag changes. b keeps its flag, and the walk up through its ancestors finds the
    // hidden one.
    a->setVisible(false);
    EXPECT_FALSE(b->isVisibleInTree());
    EXPECT_TRUE(b->isVisible());
}

TEST_F(NodeTree, UserObjectIsOwnedUserDataIsNot) {
    int value = 5;
    Node* n = Node::create();
    // Only the raw pointer is stored, here to a local variable, so the node must never free it and
    // the caller must keep it valid.
    n->setUserData(&value);
    Node* payload = Node::create();
    n->setUserObject(payload);
    EXPECT_EQ(payload->referenceCount(), 2u);  // the pool and n
    EXPECT_EQ(*static_cast<int*>(n->getUserData()), 5);
}

}  // namespace
