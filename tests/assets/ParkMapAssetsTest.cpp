// The park map's skeletons under assets/ (the eleven attractions, the gate and the two water
// decorations), read as the park reads them: each loads without a complaint, shows only regions
// that lie on its one page, has every animation the park plays on it, loops it without a jump
// (the park plays them all in a loop, forever), and stands on its origin, because the park puts
// that origin where the map's placeholder is and the placeholders sit on the sand.
//
// The names and animations live here as the park uses them, so a renamed file or animation fails
// here.

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/math/Rect.h"
#include "skeleton/Animation.h"
#include "skeleton/Atlas.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonJson.h"

using engine::makeRef;
using engine::Ref;

namespace {

struct MapSkeleton {
    std::string path;                     // under assets/, without .json / .atlas
    std::vector<std::string> animations;  // every one the park loops on it
};

const std::vector<MapSkeleton> kMapSkeletons = {
    {"game/skeleton/map/hitocpopus", {"aniIdle"}},          // facility001, whack-the-octopus
    {"game/skeleton/map/frogpool", {"aniIdle"}},            // facility002, floating pedals
    {"game/skeleton/map/Shoot architecture", {"aniIdle"}},  // facility003, bubble shooting
    {"game/skeleton/map/coralhouse", {"aniIdle"}},          // facility004, clam game
    {"game/skeleton/map/Dollgraspbudlding", {"aniIdle"}},   // facility005, claw machine
    {"game/skeleton/map/Shark", {"aniIdle", "aniidle"}},    // facility006, water polo: aniIdle, then aniidle
    {"game/skeleton/map/Bumper boat", {"aniIdle"}},         // facility007, bumper boats
    {"game/skeleton/map/turntable", {"aniIdle"}},           // facility008, lucky wheel
    {"game/skeleton/map/pipe", {"aniIdle"}},                // facility009, water slide
    {"game/skeleton/map/pool", {"aniIdle"}},                // facility010, water fight
    {"game/skeleton/map/yimaojian", {"aniIdle", "animation"}},  // facility011, dress-up room
    {"game/skeleton/map/door", {"aniIdle"}},                // the gate, shown at scale 1.5
    {"game/skeleton/waterbox/water1", {"aniWater1"}},       // water1_1, water1_2
    {"game/skeleton/waterbox/water2", {"aniWater2"}},       // water2_1, water2_2
};

std::string asset(const std::string& rel) { return std::string(BRIMBLE_ASSETS_DIR) + "/" + rel; }

/// Warnings and errors logged while alive.
class Complaints {
public:
    Complaints() {
        previous_ = engine::setLogSink([this](engine::LogLevel level, const std::string& tag, const std::string& text) {
            if (level < engine::LogLevel::Warning) return;
            std::lock_guard<std::mutex> lock(mutex_);
            lines_ += tag + ": " + text + "\n";
        });
    }
    ~Complaints() { engine::setLogSink(previous_); }
    std::string lines() {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }

private:
    std::mutex mutex_;
    std::string lines_;
    engine::LogSink previous_;
};

/// What is on screen after posing sk at time t of a: for each slot whether it shows a picture
/// and, when it does, its opacity and its bone's world transform.
std::vector<float> poseAt(skeleton::Skeleton& sk, const skeleton::Animation& a, float t) {
    sk.setToSetupPose();
    a.apply(sk, t, 1.f, true);
    sk.updateWorldTransform();
    std::vector<float> out;
    for (const skeleton::Slot& s : sk.slots()) {
        const skeleton::Bone& b = s.bone();
        if (s.attachment() && s.color.a > 0.f)
            out.insert(out.end(), {1.f, s.color.a, b.a(), b.b(), b.c(), b.d(), b.worldX(), b.worldY()});
        else
            out.insert(out.end(), 8, 0.f);
    }
    return out;
}

TEST(ParkMapAssets, EachMapSkeletonLoadsAndLoopsWhatTheParkPlays) {
    for (const MapSkeleton& m : kMapSkeletons) {
        SCOPED_TRACE(m.path);
        Complaints complaints;
        Ref<skeleton::Atlas> atlas = skeleton::Atlas::createFromFile(asset(m.path + ".atlas"));
        ASSERT_TRUE(atlas) << "atlas does not load";
        Ref<skeleton::SkeletonData> data = skeleton::SkeletonJson(atlas.get()).readFile(asset(m.path + ".json"));
        ASSERT_TRUE(data) << "skeleton does not load";
        EXPECT_EQ(complaints.lines(), "") << "the readers skipped something";
        ASSERT_EQ(atlas->pageCount(), 1u);
        const skeleton::AtlasPage& page = atlas->page(0);

        // Every picture any slot can show lies on the page.
        for (const auto& skin : data->skins())
            for (const skeleton::SlotData& slot : data->slots())
                for (const auto& [name, attachment] : skin->attachments(slot.index)) {
                    ASSERT_EQ(attachment->type(), skeleton::AttachmentType::Region) << slot.name;
                    const skeleton::AtlasRegion* region =
                        static_cast<skeleton::RegionAttachment*>(attachment.get())->region();
                    ASSERT_NE(region, nullptr) << slot.name << ": " << name << " is not in the atlas";
                    EXPECT_LE(region->x + region->width, page.width);
                    EXPECT_LE(region->y + region->height, page.height);
                }

        skeleton::Skeleton sk(data.get());
        for (const std::string& name : m.animations) {
            SCOPED_TRACE("animation " + name);
            const skeleton::Animation* a = data->findAnimation(name);
            ASSERT_NE(a, nullptr) << "missing";
            ASSERT_GT(a->duration(), 0.5f);
            // The end shows what the start shows, so the loop never jumps.
            const std::vector<float> first = poseAt(sk, *a, 0.f), last = poseAt(sk, *a, a->duration());
            ASSERT_EQ(first.size(), last.size());
            for (size_t i = 0; i < first.size(); ++i)
                EXPECT_NEAR(first[i], last[i], 0.01f) << "slot " << sk.slots()[i / 8].data().name;
        }

        // It stands on its origin: the pictures rise above it, centred on it, and reach at most a
        // soft shadow's depth below it.
        sk.setToSetupPose();
        sk.updateWorldTransform();
        const engine::Rect box = sk.getBounds();
        EXPECT_LE(box.minY(), 0.f);
        EXPECT_GE(box.minY(), -40.f) << "the picture hangs below its foot";
        EXPECT_GE(box.maxY(), 60.f);
        EXPECT_NEAR(box.midX(), 0.f, 60.f) << "the picture is not centred on its foot";
    }
}

}  // namespace
