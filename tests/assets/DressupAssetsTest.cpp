// The dress-up room's scene files under assets/, read as the room reads them:
// - the room (game/json/choosePage.json), the name dialog, the collect and the buy dialogs
//   register every node the room looks up, of a kind that lookup accepts;
// - what only the room shows starts hidden, the tab faces follow the "_choose" naming rule, the
//   item-list template holds at least 26 item frames, every bubble place is a child of the
//   bubble layer, and the pet stands inside the canvas;
// - the collect text is a format with exactly one integer, and the name dialog draws its field
//   round the place where the game puts the text field.
//
// The keys, kinds and places live here as the room uses them, so a renamed or moved node fails
// here.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "assets/AssetFiles.h"
#include "assets/SceneFile.h"
#include "engine/base/Ref.h"
#include "engine/textures/Image.h"

using assettest::asset;
using assettest::assetExists;
using assettest::registers;
using assettest::SceneFile;
using assettest::Widget;
using engine::makeRef;

namespace {

/// "animal" and 3 make "animal003", as the room builds its keys.
std::string key3(const std::string& prefix, int n) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%03d", n);
    return prefix + digits;
}

const std::set<std::string> kAny = {};
const std::set<std::string> kSprite = {"ImageView", "Button"};
const std::set<std::string> kPicture = {"ImageView"};
const std::set<std::string> kPanel = {"Panel"};

struct SceneNeeds {
    const char* file;
    std::vector<std::pair<std::string, std::set<std::string>>> lookups;  // key, kinds (empty: any)
};

std::vector<SceneNeeds> dressupSceneFiles() {
    SceneNeeds room{"game/json/choosePage.json",
                    {{"frame", kAny}, {"frame002", kPicture}, {"frame002_02", kAny}, {"frame002_close", kSprite},
                     {"items", kPanel}, {"animal", kPanel}, {"chooseAnimal", kPicture}, {"toy", kAny},
                     {"bubble1", kAny}, {"bubblePointLayer", kPanel}}};
    for (int i = 1; i <= 6; ++i)
        for (const char* suffix : {"", "_choose", "_light"}) room.lookups.push_back({key3("animal", i) + suffix, kPicture});
    for (int i = 1; i <= 4; ++i) {
        for (const char* suffix : {"", "_choose", "_bg"}) room.lookups.push_back({key3("classify", i) + suffix, kPicture});
        room.lookups.push_back({key3("mark", i), kPicture});
    }
    for (int i = 1; i <= 12; ++i) room.lookups.push_back({key3("toy", i) + "_cover", kPicture});
    return {room,
            {"game/json/name.json", {{"ok", kSprite}}},
            {"game/json/collect.json", {{"txt2", {"Label"}}, {"Button_yes", kSprite}, {"Button_no", kSprite}}},
            {"game/json/buy.json", {{"Button_yes_0", kSprite}, {"Button_no_0", kSprite}, {"price", {"Label"}}}}};
}

TEST(DressupAssets, SceneFilesRegisterEveryNodeTheRoomLooksUp) {
    for (const SceneNeeds& needs : dressupSceneFiles()) {
        SCOPED_TRACE(needs.file);
        SceneFile file(needs.file);
        ASSERT_TRUE(file.loaded()) << "not a scene file";
        for (const auto& [key, kinds] : needs.lookups) EXPECT_TRUE(registers(file, key, kinds));
    }
}

TEST(DressupAssets, RoomStartsAsTheRoomExpectsAndKeepsThePetOnTheCanvas) {
    SceneFile room("game/json/choosePage.json");
    ASSERT_TRUE(room.loaded());
    // Shown only by the room: the pet's stand-in, the highlights of the chosen pet and tab, the
    // marks; and never: the item-list template, whose rows run on below the panel's window (the
    // room shows the clones it puts in the scroll layer).
    std::vector<std::string> hidden = {"chooseAnimal", "items"};
    for (int i = 1; i <= 6; ++i) hidden.insert(hidden.end(), {key3("animal", i) + "_choose", key3("animal", i) + "_light"});
    for (int i = 1; i <= 4; ++i) hidden.insert(hidden.end(), {key3("classify", i) + "_bg", key3("mark", i)});
    for (const std::string& key : hidden) {
        const Widget* w = room.find(key);
        ASSERT_NE(w, nullptr) << key;
        EXPECT_FALSE(w->visible()) << key << " shows before the room shows it";
    }

    // The room lights a tab by adding "_choose" to its face's picture and puts it back by cutting
    // from the last "_": the normal face has no "_" in its name and its lit partner exists.
    for (int i = 1; i <= 4; ++i) {
        const Widget* tab = room.find(key3("classify", i) + "_choose");
        ASSERT_NE(tab, nullptr);
        const std::string face = tab->picture();
        const std::string name = face.substr(face.rfind('/') + 1);
        EXPECT_EQ(name.find('_'), std::string::npos) << face;
        EXPECT_TRUE(assetExists(face.substr(0, face.size() - 4) + "_choose.png")) << face;
    }

    // The list template: at least 26 item frames; the worn item's frame exists beside them.
    const Widget* items = room.find("items");
    ASSERT_NE(items, nullptr);
    int frames = 0;
    for (const rapidjson::Value* child : items->children())
        frames += std::string((*child)["classname"].GetString()) == "ImageView" &&
                  std::string((*child)["options"]["fileNameData"]["path"].GetString()) == "game/choosePage/frame002_01.png";
    EXPECT_GE(frames, 26);
    EXPECT_TRUE(assetExists("game/choosePage/frame002_01_choose.png"));
    EXPECT_TRUE(assetExists("game/choosePage/frame002_01_press.png"));

    // The bubbles go to "bubble" + k for k from 1 to the number of the bubble layer's children.
    const Widget* points = room.find("bubblePointLayer");
    ASSERT_NE(points, nullptr);
    const std::vector<const rapidjson::Value*> children = points->children();
    ASSERT_FALSE(children.empty());
    for (size_t k = 1; k <= children.size(); ++k) {
        const std::string key = "bubble" + std::to_string(k);
        ASSERT_NE(room.find(key), nullptr) << key;
        EXPECT_EQ(room.find(key)->widget, children[k - 1]) << key << " is not the bubble layer's child " << k;
    }

    // The pet stands with its middle on the stand-in, at scale 1: its soles 240 below, the
    // rabbit's ears 340 above, what it holds up to 181 to the side; all of it on the canvas.
    const Widget* stand = room.find("chooseAnimal");
    ASSERT_NE(stand, nullptr);
    float x = 0.f, y = 0.f;
    room.placeInRoot(*stand, x, y);
    EXPECT_GE(y - 240.f, 0.f);
    EXPECT_LE(y + 340.f, room.root().number("height"));
    EXPECT_GE(x - 181.f, 0.f);
    EXPECT_LE(x + 181.f, room.root().number("width"));
}

TEST(DressupAssets, CollectTextTakesOneNumberAndTheNameFieldHasItsBox) {
    SceneFile collect("game/json/collect.json");
    ASSERT_TRUE(collect.loaded());
    const Widget* txt2 = collect.find("txt2");
    ASSERT_NE(txt2, nullptr);
    const std::string format = txt2->options()["text"].GetString();
    int conversions = 0;
    for (size_t at = format.find('%'); at != std::string::npos; at = format.find('%', at + 1)) {
        ++conversions;
        EXPECT_EQ(format.compare(at, 2, "%d"), 0) << format;
    }
    EXPECT_EQ(conversions, 1) << format;

    // The game puts its 210 x 80 text field, anchored at its left middle, at (584, 426) of the
    // name layer: the drawn field must hold it.
    SceneFile name("game/json/name.json");
    ASSERT_TRUE(name.loaded());
    EXPECT_EQ(name.root().number("width"), 1024.f);
    EXPECT_EQ(name.root().number("height"), 768.f);
    const Widget* box = name.find("nameBox");
    ASSERT_NE(box, nullptr);
    auto picture = makeRef<engine::Image>();
    ASSERT_TRUE(picture->initWithFile(asset(box->picture())));
    float x = 0.f, y = 0.f;
    name.placeInRoot(*box, x, y);
    const float halfW = picture->getWidth() / 2.f, halfH = picture->getHeight() / 2.f;
    EXPECT_LE(x - halfW, 584.f);
    EXPECT_GE(x + halfW, 584.f + 210.f);
    EXPECT_LE(y - halfH, 426.f - 40.f);
    EXPECT_GE(y + halfH, 426.f + 40.f);
}

}  // namespace
