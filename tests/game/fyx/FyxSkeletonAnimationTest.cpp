// The framework skeleton node: animations by name on tracks with completion and event handlers,
// skins and setup poses, pictures put in slots (checked on screen), clones that outlive their
// original, empty nodes for missing files, and taps through the framework touch behaviour.

#include <filesystem>
#include <fstream>

#include "FyxSkeletonFixture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/WeakRef.h"
#include "fyx/skeleton/FyxSlotTextureRegistry.h"
#include "support/ScratchFolder.h"

namespace fyxskeletontest {
namespace {

using engine::Vec2;

TEST_F(FyxSkeletonTest, PlaysByNameOnTracksAndRemembersWhatStarted) {
    FyxSkeletonAnimation* node = addTwoBone();
    ASSERT_TRUE(node->playAnimation("bend", false));
    // The third argument is the track; left out, as in the call above, it is track 0.
    ASSERT_TRUE(node->playAnimation("idle", true, 1));
    // Queued on an empty track with a delay of 0.5 s, so it has no name yet at time 0 but is
    // running by the check at 1.1 s.
    ASSERT_TRUE(node->addAnimation("idle", false, 2, 0.5f));
    // The refused call must leave track 3 empty; the checks on track 3 below rely on that.
    EXPECT_FALSE(node->playAnimation("no such animation", true, 3));

    EXPECT_EQ(node->getPlayingAnimationName(0), "bend");
    EXPECT_FALSE(node->isAnimationLoop(0));
    EXPECT_TRUE(node->isAnimationLoop(1));
    EXPECT_FALSE(node->isSkeletonAniCompleted(0));
    EXPECT_TRUE(node->isSkeletonAniCompleted(3)) << "a track with nothing on it counts as completed";
    EXPECT_EQ(node->getAnimationName(2), "") << "queued, not started yet";
    EXPECT_EQ(node->getAnimationName(3), "");

    // Goes past the end of bend, which lasts 1 s, while the 2 s idle is still under way on tracks
    // 1 and 2.
    stage.advance(1.1);
    EXPECT_TRUE(node->isSkeletonAniCompleted(0));
    EXPECT_EQ(node->getPlayingAnimationName(0), "") << "a finished one-shot plays nothing";
    EXPECT_EQ(node->getAnimationName(0), "bend") << "but its name is still known";
    EXPECT_EQ(node->getPlayingAnimationName(1), "idle");
    EXPECT_EQ(node->getAnimationName(2), "idle") << "the queued entry started after its delay";
    // The finished one-shot leaves the bone in its last pose, and idle running on the higher
    // tracks does not disturb it.
    EXPECT_NEAR(node->findBone("lower")->rotation, 90.f, 0.01f);

    // Only track 1 is emptied here; the idle on track 2 goes on until clearAllAnimation.
    node->stopAnimation(1);
    EXPECT_EQ(node->getPlayingAnimationName(1), "");
    node->clearAllAnimation();
    // A cleared track answers like one that was never used, although its idle was cut off before
    // its end.
    EXPECT_TRUE(node->isSkeletonAniCompleted(2));
    ASSERT_TRUE(node->getAnimation("bend"));
    EXPECT_FLOAT_EQ(node->getAnimation("bend")->duration(), 1.f);
    EXPECT_EQ(node->getAnimation("missing"), nullptr);
}

// Each case plays one script and counts completions per track.
struct CompletionCase {
    const char* name;
    // A plain function pointer, so the scripts may capture nothing and get the node and the stage
    // passed in.
    void (*script)(FyxSkeletonAnimation* node, test::Stage& stage);
    // The track each callback must report. In the cases that expect no completion nothing is
    // heard, so it is not compared.
    int track;
    int completions;
};

const CompletionCase kCompletionCases[] = {
    {"one-shot on track 2 completes once",
     [](FyxSkeletonAnimation* n, test::Stage& s) {
         // The advance of 2.5 s is more than twice the length of bend, so a one-shot that reported
         // again at each further second would be noticed.
         n->playAnimation("bend", false, 2);
         s.advance(2.5);
     },
     2, 1},
    {"a looping entry completes at every loop end",
     [](FyxSkeletonAnimation* n, test::Stage& s) {
         // The loops end at 1, 2 and 3 s. The extra 0.05 s keeps the third end clear of rounding
         // in the summed frame times.
         n->playAnimation("bend", true, 1);
         s.advance(3.05);
     },
     1, 3},
    {"an entry replaced before its end never completes",
     [](FyxSkeletonAnimation* n, test::Stage& s) {
         n->playAnimation("bend", false, 0);
         s.advance(0.5);
         n->playAnimation("idle", false, 0);
         s.advance(1.0);  // past where bend would have ended; idle runs 2 s
     },
     0, 0},
    {"a cleared track never completes",
     [](FyxSkeletonAnimation* n, test::Stage& s) {
         // The track is emptied at 0.5 s and the clock runs on to 1.5 s, past the point where bend
         // would have completed.
         n->playAnimation("bend", false, 4);
         s.advance(0.5);
         n->stopAnimation(4);
         s.advance(1.0);
     },
     4, 0},
};

TEST_F(FyxSkeletonTest, CompletionHandlerGetsTheNodeAndTheTrack) {
    for (const CompletionCase& c : kCompletionCases) {
        SCOPED_TRACE(c.name);
        // The cases share one recorder, so what the case before left in it has to go first.
        recorder->heard.clear();
        FyxSkeletonAnimation* node = addTwoBone();
        node->setOnSkeletonCompleted(recorder.get(), &Recorder::onCompleted);
        c.script(node, stage);
        EXPECT_EQ(recorder->count("complete"), c.completions);
        // Looks at everything that was heard, so a stray callback from another node or track fails
        // even when the count is right.
        for (const Heard& h : recorder->heard) {
            EXPECT_EQ(h.node, node);
            EXPECT_EQ(h.track, c.track);
        }
        // Takes the node out before the next case starts. In the third case idle still has 1 s to
        // go; left in the scene, it would complete during the fourth case and spoil its expected
        // count of 0.
        node->removeFromParent();
    }
}

TEST_F(FyxSkeletonTest, CompletionHandlerMayTakeThePlainNode) {
    FyxSkeletonAnimation* node = addTwoBone();
    // The handler registered here takes the first argument as a plain engine::Node* instead of the
    // skeleton type; the setter has to accept both forms.
    node->setOnSkeletonCompleted(recorder.get(), &Recorder::onCompletedAsNode);
    node->playAnimation("bend", false, 5);
    stage.advance(1.1);
    ASSERT_EQ(recorder->count("complete"), 1);
    EXPECT_EQ(recorder->heard[0].node, static_cast<engine::Node*>(node));
    EXPECT_EQ(recorder->heard[0].track, 5);
}

TEST_F(FyxSkeletonTest, EventHandlerGetsNameValuesAndTrack) {
    FyxSkeletonAnimation* arm = FyxSkeletonAnimation::createWithFile(kArmJson, kArmAtlas);
    scene->addChild(arm);
    arm->setOnSkeletonEventsTrigger(recorder.get(), &Recorder::onEvent);
    arm->playAnimation("wave", false, 3);
    stage.advance(0.5);
    // An assertion that stops the test, because the next line indexes the vector.
    ASSERT_EQ(recorder->heard.size(), 1u);
    // A reference into the recorder's vector: it must not be used once heard is cleared below.
    const Heard& first = recorder->heard[0];
    EXPECT_EQ(first.what, "event:step");
    EXPECT_EQ(first.node, arm);
    EXPECT_EQ(first.intValue, 7);
    EXPECT_FLOAT_EQ(first.floatValue, 0.5f);
    EXPECT_EQ(first.stringValue, "tap");
    EXPECT_EQ(first.track, 3);

    // An event without a string of its own answers "".
    arm->removeFromParent();
    recorder->heard.clear();
    FyxSkeletonAnimation* twoBone = addTwoBone();
    twoBone->setOnSkeletonEventsTrigger(recorder.get(), &Recorder::onEvent);
    twoBone->playAnimation("bend", false, 0);
    // Long enough for the event to fire, and short of the 1 s at which bend ends.
    stage.advance(0.6);
    ASSERT_EQ(recorder->heard.size(), 1u);
    EXPECT_EQ(recorder->heard[0].what, "event:halfway");
    EXPECT_EQ(recorder->heard[0].intValue, 3);
    EXPECT_EQ(recorder->heard[0].stringValue, "");
    EXPECT_EQ(recorder->heard[0].track, 0);
}

TEST_F(FyxSkeletonTest, AnimationsNeverReachADestroyedNodeOrTarget) {
    int calls = 0;
    {
        // The target dies before the animation ends: nothing is called.
        auto gone = engine::makeRef<Recorder>();
        // The recorder will be gone when the result is read, so it counts into a variable that
        // outlives it.
        gone->counter = &calls;
        FyxSkeletonAnimation* node = addTwoBone();
        node->setOnSkeletonCompleted(gone.get(), &Recorder::onCompleted);
        node->playAnimation("bend", false);
    }
    // Runs past the end of bend with the node still in the scene. Had the node retained its
    // target, the recorder would still be alive and calls would be 1.
    stage.advance(1.5);
    EXPECT_EQ(calls, 0);

    // The node removes itself with cleanup in its own completion handler, mid-update.
    recorder->removeOnComplete = true;
    FyxSkeletonAnimation* node = addTwoBone();
    // Tells later whether the node was really freed, without keeping it alive itself.
    engine::WeakRef<FyxSkeletonAnimation> weak(node);
    node->setOnSkeletonCompleted(recorder.get(), &Recorder::onCompleted);
    // Both tracks loop, so a node that was still being updated would go on reporting completions.
    node->playAnimation("bend", true);
    node->playAnimation("idle", true, 1);
    // Bend ends its first loop at 1 s and the handler removes the node there, a full second before
    // idle would reach its own loop end.
    stage.advance(1.1);
    EXPECT_EQ(recorder->count("complete"), 1);
    stage.advance(3.0);  // both tracks would have looped again
    EXPECT_FALSE(weak.get()) << "removed and released";
    EXPECT_EQ(recorder->count("complete"), 1);
}

TEST_F(FyxSkeletonTest, SkinsAndSetupPoses) {
    FyxSkeletonAnimation* arm = FyxSkeletonAnimation::createWithFile(kArmJson, kArmAtlas);
    scene->addChild(arm);
    skeleton::Slot* hand = arm->findSlot("handSlot");
    ASSERT_TRUE(hand);
    EXPECT_EQ(hand->attachment(), nullptr) << "the default skin has no hand";
    ASSERT_TRUE(arm->setSkin("1"));
    ASSERT_TRUE(hand->attachment());
    // Kept only to compare the pointers after the change of skin.
    const skeleton::Attachment* skinOneHand = hand->attachment();
    ASSERT_TRUE(arm->setSkin("2"));
    ASSERT_TRUE(hand->attachment());
    // Both skins fill the same slot, each with an attachment of its own.
    EXPECT_NE(hand->attachment(), skinOneHand);
    EXPECT_FALSE(arm->setSkin("no such skin"));

    FyxSkeletonAnimation* node = addTwoBone();
    node->playAnimation("bend", false);
    // Brings the lower bone to 90 degrees, so that the reset below has something to undo.
    stage.advance(1.1);
    ASSERT_NEAR(node->findBone("lower")->rotation, 90.f, 0.01f);
    node->clearSlotTexture("lowerSlot");
    ASSERT_EQ(node->findSlot("lowerSlot")->attachment(), nullptr);

    // With the tracks emptied first, no animation is left to pose the bones again after the reset.
    node->clearAllAnimation();
    node->setBonesToSetupPose();
    EXPECT_FLOAT_EQ(node->findBone("lower")->rotation, 0.f);
    // The picture taken out above stays out: bones and slots are reset by separate calls.
    EXPECT_EQ(node->findSlot("lowerSlot")->attachment(), nullptr) << "bones only";
    node->setSlotsToSetupPose();
    ASSERT_TRUE(node->findSlot("lowerSlot")->attachment());
    EXPECT_EQ(node->findSlot("lowerSlot")->attachment()->name(), "lower");
    // Read without a frame in between, so the reset must already show in the world positions.
    EXPECT_EQ(node->getBoneWorldPosition("lower"), kOrigin + Vec2(20.f, 0.f));
}

TEST_F(FyxSkeletonTest, SlotPositionsAddNodeRootAndBone) {
    FyxSkeletonAnimation* node = addTwoBone();
    EXPECT_EQ(node->getSlotWorldPosition("lowerSlot"), kOrigin + Vec2(20.f, 0.f));
    // The upper bone sits on the node's origin; the lower one starts 20 further along x, where the
    // first check found its slot.
    EXPECT_EQ(node->getBoneWorldPosition("upper"), kOrigin);
    Vec2 anchor, position;
    engine::Size size;
    // Starts at 1 so that the 0 expected below proves the call wrote it.
    float rotation = 1.f;
    // The anchor's x is one half minus offset by width, 0.5 - 10 / 20 = 0. The four values are
    // output parameters, and the function's result says whether the slot was found.
    ASSERT_TRUE(node->getSlotInfo("lowerSlot", anchor, position, size, rotation));
    // The picture is centred 10 along its bone, 20 wide: the bone origin is its left edge.
    EXPECT_NEAR(anchor.x, 0.f, 1e-5f);
    EXPECT_NEAR(anchor.y, 0.5f, 1e-5f);
    EXPECT_EQ(position, kOrigin + Vec2(20.f, 0.f));
    EXPECT_EQ(size, engine::Size(20.f, 8.f));
    EXPECT_FLOAT_EQ(rotation, 0.f);
    EXPECT_FALSE(node->getSlotInfo("missing", anchor, position, size, rotation));
}

TEST_F(FyxSkeletonTest, SlotTextureFillsTheSetupPictureOnScreen) {
    ASSERT_TRUE(stage.enableRendering()) << "no headless GL context";
    FyxSkeletonAnimation* node = addTwoBone();
    // The starting point: without it a blue pixel later would not prove that anything changed.
    EXPECT_TRUE(colorNear(pixelAt(*shot(), 20, 20), kRed));

    // 4 × 2 pixels stretched over the 20 × 8 place of the red picture.
    engine::Ref<engine::Texture2D> blue = solidTexture(4, 2, kBlue);
    ASSERT_TRUE(node->setSlotTexture("upperSlot", blue.get()));
    EXPECT_EQ(FyxSlotTextureRegistry::_getSlotAttachmentTexture("_slotTextureKey_"), nullptr)
        << "registered for the call only";
    // The cast is unchecked and relies on setSlotTexture having put a region attachment in the
    // slot.
    const auto* first = static_cast<skeleton::RegionAttachment*>(node->findSlot("upperSlot")->attachment());
    ASSERT_TRUE(first && first->region());
    EXPECT_EQ(first->region()->name, "fyxattachment");
    // The size is that of the old picture, not the texture's 4 x 2, so the texture is stretched by
    // 5 across and by 4 upwards.
    EXPECT_FLOAT_EQ(first->width, 20.f);
    EXPECT_FLOAT_EQ(first->height, 8.f);
    {
        engine::Ref<engine::Image> img = shot();
        // The upper picture covers x 10 to 30 and y 16 to 24. The first and last points lie one
        // pixel inside opposite corners, the second in the middle.
        for (Vec2 p : {Vec2(11, 17), Vec2(20, 20), Vec2(29, 23)})
            EXPECT_TRUE(colorNear(pixelAt(*img, int(p.x), int(p.y)), kBlue)) << p.x << "," << p.y;
        EXPECT_TRUE(colorNear(pixelAt(*img, 20, 26), kBlack)) << "no bigger than the old picture";
        EXPECT_TRUE(colorNear(pixelAt(*img, 35, 20), kGreen)) << "the other slot is untouched";
    }

    // A second picture lets the first one's attachment and atlas go.
    engine::WeakRef<skeleton::RegionAttachment> firstAttachment(const_cast<skeleton::RegionAttachment*>(first));
    // Both weak references have to be taken before the next setSlotTexture, which frees the
    // attachment; the pointer first must not be followed after that.
    engine::WeakRef<skeleton::Atlas> firstAtlas(first->atlas());
    engine::Ref<engine::Texture2D> green = solidTexture(2, 2, kGreen);
    ASSERT_TRUE(node->setSlotTexture("upperSlot", green.get()));
    EXPECT_FALSE(firstAttachment.get());
    // The attachment was the atlas's last owner, so the two go together. Otherwise every change of
    // picture would leave an atlas behind.
    EXPECT_FALSE(firstAtlas.get());
    EXPECT_TRUE(colorNear(pixelAt(*shot(), 20, 20), kGreen));

    node->clearSlotTexture("upperSlot");
    EXPECT_EQ(node->findSlot("upperSlot")->attachment(), nullptr);
    // An empty slot draws nothing, so the black background shows through.
    EXPECT_TRUE(colorNear(pixelAt(*shot(), 20, 20), kBlack));

    // Unknown slots change nothing.
    EXPECT_FALSE(node->setSlotTexture("noSuchSlot", green.get()));
    // The overload that takes a file has to refuse an unknown slot too, even though this picture
    // exists.
    EXPECT_FALSE(node->setSlotTexture("noSuchSlot", fixture("twobone.png")));
    node->clearSlotTexture("noSuchSlot");
    EXPECT_TRUE(colorNear(pixelAt(*shot(), 35, 20), kGreen));
}

TEST_F(FyxSkeletonTest, SlotTextureFromAFileWithAPathLongerThan512Characters) {
    enginetest::ScratchFolder scratch;
    std::string relative;
    // Four folder names of 150 letters, a to d, each with a slash make 604 characters, and the
    // file name adds 11. The length is spread over folders because file systems limit a single
    // name, commonly to 255.
    for (int i = 0; i < 4; ++i) relative += std::string(150, char('a' + i)) + "/";
    relative += "picture.png";
    const std::string path = scratch / relative;
    // Checks the premise: with a shorter path the test would pass without showing anything.
    ASSERT_GT(path.size(), 600u);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::filesystem::copy_file(fixture("twobone.png"), path);

    FyxSkeletonAnimation* node = addTwoBone();
    ASSERT_TRUE(node->setSlotTexture("upperSlot", path, "RGBA8888"));
    const auto* shown = static_cast<skeleton::RegionAttachment*>(node->findSlot("upperSlot")->attachment());
    ASSERT_TRUE(shown && shown->region());
    // The path is compared in full, so a name cut off at a fixed length would be caught.
    EXPECT_EQ(shown->region()->page->path, path) << "the whole name reached the atlas";
    EXPECT_EQ(shown->region()->width, 32) << "the region covers the whole 32 x 32 picture";
    EXPECT_EQ(shown->region()->height, 32);
    // The 32 pixel picture is fitted to the slot's old width of 20, as with a texture passed in
    // directly.
    EXPECT_FLOAT_EQ(shown->width, 20.f);

    // Starts only after the successful call, so the message found below must come from the failing
    // one.
    enginetest::LogCapture log;
    EXPECT_FALSE(node->setSlotTexture("upperSlot", scratch / "missing.png"));
    // Compares the pointer: the old attachment itself has to stay, not an equal one made anew.
    EXPECT_EQ(node->findSlot("upperSlot")->attachment(), shown) << "a picture that does not load changes nothing";
    EXPECT_TRUE(log.has({"setSlotTexture", "missing.png"})) << log.dump();
}

TEST_F(FyxSkeletonTest, PagesTakeATextureRegisteredUnderTheirImage) {
    ASSERT_TRUE(stage.enableRendering()) << "no headless GL context";
    // As large as the 32 x 32 file it stands in for, so the atlas regions keep their coordinates.
    engine::Ref<engine::Texture2D> blue = solidTexture(32, 32, kBlue);
    const std::string page = fixture("twobone.png");
    // Has to be registered before the node is created, since the pages look for their textures
    // while the atlas loads. The key is the full path of the page's image.
    FyxSlotTextureRegistry::_addSlotAttachmentTexture(page, blue.get());
    FyxSkeletonAnimation* node = addTwoBone();
    // Taken out again at once so that other tests load the real file. The page keeps the texture
    // it found, as the next check shows.
    FyxSlotTextureRegistry::_removeSlotAttachmentTexture(page);
    EXPECT_EQ(node->getAtlas()->page(0).texture.get(), blue.get());
    EXPECT_TRUE(colorNear(pixelAt(*shot(), 20, 20), kBlue)) << "the red region drawn from the registered texture";
}

TEST_F(FyxSkeletonTest, ClonesShareDataAndOutliveTheOriginal) {
    ASSERT_TRUE(stage.enableRendering()) << "no headless GL context";
    FyxSkeletonAnimation* original = addTwoBone();
    original->setOnClick(recorder.get(), &Recorder::onClick);
    original->setColor2(engine::Color3B{255, 255, 0});
    original->setOpacity(200);
    ASSERT_TRUE(original->isOwnsSkeletonData());

    engine::Ref<FyxSkeletonAnimation> deep(static_cast<FyxSkeletonAnimation*>(original->clone(true, false)));
    // Neither clone is in the scene yet, so the references are what keep them alive while the
    // original is removed and the pool drained.
    engine::Ref<FyxSkeletonAnimation> shallow(original->cloneWithSkeletonData(false, false));
    for (FyxSkeletonAnimation* c : {deep.get(), shallow.get()}) {
        // The data is the same object, not a copy, and only the original reports owning it.
        EXPECT_EQ(c->getData(), original->getData());
        EXPECT_EQ(c->getSkeletonDataFile(), kTwoBoneJson);
        EXPECT_EQ(c->getAtlasFile(), kTwoBoneAtlas);
        EXPECT_FALSE(c->isOwnsSkeletonData());
    }
    EXPECT_TRUE(deep->isClickAble()) << "copyAll copies the touch flags";
    EXPECT_EQ(deep->getColor2(), (engine::Color3B{255, 255, 0}));
    EXPECT_EQ(deep->getOpacity(), 200);
    // The first argument was false for this clone, so it has the default opacity and not the
    // original's 200.
    EXPECT_EQ(shallow->getOpacity(), 255) << "properties only when asked";

    engine::WeakRef<FyxSkeletonAnimation> weakOriginal(original);
    original->removeFromParent();
    engine::AutoreleasePool::shared().drain();
    // Stops here if something still holds the original, because the rest would then prove nothing
    // about clones that outlive it.
    ASSERT_FALSE(weakOriginal.get()) << "the original is gone";

    // The clone did not take over the original's position, and the pixel check below expects the
    // skeleton at kOrigin.
    shallow->setPosition(kOrigin);
    scene->addChild(shallow);
    shallow->playAnimation("bend", false);
    stage.advance(1.1);
    EXPECT_NEAR(shallow->findBone("lower")->rotation, 90.f, 0.01f);
    // Bend turns only the lower bone, so the pixel in the upper picture must still be red.
    EXPECT_TRUE(colorNear(pixelAt(*shot(), 20, 20), kRed)) << "the clone still draws from the shared data";
}

TEST_F(FyxSkeletonTest, MissingFilesLogAndGiveAnEmptyNode) {
    enginetest::LogCapture log;
    FyxSkeletonAnimation* node = FyxSkeletonAnimation::createWithFile("skeleton/nope.json", "skeleton/nope.atlas");
    ASSERT_TRUE(node);
    scene->addChild(node);
    // The data pointer is not null even here; it is an empty skeleton, so callers need no null
    // check.
    EXPECT_TRUE(node->getData()->bones().empty());
    EXPECT_FALSE(node->playAnimation("bend", true));
    // Nothing could be started, so track 0 counts as completed like any empty track.
    EXPECT_TRUE(node->isSkeletonAniCompleted());
    EXPECT_FALSE(node->setSlotTexture("upperSlot", fixture("twobone.png")));
    // Runs frames on a node without bones or tracks, which must get through its updates.
    stage.advance(0.5);
    EXPECT_TRUE(log.has({"FyxUtils", "createWithFile", "nope.json"})) << log.dump();

    // Null data takes the same way out as a missing file: a node with an empty skeleton, not a
    // null pointer.
    FyxSkeletonAnimation* fromNothing = FyxSkeletonAnimation::createWithData(static_cast<FyxSkeletonData*>(nullptr));
    ASSERT_TRUE(fromNothing);
    EXPECT_TRUE(fromNothing->getData()->bones().empty());
}

// Touches through the framework behaviour.
class FyxSkeletonTouchTest : public FyxSkeletonTest {};

TEST_F(FyxSkeletonTouchTest, ATapOnTheSkeletonsBoxClicks) {
    FyxSkeletonAnimation* node = addTwoBone();  // box x 10..50, y 16..24
    node->setOnClick(recorder.get(), &Recorder::onClick);
    stage.advance(0.1);
    // Inside the lower picture, which covers x 30 to 50 while the arm is straight.
    stage.tap(Vec2(45, 20));
    ASSERT_EQ(recorder->count("click"), 1);
    EXPECT_EQ(recorder->heard[0].node, node);
    stage.advance(0.5);
    stage.tap(Vec2(20, 30));  // above the pictures
    stage.advance(0.5);
    stage.tap(Vec2(55, 20));  // past the tip
    EXPECT_EQ(recorder->count("click"), 1);

    // The box follows the pose: bent, the lower picture stands up from x 30.
    node->playAnimation("bend", false);
    stage.advance(1.1);
    // The straight skeleton reached only up to y 24. Bent, the lower picture spans about x 26 to
    // 34 and y 20 to 40, so this tap counts only if the box is worked out again from the current
    // pose.
    stage.tap(Vec2(32, 38));
    EXPECT_EQ(recorder->count("click"), 2);
}

TEST_F(FyxSkeletonTouchTest, TouchAbleSizeIsMeasuredFromTheAnchor) {
    FyxSkeletonAnimation* node = addTwoBone();
    node->setPosition(Vec2(30, 4));
    node->setAnchorPoint(Vec2(0.5f, 0.f));
    // With the node at (30, 4) this is x 20 to 40 and y 4 to 44 in the scene. The width is centred
    // on the node because the anchor's x is 0.5, and the height goes upwards from it because the
    // anchor's y is 0.
    node->setTouchAbleSize(engine::Size(20, 40));  // (-10, 0, 20, 40) in node space
    node->setOnClick(recorder.get(), &Recorder::onClick);
    stage.advance(0.1);
    struct Tap {
        Vec2 at;
        bool clicks;
    };
    // The first two lie 2 inside opposite corners. The others miss by 2 on the left, by 2 below
    // and by 5 on the right.
    const Tap taps[] = {{{22, 42}, true}, {{38, 6}, true}, {{18, 10}, false}, {{30, 2}, false}, {{45, 8}, false}};
    int expected = 0;
    for (const Tap& t : taps) {
        stage.tap(t.at);
        stage.advance(0.5);
        // The flag adds 1 or 0, so the running total is checked after each tap and a failure names
        // the tap that caused it.
        expected += t.clicks;
        EXPECT_EQ(recorder->count("click"), expected) << "tap at " << t.at.x << "," << t.at.y;
    }
}

TEST_F(FyxSkeletonTouchTest, UnregistersWhenItLeavesTheScene) {
    FyxSkeletonAnimation* node = addTwoBone();
    node->setOnClick(recorder.get(), &Recorder::onClick);
    stage.advance(0.1);
    EXPECT_EQ(FyxBase::nodeFyxInstanceType(node), FyxBase::kFyxTypeSkeleton);
    // The cast moves from the node to its FyxBase part, whose address may differ from the node's
    // own; the conversion has to find that same part.
    EXPECT_EQ(FyxBase::convertToFyxBase(node), static_cast<FyxBase*>(node));
    // Keeps the node alive while it is out of the scene, so that it can be added again below.
    engine::Ref<FyxSkeletonAnimation> keep(node);
    node->removeFromParent();
    // On the upper picture, so only the missing registration can keep the click from coming.
    stage.tap(Vec2(20, 20));
    EXPECT_EQ(recorder->count("click"), 0);
    scene->addChild(node);
    // Lets frames run after the node is back, so that it is registered again before the tap. The
    // handler was set only once and must have survived the removal.
    stage.advance(0.5);
    stage.tap(Vec2(20, 20));
    EXPECT_EQ(recorder->count("click"), 1);
}

}  // namespace
}  // namespace fyxskeletontest
