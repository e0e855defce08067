// The park's interface files and living things under assets/, read as the park reads them:
// - the four scene files (top bar, star counter, clothing award, daily bonus) register every node
//   the park looks up, of a kind that lookup accepts, with the tags it tests, and the daily bonus,
//   which the park shows unscaled, fits the 1024 × 576 points of a 16:9 screen;
// - the gold chest plays its two animations, the waiting one looping without a jump;
// - each visitor kind has its two walking skeletons with exactly the skins the park picks from,
//   every skin dressing every slot, a walk that loops without a jump, and "<kind>2" facing the
//   way it walks from its start point (to the right), "<kind>1" the other way.
//
// The keys, kinds, animation names and skin counts live here as the park uses them, so a renamed
// node or animation or a missing skin fails here.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "assets/AssetFiles.h"
#include "assets/SceneFile.h"
#include "skeleton/Animation.h"
#include "skeleton/Atlas.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/Skeleton.h"
#include "skeleton/Skin.h"

using assettest::expectSeamless;
using assettest::loadSkeleton;
using assettest::number;
using assettest::poseAt;
using assettest::registers;
using assettest::SceneFile;
using assettest::SkeletonFiles;
using assettest::Widget;

namespace {

// --- scene files -------------------------------------------------------------------------------

// What a lookup accepts: "sprite" is an ImageView or a Button (a framework sprite either way);
// "any" is any registered node.
struct Lookup {
    const char* key;
    std::set<std::string> kinds;  // empty: any kind
    int tag;                      // -1: not tested
};
const std::set<std::string> kSprite = {"ImageView", "Button"};

struct SceneNeeds {
    const char* file;
    std::vector<Lookup> lookups;
};

std::vector<SceneNeeds> parkSceneFiles() {
    std::vector<Lookup> bonus = {{"close", kSprite, -1}};
    static const char* const marks[] = {"ok001", "ok002", "ok003", "ok004", "ok005", "ok006", "ok007"};
    for (const char* mark : marks) bonus.push_back({mark, {"ImageView"}, -1});
    return {
        {"game/json/mapui.json",
         {{"layer", {"Panel"}, -1},
          {"player", {"ImageView"}, -1},
          {"player001", {}, -1},
          {"cover", {"ImageView"}, -1},
          {"name", {"Label"}, -1},
          {"cup", {"ImageView"}, -1},
          {"ranking", {}, -1},
          {"tarvogame", {"ImageView"}, -1}}},
        {"game/json/star.json", {{"all", {"Panel"}, -1}, {"num", {"Label"}, -1}}},
        {"game/json/award006.json", {{"ok", kSprite, 1}, {"close", kSprite, 2}}},
        {"game/json/dailyBouns.json", bonus},
    };
}

TEST(ParkAssets, SceneFilesRegisterEveryNodeTheParkLooksUp) {
    for (const SceneNeeds& needs : parkSceneFiles()) {
        SCOPED_TRACE(needs.file);
        SceneFile file(needs.file);
        ASSERT_TRUE(file.loaded()) << "not a scene file";
        for (const Lookup& lookup : needs.lookups) {
            EXPECT_TRUE(registers(file, lookup.key, lookup.kinds));
            const Widget* w = file.find(lookup.key);
            if (w && lookup.tag >= 0) {
                EXPECT_EQ(w->integer("tag"), lookup.tag) << lookup.key;
            }
        }
    }
}

TEST(ParkAssets, DayMarksStartHiddenAndTheBonusFitsA169Screen) {
    SceneFile file("game/json/dailyBouns.json");
    ASSERT_TRUE(file.loaded());
    for (const auto& [key, w] : file.nodes())
        if (key.rfind("ok", 0) == 0 && key.size() == 5) {
            ASSERT_TRUE(w.options().HasMember("visible")) << key;
            EXPECT_FALSE(w.options()["visible"].GetBool()) << key << " shows before it pops in";
        }
    // The park centres the file without scaling it: every picture on the root must lie within
    // the 1024 × 576 points a 16:9 screen shows round the centre. Pictures are read for their
    // size from the PNG header.
    int checked = 0;
    for (const assettest::PlacedPicture& picture : file.rootPictures()) {
        const rapidjson::Value& o = *picture.options;
        SCOPED_TRACE(picture.path);
        int w = 0, h = 0;
        ASSERT_TRUE(assettest::pngSize(picture.path, w, h));
        const float sx = number(o, "scaleX", 1), sy = number(o, "scaleY", 1);
        const float x = number(o, "x", 0), y = number(o, "y", 0);
        EXPECT_LE(std::fabs(y) + h * sy / 2, 288.f) << "cut off at the top or bottom of a 16:9 screen";
        EXPECT_LE(std::fabs(x) + w * sx / 2, 512.f) << "cut off at a side";
        ++checked;
    }
    EXPECT_GT(checked, 7);
}

// --- skeletons ---------------------------------------------------------------------------------

TEST(ParkAssets, GoldChestWaitsInALoopAndOpensOnce) {
    const SkeletonFiles chest = loadSkeleton("game/skeleton/waterbox/box");
    ASSERT_TRUE(chest.data);
    EXPECT_EQ(chest.complaints, "") << "the readers skipped something";
    skeleton::Skeleton sk(chest.data.get());
    const skeleton::Animation* wait = chest.data->findAnimation("aniBox");
    const skeleton::Animation* open = chest.data->findAnimation("aniBoxjump");
    ASSERT_NE(wait, nullptr);
    ASSERT_NE(open, nullptr);
    expectSeamless(sk, *wait);
    // Opened, it stays open: the shut lid is gone and the open one shows while the park fades it.
    poseAt(sk, *open, open->duration());
    ASSERT_NE(sk.findSlot("lid"), nullptr);
    ASSERT_NE(sk.findSlot("lidOpen"), nullptr);
    EXPECT_EQ(sk.findSlot("lid")->attachment(), nullptr);
    EXPECT_NE(sk.findSlot("lidOpen")->attachment(), nullptr);
    // Played after the waiting loop, it starts from the shut chest whatever the loop left.
    poseAt(sk, *wait, 1.6f);
    open->apply(sk, 0.f, 1.f, true);
    EXPECT_NE(sk.findSlot("lid")->attachment(), nullptr);
    EXPECT_EQ(sk.findSlot("lidOpen")->attachment(), nullptr);
}

struct Visitor {
    const char* kind;
    int skins;
};
// The park's visitor kinds and the number of skins it picks from ("1" .. "n").
const Visitor kVisitors[] = {{"cat", 2}, {"dog", 1}, {"rabbit", 3}, {"monkey", 2}, {"raccoon", 1}, {"tortoise", 2}};

/// The region a slot shows, or "" when it is empty.
std::string shown(const skeleton::Slot& slot) {
    const skeleton::Attachment* a = slot.attachment();
    if (!a || a->type() != skeleton::AttachmentType::Region) return "";
    const skeleton::AtlasRegion* region = static_cast<const skeleton::RegionAttachment*>(a)->region();
    return region ? region->name : "";
}

TEST(ParkAssets, VisitorsWalkInEverySkinFacingTheWayTheyGo) {
    for (const Visitor& v : kVisitors) {
        for (int which : {1, 2}) {
            const std::string path = std::string("game/skeleton/mapnpc/") + v.kind + std::to_string(which);
            SCOPED_TRACE(path);
            const SkeletonFiles visitor = loadSkeleton(path);
            EXPECT_EQ(visitor.complaints, "") << "the readers skipped something";
            ASSERT_TRUE(visitor.data);
            // Exactly the default skin and "1" .. "n".
            std::set<std::string> names;
            for (const auto& skin : visitor.data->skins()) names.insert(skin->name());
            std::set<std::string> expected = {"default"};
            for (int k = 1; k <= v.skins; ++k) expected.insert(std::to_string(k));
            EXPECT_EQ(names, expected);

            const skeleton::Animation* walk = visitor.data->findAnimation("animation");
            ASSERT_NE(walk, nullptr);
            // Every skin dresses every slot, and no two skins look the same.
            std::set<std::vector<std::string>> looks;
            for (int k = 1; k <= v.skins; ++k) {
                SCOPED_TRACE("skin " + std::to_string(k));
                skeleton::Skeleton sk(visitor.data.get());
                ASSERT_TRUE(sk.setSkin(std::to_string(k)));
                sk.setSlotsToSetupPose();
                std::vector<std::string> look;
                for (const skeleton::Slot& slot : sk.slots()) {
                    EXPECT_NE(shown(slot), "") << "slot " << slot.data().name << " is empty";
                    look.push_back(shown(slot));
                }
                looks.insert(look);
                expectSeamless(sk, *walk);
                // Facing: what it holds is carried on the side it walks towards.
                poseAt(sk, *walk, 0.f);
                const skeleton::Bone* held = sk.findBone("prop");
                ASSERT_NE(held, nullptr);
                if (which == 2) {
                    EXPECT_GT(held->worldX(), 0.f) << "\"2\" walks to the right";
                } else {
                    EXPECT_LT(held->worldX(), 0.f) << "\"1\" walks to the left";
                }
            }
            EXPECT_EQ(looks.size(), size_t(v.skins));
        }
    }
}

}  // namespace
