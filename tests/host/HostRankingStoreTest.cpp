// The local ranking behind host actions 1024, 1025, 1027 and 1028: records as the game writes
// them, the answer text as the game reads it, and what bad records and files do.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "host/RankingStore.h"
#include "support/ScratchFolder.h"

namespace {

/// The game's registration record: id, name, pet, nine scores, their total.
std::string registration(const std::string& id, const std::string& name, int pet, std::vector<long long> s) {
    s.resize(9, 0);
    long long total = 0;
    std::string r = id + "," + name + "," + std::to_string(pet);
    for (long long v : s) {
        r += "," + std::to_string(v);
        total += v;
    }
    return r + "," + std::to_string(total);
}

/// The game's upload: id, nine scores, their sum.
std::string upload(const std::string& id, std::vector<long long> s) {
    s.resize(9, 0);
    long long total = 0;
    std::string r = id;
    for (long long v : s) {
        r += "," + std::to_string(v);
        total += v;
    }
    return r + "," + std::to_string(total);
}

/// A store with a scratch file and a handful of registered players.
class HostRankingStore : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(store.open(dir / "ranking.db")); }

    enginetest::ScratchFolder dir;
    RankingStore store;
};

TEST_F(HostRankingStore, RegistrationStoresThePlayer) {
    ASSERT_TRUE(store.registerPlayer(registration("20260615100000abcdeFGHIJklmnoPQ", "Alpha", 3, {})));
    auto p = store.player("20260615100000abcdeFGHIJklmnoPQ");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->name, "Alpha");
    EXPECT_EQ(p->petId, 3);
    EXPECT_EQ(p->scores, std::vector<long long>(9, 0));
    EXPECT_EQ(store.playerCount(), 1);
}

TEST_F(HostRankingStore, RankingOrdersBestFirstAndMarksTheOwnRow) {
    store.registerPlayer(registration("a", "Alpha", 1, {}));
    store.registerPlayer(registration("b", "Beta", 1, {}));
    store.registerPlayer(registration("c", "Gamma", 1, {}));
    store.uploadScores(upload("a", {0, 0, 0, 12345}));
    store.uploadScores(upload("b", {0, 0, 0, 9000}));
    store.uploadScores(upload("c", {0, 0, 0, 20000}));
    EXPECT_EQ(store.ranking("a,game4"), "1,p,1,Gamma,20000,own,2,Alpha,12345,p,3,Beta,9000");
    // Another game has no rows: scores of 0 are games never played.
    EXPECT_EQ(store.ranking("a,game1"), "1");
}

TEST_F(HostRankingStore, UploadKeepsTheBetterScoreOfEachGame) {
    store.registerPlayer(registration("a", "Alpha", 1, {}));
    store.uploadScores(upload("a", {500, 40}));
    store.uploadScores(upload("a", {300, 60}));
    auto p = store.player("a");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->scores[0], 500);
    EXPECT_EQ(p->scores[1], 60);
}

TEST_F(HostRankingStore, TiesRankTheScoreReachedFirstHigher) {
    store.registerPlayer(registration("late", "Late", 1, {}));
    store.registerPlayer(registration("early", "Early", 1, {}));
    store.uploadScores(upload("early", {100}));
    store.uploadScores(upload("late", {100}));
    EXPECT_EQ(store.ranking("late,game1"), "1,p,1,Early,100,own,2,Late,100");
}

TEST_F(HostRankingStore, AnOwnRowBelowTheTopTakesTheLastRowWithItsRank) {
    store.setRowLimit(3);
    for (int i = 0; i < 6; ++i) {
        const std::string id = "p" + std::to_string(i);
        store.registerPlayer(registration(id, "N" + std::to_string(i), 1, {}));
        store.uploadScores(upload(id, {0, 1000 - i * 100}));
    }
    EXPECT_EQ(store.ranking("p5,game2"), "1,p,1,N0,1000,p,2,N1,900,own,6,N5,500");
    // Inside the top it stays where it is, and the rows stop at the limit.
    EXPECT_EQ(store.ranking("p1,game2"), "1,p,1,N0,1000,own,2,N1,900,p,3,N2,800");
    // A player with no score in the game asks and sees the top only.
    EXPECT_EQ(store.ranking("nobody,game2"), "1,p,1,N0,1000,p,2,N1,900,p,3,N2,800");
}

TEST_F(HostRankingStore, NamesWithQuotesAndSqlAreBoundAsData) {
    const std::string name = "O'Br\"ien'); DROP TABLE players;--";
    ASSERT_TRUE(store.registerPlayer(registration("q", name, 2, {7})));
    auto p = store.player("q");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->name, name);
    EXPECT_EQ(store.playerCount(), 1);
    EXPECT_EQ(store.ranking("q,game1"), "1,own,1," + name + ",7");
    // An id that looks like SQL is just an id that matches nothing.
    EXPECT_FALSE(store.player("q' OR '1'='1"));
}

TEST_F(HostRankingStore, ACommaInANameIsKeptAndNeverSplitsTheAnswer) {
    // The record has no escaping: the name is everything between the id and the last 11 fields.
    ASSERT_TRUE(store.registerPlayer(registration("c", "Al,pha", 1, {0, 0, 5})));
    EXPECT_EQ(store.player("c")->name, "Al,pha");
    EXPECT_EQ(store.player("c")->scores[2], 5);
    EXPECT_EQ(store.ranking("c,game3"), "1,own,1,Al pha,5");
}

TEST_F(HostRankingStore, AnUnregisteredUploaderIsListedAsPlayer) {
    ASSERT_TRUE(store.uploadScores(upload("anon", {0, 0, 0, 0, 0, 0, 0, 0, 42})));
    EXPECT_EQ(store.ranking("x,game9"), "1,p,1,Player,42");
    // Registering later names the row and keeps the score.
    store.registerPlayer(registration("anon", "Zed", 4, {}));
    EXPECT_EQ(store.ranking("anon,game9"), "1,own,1,Zed,42");
}

TEST_F(HostRankingStore, PetChangeAppliesToRegisteredPlayersOnly) {
    store.registerPlayer(registration("a", "Alpha", 1, {}));
    EXPECT_TRUE(store.updatePet("a,5"));
    EXPECT_EQ(store.player("a")->petId, 5);
    EXPECT_FALSE(store.updatePet("ghost,5"));
    EXPECT_FALSE(store.updatePet("a,five"));
}

TEST_F(HostRankingStore, BadRecordsAreRefusedWhole) {
    const std::vector<std::string> badRegistrations = {
        "",
        "a,Alpha,1,0,0,0",                                     // too few fields
        registration("", "Alpha", 1, {}),                      // no id
        registration("a b", "Alpha", 1, {}),                   // id with a space
        registration("a", "", 1, {}),                          // no name
        registration("a", std::string(65, 'n'), 1, {}),        // name too long
        registration("a", "Alpha", 1, {}).replace(8, 1, "x"),  // a pet that is not a number
        "a,Alpha,-1,0,0,0,0,0,0,0,0,0,0",                      // negative pet
    };
    for (const std::string& r : badRegistrations) EXPECT_FALSE(store.registerPlayer(r)) << r;
    const std::vector<std::string> badUploads = {"a,1,2,3", upload("a", {}) + ",0", "a,1,2,3,4,5,6,7,8,-9,0",
                                                 "a,1,2,3,4,5,6,7,8,9e3,0"};
    for (const std::string& r : badUploads) EXPECT_FALSE(store.uploadScores(r)) << r;
    EXPECT_EQ(store.playerCount(), 0);
}

TEST_F(HostRankingStore, BadRequestsAnswerZero) {
    for (const char* r : {"", "a", "a,game0", "a,game10", "a,gameX", "a,4", "a,game4,x", ",game4"})
        EXPECT_EQ(store.ranking(r), "0") << r;
}

TEST_F(HostRankingStore, ScoresSurviveReopening) {
    store.registerPlayer(registration("a", "Alpha", 1, {0, 0, 0, 77}));
    store.close();
    RankingStore again;
    ASSERT_TRUE(again.open(dir / "ranking.db"));
    EXPECT_EQ(again.ranking("a,game4"), "1,own,1,Alpha,77");
}

TEST(HostRankingStoreFile, ABrokenFileIsMovedAsideAndANewRankingStarts) {
    enginetest::ScratchFolder dir;
    enginetest::LogCapture log;
    const std::string path = dir.write("ranking.db", std::string(4096, 'x'));
    RankingStore store;
    ASSERT_TRUE(store.open(path));
    EXPECT_EQ(store.movedAsidePath(), path + ".corrupt-1");
    EXPECT_EQ(enginetest::ScratchFolder::read(path + ".corrupt-1"), std::string(4096, 'x'));
    EXPECT_TRUE(store.registerPlayer(registration("a", "Alpha", 1, {})));
    EXPECT_TRUE(log.has({"moved to", ".corrupt-1"})) << log.dump();
}

TEST(HostRankingStoreFile, AForeignDatabaseIsMovedAsideNotChanged) {
    enginetest::ScratchFolder dir;
    enginetest::LogCapture log;
    const std::string path = dir / "ranking.db";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE players(x INTEGER)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    RankingStore store;
    ASSERT_TRUE(store.open(path));
    EXPECT_FALSE(store.movedAsidePath().empty());
    EXPECT_TRUE(store.registerPlayer(registration("a", "Alpha", 1, {})));
}

TEST(HostRankingStoreFile, AClosedStoreRefusesEverything) {
    enginetest::LogCapture log;
    RankingStore store;
    EXPECT_FALSE(store.registerPlayer(registration("a", "Alpha", 1, {})));
    EXPECT_FALSE(store.uploadScores(upload("a", {1})));
    EXPECT_EQ(store.ranking("a,game1"), "0");
    EXPECT_TRUE(store.rows(1, "a").empty());
}

}  // namespace
