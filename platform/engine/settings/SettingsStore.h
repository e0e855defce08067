#pragma once
/// @file SettingsStore.h
/// The game's persistent key/value settings (gold, scores, locks, the player's name), kept in a
/// SQLite database in the user's data folder.
///
/// Durability: every set is its own committed transaction, written with journal_mode=WAL and
/// synchronous=FULL, so when a set returns the value is in the write-ahead log and fsynced. A
/// process killed at any moment (SIGKILL included) reopens with every value whose set returned;
/// a transaction cut short is rolled back by SQLite on the next open. `flush` is therefore a
/// no-op kept for the game's call sites.
///
/// Types: each value is stored with the type it was set with (bool, int, float, string). Reading
/// it as another type converts:
/// - as bool: a number is true when not 0; a string is true for "true"/"yes", false for
///   "false"/"no"/"", otherwise read as a number ("1" true, "0" false); other text → the default.
/// - as int: a bool is 0/1; a float is truncated toward zero (clamped to the int range); a string
///   is read as a number ("12", " 7 ", "2.9" → 2); text that is not a number → the default.
/// - as float: bools and ints convert; a string is read as a number, else the default.
/// - as string: a bool is "true"/"false", an int in decimal, a float in its shortest exact form.
///
/// Bad data: a database that SQLite cannot open or use, that fails `PRAGMA quick_check`, or whose
/// schema is not this store's is moved aside to "<file>.corrupt-YYYYmmdd-HHMMSS" (local time,
/// "-1", "-2"… added when taken; its -wal and -journal companions move with it), one log line names
/// both files, and the store starts empty. A database locked by another process is not touched.
/// When no database file can be made at all (a folder that cannot be written), the store keeps its
/// values in memory for this run and says so in the log. Nothing here crashes or throws.
///
/// Threads: game thread only (one SQLite connection, unguarded).

#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SettingsStore {
public:
    /// The game's store (open it once at start-up with the data folder's path).
    static SettingsStore& shared();

    /// A closed store: reads answer their defaults and sets fail until `open`.
    SettingsStore();
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// Opens (or creates) the database at dbPath, making missing parent folders. Recovers from a
    /// bad file as described above. Answers true when the store is backed by a file, false when it
    /// fell back to memory; the store is usable either way. Closes any database open before.
    bool open(const std::string& dbPath);
    /// Closes the database; later reads answer defaults.
    void close();
    /// True when a database (file or memory) is open.
    bool isOpen() const { return db_ != nullptr; }
    /// True when the values live in memory only (no file could be used).
    bool isInMemory() const { return inMemory_; }
    /// The database file's path as given to open ("" when closed).
    const std::string& path() const { return path_; }
    /// The path the last bad database was moved to during open, or "".
    const std::string& movedAsidePath() const { return movedAside_; }

    /// The value under key read as a bool, or def when missing or not convertible.
    bool getBool(const std::string& key, bool def = false) const;
    /// The value under key read as an int, or def.
    int getInt(const std::string& key, int def = 0) const;
    /// The value under key read as a float, or def.
    float getFloat(const std::string& key, float def = 0.f) const;
    /// The value under key read as text, or def.
    std::string getString(const std::string& key, const std::string& def = "") const;

    /// Stores value under key, committed before returning. Answers success (failures are logged).
    bool setBool(const std::string& key, bool value);
    bool setInt(const std::string& key, int value);
    bool setFloat(const std::string& key, float value);
    bool setString(const std::string& key, const std::string& value);

    /// True when key holds a value.
    bool has(const std::string& key) const;
    /// Removes key (committed). Answers whether it was there.
    bool remove(const std::string& key);
    /// Nothing to do: every set is already committed. Kept for the game's call sites.
    void flush() {}

private:
    enum class Type : int { Bool = 0, Int = 1, Float = 2, String = 3 };
    struct Stored;

    /// Opens and checks one database file; on failure closes it and reports SQLite's code.
    bool openFile(const std::string& dbPath, int& errorCode, std::string& problem);
    /// Opens a private in-memory database with the same schema.
    bool openMemory();
    /// Checks integrity and schema, sets the journal, creates the schema in an empty database.
    bool configure(bool fileBacked, int& errorCode, std::string& problem);
    /// Renames the bad file (and its companions) to a free ".corrupt-<stamp>" name.
    bool moveAside(const std::string& why);
    void closeHandle();
    bool read(const std::string& key, Stored& out) const;
    /// Binds key and type to the upsert; the caller binds the value (parameter 3), then commit runs it.
    sqlite3_stmt* beginWrite(const std::string& key, Type type);
    bool commitWrite(const std::string& key);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    std::string path_;
    std::string movedAside_;
    bool inMemory_ = false;
};

}  // namespace engine
