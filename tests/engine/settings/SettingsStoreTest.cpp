/*
 * Checks a settings store on real SQLite files in a scratch folder: typed values and their
 * defaults, conversion between types, and what opening does with a missing, empty, damaged or
 * foreign file. The fixture installs a manual clock, which makes the timestamp in a moved file's
 * name predictable, and a side connection can change the database behind the store's back.
 * Persistence is checked by ending one store and opening a second on the same path. The bad-file
 * cases run one shared test body over a table of file builders.
 */
#include "engine/settings/SettingsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>

#include "support/ScratchFolder.h"
#include "engine/base/Clock.h"

using engine::SettingsStore;
using enginetest::LogCapture;
using enginetest::ScratchFolder;

namespace {

/// A store at <scratch>/data/settings.db (the folder does not exist yet) and a manual clock, so
/// that the names bad files are moved to are known.
class SettingsStoreTest : public ::testing::Test {
public:  // the bad-file table below builds its files through these
    void SetUp() override { engine::Clock::install(&clock); }
    void TearDown() override { engine::Clock::install(nullptr); }

    // Gives the expected name for the clock's current time; 0 means no suffix, while movedName(1)
    // ends in "-1", the form expected when the plain name is already taken.
    std::string movedName(int counter = 0) const {
        std::string name = db + ".corrupt-" + clock.formatLocal("%Y%m%d-%H%M%S");
        return counter ? name + "-" + std::to_string(counter) : name;
    }
    /// Runs SQL on the database file directly, with SQLite's own connection.
    void sql(const std::string& text) const {
        // sqlite3_open creates a missing file but not a missing folder, so callers make the data
        // folder first. A failed ASSERT leaves just this helper, not the calling test.
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
        char* err = nullptr;
        EXPECT_EQ(sqlite3_exec(h, text.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
        sqlite3_free(err);
        sqlite3_close(h);
    }

    engine::ManualClock clock;
    ScratchFolder scratch;
    // Has to be declared after scratch, because members are initialised in declaration order and
    // this one is built from the folder's path.
    std::string db = scratch / "data/settings.db";
};

TEST_F(SettingsStoreTest, EachTypeRoundTripsAcrossReopenWithDefaultsForMissingKeys) {
    // Used as key and as value: pasted into SQL text, its quote would end the literal and the rest
    // would run as a statement, so a correct round trip needs bound or escaped text.
    const std::string injection = "x'); DROP TABLE settings; --";
    {
        SettingsStore s;
        ASSERT_TRUE(s.open(db));
        EXPECT_FALSE(s.isInMemory());
        EXPECT_TRUE(s.getBool("isFirstPlay", true));
        EXPECT_FALSE(s.getBool("isFirstPlay", false));
        EXPECT_EQ(s.getInt("gold", 7), 7);
        EXPECT_EQ(s.getFloat("volume", 2.5f), 2.5f);
        EXPECT_EQ(s.getString("userName", "nobody"), "nobody");

        EXPECT_TRUE(s.setBool("isFirstPlay", false));
        EXPECT_TRUE(s.setInt("gold", INT_MAX));
        EXPECT_TRUE(s.setInt("debt", INT_MIN));
        EXPECT_TRUE(s.setFloat("volume", 0.1f));
        EXPECT_TRUE(s.setString("userName", "Zoë \"the\" fish"));
        EXPECT_TRUE(s.setString("empty", ""));
        EXPECT_TRUE(s.setString(injection, injection));
        // The lengths are explicit because construction from a plain literal stops at the first
        // NUL: the key is 3 + 1 + 3 = 7 bytes.
        EXPECT_TRUE(s.setString(std::string("nul\0key", 7), std::string("a\0b", 3)));
        s.flush();
    }
    SettingsStore s;
    ASSERT_TRUE(s.open(db));
    EXPECT_FALSE(s.getBool("isFirstPlay", true));
    EXPECT_EQ(s.getInt("gold", 0), INT_MAX);
    EXPECT_EQ(s.getInt("debt", 0), INT_MIN);
    EXPECT_EQ(s.getFloat("volume", 0.f), 0.1f);
    EXPECT_EQ(s.getString("userName"), "Zoë \"the\" fish");
    EXPECT_TRUE(s.has("empty"));
    EXPECT_EQ(s.getString("empty", "default"), "");
    EXPECT_EQ(s.getString(injection), injection);
    EXPECT_EQ(s.getString(std::string("nul\0key", 7)), std::string("a\0b", 3));
    EXPECT_FALSE(s.has("nul")) << "keys are compared whole, NULs included";
}

TEST_F(SettingsStoreTest, SetReplacesValueAndTypeAndRemoveForgets) {
    SettingsStore s;
    ASSERT_TRUE(s.open(db));
    s.setInt("x", 5);
    s.setString("x", "hello");
    EXPECT_EQ(s.getString("x"), "hello");
    EXPECT_EQ(s.getInt("x", -1), -1) << "text that is not a number reads as the default";
    EXPECT_TRUE(s.remove("x"));
    EXPECT_FALSE(s.has("x"));
    EXPECT_FALSE(s.remove("x"));
    EXPECT_EQ(s.getInt("x", 9), 9);
}

TEST_F(SettingsStoreTest, ReadingAsAnotherTypeConverts) {
    SettingsStore s;
    ASSERT_TRUE(s.open(db));
    using Set = std::function<void(SettingsStore&)>;
    struct Case {
        const char* label;
        Set set;
        // The words "TRUE" and "no" are read as booleans, capitals included. A number is true when
        // it is not zero, so -0.5 is true although it reads as int 0.
        bool asBool;
        // Fractions are cut towards zero: 2.75 gives 2 and -0.5 gives 0. A -1 here, as in asFloat,
        // is the default passed by the loop and means that the text is not a number.
        int asInt;
        float asFloat;
        std::string asString;
    };
    // Defaults used below: bool false is ambiguous, so each case is read with both defaults.
    const Case cases[] = {
        {"int 1", [](SettingsStore& st) { st.setInt("k", 1); }, true, 1, 1.f, "1"},
        {"int 0", [](SettingsStore& st) { st.setInt("k", 0); }, false, 0, 0.f, "0"},
        {"int -3", [](SettingsStore& st) { st.setInt("k", -3); }, true, -3, -3.f, "-3"},
        {"bool true", [](SettingsStore& st) { st.setBool("k", true); }, true, 1, 1.f, "true"},
        {"bool false", [](SettingsStore& st) { st.setBool("k", false); }, false, 0, 0.f, "false"},
        {"float 2.75", [](SettingsStore& st) { st.setFloat("k", 2.75f); }, true, 2, 2.75f, "2.75"},
        {"float -0.5", [](SettingsStore& st) { st.setFloat("k", -0.5f); }, true, 0, -0.5f, "-0.5"},
        {"string 1", [](SettingsStore& st) { st.setString("k", "1"); }, true, 1, 1.f, "1"},
        {"string ' 12 '", [](SettingsStore& st) { st.setString("k", " 12 "); }, true, 12, 12.f, " 12 "},
        {"string 2.9", [](SettingsStore& st) { st.setString("k", "2.9"); }, true, 2, 2.9f, "2.9"},
        {"string true", [](SettingsStore& st) { st.setString("k", "TRUE"); }, true, -1, -1.f, "TRUE"},
        {"string no", [](SettingsStore& st) { st.setString("k", "no"); }, false, -1, -1.f, "no"},
    };
    // The cases share one store and one key, so a set must also replace the value and type left by
    // the case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        c.set(s);
        EXPECT_EQ(s.getBool("k", false), c.asBool);
        EXPECT_EQ(s.getBool("k", true), c.asBool);
        EXPECT_EQ(s.getInt("k", -1), c.asInt);
        EXPECT_FLOAT_EQ(s.getFloat("k", -1.f), c.asFloat);
        EXPECT_EQ(s.getString("k", "?"), c.asString);
    }
    s.setString("k", "banana");
    EXPECT_TRUE(s.getBool("k", true)) << "text that is neither a boolean nor a number reads as the default";
    EXPECT_FALSE(s.getBool("k", false));
}

TEST_F(SettingsStoreTest, AClosedStoreAnswersDefaultsAndRefusesSets) {
    SettingsStore s;
    LogCapture logs;
    EXPECT_EQ(s.getInt("gold", 3), 3);
    EXPECT_FALSE(s.setInt("gold", 4));
    EXPECT_TRUE(logs.has({"gold", "not open"})) << logs.dump();
}

/// Ways a database file can be bad; each must be moved aside, never overwritten.
struct BadDatabase {
    const char* label;
    // Takes the base fixture because the derived one is declared further down; builders that need
    // makeRealDatabase cast to it, which is valid since the parameterised test passes itself in.
    std::function<void(SettingsStoreTest&)> make;
};

class SettingsStoreBadFile : public SettingsStoreTest, public ::testing::WithParamInterface<BadDatabase> {
public:
    /// A real store file with enough rows to span many pages.
    void makeRealDatabase() {
        // The 400 values alone take 40,000 bytes. The store goes out of scope on return, so the
        // caller can cut or alter the file without this connection on it.
        SettingsStore s;
        ASSERT_TRUE(s.open(db));
        for (int i = 0; i < 400; ++i) s.setString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
    }
};

TEST_P(SettingsStoreBadFile, IsMovedAsideAndTheStoreStartsEmpty) {
    GetParam().make(*this);
    ASSERT_TRUE(std::filesystem::exists(db));
    std::string original = ScratchFolder::read(db);

    LogCapture logs;
    SettingsStore s;
    EXPECT_TRUE(s.open(db)) << "a fresh file replaces the bad one";
    EXPECT_FALSE(s.isInMemory());
    EXPECT_EQ(s.movedAsidePath(), movedName());
    // The space after db makes the match require the original path itself, as the moved name also
    // begins with db.
    EXPECT_TRUE(logs.has({db + " ", movedName()})) << logs.dump();
    EXPECT_EQ(ScratchFolder::read(movedName()), original) << "the bad file is kept byte for byte";
    EXPECT_FALSE(s.has("key1"));
    EXPECT_EQ(s.getInt("gold", 11), 11);

    ASSERT_TRUE(s.setInt("gold", 5));
    s.close();
    SettingsStore again;
    LogCapture quiet;
    ASSERT_TRUE(again.open(db));
    EXPECT_EQ(again.getInt("gold", 0), 5);
    EXPECT_EQ(again.movedAsidePath(), "") << quiet.dump();
}

INSTANTIATE_TEST_SUITE_P(
    SettingsStore, SettingsStoreBadFile,
    ::testing::Values(
        BadDatabase{"Garbage",
                    [](SettingsStoreTest& f) {
                        std::string junk;
                        for (int i = 0; i < 300; ++i) junk += "this is not a database ";
                        f.scratch.write("data/settings.db", junk);
                    }},
        BadDatabase{"GarbageWithSqliteHeader",
                    [](SettingsStoreTest& f) {
                        // The length 16 keeps the terminating NUL, which belongs to SQLite's
                        // header string; what follows is not a valid header.
                        f.scratch.write("data/settings.db", std::string("SQLite format 3\0", 16) + std::string(5000, '\x7f'));
                    }},
        BadDatabase{"TruncatedRealDatabase",
                    [](SettingsStoreTest& f) {
                        static_cast<SettingsStoreBadFile&>(f).makeRealDatabase();
                        auto size = std::filesystem::file_size(f.db);
                        // The extra 100 bytes put the cut inside a page: a file of twelve
                        // 4096-byte pages would shrink to 24,676 bytes, six pages and a bit.
                        std::filesystem::resize_file(f.db, size / 2 + 100);
                    }},
        BadDatabase{"ForeignSchema",
                    [](SettingsStoreTest& f) {
                        std::filesystem::create_directories(f.scratch / "data");
                        // A healthy file that SQLite opens without complaint, so the refusal must
                        // come from the store's look at the schema.
                        f.sql("CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);");
                    }},
        BadDatabase{"NewerSchemaVersion",
                    [](SettingsStoreTest& f) {
                        static_cast<SettingsStoreBadFile&>(f).makeRealDatabase();
                        f.sql("PRAGMA user_version = 7;");
                    }},
        BadDatabase{"SettingsTableOfAnotherShape",
                    [](SettingsStoreTest& f) {
                        std::filesystem::create_directories(f.scratch / "data");
                        // The table has the name settings but columns k and v, so matching the
                        // name is not enough.
                        f.sql("CREATE TABLE settings(k TEXT, v TEXT); PRAGMA user_version = 1;");
                    }}),
    [](const auto& param) { return std::string(param.param.label); });

TEST_F(SettingsStoreTest, MovedAsideNamesNeverCollide) {
    // Junk of several pages: SQLite itself drops the WAL of a file smaller than one page.
    const std::string junkOne = "junk one" + std::string(9000, '.');
    scratch.write("data/settings.db", junkOne);
    // SQLite looks for a log under the database's name plus "-wal"; left behind, this one would
    // sit beside the fresh database and be taken for its own.
    scratch.write("data/settings.db-wal", "stale log of the junk");
    {
        LogCapture logs;
        SettingsStore s;
        s.open(db);
    }
    EXPECT_EQ(ScratchFolder::read(movedName() + "-wal"), "stale log of the junk")
        << "the journal of a bad file moves with it";
    scratch.write("data/settings.db", "junk two");  // same second on the clock
    {
        LogCapture logs;
        SettingsStore s;
        s.open(db);
        EXPECT_EQ(s.movedAsidePath(), movedName(1));
    }
    EXPECT_EQ(ScratchFolder::read(movedName()), junkOne);
    EXPECT_EQ(ScratchFolder::read(movedName(1)), "junk two");
}

TEST_F(SettingsStoreTest, AnEmptyFileIsANewDatabaseNotACorruptOne) {
    scratch.write("data/settings.db", "");
    LogCapture logs;
    SettingsStore s;
    ASSERT_TRUE(s.open(db));
    EXPECT_EQ(s.movedAsidePath(), "");
    EXPECT_TRUE(s.setBool("hatLock1", true));
    EXPECT_TRUE(s.getBool("hatLock1"));
}

TEST_F(SettingsStoreTest, WorksInMemoryWhenNoFileCanBeMade) {
    // A regular file in the folder's place makes creating the path fail even for a user whom
    // permissions would not stop.
    scratch.write("blocker", "a file where a folder should be");
    LogCapture logs;
    SettingsStore s;
    // False here means no file, not an unusable store: it goes on in memory, as the next checks
    // show.
    EXPECT_FALSE(s.open(scratch / "blocker/settings.db"));
    EXPECT_TRUE(s.isOpen());
    EXPECT_TRUE(s.isInMemory());
    EXPECT_TRUE(logs.has({"blocker/settings.db", "memory"})) << logs.dump();
    EXPECT_TRUE(s.setInt("gold", 12));
    EXPECT_EQ(s.getInt("gold"), 12);
    EXPECT_EQ(ScratchFolder::read(scratch / "blocker"), "a file where a folder should be");
}

}  // namespace
