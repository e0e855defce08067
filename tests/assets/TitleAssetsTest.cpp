// The title scene's files, read as the title scene uses them: the page (game/json/homepage.json)
// that the seven gate decorations are added to at z-orders 2 to 8, the decorations themselves
// (game/skeleton/gate/<name>, each looping "aniIdle" for as long as the title is shown), and the
// information dialog (infoDialog/dialog.plist), which the scene shows scaled by 1.3 in the middle
// of the window.

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "assets/AssetFiles.h"
#include "assets/Complaints.h"
#include "assets/SceneFile.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Ref.h"
#include "engine/io/PlistReader.h"
#include "engine/textures/Image.h"
#include "skeleton/Animation.h"
#include "skeleton/Attachment.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/Skeleton.h"

using assettest::asset;
using assettest::Complaints;
using assettest::SceneFile;
using assettest::Widget;
using engine::makeRef;
using engine::Ref;

namespace {

// The decorations in the order the title adds them (z-order 2 + position).
const char* const kGate[] = {"qiqiu", "hua", "dengxiang", "cat", "hua2", "banke", "npc"};
constexpr int kFirstDecorationZ = 2;
constexpr int kLastDecorationZ = 8;

/// Everything a frame shows of a posed skeleton: where each slot's picture lies (its corners, in
/// points), its colour and which picture it is.
struct Pose {
    std::vector<float> corners;
    std::vector<float> colours;
    std::vector<std::string> attachments;
};

Pose poseAt(skeleton::Skeleton& sk, const skeleton::Animation& animation, float time) {
    sk.setToSetupPose();
    animation.apply(sk, time, 1.f, true);
    sk.updateWorldTransform();
    Pose pose;
    for (const skeleton::Slot& slot : sk.slots()) {
        float corners[8] = {};
        if (const skeleton::Attachment* a = slot.attachment(); a && a->type() == skeleton::AttachmentType::Region)
            static_cast<const skeleton::RegionAttachment*>(a)->computeWorldVertices(slot.bone(), corners);
        pose.corners.insert(pose.corners.end(), corners, corners + 8);
        for (float v : {slot.color.r, slot.color.g, slot.color.b, slot.color.a}) pose.colours.push_back(v);
        pose.attachments.push_back(slot.attachment() ? slot.attachment()->name() : "");
    }
    return pose;
}

float largestDifference(const std::vector<float>& a, const std::vector<float>& b) {
    float most = 0.f;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) most = std::max(most, std::fabs(a[i] - b[i]));
    return most;
}

TEST(TitleAssets, GateDecorationsLoopWithoutAJump) {
    for (const char* name : kGate) {
        SCOPED_TRACE(name);
        const assettest::SkeletonFiles files = assettest::loadSkeleton(std::string("game/skeleton/gate/") + name);
        ASSERT_TRUE(files.atlas) << "atlas does not load";
        ASSERT_TRUE(files.data) << "skeleton does not load";
        EXPECT_EQ(files.complaints, "") << "the readers skipped something";
        const skeleton::Animation* idle = files.data->findAnimation("aniIdle");
        ASSERT_NE(idle, nullptr) << "no aniIdle";
        ASSERT_GT(idle->duration(), 0.5f);

        auto sk = makeRef<skeleton::Skeleton>(files.data.get());
        const Pose start = poseAt(*sk, *idle, 0.f);
        const Pose end = poseAt(*sk, *idle, idle->duration());
        // The loop starts again where it ends: no picture jumps, changes colour or swaps.
        EXPECT_LT(largestDifference(start.corners, end.corners), 0.01f);
        EXPECT_LT(largestDifference(start.colours, end.colours), 1e-3f);
        EXPECT_EQ(start.attachments, end.attachments);
        // And in between it moves: some picture by a few points at least.
        float moved = 0.f;
        for (int i = 1; i < 8; ++i)
            moved = std::max(moved, largestDifference(start.corners, poseAt(*sk, *idle, idle->duration() * i / 8).corners));
        EXPECT_GT(moved, 3.f) << "aniIdle hardly moves";
    }
}

TEST(TitleAssets, PagePicturesLieUnderTheDecorationsAndTheButtonsAbove) {
    SceneFile page("game/json/homepage.json");
    ASSERT_TRUE(page.loaded());
    // The decorations go to the centre of the page's content: it must be the design canvas.
    EXPECT_EQ(page.root().options()["width"].GetDouble(), 1024.0);
    EXPECT_EQ(page.root().options()["height"].GetDouble(), 768.0);
    // The two nodes the title looks up: pictures the scene wires as buttons, drawn above every
    // decoration.
    for (const char* key : {"playButton", "parents"}) {
        SCOPED_TRACE(key);
        const Widget* widget = page.find(key);
        ASSERT_NE(widget, nullptr) << "not in the page";
        EXPECT_EQ(widget->kind, "ImageView");
        EXPECT_GT(widget->integer("ZOrder"), kLastDecorationZ);
    }
    // Every other picture is the scenery the decorations stand on.
    for (const rapidjson::Value* child : page.root().children()) {
        const Widget scenery{(*child)["classname"].GetString(), child, {}};
        const std::string name = scenery.options()["name"].GetString();
        if (name == "playButton" || name == "parents") continue;
        EXPECT_LT(scenery.integer("ZOrder"), kFirstDecorationZ) << name << " would cover a decoration";
    }
    // The background fills a 16:9 screen, where the page is shown at the visible height.
    const Widget* bg = page.find("bg");
    ASSERT_NE(bg, nullptr);
    auto image = makeRef<engine::Image>();
    ASSERT_TRUE(image->initWithFile(asset(bg->picture())));
    EXPECT_GE(image->getWidth(), 1363);
    EXPECT_GE(image->getHeight(), 768);
}

/// A "{x,y}" point of the property-list format.
bool readPoint(const std::string& text, float& x, float& y) { return std::sscanf(text.c_str(), "{%f,%f}", &x, &y) == 2; }

TEST(TitleAssets, InformationDialogHasItsButtonsAndFitsAWideScreenAtItsScale) {
    Complaints complaints;
    Ref<engine::Dictionary> root = engine::PlistReader::parseDictionary(asset("infoDialog/dialog.plist"));
    ASSERT_FALSE(root->empty());
    auto card = makeRef<engine::Image>();
    ASSERT_TRUE(card->initWithFile(asset(root->textForKey("filename"))));
    const float w = static_cast<float>(card->getWidth()), h = static_cast<float>(card->getHeight());
    // The box of everything drawn, in the card's own points (from its bottom left corner).
    float left = 0.f, right = w, bottom = 0.f, top = h;

    engine::Dictionary* sprites = root->dictionaryForKey("subSprite");
    ASSERT_NE(sprites, nullptr);
    ASSERT_EQ(sprites->count(), 4u);
    const char* const keys[] = {"btnClose", "btnLikeUs", "btnContactUs", "btnRateForUs"};  // tags 0 to 3
    for (int tag = 0; tag < 4; ++tag) {
        SCOPED_TRACE(keys[tag]);
        engine::Dictionary* entry = sprites->dictionaryForKey(keys[tag]);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->textForKey("index"), std::to_string(tag));
        auto picture = makeRef<engine::Image>();
        ASSERT_TRUE(picture->initWithFile(asset(entry->textForKey("filename"))));
        float x = 0.f, y = 0.f;
        ASSERT_TRUE(readPoint(entry->textForKey("position"), x, y));
        // Buttons are big enough to hit: at least 88 points once shown at 1.3.
        EXPECT_GE(picture->getWidth() * 1.3f, 88.f);
        left = std::min(left, x - picture->getWidth() / 2.f);
        right = std::max(right, x + picture->getWidth() / 2.f);
        bottom = std::min(bottom, y - picture->getHeight() / 2.f);
        top = std::max(top, y + picture->getHeight() / 2.f);
    }
    EXPECT_EQ(complaints.lines(), "");
    // Centred on the card's centre at 1.3, all of it inside the 1024 × 576 a 16:9 screen shows.
    const float scale = 1.3f;
    EXPECT_LE((w / 2.f - left) * scale, 512.f);
    EXPECT_LE((right - w / 2.f) * scale, 512.f);
    EXPECT_LE((h / 2.f - bottom) * scale, 288.f);
    EXPECT_LE((top - h / 2.f) * scale, 288.f);
}

}  // namespace
