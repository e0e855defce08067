/*
 * Poses skeletons without a node or a screen and compares bone positions, slot contents, colours
 * and bounds with values worked out by hand. Most tests share one small arm, on which an animation
 * state advances its tracks and writes the result into the skeleton. The order matters: set the
 * animation, update, apply, then recompute world transforms, because applying changes local values
 * and world positions follow only from the last step. A bone turned by hand needs that last step
 * too. The tests towards the end build their own regions, timeline or empty skeleton to check the
 * arithmetic on its own.
 */
#include "skeleton/Skeleton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "SkeletonTestSupport.h"
#include "skeleton/AnimationState.h"
#include "skeleton/RegionAttachment.h"

using engine::Ref;
using engine::Vec2;
using skeleton::AnimationState;
using skeleton::Attachment;
using skeleton::RegionAttachment;
using skeleton::Skeleton;
using skeletontest::Arm;
using skeletontest::LogCapture;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Rotations in the skeleton are in degrees, while std::cos and std::sin take radians.
float rad(float degrees) { return degrees * kPi / 180.f; }

// The skeleton and the animation state are built from the same data but know nothing of each other
// until apply is called. Each test gets a fresh pair, so skins and poses do not leak between
// tests.
class SkeletonArm : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests can use sk and
        // state without checking them.
        ASSERT_TRUE(arm.data);
        sk = engine::makeRef<Skeleton>(arm.data.get());
        state = engine::makeRef<AnimationState>(arm.data.get());
    }

    /// Plays animation (not looping) on track 0 up to time t and poses the skeleton.
    void poseAt(const char* animation, float t) {
        // Setting the animation starts the track again at 0, so t is a time within the animation,
        // not a step from the last call. What the animation does not key is left to the caller,
        // who resets the pose first when calling this repeatedly.
        state->setAnimation(0, animation, false);
        state->update(t);
        state->apply(*sk);
        sk->updateWorldTransform();
    }
    // Reads the position left by the last updateWorldTransform. The bone must exist, since the
    // lookup is not checked.
    Vec2 world(const char* bone) const { return sk->findBone(bone)->worldPosition(); }
    std::string shown(const char* slot) const {
        // An empty slot has no attachment, so it gets a text of its own that can be compared like
        // a name.
        const Attachment* a = sk->findSlot(slot)->attachment();
        return a ? a->name() : "(none)";
    }
    std::vector<std::string> drawOrder() const {
        std::vector<std::string> names;
        for (const auto* s : sk->drawOrder()) names.push_back(s->data().name);
        return names;
    }

    // Declared first, so it is destroyed last: the skeleton and the state, both made from a plain
    // pointer to its data, go before it.
    Arm arm;
    Ref<Skeleton> sk;
    Ref<AnimationState> state;
};

void expectNear(Vec2 expected, Vec2 actual, float eps = 1e-3f) {
    EXPECT_NEAR(expected.x, actual.x, eps);
    EXPECT_NEAR(expected.y, actual.y, eps);
}

void expectNear(const engine::Rect& expected, const engine::Rect& actual, float eps = 1e-3f) {
    // Compares edges rather than origin and size, so a failure names the side that is off.
    EXPECT_NEAR(expected.minX(), actual.minX(), eps);
    EXPECT_NEAR(expected.minY(), actual.minY(), eps);
    EXPECT_NEAR(expected.maxX(), actual.maxX(), eps);
    EXPECT_NEAR(expected.maxY(), actual.maxY(), eps);
}

TEST_F(SkeletonArm, SetupWorldTransformsParentFirst) {
    // upper: at (10, 20) turned 90°, so its x axis points up: lower sits 100 above it, the hand
    // 80 above that.
    expectNear({0, 0}, world("root"));
    expectNear({10, 20}, world("upper"));
    expectNear({10, 120}, world("lower"));
    expectNear({10, 200}, world("hand"));
    const skeleton::Bone* upper = sk->findBone("upper");
    // a and c are the world x axis, (cos 90°, sin 90°) = (0, 1); b and d are the y axis a quarter
    // turn further, (cos 180°, sin 180°) = (-1, 0).
    EXPECT_NEAR(std::cos(rad(90)), upper->a(), 1e-6);
    EXPECT_NEAR(std::cos(rad(180)), upper->b(), 1e-6);
    EXPECT_NEAR(std::sin(rad(90)), upper->c(), 1e-6);
    EXPECT_NEAR(std::sin(rad(180)), upper->d(), 1e-6);
    EXPECT_NEAR(90.f, upper->worldRotationX(), 1e-4);
    expectNear({10, 20 + 100}, upper->localToWorld({100, 0}));
    // The inverse of the line above: the point where lower sits comes back as 100 along upper.
    expectNear({100, 0}, upper->worldToLocal({10, 120}));
    // The skeleton's own position moves every root.
    sk->x = 5;
    sk->y = -5;
    // The skeleton's position reaches the bones only through this call; the hand goes from (10,
    // 200) to (15, 195).
    sk->updateWorldTransform();
    expectNear({15, 195}, world("hand"));
}

TEST_F(SkeletonArm, WaveAndMoveBoneWorldPositionsOverTime) {
    // wave turns lower by θ = 90°·t; the hand, 80 along lower (world angle 90° + θ), is at
    // (10 + 80·cos(90° + θ), 120 + 80·sin(90° + θ)). move shifts everything by (100, 50)·t.
    struct Row {
        const char* animation;
        float time;
        Vec2 hand;
        Vec2 lower;
    };
    // Takes the turn of lower alone, in degrees; the 90 added is upper's own turn, which lower
    // inherits.
    auto handAt = [](float theta) { return Vec2(10 + 80 * std::cos(rad(90 + theta)), 120 + 80 * std::sin(rad(90 + theta))); };
    const Row rows[] = {
        {"wave", 0.f, handAt(0), {10, 120}},
        {"wave", 0.25f, handAt(22.5f), {10, 120}},
        {"wave", 0.5f, handAt(45), {10, 120}},
        {"wave", 1.f, handAt(90), {10, 120}},  // (−70, 120): lower lies flat, pointing left
        {"wave", 3.f, handAt(90), {10, 120}},  // not looping: holds the end
        {"move", 0.5f, {10 + 50, 200 + 25}, {10 + 50, 120 + 25}},
        {"move", 1.f, {110, 250}, {110, 170}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.animation) + " at " + std::to_string(r.time));
        // The rows for move follow those for wave and expect a straight arm. Since move does not
        // turn lower, the angle left by wave has to be cleared first.
        sk->setToSetupPose();
        poseAt(r.animation, r.time);
        expectNear(r.hand, world("hand"));
        expectNear(r.lower, world("lower"));
    }
}

TEST_F(SkeletonArm, TwoTracksCombine) {
    state->setAnimation(0, "wave", true);
    state->setAnimation(1, "move", true);
    state->update(0.5f);
    state->apply(*sk);
    sk->updateWorldTransform();
    // The tracks act on different values, so both show in full: half of move adds (50, 25), and
    // half of wave puts the forearm at 135°. That places the hand at about (3.4, 201.6).
    expectNear({50 + 10 + 80 * std::cos(rad(135)), 25 + 120 + 80 * std::sin(rad(135))}, world("hand"));
}

TEST_F(SkeletonArm, AttachmentColourAndDrawOrderKeys) {
    struct Row {
        float time;
        std::string lowerShows;
        engine::Color4F upperColor;
        std::vector<std::string> order;
    };
    const std::vector<std::string> setup = {"upperSlot", "lowerSlot", "handSlot"};
    // Colour is interpolated: green, blue and alpha fall as 1 - t. Attachment and draw order jump
    // instead, taking effect exactly at their key's time and holding until the next one, so the
    // rows at 0.5 and 0.75 agree. At 1 s the setup order returns and the slot is emptied.
    const std::vector<Row> rows = {
        {0.f, "lower", {1, 1, 1, 1}, setup},
        {0.25f, "lower", {1, 0.75f, 0.75f, 0.75f}, setup},
        {0.5f, "lowerAlt", {1, 0.5f, 0.5f, 0.5f}, {"lowerSlot", "upperSlot", "handSlot"}},
        {0.75f, "lowerAlt", {1, 0.25f, 0.25f, 0.25f}, {"lowerSlot", "upperSlot", "handSlot"}},
        {1.f, "(none)", {1, 0, 0, 0}, setup},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.time);
        sk->setToSetupPose();
        poseAt("blink", r.time);
        EXPECT_EQ(r.lowerShows, shown("lowerSlot"));
        const engine::Color4F c = sk->findSlot("upperSlot")->color;
        EXPECT_NEAR(r.upperColor.r, c.r, 1e-5);
        EXPECT_NEAR(r.upperColor.g, c.g, 1e-5);
        EXPECT_NEAR(r.upperColor.b, c.b, 1e-5);
        EXPECT_NEAR(r.upperColor.a, c.a, 1e-5);
        EXPECT_EQ(r.order, drawOrder());
    }
}

TEST_F(SkeletonArm, SetupPoseResetsBonesOnlySlotsOnlyOrBoth) {
    auto pose = [&] {
        // The skin comes first because the glove is found only through it.
        sk->setSkin("1");
        sk->setAttachment("handSlot", "glove");
        state->setAnimation(0, "wave", false);
        state->setAnimation(1, "blink", false);
        state->update(0.5f);
        state->apply(*sk);
        sk->updateWorldTransform();
        // These make sure the pose really left the setup pose, otherwise the resets below would
        // pass without doing anything. A failure leaves only the lambda, and the test goes on.
        ASSERT_NEAR(45.f, sk->findBone("lower")->rotation, 1e-4);
        ASSERT_EQ("lowerAlt", shown("lowerSlot"));
    };
    pose();
    sk->setBonesToSetupPose();
    // Reads the local rotation, which the reset writes directly, so no world update is needed
    // here.
    EXPECT_EQ(0.f, sk->findBone("lower")->rotation);
    EXPECT_EQ("lowerAlt", shown("lowerSlot"));  // slots untouched
    EXPECT_EQ("glove", shown("handSlot"));
    EXPECT_NEAR(0.5f, sk->findSlot("upperSlot")->color.a, 1e-5);
    EXPECT_EQ("lowerSlot", drawOrder().front());

    // Posed again, since the first reset has already put the bones back and the next one must be
    // seen to leave them alone.
    pose();
    sk->setSlotsToSetupPose();
    EXPECT_NEAR(45.f, sk->findBone("lower")->rotation, 1e-4);  // bones untouched
    EXPECT_EQ("lower", shown("lowerSlot"));
    EXPECT_EQ("hand", shown("handSlot"));  // the setup attachment through the current skin
    // Compared by pointer because both skins have an attachment called hand, and the name alone
    // would not show which one was used. The 2 is the index of handSlot.
    EXPECT_EQ(arm.data->findSkin("1")->getAttachment(2, "hand"), sk->findSlot("handSlot")->attachment());
    EXPECT_EQ(1.f, sk->findSlot("upperSlot")->color.a);
    // The slot goes back to the colour in its data, here about half transparent, not to plain
    // white.
    EXPECT_NEAR(128.f / 255.f, sk->findSlot("lowerSlot")->color.a, 1e-6);
    // Draw order belongs to the slots' half of the reset; the bones' half above left it changed.
    EXPECT_EQ("upperSlot", drawOrder().front());

    pose();
    sk->setToSetupPose();
    EXPECT_EQ(0.f, sk->findBone("lower")->rotation);
    EXPECT_EQ("lower", shown("lowerSlot"));
}

TEST_F(SkeletonArm, SkinsSwitchOnALiveSkeleton) {
    const skeleton::Skin* one = arm.data->findSkin("1");
    const skeleton::Skin* two = arm.data->findSkin("2");
    const Attachment* lower = sk->findSlot("lowerSlot")->attachment();
    ASSERT_TRUE(lower);
    // Setup attachment "hand" exists only in the skins: empty without one.
    EXPECT_EQ(nullptr, sk->skin());
    EXPECT_EQ("(none)", shown("handSlot"));

    EXPECT_TRUE(sk->setSkin("1"));
    EXPECT_EQ(one, sk->skin());
    // Changing the skin fills the slot at once, with no animation or pose reset in between.
    EXPECT_EQ(one->getAttachment(2, "hand"), sk->findSlot("handSlot")->attachment());
    EXPECT_EQ(lower, sk->findSlot("lowerSlot")->attachment());  // default-skin attachments stay

    EXPECT_TRUE(sk->setSkin("2"));
    EXPECT_EQ(two->getAttachment(2, "hand"), sk->findSlot("handSlot")->attachment());

    // An attachment only the old skin has gives way to the setup attachment of the new skin.
    sk->setSkin("1");
    // Skin 1 has the glove and skin 2 does not, so the slot now holds something the next skin
    // cannot replace by name.
    ASSERT_TRUE(sk->setAttachment("handSlot", "glove"));
    sk->setSkin("2");
    EXPECT_EQ(two->getAttachment(2, "hand"), sk->findSlot("handSlot")->attachment());
    {
        LogCapture log;
        EXPECT_FALSE(sk->setAttachment("handSlot", "glove"));  // skin 2 has no glove
        EXPECT_TRUE(log.has({"no attachment 'glove'"}));
    }

    // A slot emptied on purpose stays empty.
    sk->setAttachment("handSlot", "");
    // The setup pose names hand for this slot and skin 1 has one, yet the slot stays empty: a skin
    // change replaces what is shown and does not fill gaps.
    sk->setSkin("1");
    EXPECT_EQ("(none)", shown("handSlot"));

    // Back to the default skin: the skins' hand goes, nothing replaces it.
    sk->setAttachment("handSlot", "hand");
    // The default skin counts as having no skin set: the call succeeds and skin() is null.
    EXPECT_TRUE(sk->setSkin("default"));
    EXPECT_EQ(nullptr, sk->skin());
    EXPECT_EQ("(none)", shown("handSlot"));
    EXPECT_EQ(lower, sk->findSlot("lowerSlot")->attachment());

    LogCapture log;
    // Skin 2 is set first so that there is something to lose. An unknown name does not keep the
    // current skin: it is dropped along with its hand, and the call returns false.
    sk->setSkin("2");
    EXPECT_FALSE(sk->setSkin("nope"));
    EXPECT_EQ(nullptr, sk->skin());
    EXPECT_EQ("(none)", shown("handSlot"));
    EXPECT_TRUE(log.has({"skeleton", "no skin 'nope'"})) << log.dump();
    sk->setSkin("2");
    // An empty name ends in the same state but is reported as a failure with its own message,
    // unlike the name "default".
    EXPECT_FALSE(sk->setSkin(""));
    EXPECT_EQ(nullptr, sk->skin());
    EXPECT_TRUE(log.has({"empty skin name"})) << log.dump();
}

TEST_F(SkeletonArm, SetAttachmentAndQueries) {
    EXPECT_TRUE(sk->setAttachment("lowerSlot", "lowerAlt"));
    EXPECT_EQ("lowerAlt", shown("lowerSlot"));
    EXPECT_EQ(sk->getAttachment("lowerSlot", "lowerAlt"), sk->findSlot("lowerSlot")->attachment());
    // Clearing a slot counts as success, so false is left to mean an unknown slot or attachment.
    EXPECT_TRUE(sk->setAttachment("lowerSlot", ""));
    EXPECT_EQ("(none)", shown("lowerSlot"));
    LogCapture log;
    EXPECT_FALSE(sk->setAttachment("ghost", "lower"));
    EXPECT_FALSE(sk->setAttachment("lowerSlot", "ghost"));
    EXPECT_EQ("(none)", shown("lowerSlot"));
    EXPECT_TRUE(log.has({"no slot 'ghost'"}));
    EXPECT_TRUE(log.has({"no attachment 'ghost'"}));
    // Plain lookups of unknown names answer null.
    EXPECT_EQ(nullptr, sk->getAttachment("ghost", "lower"));
    EXPECT_EQ(nullptr, sk->findBone("ghost"));
    EXPECT_EQ(nullptr, sk->findSlot("ghost"));
    // The root is the first stored bone itself, not a copy, so the addresses must match.
    EXPECT_EQ(&sk->bones()[0], sk->rootBone());
}

TEST_F(SkeletonArm, BoundsOfShownRegions) {
    // upper: a 100 × 20 quad from 0 to 100 along upper's x (pointing up) → x 0..20, y 20..120;
    // lower: 80 × 16 from 0 to 80 along lower → x 2..18, y 120..200. The hand slot is empty.
    expectNear(engine::Rect(0, 20, 20, 180), sk->getBounds());
    // Skin 1's 30 × 10 hand centred on the hand bone at (10, 200): y 185..215.
    sk->setSkin("1");
    // The hand points up like its bone, so its 30 runs along y and its 10 covers x 5..15, inside
    // the arm's width. Only the top moves, from 200 to 215, and the height becomes 215 - 20 = 195.
    expectNear(engine::Rect(0, 20, 20, 195), sk->getBounds());
    // Turning lower by 90° lays it flat to the left: x 10 − 80 .. 10, y 112..128.
    sk->setSkin("default");
    sk->findBone("lower")->rotation = 90;
    sk->updateWorldTransform();
    // Together with upper's x 0..20, y 20..120 this spans x -70..20 and y 20..128, that is 90 ×
    // 108.
    expectNear(engine::Rect(-70, 20, 90, 108), sk->getBounds());
    for (const char* s : {"upperSlot", "lowerSlot", "handSlot"}) sk->setAttachment(s, "");
    // With nothing shown the result is the zero rectangle, not one placed at a bone.
    EXPECT_EQ(engine::Rect(), sk->getBounds());
}

TEST_F(SkeletonArm, ColourIsSkeletonTimesSlotTimesAttachment) {
    sk->color = {1, 0.5f, 1, 0.5f};
    // Green stays 0.5 although alpha is about 0.25, so the product is not premultiplied at this
    // stage.
    const engine::Color4F c = sk->slotColor(*sk->findSlot("lowerSlot"));
    EXPECT_FLOAT_EQ(0.5f, c.g);
    EXPECT_FLOAT_EQ(0.5f * 128.f / 255.f, c.a);
    sk->setAttachment("lowerSlot", "lowerAlt");  // tinted ff0000ff
    const engine::Color4F t = sk->slotColor(*sk->findSlot("lowerSlot"));
    EXPECT_FLOAT_EQ(1.f, t.r);
    // Skeleton green 0.5 times attachment green 0 is 0, while red is 1 in all three factors.
    EXPECT_FLOAT_EQ(0.f, t.g);
}

TEST_F(SkeletonArm, SlotRegionFromAnImageTakesTheSetupPlacement) {
    // The size of 64 × 32 differs from the setup picture's 100 × 20 on purpose, so the checks
    // below can tell whose size and offset were used.
    auto photo = skeleton::Atlas::createSingleRegion("fyxattachment", "photo.png", 64, 32);
    RegionAttachment* made = sk->setSlotRegion("upperSlot", photo.get(), "fyxattachment");
    ASSERT_TRUE(made);
    EXPECT_EQ(made, sk->findSlot("upperSlot")->attachment());
    EXPECT_FLOAT_EQ(50.f, made->x);
    EXPECT_FLOAT_EQ(100.f, made->width);
    EXPECT_FLOAT_EQ(20.f, made->height);
    expectNear(engine::Rect(0, 20, 20, 180), sk->getBounds());  // same quad as the setup "upper"
    float uv[8];
    made->computeUVs(uv);
    // Corners run bottom-left, top-left, top-right, bottom-right with v counted downwards, so the
    // bottom-left of a region filling its page is (0, 1).
    const float whole[8] = {0, 1, 0, 0, 1, 0, 1, 1};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(whole[i], uv[i]) << i;

    // The slot keeps the atlas alive through the attachment; the attachment survives a skin change.
    engine::WeakRef<skeleton::Atlas> weak(photo.get());
    // Drops the test's own reference; from here the atlas lives only through the attachment in the
    // slot.
    photo = nullptr;
    EXPECT_TRUE(weak.get());
    sk->setSkin("1");
    EXPECT_EQ(made, sk->findSlot("upperSlot")->attachment());
    // Takes the made attachment out of the slot and frees it together with the atlas. The pointer
    // made must not be used again until it is assigned anew below.
    sk->setSlotsToSetupPose();
    EXPECT_EQ("upper", shown("upperSlot"));
    EXPECT_FALSE(weak.get());

    // Without a setup attachment (no skin resolves "hand"), the region's own size, centred.
    sk->setSkin("default");
    auto other = skeleton::Atlas::createSingleRegion("r", "r.png", 64, 32);
    made = sk->setSlotRegion("handSlot", other.get(), "r");
    ASSERT_TRUE(made);
    EXPECT_FLOAT_EQ(64.f, made->width);
    EXPECT_FLOAT_EQ(0.f, made->x);

    LogCapture log;
    EXPECT_EQ(nullptr, sk->setSlotRegion("ghost", other.get(), "r"));
    // A region name that is not in the atlas leaves the slot as it was, still showing lower.
    EXPECT_EQ(nullptr, sk->setSlotRegion("lowerSlot", other.get(), "nope"));
    EXPECT_EQ("lower", shown("lowerSlot"));
    EXPECT_TRUE(log.has({"no region 'nope'"}));
}

TEST(SkeletonRegion, CornerOffsetsFromPlacement) {
    auto atlas = skeleton::Atlas::createSingleRegion("r", "r.png", 100, 20);
    RegionAttachment a("a");
    a.setRegion(atlas.get(), atlas->findRegion("r"));
    a.x = 5;
    a.y = -3;
    a.rotation = 30;
    a.scaleX = 2;
    a.scaleY = 0.5f;
    // Equal to the region's own size, so only scaleX and scaleY stretch the quad: half of 100
    // times 2 is 100, half of 20 times 0.5 is 5.
    a.width = 100;
    a.height = 20;
    // Works out the corners from the fields above, so it has to follow the last of them.
    a.updateOffset();
    // Corners of the scaled quad (±100, ±5), turned by 30° and moved by (5, −3).
    const float cs = std::cos(rad(30)), sn = std::sin(rad(30));
    const Vec2 corners[4] = {{-100, -5}, {-100, 5}, {100, 5}, {100, -5}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Turn first, then move. For the first corner x is 5 - 86.60 + 2.5 = -79.10, and y in the
        // next check is -3 - 50 - 4.33 = -57.33.
        EXPECT_NEAR(5 + corners[i].x * cs - corners[i].y * sn, a.offsets()[2 * i], 1e-4);
        EXPECT_NEAR(-3 + corners[i].x * sn + corners[i].y * cs, a.offsets()[2 * i + 1], 1e-4);
    }
}

TEST(SkeletonRegion, StrippedBordersAndRotatedUVs) {
    // 60 × 10 stored pixels 30 from the left and 4 from the bottom of a 100 × 20 picture, stored
    // rotated at (10, 20) of a 200 × 100 page.
    auto atlas = skeleton::Atlas::createFromText(
        "p.png\nsize: 200, 100\ns\nrotate: true\nxy: 10, 20\nsize: 60, 10\norig: 100, 20\noffset: 30, 4\n", "", "t");
    ASSERT_TRUE(atlas);
    RegionAttachment a("s");
    a.setRegion(atlas.get(), atlas->findRegion("s"));
    a.width = 200;  // two units per pixel
    a.height = 40;
    a.updateOffset();
    // The full picture is 200 × 40 around the centre, so its left edge is -100 and its bottom -20.
    // The stored part starts 30 and 4 pixels in at two units each, at (-40, -12), and measures 120
    // × 20, ending at (80, 8). Stripped borders thus shift the quad off centre.
    const float expected[8] = {-40, -12, -40, 8, 80, 8, 80, -12};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(expected[i], a.offsets()[i], 1e-4) << i;

    // On the page the rectangle is 10 wide, 60 tall: u 10..20 of 200, v 20..80 of 100. Turned a
    // quarter counter-clockwise, the picture's bottom-left is the rectangle's bottom-right.
    float uv[8];
    a.computeUVs(uv);
    const float u = 0.05f, u2 = 0.1f, v = 0.2f, v2 = 0.8f;
    // Same corner order as the offsets, so each position is paired with its own texture corner.
    const float rotated[8] = {u2, v2, u, v2, u, v, u2, v};
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(rotated[i], uv[i]) << i;
}

TEST(SkeletonTimeline, RotationTakesTheShortWayBetweenKeys) {
    auto data = engine::makeRef<skeleton::SkeletonData>();
    skeleton::BoneData b;
    b.name = "b";
    // Not zero, so the checks also show that keys are added to the setup rotation instead of
    // replacing it.
    b.rotation = 10;
    data->addBone(b);
    auto sk = engine::makeRef<Skeleton>(data.get());
    skeleton::Timeline t(skeleton::Timeline::Kind::Rotate, 0, 2);
    t.setFrame(0, 0.f, 170.f);
    t.setFrame(1, 1.f, -170.f);
    // From 170 to -170 is -340 as numbers but +20 the short way, so halfway is 180 and three
    // quarters is 185. The results, 190 and 195, are not wrapped back below 180.
    t.apply(*sk, 0.5f, 1.f, true);
    EXPECT_NEAR(10.f + 180.f, sk->bones()[0].rotation, 1e-4);  // through 180°, not through 0°
    t.apply(*sk, 0.75f, 1.f, true);
    EXPECT_NEAR(10.f + 185.f, sk->bones()[0].rotation, 1e-4);
    // Blending also turns the short way: from 10 + 175 halfway to 10 − 170 (= 10 + 190).
    sk->bones()[0].rotation = 10 + 175;
    // The weight of 0.5 goes half way from the current rotation to the key: 185 to 200 is +15,
    // half of it 7.5, which gives 192.5. Blending the raw numbers 185 and -160 would give 12.5.
    t.apply(*sk, 1.f, 0.5f, true);
    EXPECT_NEAR(10.f + 182.5f, sk->bones()[0].rotation, 1e-4);
}

TEST(SkeletonEmpty, NullDataGivesAnEmptySkeleton) {
    LogCapture log;
    // Null data still gives a usable object; updating it and asking for its bounds must work with
    // no bones at all.
    auto sk = engine::makeRef<Skeleton>(nullptr);
    EXPECT_TRUE(sk->bones().empty());
    EXPECT_EQ(nullptr, sk->rootBone());
    sk->updateWorldTransform();
    EXPECT_EQ(engine::Rect(), sk->getBounds());
    EXPECT_FALSE(sk->setSkin("1"));
    // The capture covers the whole test, so this shows that the missing data was reported but not
    // by which call.
    EXPECT_TRUE(log.has({"without data"}));
}

}  // namespace
