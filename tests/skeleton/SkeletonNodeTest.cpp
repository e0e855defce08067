// A skeleton node as a node: its own per-frame update and pause, listeners (and a listener that
// removes its own node), track queries, bounding box and bone positions through the node's
// transform, and files that do not load. No drawing here; see SkeletonNodeDrawTest.

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "SkeletonNodeFixture.h"
#include "engine/base/WeakRef.h"

namespace skeletontest {
namespace {

using engine::Rect;
using engine::Vec2;
using skeleton::SkeletonNode;

class SkeletonNodeTest : public SkeletonNodeFixture {};

// An empty track gives -1, so a comparison with an expected time fails with a readable number
// instead of dereferencing a null entry.
double trackTime(SkeletonNode* node, int track = 0) {
    const skeleton::TrackEntry* e = node->getCurrent(track);
    return e ? e->trackTime() : -1.0;
}

::testing::AssertionResult rectNear(const Rect& actual, const Rect& expected) {
    // The tolerance is absolute, 1e-3 per component: turning and scaling a box leaves small float
    // errors that an exact comparison would reject. Returning an AssertionResult rather than a
    // bool lets EXPECT_TRUE print both boxes.
    auto off = [](float a, float b) { return std::abs(a - b) > 1e-3f; };
    if (off(actual.origin.x, expected.origin.x) || off(actual.origin.y, expected.origin.y) ||
        off(actual.size.width, expected.size.width) || off(actual.size.height, expected.size.height))
        return ::testing::AssertionFailure() << "got (" << actual.origin.x << ", " << actual.origin.y << ", "
                                             << actual.size.width << ", " << actual.size.height << "), expected ("
                                             << expected.origin.x << ", " << expected.origin.y << ", "
                                             << expected.size.width << ", " << expected.size.height << ")";
    return ::testing::AssertionSuccess();
}

TEST_F(SkeletonNodeTest, KeepsAnimatingWhileItsParentIsPausedAndStopsWhenPausedItself) {
    engine::Node* parent = engine::Node::create();
    scene->addChild(parent);
    SkeletonNode* node = addNode(parent);
    node->setAnimation(0, "idle", true);
    // The parent is paused before the stage moves at all, so the whole first half second runs
    // under a paused parent.
    parent->pauseSchedulerAndActions();

    stage.advance(0.5);
    EXPECT_NEAR(trackTime(node), 0.5, 1e-4) << "a paused parent does not stop its skeleton";

    node->pauseSchedulerAndActions();
    stage.advance(0.5);
    EXPECT_NEAR(trackTime(node), 0.5, 1e-4) << "the paused node itself stops";

    node->resumeSchedulerAndActions();
    stage.advance(0.25);
    EXPECT_NEAR(trackTime(node), 0.75, 1e-4);
}

TEST_F(SkeletonNodeTest, ComesBackToLifeWhenAddedAgainAfterCleanup) {
    SkeletonNode* node = addNode();
    // The tree's reference goes away with removeFromParent; this one keeps the node valid while it
    // is off the scene and until it is added again.
    engine::Ref<SkeletonNode> keep(node);
    node->setAnimation(0, "idle", true);
    stage.advance(0.25);
    // Cleanup stops the node's updates but must leave the track alone: the time continues as 0.25
    // + 0 + 0.25 = 0.5, where a cleared track would give -1 and a restarted one 0.25.
    node->removeFromParent(true);
    stage.advance(0.25);
    EXPECT_NEAR(trackTime(node), 0.25, 1e-4) << "off the scene nothing advances";
    scene->addChild(node);
    stage.advance(0.25);
    EXPECT_NEAR(trackTime(node), 0.5, 1e-4);
}

TEST_F(SkeletonNodeTest, ListenersReceiveNodeTrackAndEventInOrder) {
    SkeletonNode* node = addNode();
    std::vector<std::string> heard;
    auto record = [&](const char* kind) {
        // The handler keeps a reference to heard, which lives as long as the test body, and copies
        // the two pointers; kind points at a string literal, so it stays valid after record
        // returns.
        return SkeletonNode::TrackHandler([&heard, node, kind](SkeletonNode* n, int track) {
            EXPECT_EQ(n, node);
            const skeleton::TrackEvent* e = n->currentTrackEvent();
            // This ASSERT returns from the handler only, not from the test. A missing event then
            // also leaves a gap in heard, which the final comparison reports.
            ASSERT_TRUE(e);
            heard.push_back(std::string(kind) + " " + std::to_string(track) + " " + e->animationName());
        });
    };
    node->setStartListener(record("start"));
    node->setEndListener(record("end"));
    node->setCompleteListener(record("complete"));
    node->setEventListener([&heard](SkeletonNode* n, int track, const skeleton::Event& ev) {
        heard.push_back("event " + std::to_string(track) + " " + ev.name() + " " + std::to_string(ev.intValue) + " " +
                        n->currentTrackEvent()->animationName());
    });

    // Track 2 rather than the default 0, so a listener that was handed a wrong or fixed track
    // number shows up in the recorded text.
    node->setAnimation(2, "bend", false);
    EXPECT_FALSE(node->isTrackComplete(2));
    EXPECT_EQ(node->currentAnimationName(2), "bend");
    // One advance past the 1 s length crosses both the user event at 0.5 s and the end of the
    // animation, so event and complete must come out in that order.
    stage.advance(1.1);
    EXPECT_TRUE(node->isTrackComplete(2));
    EXPECT_EQ(node->currentAnimationName(2), "") << "a non-looping animation that ended";
    // Replacing the finished bend raises its end first and then the start of idle. Both are heard
    // with no further advance, so setAnimation itself dispatches them.
    node->setAnimation(2, "idle", true);
    EXPECT_EQ(node->currentTrackEvent(), nullptr) << "only set during a dispatch";

    const std::vector<std::string> expected = {"start 2 bend", "event 2 halfway 3 bend", "complete 2 bend",
                                               "end 2 bend", "start 2 idle"};
    EXPECT_EQ(heard, expected);
    // An unused track answers true just as a finished one does, so isTrackComplete alone cannot
    // tell the two apart.
    EXPECT_TRUE(node->isTrackComplete(7)) << "nothing plays there";
}

TEST_F(SkeletonNodeTest, ListenerMayRemoveItsOwnNodeWithCleanup) {
    // Removal from each kind of listener: from inside the node's update (complete, event), and
    // from inside a call the game makes on the node (end, raised by setAnimation).
    struct Case {
        const char* name;
        // Puts the shared handler on the one listener kind under test; trigger then makes that
        // listener fire, either by running frames or by a direct call on the node.
        std::function<void(SkeletonNode*, const SkeletonNode::TrackHandler&)> listen;
        std::function<void(SkeletonNode*)> trigger;
    } cases[] = {
        {"complete", [](SkeletonNode* n, const SkeletonNode::TrackHandler& h) { n->setCompleteListener(h); },
         [this](SkeletonNode*) { stage.advance(1.1); }},
        {"event",
         [](SkeletonNode* n, const SkeletonNode::TrackHandler& h) {
             // The event listener takes a third argument, so this wrapper drops it. It copies h
             // because the wrapper is still stored in the node after the reference parameter has
             // gone.
             n->setEventListener([h](SkeletonNode* node, int track, const skeleton::Event&) { h(node, track); });
         },
         [this](SkeletonNode*) { stage.advance(1.1); }},
        {"end from setAnimation",
         [](SkeletonNode* n, const SkeletonNode::TrackHandler& h) { n->setEndListener(h); },
         // The node may be freed when this call returns: nothing touches it afterwards.
         [](SkeletonNode* n) { n->setAnimation(0, "idle", false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkeletonNode* node = addNode();
        engine::WeakRef<SkeletonNode> weak(node);
        // The animation starts before the listener is installed. In the last case this is the
        // entry that the second setAnimation on track 0 pushes out, which raises end.
        node->setAnimation(0, "bend", false);
        stage.frame();  // the release pool lets go of the factory's reference: the tree holds it alone
        int calls = 0;
        // The handler takes the node out of the tree, which held the only lasting reference, and
        // then calls it again, so the node has to outlive the dispatch. The extra animation goes
        // on track 1, leaving the entry being reported on track 0 alone.
        c.listen(node, SkeletonNode::TrackHandler([&calls](SkeletonNode* n, int) {
                     ++calls;
                     n->removeFromParent(true);
                     n->setAnimation(1, "idle", true);  // still usable during the call
                 }));
        c.trigger(node);
        // Shows that the listener really ran; otherwise the checks on removal below would be
        // testing nothing.
        EXPECT_GE(calls, 1);
        EXPECT_EQ(scene->getChildrenCount(), 0u);
        // Running frames gives references still waiting in the release pool time to go before the
        // weak one is tested.
        stage.advance(0.1);
        EXPECT_FALSE(weak.get()) << "the node is freed once nothing holds it";
    }
}

TEST_F(SkeletonNodeTest, BoundingBoxFollowsThePoseAndTheTransform) {
    // Setup pose in skeleton space: x 0..40, y -4..4; with lower turned 90°: x 0..24, y -4..20.
    struct Case {
        const char* name;
        std::function<void(SkeletonNode*)> setup;
        // In the parent's space, so kOrigin (10, 20) is added after scaling and turning. Mirrored,
        // x 0..40 becomes -40..0 and then -30..10. Turned clockwise, (x, y) goes to (y, -x), which
        // gives x 6..14 and y -20..20.
        Rect expected;
    } cases[] = {
        {"setup pose", [](SkeletonNode*) {}, Rect(10, 16, 40, 8)},
        {"scale 2", [](SkeletonNode* n) { n->setScale(2.f); }, Rect(10, 12, 80, 16)},
        {"mirrored", [](SkeletonNode* n) { n->setScaleX(-1.f); }, Rect(-30, 16, 40, 8)},
        {"turned 90 clockwise", [](SkeletonNode* n) { n->setRotation(90.f); }, Rect(6, -20, 8, 40)},
        {"content size and anchor change nothing",
         [](SkeletonNode* n) {
             // The skeleton's origin stays at the node's position, so neither the size of 100 × 50
             // nor the anchor half way along it shifts or enlarges the box.
             n->setContentSize(engine::Size(100, 50));
             n->setAnchorPoint(Vec2(0.5f, 0.f));
         },
         Rect(10, 16, 40, 8)},
        {"bent by the animation",
         [this](SkeletonNode* n) {
             n->setAnimation(0, "bend", false);
             // Past its end the animation holds 90°: x 0..24, y -4..20 moved by (10, 20) is x
             // 10..34, y 16..40.
             stage.advance(1.1);
         },
         Rect(10, 16, 24, 24)},
        {"nothing shown",
         [](SkeletonNode* n) {
             // An empty name clears a slot. With both cleared the box has no size but still sits
             // at the node's position, not at (0, 0).
             n->setAttachment("upperSlot", "");
             n->setAttachment("lowerSlot", "");
         },
         Rect(10, 20, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh node, so the transform and pose of the previous one do not
        // carry over.
        scene->removeAllChildren();
        SkeletonNode* node = addNode();
        c.setup(node);
        EXPECT_TRUE(rectNear(node->getBoundingBox(), c.expected));
    }

    // Under a moved and scaled parent: the box in the parent's space, and in world space.
    scene->removeAllChildren();
    engine::Node* parent = engine::Node::create();
    parent->setPosition(100, 0);
    parent->setScale(0.5f);
    scene->addChild(parent);
    SkeletonNode* node = addNode(parent);
    EXPECT_TRUE(rectNear(node->getBoundingBox(), Rect(10, 16, 40, 8)));
    // The parent's transform is applied to the box above: x 100 + 10 · 0.5 = 105, y 16 · 0.5 = 8,
    // and the size 40 × 8 halves to 20 × 4. getBoundingBox leaves that step out.
    EXPECT_TRUE(rectNear(node->getSkeletonBoundsInWorld(), Rect(105, 8, 20, 4)));
}

TEST_F(SkeletonNodeTest, BoneWorldPositionIsInNodeSpace) {
    SkeletonNode* node = addNode();
    EXPECT_EQ(node->boneWorldPosition("lower"), Vec2(20, 0));
    // Writing rotation changes the bone's local pose only; world transforms have to be recomputed
    // before a position is read. Lower lies 20 along upper, so it moves from (20, 0) to (0, 20).
    node->findBone("upper")->rotation = 90.f;
    node->getSkeleton()->updateWorldTransform();
    const Vec2 p = node->boneWorldPosition("lower");
    EXPECT_NEAR(p.x, 0.f, 1e-4f);
    EXPECT_NEAR(p.y, 20.f, 1e-4f);

    // With a content size and anchor, node space is shifted, but the bone stays put in the world.
    node->setContentSize(engine::Size(100, 50));
    // The comparison is made in world space because the node-space numbers now depend on size and
    // anchor; the bone must still be at (10, 40).
    node->setAnchorPoint(Vec2(0.5f, 0.f));
    const Vec2 world = node->convertToWorldSpace(node->boneWorldPosition("lower"));
    EXPECT_NEAR(world.x, kOrigin.x, 1e-4f);
    EXPECT_NEAR(world.y, kOrigin.y + 20.f, 1e-4f);

    node->setToSetupPose();  // world transforms follow at once
    EXPECT_NEAR(node->convertToWorldSpace(node->boneWorldPosition("lower")).x, kOrigin.x + 20.f, 1e-4f);

    LogCapture log;
    // A missing bone gives the zero vector, which is also a legal position, so the log line is
    // what tells the two apart.
    EXPECT_EQ(node->boneWorldPosition("nose"), Vec2());
    EXPECT_TRUE(log.has({"skeleton", "nose"})) << log.dump();
}

TEST_F(SkeletonNodeTest, FilesThatDoNotLoadGiveAnEmptyNode) {
    LogCapture log;
    SkeletonNode* node = SkeletonNode::createWithFiles("/nowhere/a.json", "/nowhere/a.atlas");
    // Failed files still give a node, not null, so a caller can place it and add it to a scene as
    // usual.
    ASSERT_TRUE(node);
    EXPECT_TRUE(log.has({"a.json"})) << log.dump();
    node->setPosition(kOrigin);
    scene->addChild(node);
    // Without data, lookups answer null, empty or false, and updating the node in a running scene
    // must also do no harm.
    EXPECT_EQ(node->setAnimation(0, "bend", false), nullptr);
    EXPECT_EQ(node->currentAnimationName(0), "");
    EXPECT_EQ(node->findBone("root"), nullptr);
    EXPECT_FALSE(node->setSlotTexture("upperSlot", "x.png"));
    stage.advance(0.1);
    EXPECT_TRUE(rectNear(node->getBoundingBox(), Rect(10, 20, 0, 0)));
    std::vector<SkeletonNode::DrawQuad> quads;
    node->prepareQuads(engine::AffineTransform::identity(), quads);
    EXPECT_TRUE(quads.empty());
}

TEST_F(SkeletonNodeTest, CreateWithFilesLoadsThePagesAndPlays) {
    // The last argument scales lengths as the data are read; the node's own scale stays 1. No
    // position is set either, so the expected box is the bent one doubled: x 0..48, y -8..40.
    SkeletonNode* node = SkeletonNode::createWithFiles(fixture("twobone.json"), fixture("twobone.atlas"), 2.f);
    ASSERT_TRUE(node->getAtlas());
    ASSERT_TRUE(node->getAtlas()->page(0).texture) << "page textures are made with the node";
    EXPECT_FALSE(node->getAtlas()->page(0).texture->isAntiAliased()) << "the page asks for nearest filtering";
    scene->addChild(node);
    node->setAnimation(0, "bend", false);
    stage.advance(1.1);
    // Load scale 2: lower's origin is 40 along upper, and its turned picture reaches y 40.
    EXPECT_EQ(node->boneWorldPosition("lower"), Vec2(40, 0));
    EXPECT_TRUE(rectNear(node->getBoundingBox(), Rect(0, -8, 48, 48)));
}

TEST_F(SkeletonNodeTest, FilesParsedOnAWorkerGetTheirTexturesOnTheGameThread) {
    engine::Ref<skeleton::Atlas> atlas;
    engine::Ref<skeleton::SkeletonData> data;
    // Starts as true so that false can come only from the refused call on the worker.
    bool loadedThere = true;
    LogCapture log;
    std::thread worker([&] {
        atlas = skeleton::Atlas::createFromFile(fixture("twobone.atlas"));
        if (atlas) data = skeleton::SkeletonJson(atlas.get()).readFile(fixture("twobone.json"));
        if (atlas) loadedThere = SkeletonNode::loadPageTextures(*atlas);  // refused: not the game thread
    });
    // Joining comes before the asserts for two reasons: the worker's writes are visible only
    // afterwards, and an ASSERT that returned with the thread still joinable would end the
    // program.
    worker.join();
    ASSERT_TRUE(atlas && data);
    EXPECT_FALSE(loadedThere);
    EXPECT_FALSE(atlas->page(0).texture);
    EXPECT_TRUE(log.has({"skeleton", "game thread"})) << log.dump();

    SkeletonNode* node = SkeletonNode::createWithData(data.get(), nullptr);  // atlases found through the data
    EXPECT_TRUE(atlas->page(0).texture);
    std::vector<SkeletonNode::DrawQuad> quads;
    node->prepareQuads(engine::AffineTransform::identity(), quads);
    // One quad for each slot that shows a picture: red and lower.
    EXPECT_EQ(quads.size(), 2u);
}

TEST_F(SkeletonNodeTest, PreparedQuadsCarryCornersUVsAndPremultipliedColour) {
    SkeletonNode* node = addNode();
    node->setOpacity(51);  // 0.2
    std::vector<SkeletonNode::DrawQuad> quads;
    // The given transform takes the place of the node's own: the corners come out at x 10..30, y
    // 16..24, with the node's position not added a second time.
    node->prepareQuads(engine::AffineTransform::translation(10, 20), quads);
    // Fatal, because quads[0] is read next. Red comes first because quads follow the draw order.
    ASSERT_EQ(quads.size(), 2u);
    const SkeletonNode::DrawQuad& red = quads[0];
    EXPECT_EQ(red.texture, twoBone.atlas->page(0).texture.get());
    EXPECT_EQ(red.blend, engine::BlendFunc::alphaPremultiplied());
    EXPECT_EQ(red.quad.bl.x, 10.f);
    EXPECT_EQ(red.quad.bl.y, 16.f);
    EXPECT_EQ(red.quad.tr.x, 30.f);
    EXPECT_EQ(red.quad.tr.y, 24.f);
    // The red region's top-left texel corner is (1, 1) of the 32 × 32 page.
    EXPECT_FLOAT_EQ(red.quad.tl.u, 1.f / 32.f);
    // v counts down from the top of the page, so the top corner has the smaller value: 1/32 at the
    // top, (1 + 8)/32 at the bottom, and u runs from 1/32 to (1 + 20)/32.
    EXPECT_FLOAT_EQ(red.quad.tl.v, 1.f / 32.f);
    EXPECT_FLOAT_EQ(red.quad.br.u, 21.f / 32.f);
    EXPECT_FLOAT_EQ(red.quad.br.v, 9.f / 32.f);
    // The vertex colour is a white tint, not the picture's red; premultiplying scales each channel
    // by alpha, 255 · 0.2 = 51.
    EXPECT_EQ(red.quad.tl.color, (engine::Color4B{51, 51, 51, 51}));
}

}  // namespace
}  // namespace skeletontest
