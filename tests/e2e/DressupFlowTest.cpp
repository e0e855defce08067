// The first play through the built brimble binary: the title opens the dress-up room, a pet is
// chosen and dressed from the three lists, the name is typed and confirmed with Enter, and the
// park opens with the dressed pet in its portrait; the registration reaches the host with its
// exact fields, and a second start of the program keeps everything.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "E2eRun.h"

using e2e::GameRun;

namespace {

/// The next button: 120 points square, its top-right corner 15 points in from the window's.
const char* kTapNext = "tap 949 693\n";

/// Title, play, the room; the monkey (the only free pet) wears hat 3, outfit 2 and accessory 1;
/// next asks for the name, which is typed and confirmed with Enter; the park follows.
std::string firstPlay(const std::string& roomShot, const std::string& parkShot) {
    return "wait 4\ntapkey playButton\nwait 2\n"
           "tapkey classify001\nwait 0.8\ntapkey animal001\nwait 0.5\n"
           "tapkey classify002\nwait 0.8\ntapkey listItem003\nwait 0.5\n"
           "tapkey classify003\nwait 0.8\ntapkey listItem002\nwait 0.5\n"
           "tapkey classify004\nwait 0.8\ntapkey listItem001\nwait 1\n"
           "screenshot \"" +
           roomShot + "\"\n" + kTapNext +
           "wait 1.5\ntext \"Brimble\"\nenter\nwait 3\n"
           "screenshot \"" +
           parkShot + "\"\nquit\n";
}

/// A later start: the title's play goes straight to the park.
std::string laterPlay(const std::string& parkShot) {
    return "wait 4\ntapkey playButton\nwait 3\nscreenshot \"" + parkShot + "\"\nquit\n";
}

/// What the monkey wears after firstPlay, by settings key.
struct Worn {
    const char* key;
    const char* picture;
};
const Worn kWorn[] = {
    {"monkey:clothes_maozi", "game/choosePage/clothes/maozi/003.png"},
    {"monkey:clothes_shangyi_arml1", "game/choosePage/clothes/shangyi/arml1/002_02.png"},
    {"monkey:clothes_shangyi_body", "game/choosePage/clothes/shangyi/body/002.png"},
    {"monkey:clothes_shangyi_Bottoms", "game/choosePage/clothes/shangyi/Bottoms/002_04.png"},
    {"monkey:clothes_peijian_arml3", "game/choosePage/clothes/peijian/arml3/001.png"},
};

bool isIdentity(const std::string& id) {
    if (id.size() != 29) return false;
    for (size_t i = 0; i < id.size(); ++i)
        if (i < 14 ? !std::isdigit(static_cast<unsigned char>(id[i]))
                   : !std::isalpha(static_cast<unsigned char>(id[i])))
            return false;
    return true;
}

/// The box (pixels, rows from the top) around every pixel where a and b differ clearly; an empty
/// box (count 0) when they match.
struct Difference {
    int count = 0;
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
};
Difference differ(const engine::Image& a, const engine::Image& b) {
    Difference d;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x) {
            const engine::Color4B p = a.getPixel(x, y), q = b.getPixel(x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) < 24) continue;
            ++d.count;
            d.minX = std::min(d.minX, x);
            d.minY = std::min(d.minY, y);
            d.maxX = std::max(d.maxX, x);
            d.maxY = std::max(d.maxY, y);
        }
    return d;
}

}  // namespace

TEST(DressupFlow, TheFirstPlayDressesThePetRegistersThePlayerAndReachesThePark) {
    GameRun run;
    const std::string room = run.dir / "room.png", park = run.dir / "park.png";
    ASSERT_EQ(run.brimble(firstPlay(room, park)), 0) << run.log();
    EXPECT_TRUE(run.logged("Welcome::onGotoNextScene: showing scene 10")) << run.log();
    EXPECT_TRUE(run.logged("Player::onClickEnterNameOk: showing scene 12")) << run.log();

    // The registration: id, name, pet, nine best scores and the total of a player who has
    // played nothing; sent once, after the name entry told the host where its OK button is.
    const std::vector<std::string> records = run.requests(1024);
    ASSERT_EQ(records.size(), 1u);
    const std::string id = records[0].substr(0, records[0].find(','));
    EXPECT_TRUE(isIdentity(id)) << records[0];
    EXPECT_EQ(records[0], id + ",Brimble,1,0,0,0,0,0,0,0,0,0,0");
    ASSERT_GE(run.firstRequest(1029), 0);
    EXPECT_LT(run.firstRequest(1029), run.firstRequest(1024));
    EXPECT_TRUE(run.requests(1028).empty()) << "the first run goes to the park without the curtain";

    auto settings = run.settings();
    engine::SettingsStore& s = settings->store;
    EXPECT_EQ(s.getString("userName", ""), "Brimble");
    EXPECT_EQ(s.getString("userId", ""), id);
    EXPECT_FALSE(s.getBool("firstPlayGame", true));
    EXPECT_EQ(s.getInt("petId", 0), 1);
    for (const Worn& w : kWorn) EXPECT_EQ(s.getString(w.key, ""), w.picture) << w.key;
    for (int game = 1; game <= 8; ++game) EXPECT_EQ(s.getInt("game00" + std::to_string(game) + "tool", 0), 3) << game;

    // The screenshots are the room and the park, drawn in full.
    for (const std::string& shot : {room, park}) {
        engine::Ref<engine::Image> picture = GameRun::picture(shot);
        ASSERT_TRUE(picture) << shot;
        EXPECT_EQ(picture->getWidth(), 1024);
        EXPECT_EQ(picture->getHeight(), 768);
    }
}

TEST(DressupFlow, ASecondStartKeepsTheNameThePetAndItsOutfitInThePortrait) {
    GameRun run;
    ASSERT_EQ(run.brimble(firstPlay(run.dir / "room.png", run.dir / "park.png")), 0) << run.log();
    const std::string id = run.settings()->store.getString("userId", "");
    ASSERT_TRUE(isIdentity(id));

    // The same saved game with the pet undressed: everything else starts alike.
    GameRun plain;
    std::filesystem::copy(run.dataDir, plain.dataDir, std::filesystem::copy_options::recursive);
    {
        auto settings = plain.settings();
        for (const Worn& w : kWorn) {
            const std::string key = w.key;
            const std::string folder = std::string(w.picture).substr(0, std::string(w.picture).rfind('/'));
            settings->store.setString(key, folder + "/000tihuan.png");
            settings->store.setInt(key + "_SELECTED", -1);
        }
    }

    const std::string dressedShot = run.dir / "again.png", plainShot = plain.dir / "plain.png";
    ASSERT_EQ(run.brimble(laterPlay(dressedShot)), 0) << run.log();
    EXPECT_TRUE(run.logged("Welcome::onGotoNextScene: showing scene 12")) << "a named player goes to the park";
    EXPECT_TRUE(run.requests(1024).empty()) << "registered once";
    auto settings = run.settings();
    EXPECT_EQ(settings->store.getString("userName", ""), "Brimble");
    EXPECT_EQ(settings->store.getString("userId", ""), id);
    EXPECT_FALSE(settings->store.getBool("firstPlayGame", true));
    for (const Worn& w : kWorn) EXPECT_EQ(settings->store.getString(w.key, ""), w.picture) << w.key;
    for (int game = 1; game <= 8; ++game)
        EXPECT_EQ(settings->store.getInt("game00" + std::to_string(game) + "tool", 0), 3) << game;

    ASSERT_EQ(plain.brimble(laterPlay(plainShot)), 0) << plain.log();
    engine::Ref<engine::Image> dressed = GameRun::picture(dressedShot), undressed = GameRun::picture(plainShot);
    ASSERT_TRUE(dressed);
    ASSERT_TRUE(undressed);
    // The outfit shows in the portrait at the top-left, and nowhere else differs.
    const Difference d = differ(*dressed, *undressed);
    EXPECT_GT(d.count, 300) << "the portrait shows the outfit";
    EXPECT_LT(d.maxX, 260) << d.minX << ".." << d.maxX << " x " << d.minY << ".." << d.maxY;
    EXPECT_LT(d.maxY, 260) << d.minX << ".." << d.maxX << " x " << d.minY << ".." << d.maxY;
}
