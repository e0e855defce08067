// The mini-games' shared interface files under assets/, read as the mini-game base reads them:
// - the nine scene files (top bar, pause, help, results, bonus time, start dialog, power-up
//   button, free offer, too few coins) register every node the base looks up, of a kind that
//   lookup accepts;
// - the nodes the base only ever shows (the per-game descriptions, the ranking rows, the badges)
//   start hidden, and the structure the base relies on holds: the star marks lie on the "layer"
//   scale of the top bar, "yes" lies in "frame", the power-up picture is the generic "tool009";
// - the dialogs, which the base centres scaled by the visible height / 768, keep their pictures
//   on the 1024 x 768 canvas (so they show whole at 4:3 and at 16:9), the results also after the
//   base lifts them by 95 points;
// - every picture the base derives from a game number exists for games 1 to 8.
//
// The keys and kinds live here as the base uses them, so a renamed node fails here.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "assets/AssetFiles.h"
#include "assets/SceneFile.h"

using assettest::number;
using assettest::registers;
using assettest::SceneFile;
using assettest::Widget;

namespace {

// What a lookup accepts: getSubSpriteByKey takes a framework sprite (an ImageView or a Button),
// getSubLabelByKey a TTF label, a Button is needed where its scale effect is played; "any" is
// any registered node.
const std::set<std::string> kAny = {};
const std::set<std::string> kSprite = {"ImageView", "Button"};
const std::set<std::string> kButton = {"Button"};
const std::set<std::string> kLabel = {"Label"};

struct Lookup {
    std::string key;
    std::set<std::string> kinds;
};

struct SceneNeeds {
    const char* file;
    std::vector<Lookup> lookups;
};

std::vector<SceneNeeds> baseSceneFiles() {
    std::vector<Lookup> results = {{"next", kSprite}, {"again", kSprite}, {"new", kSprite}, {"record", kSprite},
                                   {"button", kAny},  {"over", kAny},     {"star_1", kAny}, {"star_2", kAny},
                                   {"star_3", kAny},  {"score", kAny},    {"score_show", kAny}, {"pet", kAny},
                                   {"word_1", kAny},  {"loading", kAny},  {"gold", kLabel}, {"highscore", kLabel}};
    for (int k = 1; k <= 9; ++k) {
        char n[4];
        std::snprintf(n, sizeof n, "%03d", k);
        results.push_back({"layer" + std::to_string(k), kSprite});
        for (const char* label : {"rank", "name", "score"}) results.push_back({label + std::string(n), kLabel});
    }
    std::vector<Lookup> start = {{"buy", kSprite}, {"tool", kSprite}, {"amount", kLabel},
                                 {"cancel", kSprite}, {"play", kSprite}};
    for (int g = 1; g <= 8; ++g) start.push_back({"description" + std::to_string(g), kAny});
    return {
        {"game/json/top.json",
         {{"clock_layer", kAny}, {"clock003", kSprite}, {"time", kLabel}, {"bar", kAny}, {"progress", kSprite},
          {"fraction", kLabel}, {"fraction_show", kLabel}, {"coin", kAny}, {"star_1", kSprite},
          {"star_2", kSprite}, {"star_3", kSprite}, {"layer", kAny}}},
        {"game/json/pause.json",
         {{"resume", kButton}, {"restart", kButton}, {"map", kButton}, {"help", kButton}, {"sound", kButton}}},
        {"game/json/hlep.json", {{"help_close", kButton}, {"image", kSprite}, {"npc", kSprite}}},
        {"game/json/timeUp.json", results},
        {"game/json/bounsTime.json", {{"buy", kSprite}, {"cancel", kSprite}}},
        {"game/json/gamePopUp.json", start},
        {"game/json/ui_20.json", {{"items", kSprite}, {"number", kLabel}, {"disable", kAny}}},
        {"game/json/freeprop.json", {{"bar001", kAny}, {"bar002", kSprite}, {"items", kSprite}}},
        {"game/json/popupcoins.json", {{"yes", kSprite}, {"no", kSprite}, {"frame", kAny}}},
    };
}

TEST(MinigameAssets, SceneFilesRegisterEveryNodeTheBaseLooksUp) {
    for (const SceneNeeds& needs : baseSceneFiles()) {
        SCOPED_TRACE(needs.file);
        SceneFile file(needs.file);
        ASSERT_TRUE(file.loaded()) << "not a scene file";
        for (const Lookup& lookup : needs.lookups) EXPECT_TRUE(registers(file, lookup.key, lookup.kinds));
    }
}

TEST(MinigameAssets, ShownOnlyByTheBaseStartsHiddenAndTheStructureHolds) {
    SceneFile start("game/json/gamePopUp.json"), results("game/json/timeUp.json"), top("game/json/top.json"),
        tool("game/json/ui_20.json"), coins("game/json/popupcoins.json");
    ASSERT_TRUE(start.loaded() && results.loaded() && top.loaded() && tool.loaded() && coins.loaded());
    // The game makes its own description visible, and the ranking shows a row's picture and
    // labels as they arrive; before that they must not show.
    for (const auto& [key, w] : start.nodes()) {
        if (key.rfind("description", 0) == 0) {
            EXPECT_FALSE(w.visible()) << key;
        }
    }
    int rows = 0;
    for (const auto& [key, w] : results.nodes()) {
        if (key.rfind("layer", 0) == 0 || key.rfind("rank", 0) == 0 || key.rfind("name", 0) == 0 ||
            (key.rfind("score", 0) == 0 && key.size() == 8)) {
            EXPECT_FALSE(w.visible()) << key;
            ++rows;
        }
    }
    EXPECT_EQ(rows, 36);
    EXPECT_FALSE(results.find("new")->visible());
    EXPECT_FALSE(results.find("record")->visible());
    // The star marks are placed along the content width of "layer" in its own space.
    const Widget* scale = top.find("layer");
    EXPECT_GT(scale->number("width"), 100.f);
    for (const char* star : {"star_1", "star_2", "star_3"}) {
        const auto& above = top.find(star)->ancestors;
        EXPECT_TRUE(!above.empty() && above.back() == "layer") << star << " is not on the star scale";
    }
    // The fill is a child of "bar", where the game puts the progress bar.
    EXPECT_EQ(top.find("progress")->ancestors.back(), "bar");
    // "yes" is moved along x in the space of "frame".
    const auto& yesAbove = coins.find("yes")->ancestors;
    EXPECT_TRUE(!yesAbove.empty() && yesAbove.back() == "frame");
    // The power-up picture names "tool009", which the game swaps for its own number.
    const std::string items = tool.find("items")->options()["fileNameData"]["path"].GetString();
    EXPECT_NE(items.find("tool009"), std::string::npos) << items;
}

TEST(MinigameAssets, DialogsKeepTheirPicturesOnTheCanvas) {
    // Pictures are read for their size from the PNG header.
    // lift: the results rise by 95 points once the stars are shown; their rows only show then.
    struct Dialog {
        const char* file;
        float lift;
    };
    for (Dialog d : {Dialog{"game/json/pause.json", 0}, Dialog{"game/json/hlep.json", 0},
                     Dialog{"game/json/bounsTime.json", 0}, Dialog{"game/json/gamePopUp.json", 0},
                     Dialog{"game/json/popupcoins.json", 0}, Dialog{"game/json/freeprop.json", 0},
                     Dialog{"game/json/timeUp.json", 95}}) {
        SCOPED_TRACE(d.file);
        SceneFile file(d.file);
        ASSERT_TRUE(file.loaded());
        int checked = 0;
        for (const assettest::PlacedPicture& picture : file.rootPictures()) {
            const rapidjson::Value& o = *picture.options;
            const std::string name = o.HasMember("name") ? o["name"].GetString() : picture.path;
            SCOPED_TRACE(name);
            int w = 0, h = 0;
            ASSERT_TRUE(assettest::pngSize(picture.path, w, h));
            const float sx = std::fabs(number(o, "scaleX", 1)), sy = std::fabs(number(o, "scaleY", 1));
            const float x = number(o, "x", 0), y = number(o, "y", 0) + d.lift;
            const bool hidden = o.HasMember("visible") && !o["visible"].GetBool();
            if (hidden && name.rfind("layer", 0) != 0) continue;  // never shown (a carrier of timings)
            EXPECT_LE(y + h * sy / 2, 384.f) << "cut off at the top";
            EXPECT_GE(y - h * sy / 2, -384.f) << "cut off at the bottom";
            EXPECT_LE(std::fabs(x) + w * sx / 2, 512.f) << "cut off at a side";
            ++checked;
        }
        EXPECT_GT(checked, 2);
    }
}

TEST(MinigameAssets, PicturesDerivedFromTheGameNumberExist) {
    for (int g = 1; g <= 8; ++g) {
        char n[4];
        std::snprintf(n, sizeof n, "%03d", g);
        for (const std::string& rel : {"game/help/course" + std::string(n) + ".png", "game/help/npc" + std::string(n) + ".png",
                                       "game/common/popup/tool" + std::string(n) + ".png"})
            EXPECT_TRUE(assettest::assetExists(rel)) << rel;
    }
    EXPECT_TRUE(assettest::assetExists("game/common/popup/tool009.png"));
}

}  // namespace
