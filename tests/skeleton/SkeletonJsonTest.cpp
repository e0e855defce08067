/*
 * Reads skeleton JSON into SkeletonData and checks the result, from well-formed files to broken
 * snippets. The atlas comes first, since the reader resolves attachments against it; the reader
 * itself can be a temporary, because the data outlives it. Text that is no JSON object, or a
 * missing file, gives null, while smaller faults drop or default one part and log a line with the
 * source name. Some tests go on to pose a Skeleton, where the order is update, apply, then
 * updateWorldTransform.
 */
#include "skeleton/SkeletonJson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <thread>

#include "engine/base/WeakRef.h"

#include "SkeletonTestSupport.h"
#include "skeleton/AnimationState.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/Skeleton.h"

using engine::Ref;
using skeleton::RegionAttachment;
using skeleton::SkeletonData;
using skeleton::SkeletonJson;
using skeletontest::Arm;
using skeletontest::fixture;
using skeletontest::LogCapture;

namespace {

// Goes from skin name to skin and from slot name to slot index, then fetches the attachment. The
// type is checked before the static_cast, so a missing skin, a missing attachment or one of
// another type gives null. The pointer is borrowed: no reference is taken, so the data must stay
// alive while it is used.
const RegionAttachment* region(const SkeletonData& data, const char* skin, const char* slot, const char* name) {
    const skeleton::Skin* s = data.findSkin(skin);
    if (!s) return nullptr;
    auto* a = s->getAttachment(data.findSlotIndex(slot), name);
    return a && a->type() == skeleton::AttachmentType::Region ? static_cast<const RegionAttachment*>(a) : nullptr;
}

TEST(SkeletonJsonFile, ReadsBonesSlotsSkinsEventsAndAnimations) {
    // Created before the Arm so that it also catches what loading logs; a well-formed skeleton
    // must log nothing.
    LogCapture log;
    Arm arm;
    ASSERT_TRUE(arm.data);
    const SkeletonData& d = *arm.data;
    EXPECT_EQ(0u, log.count()) << log.dump();
    EXPECT_EQ(fixture("arm.json"), d.sourceName());
    EXPECT_FLOAT_EQ(40.f, d.width);
    EXPECT_FLOAT_EQ(-10.f, d.x);

    ASSERT_EQ(4u, d.bones().size());
    const skeleton::BoneData* upper = d.findBone("upper");
    ASSERT_TRUE(upper);
    EXPECT_EQ(1, upper->index);
    // Parents are indices into bones(), and the root carries -1. A slot's bone below is the same
    // kind of index.
    EXPECT_EQ(0, upper->parent);
    EXPECT_FLOAT_EQ(100.f, upper->length);
    EXPECT_FLOAT_EQ(10.f, upper->x);
    EXPECT_FLOAT_EQ(20.f, upper->y);
    EXPECT_FLOAT_EQ(90.f, upper->rotation);
    EXPECT_FLOAT_EQ(1.f, upper->scaleX);
    EXPECT_EQ(-1, d.bones()[0].parent);
    EXPECT_EQ(2, d.findBone("hand")->parent);

    ASSERT_EQ(3u, d.slots().size());
    const skeleton::SlotData* lower = d.findSlot("lowerSlot");
    ASSERT_TRUE(lower);
    EXPECT_EQ(2, lower->bone);
    EXPECT_EQ("lower", lower->attachmentName);
    // Colour bytes become floats by dividing by 255, so an alpha of 128 is about 0.502, not
    // exactly 0.5.
    EXPECT_FLOAT_EQ(128.f / 255.f, lower->color.a);
    EXPECT_FLOAT_EQ(1.f, lower->color.r);

    ASSERT_EQ(3u, d.skins().size());
    EXPECT_EQ("default", d.defaultSkin()->name());
    EXPECT_EQ(3u, d.defaultSkin()->size());
    EXPECT_EQ(2u, d.findSkin("1")->size());
    const RegionAttachment* alt = region(d, "default", "lowerSlot", "lowerAlt");
    ASSERT_TRUE(alt);
    EXPECT_EQ("lowerAlt", alt->name());
    // The attachment's name and the region it shows are separate: the region is looked up by path,
    // so "lowerAlt" draws the atlas region "upper". The address comparison shows that the atlas's
    // own region is used.
    EXPECT_EQ("upper", alt->path());
    EXPECT_EQ(arm.atlas->findRegion("upper"), alt->region());
    EXPECT_FLOAT_EQ(40.f, alt->x);
    EXPECT_FLOAT_EQ(80.f, alt->width);
    EXPECT_FLOAT_EQ(16.f, alt->height);
    EXPECT_FLOAT_EQ(0.f, alt->color.g);
    EXPECT_EQ(arm.atlas->findRegion("lower"), region(d, "2", "handSlot", "hand")->region());

    ASSERT_EQ(1u, d.events().size());
    const skeleton::EventData* step = d.findEvent("step");
    ASSERT_TRUE(step);
    EXPECT_EQ(7, step->intValue);
    EXPECT_FLOAT_EQ(0.5f, step->floatValue);
    EXPECT_EQ("tap", step->stringValue);

    EXPECT_EQ(5u, d.animations().size());
    const skeleton::Animation* wave = d.findAnimation("wave");
    ASSERT_TRUE(wave);
    EXPECT_FLOAT_EQ(1.f, wave->duration());
    ASSERT_EQ(2u, wave->events().size());
    EXPECT_FLOAT_EQ(0.25f, wave->events()[0].time);
    EXPECT_EQ(7, wave->events()[0].intValue);  // the declaration's default
    EXPECT_EQ("tap", wave->events()[0].stringValue);
    EXPECT_EQ(8, wave->events()[1].intValue);  // the key's own values
    EXPECT_EQ("tock", wave->events()[1].stringValue);
    EXPECT_FLOAT_EQ(0.5f, wave->events()[1].floatValue);
    EXPECT_FLOAT_EQ(4.f, d.findAnimation("curves")->duration());
    EXPECT_EQ(3u, d.findAnimation("blink")->timelines().size());
    EXPECT_EQ(nullptr, d.findAnimation("Wave"));
}

// Halving is applied once, while reading, so poses worked out later from the data are already in
// scaled units.
TEST(SkeletonJsonFile, LoadScaleScalesLengthsPositionsSizesAndTranslations) {
    Arm half(0.5f);
    ASSERT_TRUE(half.data);
    const SkeletonData& d = *half.data;
    EXPECT_FLOAT_EQ(0.5f, d.scale());
    const skeleton::BoneData* upper = d.findBone("upper");
    EXPECT_FLOAT_EQ(50.f, upper->length);
    EXPECT_FLOAT_EQ(5.f, upper->x);
    EXPECT_FLOAT_EQ(10.f, upper->y);
    EXPECT_FLOAT_EQ(90.f, upper->rotation);  // angles are not scaled
    EXPECT_FLOAT_EQ(110.f, d.height);
    const RegionAttachment* lower = region(d, "default", "lowerSlot", "lower");
    EXPECT_FLOAT_EQ(20.f, lower->x);
    EXPECT_FLOAT_EQ(40.f, lower->width);
    EXPECT_FLOAT_EQ(8.f, lower->height);

    // "move" ends at (100, 50) × 0.5; the hand, 200 up at scale 1, is 100 up.
    auto sk = engine::makeRef<skeleton::Skeleton>(half.data.get());
    auto state = engine::makeRef<skeleton::AnimationState>(half.data.get());
    // update() moves the time on, apply() writes the pose into the bones' local values, and
    // updateWorldTransform() turns those into world positions. Reading worldX() before the last
    // step would miss the new pose.
    state->setAnimation(0, "move", false);
    state->update(1.f);
    state->apply(*sk);
    sk->updateWorldTransform();
    EXPECT_FLOAT_EQ(50.f, sk->findBone("root")->worldX());
    EXPECT_FLOAT_EQ(25.f, sk->findBone("root")->worldY());
    // The arm points straight up, so x is the root's 50 plus upper's scaled 5, and y is 25 + 100.
    // The comparison is loose because the sine and cosine of 90° in floats are not exact.
    EXPECT_NEAR(55.f, sk->findBone("hand")->worldX(), 1e-4);
    EXPECT_NEAR(125.f, sk->findBone("hand")->worldY(), 1e-4);
}

TEST(SkeletonJsonThreads, ReadsOnAWorkerThreadWithoutTheReleasePool) {
    Ref<SkeletonData> data;
    Ref<skeleton::Atlas> atlas;
    // The worker fills both Refs by reference, the atlas first because the reader needs it. join()
    // comes before the main thread looks at either, so no lock is needed.
    std::thread worker([&] {
        atlas = skeleton::Atlas::createFromFile(fixture("arm.atlas"));
        data = SkeletonJson(atlas.get()).readFile(fixture("arm.json"));
    });
    worker.join();
    ASSERT_TRUE(data && atlas);
    EXPECT_EQ(1u, data->referenceCount());  // owned by the Ref alone: nothing went to a pool
    EXPECT_EQ(5u, data->animations().size());
}

// Attachments point into the atlas, so the data has to share ownership of it. The weak reference
// watches without adding an owner: it must still answer after the test's own Ref is dropped, and
// must go null once the data, the last owner, is released.
TEST(SkeletonJsonLifetime, AttachmentsKeepTheirAtlasAlive) {
    Arm arm;
    ASSERT_TRUE(arm.data);
    const skeleton::AtlasRegion* upperRegion = arm.atlas->findRegion("upper");
    engine::WeakRef<skeleton::Atlas> weak(arm.atlas.get());
    arm.atlas = nullptr;  // the data is disposed of separately, later
    ASSERT_TRUE(weak.get());
    const RegionAttachment* upper = region(*arm.data, "default", "upperSlot", "upper");
    EXPECT_EQ(upperRegion, upper->region());
    EXPECT_EQ("upper", upper->region()->name);
    arm.data = nullptr;
    EXPECT_FALSE(weak.get());
}

TEST(SkeletonJsonCurves, SteppedLinearAndBothBezierForms) {
    Arm arm;
    ASSERT_TRUE(arm.data);
    const skeleton::Animation* curves = arm.data->findAnimation("curves");
    ASSERT_TRUE(curves);
    auto sk = engine::makeRef<skeleton::Skeleton>(arm.data.get());
    // A cubic Bézier whose inner points are (1/3, 0) and (2/3, 1) has x = t and y = 3t² − 2t³,
    // which gives expected values in closed form. At 0.25 this is 0.1875 − 0.03125 = 0.15625.
    auto smoothstep = [](float t) { return 3 * t * t - 2 * t * t * t; };
    // Bézier (0.25, 0.1, 0.25, 1) at t = 0.5: x = 3·¼·½·¼ + 3·½·¼·¼ + ⅛ = 0.3125,
    // y = 3·¼·½·0.1 + 3·½·¼·1 + ⅛ = 0.5375.
    const float bx = 3 * 0.25f * 0.5f * 0.25f + 3 * 0.5f * 0.25f * 0.25f + 0.125f;
    // A Bézier gives time and value both through t, so the value at a given time needs t solved
    // for first. Starting from t = 0.5 avoids that here: the row samples time 3.3125 and expects
    // 300 + 53.75 = 353.75.
    const float by = 3 * 0.25f * 0.5f * 0.1f + 3 * 0.5f * 0.25f * 1.f + 0.125f;
    struct Row {
        float time;
        float x;
    };
    // The root's x runs 100 per second between keys at whole seconds, with one kind of curve per
    // second: stepped, linear, smoothstep, then the general Bézier. 2.25 therefore expects 200 +
    // 15.625, and times past the last key hold 400.
    const Row rows[] = {
        {0.f, 0.f},
        {0.5f, 0.f},      // stepped holds the key's value
        {0.999f, 0.f},
        {1.f, 100.f},     // until the next key
        {1.5f, 150.f},    // linear
        {2.25f, 200.f + 100.f * smoothstep(0.25f)},
        {2.5f, 250.f},
        {3.f + bx, 300.f + 100.f * by},
        {4.f, 400.f},
        {9.f, 400.f},     // after the last key
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.time);
        // The animation is applied directly, without an AnimationState, so each row picks its own
        // time.
        curves->apply(*sk, r.time, 1.f, true);
        EXPECT_NEAR(r.x, sk->findBone("root")->x, 2e-3);
    }
}

TEST(SkeletonJsonBadInput, DegradesPartByPartAndLogsTheSource) {
    auto atlas = skeleton::Atlas::createFromFile(fixture("arm.atlas"));
    ASSERT_TRUE(atlas);
    using Check = std::function<void(const SkeletonData&)>;
    // A check receives data that is already known to be non-null. An ASSERT inside one leaves only
    // that lambda, and the loop goes on with the next case.
    struct Case {
        const char* name;
        std::string json;
        std::string logged;
        Check check;  // null: the data must be null
    };
    // These are members without the outer braces, so a case can join them with its own between "{"
    // and "}". The single slot "s" has index 0, which is what the skin checks pass to
    // getAttachment().
    const std::string bones = R"("bones": [{"name": "root"}])";
    const std::string slot = R"("slots": [{"name": "s", "bone": "root", "attachment": "a"}])";
    // The first three cases spoil the whole document and expect null. The others break one part
    // and check that its neighbours survive. A parent must be listed before its child, so a child
    // that comes first is dropped as having an unknown parent.
    const std::vector<Case> cases = {
        {"not JSON", "{\"bones\": [", "not JSON", nullptr},
        {"empty text", "", "not JSON", nullptr},
        {"array at the top", "[1, 2]", "top level is not an object", nullptr},
        {"no bones", "{}", "no bones", [](const SkeletonData& d) { EXPECT_TRUE(d.bones().empty()); }},
        {"bones not an array", R"({"bones": {"name": "root"}})", "'bones' is not an array",
         [](const SkeletonData& d) { EXPECT_TRUE(d.bones().empty()); }},
        {"unknown parent", R"({"bones": [{"name": "root"}, {"name": "kid", "parent": "ghost"}, {"name": "x", "parent": "root"}]})",
         "bone 'kid': unknown parent 'ghost'",
         [](const SkeletonData& d) {
             ASSERT_EQ(2u, d.bones().size());
             // With "kid" dropped, "x" moves up to index 1, and its parent must still be the root
             // at 0.
             EXPECT_EQ(0, d.findBone("x")->parent);
         }},
        {"parent listed after child", R"({"bones": [{"name": "kid", "parent": "root"}, {"name": "root"}]})",
         "unknown parent 'root'", [](const SkeletonData& d) { EXPECT_EQ(1u, d.bones().size()); }},
        {"bone without name", R"({"bones": [{"x": 3}, {"name": "root"}]})", "bones[0] has no name",
         [](const SkeletonData& d) { EXPECT_EQ(1u, d.bones().size()); }},
        {"number as text", R"({"bones": [{"name": "root", "x": "12", "y": 4}]})", "bone 'root': 'x' is not a number",
         [](const SkeletonData& d) {
             // The bad field falls back to its default while the one beside it is read as given.
             EXPECT_EQ(0.f, d.bones()[0].x);
             EXPECT_EQ(4.f, d.bones()[0].y);
         }},
        {"slot on unknown bone", "{" + bones + R"(, "slots": [{"name": "s", "bone": "ghost"}, {"name": "t", "bone": "root"}]})",
         "slot 's': unknown bone 'ghost'", [](const SkeletonData& d) { EXPECT_EQ(1u, d.slots().size()); }},
        {"bad colour", "{" + bones + R"(, "slots": [{"name": "s", "bone": "root", "color": "red"}]})", "not an \"rrggbbaa\" colour",
         [](const SkeletonData& d) { EXPECT_EQ(1.f, d.slots()[0].color.g); }},
        {"region missing from atlas", "{" + bones + ", " + slot + R"(, "skins": {"default": {"s": {"a": {"path": "nope"}, "b": {"path": "upper"}}}}})",
         "no region 'nope'", [](const SkeletonData& d) {
             EXPECT_EQ(nullptr, d.defaultSkin()->getAttachment(0, "a"));
             EXPECT_NE(nullptr, d.defaultSkin()->getAttachment(0, "b"));
         }},
        {"unsupported attachment type", "{" + bones + ", " + slot + R"(, "skins": {"default": {"s": {"a": {"type": "mesh"}}}}})",
         "type 'mesh' is not supported", [](const SkeletonData& d) { EXPECT_EQ(0u, d.defaultSkin()->size()); }},
        {"skin names an unknown slot", "{" + bones + ", " + slot + R"(, "skins": {"1": {"ghost": {"a": {}}}}})",
         "skin '1': unknown slot 'ghost'", [](const SkeletonData& d) { EXPECT_EQ(0u, d.findSkin("1")->size()); }},
        {"animation on unknown bone and slot",
         "{" + bones + ", " + slot + R"(, "animations": {"x": {"bones": {"ghost": {"rotate": [{"time": 0}]}, "root": {"rotate": [{"angle": 5}]}}, "slots": {"nope": {"color": []}}}}})",
         "unknown bone", [](const SkeletonData& d) {
             // The ghost bone and the unknown slot leave nothing, so the one timeline is the
             // root's rotation, whose key has no "time" and is still accepted.
             ASSERT_TRUE(d.findAnimation("x"));
             EXPECT_EQ(1u, d.findAnimation("x")->timelines().size());
         }},
        {"undeclared event", "{" + bones + R"(, "animations": {"x": {"events": [{"time": 0.5, "name": "boom"}]}}})",
         "undeclared event 'boom'", [](const SkeletonData& d) { EXPECT_TRUE(d.findAnimation("x")->events().empty()); }},
        {"draw-order offset out of range",
         "{" + bones + ", " + slot + R"(, "animations": {"x": {"drawOrder": [{"time": 0, "offsets": [{"slot": "s", "offset": 4}]}]}}})",
         "leaves the order", [](const SkeletonData& d) { EXPECT_TRUE(d.findAnimation("x")->timelines().empty()); }},
        {"keys out of time order",
         "{" + bones + R"(, "animations": {"x": {"bones": {"root": {"translate": [{"time": 1, "x": 10}, {"time": 0, "x": 0}]}}}}})",
         "not in time order", [](const SkeletonData& d) {
             const auto& t = d.findAnimation("x")->timelines().at(0);
             // The keys were written as 1, 0 and come back sorted: they are reordered, not
             // dropped.
             EXPECT_EQ(0.f, t.frameTime(0));
             EXPECT_EQ(1.f, t.frameTime(1));
         }},
        {"malformed curve", "{" + bones + R"(, "animations": {"x": {"bones": {"root": {"rotate": [{"time": 0, "curve": [1]}, {"time": 1}]}}}}})",
         "malformed curve", [](const SkeletonData& d) { EXPECT_EQ(1u, d.findAnimation("x")->timelines().size()); }},
        {"wild numbers", "{" + bones + R"(, "events": {"e": {"int": 1e20, "float": "x"}}})", "'float' is not a number",
         [](const SkeletonData& d) {
             // 1e20 does not fit an int and is clamped to 1000000000, while the text given for
             // "float" falls back to 0.
             EXPECT_EQ(1000000000, d.findEvent("e")->intValue);
             EXPECT_EQ(0.f, d.findEvent("e")->floatValue);
         }},
        {"animation not an object", "{" + bones + R"(, "animations": {"x": 3, "y": {}}})", "animation 'x' is not an object",
         [](const SkeletonData& d) {
             EXPECT_EQ(nullptr, d.findAnimation("x"));
             // An empty object is still an animation, just one without content; a number in its
             // place is not.
             EXPECT_NE(nullptr, d.findAnimation("y"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        auto data = SkeletonJson(atlas.get()).readText(c.json, "bad.json");
        // A message has to carry the prefix, the source name given to readText() and the reason,
        // so that a line in the log can be traced to its input.
        EXPECT_TRUE(log.has({"skeleton: ", "bad.json", c.logged})) << log.dump();
        // An empty std::function converts to false, which marks the cases where no data may come
        // back.
        if (!c.check) {
            EXPECT_FALSE(data);
            continue;
        }
        ASSERT_TRUE(data);
        c.check(*data);
    }
}

// Without an atlas no region can be resolved, so the default skin stays empty. One line covers the
// whole file instead of one per attachment, which the count checks.
TEST(SkeletonJsonBadInput, NoAtlasSkipsRegionAttachmentsWithOneLine) {
    LogCapture log;
    auto data = SkeletonJson(nullptr).readFile(fixture("arm.json"));
    ASSERT_TRUE(data);
    EXPECT_EQ(0u, data->defaultSkin()->size());
    EXPECT_EQ(1u, log.count()) << log.dump();
    EXPECT_TRUE(log.has({"no atlas"}));
    // A skeleton over it still poses.
    auto sk = engine::makeRef<skeleton::Skeleton>(data.get());
    // With nothing attached there is nothing to measure, so the bounds are the empty rectangle.
    EXPECT_EQ(engine::Rect(), sk->getBounds());
}

TEST(SkeletonJsonBadInput, MissingFileAndBadScale) {
    LogCapture log;
    EXPECT_FALSE(SkeletonJson(nullptr).readFile(fixture("missing.json")));
    EXPECT_TRUE(log.has({"missing.json"})) << log.dump();
    // A negative scale is replaced by 1 and logged, and the reader remains usable.
    SkeletonJson reader(nullptr, -2.f);
    EXPECT_EQ(1.f, reader.scale());
    EXPECT_TRUE(log.has({"scale"}));
}

}  // namespace
