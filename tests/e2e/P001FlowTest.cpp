// The clam game played through the built brimble binary, as a saved player plays it: from the
// park's coral house into the game, the start dialog, four levels in which the fish is found
// (the first with the free power-up offer, the next three with bought power-ups, which leave only
// the fish's clam to tap, so the script can find it wherever the shuffle put it), the clock
// running out, the results with a new best score and the host's ranking, and "next" back to the
// park with the score, the star and the coins saved.
//
// The script is written by the test from the game's own numbers: the level rules (P001Level),
// the clam places of the scene file and the lengths of the animations that pace the levels, all
// on virtual time (--fast), so each tap lands in the middle of its level's choice.
//
// Set BRIMBLE_E2E_SHOTS to a folder to keep the screenshots there.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "E2eRun.h"
#include "engine/base/Clock.h"
#include "engine/math/Vec2.h"
#include "games/p001/P001Level.h"

using e2e::GameRun;

namespace {

std::string readAsset(const std::string& path) {
    return enginetest::ScratchFolder::read(std::string(BRIMBLE_ASSETS_DIR) + "/" + path);
}

/// The centres of the clam places of n clams (design points of a 1024 × 768 window, y up): a
/// clam layer stands by its bottom-left corner at its x, y from the canvas centre.
std::vector<engine::Vec2> clamPlaces(int n) {
    std::vector<engine::Vec2> places;
    yol::JsonPtr json(yol::Json_create(readAsset("game/json/magicShell.json").c_str()));
    const yol::Json* root = json ? yol::Json_getItem(json.get(), "widgetTree") : nullptr;
    const yol::Json* children = root ? yol::Json_getItem(root, "children") : nullptr;
    for (int i = 1; i <= n; ++i) {
        const std::string key = "clamLayer0" + std::to_string(n) + std::to_string(i);
        for (const yol::Json* c = children ? children->child : nullptr; c; c = c->next) {
            const yol::Json* o = yol::Json_getItem(c, "options");
            if (yol::Json_getString(o, "name", "") != key) continue;
            places.emplace_back(512.f + yol::Json_getFloat(o, "x", 0) + yol::Json_getFloat(o, "width", 0) / 2.f,
                                384.f + yol::Json_getFloat(o, "y", 0) + yol::Json_getFloat(o, "height", 0) / 2.f);
        }
    }
    return places;
}

/// The length of a skeleton animation: its last key.
double animationSeconds(const std::string& skeleton, const std::string& animation) {
    yol::JsonPtr json(yol::Json_create(readAsset(skeleton).c_str()));
    const yol::Json* anims = json ? yol::Json_getItem(json.get(), "animations") : nullptr;
    const yol::Json* anim = anims ? yol::Json_getItem(anims, animation.c_str()) : nullptr;
    double last = 0;
    for (const char* part : {"bones", "slots"}) {
        const yol::Json* group = anim ? yol::Json_getItem(anim, part) : nullptr;
        for (const yol::Json* item = group ? group->child : nullptr; item; item = item->next)
            for (const yol::Json* timeline = item->child; timeline; timeline = timeline->next)
                for (const yol::Json* key = timeline->child; key; key = key->next)
                    last = std::max(last, double(yol::Json_getFloat(key, "time", 0)));
    }
    return last;
}

/// A saved player who has played before (no first-time help, no day's bonus waiting), with
/// three power-ups of the clam game and no coins (so no bonus-time offer at the end).
void savePlayer(GameRun& run) {
    GameRun::Settings s(run.dataDir + "/settings.db");
    s.store.setBool("firstPlayGame", false);
    s.store.setString("userName", "Alpha");
    s.store.setString("userId", "20260615100000AbcdefGhijkLmnop");
    s.store.setBool("isFirstPlay", false);
    s.store.setBool("firstEnterGame", false);
    s.store.setString("lastDay", engine::ManualClock().formatLocal("%Y%m%d"));
    s.store.setInt("days", 1);
    s.store.setInt("gold", 0);
    s.store.setInt("game001tool", 3);
}

/// Writes the script, keeping the time of the script's clock so that waits land where the game
/// is.
class Script {
public:
    void waitUntil(double t) {
        if (t > now_ + 1e-6) text_ += "wait " + std::to_string(t - now_) + "\n";
        now_ = std::max(now_, t);
    }
    void line(const std::string& command) { text_ += command + "\n"; }
    /// A tap takes one frame.
    void tap(engine::Vec2 p) {
        line("tap " + std::to_string(std::lround(p.x)) + " " + std::to_string(std::lround(p.y)));
        now_ += 1.0 / 60.0;
    }
    void tapKey(const std::string& key) {
        line("tapkey " + key);
        now_ += 1.0 / 60.0;
    }
    void screenshot(const std::string& path) { line("screenshot \"" + path + "\""); }
    double now() const { return now_; }
    const std::string& text() const { return text_; }

private:
    std::string text_;
    double now_ = 0;
};

class P001Flow : public ::testing::Test {
protected:
    std::string shot(const std::string& name) const {
        const char* keep = std::getenv("BRIMBLE_E2E_SHOTS");
        if (!keep || !*keep) return run.dir / (name + ".png");
        std::filesystem::create_directories(keep);
        return std::string(keep) + "/p001-" + name + ".png";
    }
    GameRun run;
};

TEST_F(P001Flow, FromTheParkThroughFourFindsToANewRecordAndBack) {
    const double countdown = animationSeconds("game/skeleton/123/123.json", "animation");
    const double happy = animationSeconds("game/skeleton/p001/fish.json", "aniHappy");
    const double happyCoin = animationSeconds("game/skeleton/p001/fish.json", "aniHappycoin");
    ASSERT_GT(countdown, 0);
    ASSERT_GT(happy, 0);
    ASSERT_GT(happyCoin, 0);

    Script s;
    s.waitUntil(4);
    s.tapKey("playButton");  // the title's play button: to the park
    s.waitUntil(8);
    s.tapKey("facility004_rect");  // the coral house: the clam game
    s.waitUntil(15);
    s.screenshot(shot("start"));
    s.tapKey("play");  // the start dialog
    // Play begins when the 3-2-1 ends; the intro opens the clams, closes them, then the swaps.
    double levelStart = s.now() + countdown + 2.0 / 60.0;
    const double offset = -2.5, minimum = 1.2;  // the shipped table's choice columns
    for (int level = 1; level <= 4; ++level) {
        const P001Level l = P001Level::forLevel(level, offset, minimum);
        const double choice = levelStart + 1.5 + l.swapsPerLevel * (l.swapDuration + 0.01) + l.swapDuration;
        ASSERT_GE(l.choiceTime, 3.f) << "the taps below need a choice of 3 s";
        if (level == 1) {
            s.waitUntil(levelStart + 0.7);
            s.screenshot(shot("intro"));
            s.waitUntil(levelStart + 2.0);
            s.screenshot(shot("shuffle"));
            s.waitUntil(choice + 0.6);
            s.screenshot(shot("choice"));
            // The free power-up comes to the middle of the screen on the first choice.
            s.waitUntil(choice + 1.9);
            s.tap(engine::Vec2(512, 398));
        } else {
            s.waitUntil(choice + 0.8);
            s.tapKey("items");  // the power-up button
        }
        // Only the fish's clam is left: a tap on every place finds it.
        s.waitUntil(s.now() + 0.2);
        const double found = s.now() + 0.1;
        for (engine::Vec2 p : clamPlaces(l.clamCount)) {
            s.tap(p);
            s.waitUntil(s.now() + 0.05);
        }
        if (level == 1) {
            s.waitUntil(found + 0.45);
            s.screenshot(shot("found"));
        }
        levelStart = found + (l.coinLevel ? happyCoin : happy) + 0.1 + 0.3;
    }
    // Then the clock runs out (60 s and the seconds the finds added) and the results count up.
    s.waitUntil(levelStart + 70);
    s.screenshot(shot("results"));
    s.tapKey("next");
    s.waitUntil(s.now() + 6);
    s.screenshot(shot("park"));
    s.line("quit");

    savePlayer(run);
    ASSERT_EQ(run.brimble(s.text()), 0) << run.log() << s.text();
    EXPECT_FALSE(run.logged("not built 0")) << "the clam game has its builder";

    // Four finds in a row: 500 and 500 (a combo of 1 and 2, factor 1), then on levels 3 and 4
    // (factor 2: 1000 a find) twice and three times the unit.
    const int score = 500 + 500 + 2 * 1000 + 3 * 1000;
    auto settings = run.settings();
    EXPECT_EQ(settings->store.getInt("game1Score", -1), score);
    EXPECT_EQ(settings->store.getInt("star001", -1), 1) << "4000 points make one star";
    EXPECT_EQ(settings->store.getInt("gold", -1), 5 + score / 5000) << "level 3's coins and one per 5000 points";
    EXPECT_EQ(settings->store.getInt("game001tool", -1), 0);

    // The new record went up and the ranking came back from the host.
    const std::vector<std::string> uploads = run.requests(1025);
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].rfind("20260615100000AbcdefGhijkLmnop," + std::to_string(score) + ",", 0), 0u) << uploads[0];
    EXPECT_EQ(run.requests(1027), (std::vector<std::string>{"20260615100000AbcdefGhijkLmnop,game1"}));
    bool ranked = false;
    for (const e2e::BridgeLine& l : run.bridge())
        if (l.dir == "reply" && l.kind == "event" && l.code == 1027)
            ranked = l.text.find("own") != std::string::npos && l.text.find(std::to_string(score)) != std::string::npos;
    EXPECT_TRUE(ranked) << "the answer holds the player's own row";
    EXPECT_TRUE(enginetest::ScratchFolder::read(run.dataDir + "/analytics.log").find("stars,ClownfishTracking_1star") !=
                std::string::npos);

    // Every stage was drawn.
    for (const char* name : {"start", "intro", "shuffle", "choice", "found", "results", "park"}) {
        engine::Ref<engine::Image> image = GameRun::picture(shot(name));
        EXPECT_TRUE(image) << name;
    }
}

}  // namespace
