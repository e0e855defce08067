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
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "skeleton/Animation.h"
#include "skeleton/Atlas.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonJson.h"
#include "skeleton/Skin.h"

using engine::makeRef;
using engine::Ref;

namespace {

std::string asset(const std::string& rel) { return std::string(BRIMBLE_ASSETS_DIR) + "/" + rel; }

// --- scene files -------------------------------------------------------------------------------

/// One registered node of a scene file: its kind and options (as the file gives them).
struct Widget {
    std::string kind;
    const rapidjson::Value* options = nullptr;
};

/// A scene file's registry, built as the loader builds it: every named widget of a known kind
/// below the root, depth first (a widget of another kind is skipped with its subtree).
class SceneFile {
public:
    explicit SceneFile(const std::string& rel) {
        std::ifstream in(asset(rel), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        doc_.Parse(text.str().c_str());
        if (doc_.HasParseError() || !doc_.IsObject() || !doc_.HasMember("widgetTree")) return;
        root_ = &doc_["widgetTree"];
        walk(*root_, true);
    }
    bool loaded() const { return root_ != nullptr; }
    const std::map<std::string, Widget>& nodes() const { return nodes_; }
    const Widget* find(const std::string& key) const {
        auto it = nodes_.find(key);
        return it == nodes_.end() ? nullptr : &it->second;
    }
    /// The root's direct children (for placement checks).
    std::vector<const rapidjson::Value*> rootChildren() const {
        std::vector<const rapidjson::Value*> out;
        if (root_ && root_->HasMember("children"))
            for (const auto& c : (*root_)["children"].GetArray()) out.push_back(&c);
        return out;
    }

private:
    void walk(const rapidjson::Value& w, bool isRoot) {
        static const std::set<std::string> known = {"Panel", "ImageView", "Button", "Label", "YolSpineView",
                                                    "LabelBMFont", "ScrollView", "ListView", "PageView"};
        const std::string kind = w["classname"].GetString();
        if (!known.count(kind)) return;
        const rapidjson::Value& options = w["options"];
        if (!isRoot && options.HasMember("name")) nodes_.emplace(options["name"].GetString(), Widget{kind, &options});
        if (w.HasMember("children"))
            for (const auto& c : w["children"].GetArray()) walk(c, false);
    }

    rapidjson::Document doc_;
    const rapidjson::Value* root_ = nullptr;
    std::map<std::string, Widget> nodes_;
};

int intOption(const Widget& w, const char* key, int fallback) {
    return w.options->HasMember(key) ? (*w.options)[key].GetInt() : fallback;
}
float floatOption(const rapidjson::Value& options, const char* key, float fallback) {
    return options.HasMember(key) ? (*options.FindMember(key)).value.GetFloat() : fallback;
}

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
            SCOPED_TRACE(lookup.key);
            const Widget* w = file.find(lookup.key);
            ASSERT_NE(w, nullptr) << "not registered";
            if (!lookup.kinds.empty()) {
                EXPECT_TRUE(lookup.kinds.count(w->kind)) << "is a " << w->kind;
            }
            if (lookup.tag >= 0) {
                EXPECT_EQ(intOption(*w, "tag", 0), lookup.tag);
            }
        }
    }
}

TEST(ParkAssets, DayMarksStartHiddenAndTheBonusFitsA169Screen) {
    SceneFile file("game/json/dailyBouns.json");
    ASSERT_TRUE(file.loaded());
    for (const auto& [key, w] : file.nodes())
        if (key.rfind("ok", 0) == 0 && key.size() == 5) {
            ASSERT_TRUE(w.options->HasMember("visible")) << key;
            EXPECT_FALSE((*w.options)["visible"].GetBool()) << key << " shows before it pops in";
        }
    // The park centres the file without scaling it: every picture on the root must lie within
    // the 1024 × 576 points a 16:9 screen shows round the centre. Pictures are read for their
    // size from the PNG header.
    auto pngSize = [](const std::string& rel, int& w, int& h) {
        std::ifstream in(asset(rel), std::ios::binary);
        unsigned char head[24] = {};
        in.read(reinterpret_cast<char*>(head), sizeof head);
        w = (head[16] << 24) | (head[17] << 16) | (head[18] << 8) | head[19];
        h = (head[20] << 24) | (head[21] << 16) | (head[22] << 8) | head[23];
        return in.good();
    };
    int checked = 0;
    for (const rapidjson::Value* child : file.rootChildren()) {
        const rapidjson::Value& o = (*child)["options"];
        const char* image = o.HasMember("fileNameData") ? "fileNameData" : o.HasMember("normalData") ? "normalData" : nullptr;
        if (!image || std::string((*child)["classname"].GetString()) == "LabelBMFont") continue;
        const std::string path = o[image]["path"].GetString();
        SCOPED_TRACE(path);
        int w = 0, h = 0;
        ASSERT_TRUE(pngSize(path, w, h));
        const float sx = floatOption(o, "scaleX", 1), sy = floatOption(o, "scaleY", 1);
        const float x = floatOption(o, "x", 0), y = floatOption(o, "y", 0);
        EXPECT_LE(std::fabs(y) + h * sy / 2, 288.f) << "cut off at the top or bottom of a 16:9 screen";
        EXPECT_LE(std::fabs(x) + w * sx / 2, 512.f) << "cut off at a side";
        ++checked;
    }
    EXPECT_GT(checked, 7);
}

// --- skeletons ---------------------------------------------------------------------------------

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

struct Loaded {
    Ref<skeleton::Atlas> atlas;
    Ref<skeleton::SkeletonData> data;
};

Loaded load(const std::string& path) {
    Complaints complaints;
    Loaded out;
    out.atlas = skeleton::Atlas::createFromFile(asset(path + ".atlas"));
    if (out.atlas) out.data = skeleton::SkeletonJson(out.atlas.get()).readFile(asset(path + ".json"));
    EXPECT_EQ(complaints.lines(), "") << path << ": the readers skipped something";
    return out;
}

/// What is on screen after posing `sk` at time t of animation a: for each slot whether it shows
/// something and, if it does, its opacity and its bone's world transform.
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
            out.insert(out.end(), {0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f});
    }
    return out;
}

/// A looping animation must end showing what it starts with, or it jumps at every turn.
void expectSeamless(skeleton::Skeleton& sk, const skeleton::Animation& a) {
    SCOPED_TRACE("animation " + a.name());
    ASSERT_GT(a.duration(), 0.f);
    const std::vector<float> first = poseAt(sk, a, 0.f), last = poseAt(sk, a, a.duration());
    ASSERT_EQ(first.size(), last.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_NEAR(first[i], last[i], 0.01f) << "value " << i;
}

TEST(ParkAssets, GoldChestWaitsInALoopAndOpensOnce) {
    Loaded chest = load("game/skeleton/waterbox/box");
    ASSERT_TRUE(chest.data);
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
            Loaded visitor = load(path);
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
