// The persisted half of GameManager: every key it owns, the coin, tool, score and star rules, the
// locks, the badges and the notifications that go with the writes.

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/settings/SettingsStore.h"
#include "state/GameManager.h"
#include "StateFixture.h"

using statetest::StateTest;

namespace {

// These overloads spell values the way the store does when read as text, so one string comparison
// can cover numbers and flags alike. A bool gives "true" or "false", an int its digits.
std::string text(int v) { return std::to_string(v); }
std::string text(bool v) { return v ? "true" : "false"; }

/// One key GameManager owns: its exact text, its default and a sample value as the store writes
/// them out as text (so a bool stored as an int would read "0", not "false"), how to write the
/// sample through GameManager and how GameManager reads it back.
struct KeyCase {
    const char* key;
    const char* defaultText;
    // Differs from the default in every row. Otherwise a write that did nothing could not be told
    // from one that worked.
    const char* sampleText;
    std::function<void(GameManager&)> write;
    // Takes a const manager, so a getter that is not const would not compile here.
    std::function<std::string(const GameManager&)> read;
};

const std::vector<KeyCase>& keyCases() {
    // Built on the first call and then shared, since several loops walk the same rows. A newly
    // persisted setting needs a row here to be covered by the default and round-trip tests.
    static const std::vector<KeyCase> cases = {
        {"gold", "0", "250", [](GameManager& g) { g.saveGold(250); }, [](const GameManager& g) { return text(g.getGoldSum()); }},
        {"game003tool", "0", "4", [](GameManager& g) { g.addGame003Tool(4); },
         [](const GameManager& g) { return text(g.getGame003ToolNum()); }},
        {"game012tool", "0", "2", [](GameManager& g) { g.addGameToolByGameNo(12, 2); },
         [](const GameManager& g) { return text(g.getGameToolNumByGameNo(12)); }},
        {"game7Score", "0", "1500", [](GameManager& g) { g.setGame7Fraction(1500); },
         [](const GameManager& g) { return text(g.getGame7Fraction()); }},
        {"totalScore", "0", "9000", [](GameManager& g) { g.setTotalGameFraction(9000); },
         [](const GameManager& g) { return text(g.getTotalGameFraction()); }},
        {"star005", "0", "2", [](GameManager& g) { g.setStar(5, 2); }, [](const GameManager& g) { return text(g.getStar(5)); }},
        {"firstPlayGame", "true", "false", [](GameManager& g) { g.setNotFirstPlayGame(); },
         [](const GameManager& g) { return text(g.getFirstPlayGame()); }},
        {"userName", "", "Mia", [](GameManager& g) { g.setUserName("Mia"); }, [](const GameManager& g) { return g.getUserName(); }},
        {"userId", "", "20260615100000AbCdEfGhIjKlMnO", [](GameManager& g) { g.setUserUniqueId("20260615100000AbCdEfGhIjKlMnO"); },
         [](const GameManager& g) { return g.getUserUniqueId(); }},
        {"petId", "1", "4", [](GameManager& g) { g.setSelectPetId(4); }, [](const GameManager& g) { return text(g.getSelectPetId()); }},
        {"newPetId", "0", "3", [](GameManager& g) { g.setNewPetId(3); }, [](const GameManager& g) { return text(g.getNewPetId()); }},
        {"hatLock7", "true", "false", [](GameManager& g) { g.setHatLock(7, false); },
         [](const GameManager& g) { return text(g.getHatLock(7)); }},
        {"clothLock12", "true", "false", [](GameManager& g) { g.setClothLock(12, false); },
         [](const GameManager& g) { return text(g.getClothLock(12)); }},
        {"partsLock5", "true", "false", [](GameManager& g) { g.setPartsLock(5, false); },
         [](const GameManager& g) { return text(g.getPartsLock(5)); }},
        {"modelLock3", "true", "false", [](GameManager& g) { g.setPlayerLock(3, false); },
         [](const GameManager& g) { return text(g.getPlayerLock(3)); }},
        {"markShowed102_8", "false", "true", [](GameManager& g) { g.setMarkShowed(8, 102, true); },
         [](const GameManager& g) { return text(g.getMarkShowed(8, 102)); }},
        {"badges005", "false", "true", [](GameManager& g) { g.setBadgetUnLock(5); },
         [](const GameManager& g) { return text(g.getBadgetUnLock(5)); }},
        {"isFirstRunAfterInstall", "true", "false", [](GameManager& g) { g.setIsFirstRunAfterInstall(false); },
         [](const GameManager& g) { return text(g.getIsFirstRunAfterInstall()); }},
    };
    return cases;
}

}  // namespace

class GameManagerKeys : public StateTest {};

TEST_F(GameManagerKeys, FreshDataFolderReadsEveryDefault) {
    for (const KeyCase& c : keyCases()) EXPECT_EQ(c.read(*gm), c.defaultText) << c.key;
    // Checked after all the getters have run: falling back to a default must leave the key absent.
    EXPECT_FALSE(engine::SettingsStore::shared().has("gold")) << "reading must not write";
}

TEST_F(GameManagerKeys, EveryKeyRoundTripsUnderItsExactTextAndType) {
    // All keys are written before any is read back, so two settings that ended up under the same
    // key would spoil each other's sample.
    for (const KeyCase& c : keyCases()) c.write(*gm);

    // What another run finds in the database file: the exact key, the value with its type.
    engine::SettingsStore::shared().close();
    {
        // The inner block ends this store's life before the shared one opens the file again.
        engine::SettingsStore fresh;
        ASSERT_TRUE(fresh.open(dbPath));
        for (const KeyCase& c : keyCases()) {
            ASSERT_TRUE(fresh.has(c.key)) << c.key;
            // Reading as text exposes the stored type. A flag saved as an int would come back as
            // "0" or "1" and fail against "false" or "true".
            EXPECT_EQ(fresh.getString(c.key, "?"), c.sampleText) << c.key;
        }
    }
    // The manager reads through the shared store, so it has to be open again before the getters
    // are asked.
    ASSERT_TRUE(engine::SettingsStore::shared().open(dbPath));
    for (const KeyCase& c : keyCases()) EXPECT_EQ(c.read(*gm), c.sampleText) << c.key;
}

TEST_F(GameManagerKeys, NumberedKeysFollowTheirPadding) {
    // Tool, star and badge numbers are padded to three digits; scores and the locks are not.
    // Changing either form would strand values already saved under the old key.
    EXPECT_EQ(GameManager::toolKey(1), "game001tool");
    EXPECT_EQ(GameManager::scoreKey(10), "game10Score");
    EXPECT_EQ(GameManager::starKey(8), "star008");
    EXPECT_EQ(GameManager::badgeKey(12), "badges012");
    // The arguments are number, then category, but the key puts the category first: 19 and 104
    // give markShowed104_19.
    EXPECT_EQ(GameManager::markShowedKey(19, 104), "markShowed104_19");
    EXPECT_EQ(GameManager::modelLockKey(6), "modelLock6");
}

// --- Coins -----------------------------------------------------------------------------------------

class GameManagerCoins : public StateTest {};

TEST_F(GameManagerCoins, SubtractingMoreThanHeldLeavesZeroAndStillNotifies) {
    gm->saveGold(300);
    // saveGold() posts as well, so the log is emptied to leave only what subGold() sends.
    notes->heard.clear();
    gm->subGold(500);
    // 300 - 500 would be -200; the total stops at 0 and the call is not refused.
    EXPECT_EQ(gm->getGoldSum(), 0);
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(engine::SettingsStore::shared().getInt("gold", -1), 0);
    ASSERT_EQ(notes->count("goldChanged"), 1u);
    EXPECT_EQ(notes->heard[0].object, nullptr);
}

TEST_F(GameManagerCoins, EveryChangePostsGoldChangedAfterTheWrite) {
    // No total can be -1, so this value surviving would mean that the callback never ran.
    int seen = -1;
    auto probe = engine::makeRef<statetest::NotificationLog>();
    // The callback asks the manager for the total at the moment of the notification. If the post
    // came before the write, it would see 0 instead of 120.
    engine::NotificationCenter::shared().addObserver(
        probe.get(), engine::NotificationCenter::Callback(probe.get(), [&](engine::Object*) { seen = gm->getGoldSum(); }),
        "goldChanged");
    gm->saveGold(120);
    EXPECT_EQ(seen, 120) << "observers must read the new total";
    gm->subGold(20);
    EXPECT_EQ(seen, 100);
    EXPECT_EQ(notes->count("goldChanged"), 2u);
    EXPECT_EQ(notes->count("gameScoreChanged"), 0u);
}

TEST_F(GameManagerCoins, TotalStaysWithinZeroAndIntMax) {
    struct Case {
        int start;
        int add;
        int expected;
    };
    // The three rows cover a negative amount larger than the total, a sum that would overflow an
    // int, and no change. INT_MAX - 5 + 100 has to stop at INT_MAX and must not wrap to a negative
    // number.
    for (Case c : {Case{100, -250, 0}, Case{INT_MAX - 5, 100, INT_MAX}, Case{10, 0, 10}}) {
        // Written straight to the store, so the starting total does not depend on the method under
        // test.
        engine::SettingsStore::shared().setInt("gold", c.start);
        gm->saveGold(c.add);
        EXPECT_EQ(gm->getGoldSum(), c.expected) << c.start << " + " << c.add;
    }
    // A corrupt negative total reads as 0 and is repaired by the next change.
    engine::SettingsStore::shared().setInt("gold", -40);
    EXPECT_EQ(gm->getGoldSum(), 0);
    // Starts from the 0 that is read, not from the stored -40: the result is 10, not -30.
    gm->saveGold(10);
    EXPECT_EQ(engine::SettingsStore::shared().getInt("gold"), 10);
}

// --- Tools -----------------------------------------------------------------------------------------

class GameManagerTools : public StateTest {};

TEST_F(GameManagerTools, FixedFormsUseTheKeyOfTheirGame) {
    using Add = void (GameManager::*)(int);
    using Get = int (GameManager::*)() const;
    // Holds pointers to members, so the eight near-identical sets of methods can run through the
    // same checks.
    struct Case {
        int game;
        Add add;
        Add sub;
        Get get;
    };
    const Case cases[] = {
        {1, &GameManager::addGame001Tool, &GameManager::subGame001Tool, &GameManager::getGame001ToolNum},
        {2, &GameManager::addGame002Tool, &GameManager::subGame002Tool, &GameManager::getGame002ToolNum},
        {3, &GameManager::addGame003Tool, &GameManager::subGame003Tool, &GameManager::getGame003ToolNum},
        {4, &GameManager::addGame004Tool, &GameManager::subGame004Tool, &GameManager::getGame004ToolNum},
        {5, &GameManager::addGame005Tool, &GameManager::subGame005Tool, &GameManager::getGame005ToolNum},
        {6, &GameManager::addGame006Tool, &GameManager::subGame006Tool, &GameManager::getGame006ToolNum},
        {7, &GameManager::addGame007Tool, &GameManager::subGame007Tool, &GameManager::getGame007ToolNum},
        {8, &GameManager::addGame008Tool, &GameManager::subGame008Tool, &GameManager::getGame008ToolNum},
    };
    // All writes are done before the first read. Checking inside this loop would miss a later game
    // overwriting an earlier game's key.
    for (const Case& c : cases) {
        // A distinct count per game, so a form wired to a neighbour's key shows.
        (gm.get()->*c.add)(10 + c.game);
        (gm.get()->*c.sub)(1);
    }
    for (const Case& c : cases) {
        // 10 + game, less 1, is 9 + game: 12 for game 3. The store, the fixed getter and the
        // numbered getter must agree on it.
        EXPECT_EQ(engine::SettingsStore::shared().getInt(GameManager::toolKey(c.game), -1), 9 + c.game) << c.game;
        EXPECT_EQ((gm.get()->*c.get)(), 9 + c.game) << c.game;
        EXPECT_EQ(gm->getGameToolNumByGameNo(c.game), 9 + c.game) << c.game;
    }
}

TEST_F(GameManagerTools, CountsNeverGoBelowZeroAndPostNothing) {
    gm->setGameToolNum("game002tool", 2);
    // 2 - 3 gives 0, not -1, and the next subtraction starts from that 0.
    gm->subGameTool("game002tool", 3);
    EXPECT_EQ(gm->getGameToolNum("game002tool"), 0);
    gm->subGameToolByGameNo(2, 1);
    EXPECT_EQ(gm->getGameToolNumByGameNo(2), 0);
    // A negative amount is no way round the limit either: 0 + -5 stays 0.
    gm->addGameTool("game002tool", -5);
    EXPECT_EQ(gm->getGameToolNum("game002tool"), 0);
    gm->setGameToolNum("game002tool", -1);
    // A negative count is stored as 0 and logged, not ignored: the fallback of -9 would show if
    // nothing had been written.
    EXPECT_EQ(engine::SettingsStore::shared().getInt("game002tool", -9), 0);
    EXPECT_TRUE(logged("setGameToolNum"));
    // Tool counts change silently, unlike coins and scores, so a display cannot wait for a
    // notification to refresh them.
    EXPECT_TRUE(notes->heard.empty());
}

// --- Scores ----------------------------------------------------------------------------------------

class GameManagerScores : public StateTest {};

TEST_F(GameManagerScores, BestScoreOnlyRisesAndPostsOnlyWhenWritten) {
    // The plain setter puts the best score in place whatever was there. It posts too, which is why
    // the log is cleared before the call under test.
    gm->setGameFraction("game3Score", 1200);
    notes->heard.clear();
    gm->setGame3Fraction(1200);
    EXPECT_EQ(gm->getGame3Fraction(), 1200);
    EXPECT_EQ(notes->count("gameScoreChanged"), 0u) << "a tie is not a new best";

    // One below the score that follows, so the smallest possible improvement is tried.
    gm->setGameFraction("game3Score", 1199);
    notes->heard.clear();
    gm->setGame3Fraction(1200);
    // Read from the store, so the new best is known to be saved and not merely remembered by the
    // manager.
    EXPECT_EQ(engine::SettingsStore::shared().getInt("game3Score"), 1200);
    ASSERT_EQ(notes->count("gameScoreChanged"), 1u);
    EXPECT_EQ(notes->heard[0].object, nullptr);
    EXPECT_EQ(notes->count("goldChanged"), 0u);
}

TEST_F(GameManagerScores, EachGameFormUsesItsOwnKey) {
    using Set = void (GameManager::*)(int);
    using Get = int (GameManager::*)() const;
    // Order matters: the entry at position i belongs to game i + 1.
    const std::vector<std::pair<Set, Get>> forms = {
        {&GameManager::setGame1Fraction, &GameManager::getGame1Fraction}, {&GameManager::setGame2Fraction, &GameManager::getGame2Fraction},
        {&GameManager::setGame3Fraction, &GameManager::getGame3Fraction}, {&GameManager::setGame4Fraction, &GameManager::getGame4Fraction},
        {&GameManager::setGame5Fraction, &GameManager::getGame5Fraction}, {&GameManager::setGame6Fraction, &GameManager::getGame6Fraction},
        {&GameManager::setGame7Fraction, &GameManager::getGame7Fraction}, {&GameManager::setGame8Fraction, &GameManager::getGame8Fraction},
        {&GameManager::setGame9Fraction, &GameManager::getGame9Fraction},
    };
    // Gives each game its own score, 100 to 900, before any is read, so a method wired to another
    // game's key shows up.
    for (size_t i = 0; i < forms.size(); ++i) (gm.get()->*forms[i].first)(int(i + 1) * 100);
    for (size_t i = 0; i < forms.size(); ++i) {
        const int g = int(i + 1);
        // The key is spelled out here instead of taken from scoreKey(), which makes this a check
        // of the saved text as well.
        EXPECT_EQ(engine::SettingsStore::shared().getInt("game" + std::to_string(g) + "Score", -1), g * 100) << g;
        EXPECT_EQ((gm.get()->*forms[i].second)(), g * 100) << g;
        EXPECT_EQ(gm->getGameFractionByGameNum(g), g * 100) << g;
    }
    // Each of the nine scores beats an empty record once, so there are nine posts.
    EXPECT_EQ(notes->count("gameScoreChanged"), 9u);
}

TEST_F(GameManagerScores, PlainWriteIsUnconditionalAndTotalPostsNothing) {
    gm->setGameFraction("game1Score", 5000);
    // A lower score replaces a higher one here. The rule that a best score only rises belongs to
    // the setGameNFraction methods, not to this one.
    gm->setGameFraction("game1Score", 10);
    EXPECT_EQ(gm->getGame1Fraction(), 10);
    EXPECT_EQ(notes->count("gameScoreChanged"), 2u);
    gm->setTotalGameFraction(42);
    // Still the two posts from the plain writes; the total added none.
    EXPECT_EQ(notes->count("gameScoreChanged"), 2u);
    // Game 10 keeps no best score: although scoreKey() can form a key for it, the call stores
    // nothing.
    gm->setBestGameFractionByGameNum(10, 99);
    EXPECT_FALSE(engine::SettingsStore::shared().has("game10Score"));
}

// --- Stars -----------------------------------------------------------------------------------------

class GameManagerStars : public StateTest {};

TEST_F(GameManagerStars, StarsOnlyRise) {
    gm->setStar(2, 3);
    // A worse result on a later try must not take stars away.
    gm->setStar(2, 1);
    EXPECT_EQ(gm->getStar(2), 3);
    gm->setStar(4, 1);
    gm->setStar(4, 2);
    EXPECT_EQ(engine::SettingsStore::shared().getInt("star004"), 2);
}

TEST_F(GameManagerStars, TotalCountsGamesOneToEightOnly) {
    for (int g = 1; g <= 8; ++g) gm->setStar(g, 3);
    // Put directly into the store to show that the sum ignores these keys whatever they hold.
    // Counting them would give 30 instead of 24.
    engine::SettingsStore::shared().setInt("star009", 3);
    engine::SettingsStore::shared().setInt("star010", 3);
    EXPECT_EQ(gm->getTotalStar(), 24);
}

TEST_F(GameManagerStars, OutOfRangeCountsAreClamped) {
    // Cut to 3 on the way in, so the store itself never receives the 7.
    gm->setStar(1, 7);
    EXPECT_EQ(engine::SettingsStore::shared().getInt("star001"), 3);
    engine::SettingsStore::shared().setInt("star002", 50);  // a damaged value
    // Reading clamps too: the damaged 50 counts as 3, and with the 3 of game 1 that makes 6, not
    // 53.
    EXPECT_EQ(gm->getTotalStar(), 6);
    // There is no game 0; the call is dropped without creating a key.
    gm->setStar(0, 2);
    EXPECT_FALSE(engine::SettingsStore::shared().has("star000"));
}

// --- Locks and marks -------------------------------------------------------------------------------

class GameManagerLocks : public StateTest {};

TEST_F(GameManagerLocks, FirstFourItemsOfEachKindAreFreeWhateverTheStore) {
    using Get = bool (GameManager::*)(int) const;
    using Set = void (GameManager::*)(int, bool);
    struct Kind {
        const char* prefix;
        Get get;
        Set set;
    };
    const Kind kinds[] = {
        {"hatLock", &GameManager::getHatLock, &GameManager::setHatLock},
        {"clothLock", &GameManager::getClothLock, &GameManager::setClothLock},
        {"partsLock", &GameManager::getPartsLock, &GameManager::setPartsLock},
    };
    for (const Kind& k : kinds) {
        // A stored lock on item 4 has to lose against the rule for free items, so the getter must
        // test the number before trusting the store.
        engine::SettingsStore::shared().setBool(std::string(k.prefix) + "4", true);
        EXPECT_FALSE((gm.get()->*k.get)(4)) << k.prefix;
        EXPECT_FALSE((gm.get()->*k.get)(1)) << k.prefix;
        EXPECT_TRUE((gm.get()->*k.get)(5)) << k.prefix;
        // Numbers start at 1. Item 0 is not among the free ones and reads as locked, which a bare
        // "up to 4" test would get wrong.
        EXPECT_TRUE((gm.get()->*k.get)(0)) << k.prefix;
        (gm.get()->*k.set)(5, false);
        EXPECT_FALSE((gm.get()->*k.get)(5)) << k.prefix;
        // The fallback is true, so false can only come from a value that was really written.
        EXPECT_FALSE(engine::SettingsStore::shared().getBool(std::string(k.prefix) + "5", true)) << k.prefix;
        EXPECT_TRUE((gm.get()->*k.get)(6)) << k.prefix << ": unlocking one item unlocked another";
    }
}

TEST_F(GameManagerLocks, PetOneIsAlwaysUnlocked) {
    // The call is allowed but changes nothing that can be read: pet 1 answers unlocked whatever
    // was asked for. Pet 2 follows its stored flag and starts locked, unlike items 2 to 4 of the
    // other kinds.
    gm->setPlayerLock(1, true);
    EXPECT_FALSE(gm->getPlayerLock(1));
    EXPECT_TRUE(gm->getPlayerLock(2));
    gm->setPlayerLock(2, false);
    EXPECT_FALSE(gm->getPlayerLock(2));
}

TEST_F(GameManagerLocks, MarkTakesTheNumberFirstAndTheCategorySecond) {
    gm->setMarkShowed(4, 101, true);
    EXPECT_TRUE(engine::SettingsStore::shared().getBool("markShowed101_4"));
    EXPECT_FALSE(engine::SettingsStore::shared().has("markShowed4_101"));
    EXPECT_TRUE(gm->getMarkShowed(4, 101));
    // Swapped arguments address markShowed4_101, a different key that was never written, so the
    // default false comes back. The compiler cannot catch the mix-up, as both are ints.
    EXPECT_FALSE(gm->getMarkShowed(101, 4));
    // A mark can be taken back, unlike stars and best scores.
    gm->setMarkShowed(4, 101, false);
    EXPECT_FALSE(gm->getMarkShowed(4, 101));
}

// --- Badges ----------------------------------------------------------------------------------------

class GameManagerBadges : public StateTest {};

TEST_F(GameManagerBadges, UnlockSendsTheEventOnceAndStoresTheFlag) {
    gm->setBadgetUnLock(5);
    // The repeat must find the flag saved by the first call and stay quiet.
    gm->setBadgetUnLock(5);
    // The event carries the plain number, AccUnlock_5, while the key pads it to badges005.
    EXPECT_EQ(host.texts(43), std::vector<std::string>{"AccUnlock,AccUnlock_5"});
    EXPECT_TRUE(engine::SettingsStore::shared().getBool("badges005"));
    EXPECT_TRUE(gm->getBadgetUnLock(5));
    EXPECT_FALSE(gm->getBadgetUnLock(6));
}

TEST_F(GameManagerBadges, BadgeStoredByAnEarlierRunSendsNothing) {
    // Writing the flag directly sets up an unlocked badge without sending the event, so anything
    // heard afterwards would come from the call below.
    engine::SettingsStore::shared().setBool("badges010", true);
    gm->setBadgetUnLock(10);
    EXPECT_TRUE(host.texts(43).empty());
}

// --- Player identity and text ----------------------------------------------------------------------

class GameManagerPlayer : public StateTest {};

TEST_F(GameManagerPlayer, NewIdIsTheLocalTimeAndFifteenLetters) {
    // Fourteen digits: four for the year and two each for month, day, hour, minute and second.
    const std::string stamp = engine::Clock::current().formatLocal("%Y%m%d%H%M%S");
    const std::string a = GameManager::makeUserUniqueId();
    const std::string b = GameManager::makeUserUniqueId();
    // 14 digits of time and 15 letters make 29. Asserted first, because the substring and the loop
    // rely on that length.
    ASSERT_EQ(a.size(), 29u);
    EXPECT_EQ(a.substr(0, 14), stamp);
    // The cast matters because isalpha() is undefined for negative values, which a plain char may
    // hold.
    for (size_t i = 14; i < a.size(); ++i) EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(a[i]))) << a;
    EXPECT_NE(a, b) << "two ids made in the same second must differ";
}

TEST(GameManagerSplit, CutsAtEverySeparatorAndDropsOnlyTheLastEmptyPiece) {
    struct Case {
        const char* text;
        std::vector<std::string> pieces;
    };
    // A separator closes the piece before it, even an empty one; what follows the last separator
    // is added only if it is not empty. So "a,b," gives two pieces, "," gives one empty piece, and
    // an empty text gives none. Callers that index into the result must check its size first.
    const Case cases[] = {
        {"a,,b", {"a", "", "b"}},
        {"a,b,", {"a", "b"}},
        {"", {}},
        {",a", {"", "a"}},
        {",", {""}},
        {"Mia,1200,3", {"Mia", "1200", "3"}},
    };
    for (const Case& c : cases) EXPECT_EQ(GameManager::split(c.text, ','), c.pieces) << '"' << c.text << '"';
}
