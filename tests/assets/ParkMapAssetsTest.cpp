// The park map's skeletons under assets/ (the eleven attractions, the gate and the two water
// decorations), read as the park reads them: each loads without a complaint, shows only regions
// that lie on its one page, has every animation the park plays on it, loops it without a jump
// (the park plays them all in a loop, forever), and stands on its origin, because the park puts
// that origin where the map's placeholder is and the placeholders sit on the sand.
//
// The names and animations live here as the park uses them, so a renamed file or animation fails
// here.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/AssetFiles.h"
#include "engine/math/Rect.h"
#include "skeleton/Animation.h"
#include "skeleton/Atlas.h"
#include "skeleton/Skeleton.h"

using assettest::SkeletonFiles;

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

TEST(ParkMapAssets, EachMapSkeletonLoadsAndLoopsWhatTheParkPlays) {
    for (const MapSkeleton& m : kMapSkeletons) {
        SCOPED_TRACE(m.path);
        const SkeletonFiles files = assettest::loadSkeleton(m.path);
        ASSERT_TRUE(files.atlas) << "atlas does not load";
        ASSERT_TRUE(files.data) << "skeleton does not load";
        EXPECT_EQ(files.complaints, "") << "the readers skipped something";
        ASSERT_EQ(files.atlas->pageCount(), 1u);

        // Every picture any slot can show lies on the page.
        assettest::expectRegionsOnPage(*files.data, files.atlas->page(0));

        // The end of each animation shows what its start shows, so the loop never jumps.
        skeleton::Skeleton sk(files.data.get());
        for (const std::string& name : m.animations) {
            const skeleton::Animation* a = files.data->findAnimation(name);
            ASSERT_NE(a, nullptr) << "animation " << name << " missing";
            ASSERT_GT(a->duration(), 0.5f) << "animation " << name;
            assettest::expectSeamless(sk, *a);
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
