/*
 * Keeps typed key-value settings in one SQLite table, where each set is committed by itself before
 * it returns. Opening checks the file first; one that fails the checks is renamed out of the way
 * and a fresh one is created, and if that is impossible an in-memory database takes its place, so
 * gets and sets still work for this run although open answers false. Getters share one read and
 * convert from whatever type was stored; setters bind their value between beginWrite and
 * commitWrite. The prepared statements are shared state: each use must reset them, and a null
 * statement means that the store is not open.
 */
#include "engine/settings/SettingsStore.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {
namespace {

const char* kTag = "engine";

/// The schema version this store writes in `PRAGMA user_version`; 0 with no tables is a new file.
constexpr int kSchemaVersion = 1;

/// How long a set waits for another connection's lock before failing, in milliseconds.
constexpr int kBusyTimeoutMs = 1000;

// lstat does not follow links, so a dangling symbolic link counts as existing. Every lstat failure
// counts as absent.
bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

std::string trimmed(const std::string& s) {
    const char* ws = " \t\r\n";
    size_t b = s.find_first_not_of(ws);
    // Text of nothing but whitespace ends here, so the second search below always finds a
    // character. " 42\n" gives b = 1 and last = 2, a length of 2.
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

/// A whole string read as a number (surrounding whitespace allowed), or nullopt.
std::optional<double> parseNumber(const std::string& text) {
    std::string t = trimmed(text);
    const char* b = t.data();
    const char* e = t.data() + t.size();
    // from_chars accepts a leading minus but no plus.
    if (b != e && *b == '+') ++b;
    if (b == e) return std::nullopt;
    // The integer reading must consume the whole text. "12.5" stops at the point and
    // 99999999999999999999 is out of range, so both fall through to the double.
    long long i = 0;
    auto ri = std::from_chars(b, e, i);
    if (ri.ec == std::errc() && ri.ptr == e) return static_cast<double>(i);
    double d = 0;
    auto rd = std::from_chars(b, e, d);
    if (rd.ec == std::errc() && rd.ptr == e) return d;
    return std::nullopt;
}

// Bounds are tested before the cast because casting an out-of-range double is undefined. 3e9
// becomes 2147483647 and -2.9 becomes -2. NaN fails both tests, so callers must filter it out
// first.
int clampToInt(double d) {
    if (d >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (d <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(d);  // truncates toward zero
}

// Changes ASCII letters only, whatever the locale; the bytes of multi-byte UTF-8 characters pass
// through unchanged.
std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

/// Runs one statement that answers no rows we need; answers SQLite's result code.
int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

/// Runs a statement and answers its first row's first column as text (or nullopt with rc set).
std::optional<std::string> firstText(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return std::nullopt;
    std::optional<std::string> out;
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        // The text belongs to the statement, so it is copied before the finalize. A NULL column
        // gives an empty string, which differs from nullopt for no row.
        out = t ? reinterpret_cast<const char*>(t) : "";
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        // No row is not an error: the caller sees SQLITE_OK together with nullopt.
        rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    return out;
}

}  // namespace

/// One stored value as read back: its declared type and the column in SQLite's own type.
struct SettingsStore::Stored {
    Type type = Type::String;
    // Decides which of i, f and s is filled; the others keep their defaults. The value column has
    // no declared type, so SQLite keeps values in the type they were bound with.
    int storage = SQLITE_NULL;
    long long i = 0;
    double f = 0;
    std::string s;
};

SettingsStore& SettingsStore::shared() {
    // Built on first use, and not open until someone calls open.
    static SettingsStore store;
    return store;
}

SettingsStore::SettingsStore() = default;

SettingsStore::~SettingsStore() { close(); }

// --- Opening ----------------------------------------------------------------------------------

bool SettingsStore::open(const std::string& dbPath) {
    // Drops the previous connection and its statements before path_ takes the new value, so open
    // can be called again.
    close();
    path_ = dbPath;
    movedAside_.clear();

    // c_str() would cut a path at an embedded NUL and so name another file, and SQLite would take
    // ":memory:" as a request for a database without a file.
    if (dbPath.empty() || dbPath.find('\0') != std::string::npos || dbPath == ":memory:") {
        log(LogLevel::Error, kTag, "Settings: no usable database path given; settings are kept in memory for this run");
        openMemory();
        return false;
    }
    size_t slash = dbPath.find_last_of('/');
    // "/data/app/s.db" creates "/data/app". A file directly under the root has slash == 0 and
    // needs no directory; relative paths are left alone.
    if (slash != std::string::npos && slash > 0 && FileUtils::isAbsolutePath(dbPath))
        FileUtils::shared().createDirectories(dbPath.substr(0, slash));  // a failure shows up below

    int code = SQLITE_OK;
    std::string problem;
    if (openFile(dbPath, code, problem)) return true;

    // With no file on disk there is nothing to move aside, so the failure goes straight to memory.
    if (!exists(dbPath)) {
        log(LogLevel::Error, kTag, "Settings: cannot create %s (%s); settings are kept in memory for this run",
            dbPath.c_str(), problem.c_str());
        openMemory();
        return false;
    }
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
        // Another process holds it; it is not ours to judge or move.
        log(LogLevel::Error, kTag, "Settings: %s is in use by another process (%s); settings are kept in memory",
            dbPath.c_str(), problem.c_str());
        openMemory();
        return false;
    }
    // moveAside has already logged its own failure.
    if (!moveAside(problem)) {
        openMemory();
        return false;
    }
    // The path is now vacant, so this attempt creates a new database. It is the only retry.
    if (openFile(dbPath, code, problem)) return true;
    log(LogLevel::Error, kTag, "Settings: cannot create a fresh %s (%s); settings are kept in memory for this run",
        dbPath.c_str(), problem.c_str());
    openMemory();
    return false;
}

// On failure no handle or statement is left behind, and errorCode and problem tell open whether
// the file may be moved aside.
bool SettingsStore::openFile(const std::string& dbPath, int& errorCode, std::string& problem) {
    int rc = sqlite3_open_v2(dbPath.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite can open a write-protected file read-only and still report success, so this must be
    // asked separately. Otherwise the failure would surface only at a later write.
    if (rc == SQLITE_OK && sqlite3_db_readonly(db_, "main") == 1) {
        errorCode = SQLITE_READONLY;
        problem = "the file is read-only";
        closeHandle();
        return false;
    }
    if (rc != SQLITE_OK) {
        // The low byte is the primary result code, so extended forms of SQLITE_BUSY still match
        // the comparison in open.
        errorCode = rc & 0xff;
        // A failed open can still leave a handle, which holds the better message and has to be
        // closed too. The message is copied before that close.
        problem = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        closeHandle();
        return false;
    }
    // While the file is under suspicion, closing must not checkpoint its WAL into it (a write to
    // a file that may be moved aside) nor delete the WAL, which moves aside with it.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (!configure(true, errorCode, problem)) {
        closeHandle();
        return false;
    }
    // The file has passed its checks, so a later close may checkpoint the WAL into it as usual.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    inMemory_ = false;
    return true;
}

// Replaces any current connection with a database that vanishes on close. If even this fails the
// statements stay null: getters answer their defaults and setters answer false.
bool SettingsStore::openMemory() {
    closeHandle();
    inMemory_ = true;
    if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        log(LogLevel::Error, kTag, "Settings: even an in-memory database failed; settings are not kept");
        closeHandle();
        return false;
    }
    int code = SQLITE_OK;
    std::string problem;
    if (!configure(false, code, problem)) {
        log(LogLevel::Error, kTag, "Settings: in-memory database failed (%s); settings are not kept", problem.c_str());
        closeHandle();
        return false;
    }
    return true;
}

// Expects db_ to be open and leaves closing it after a failure to the caller. The order matters:
// checks, then journal mode, then schema, then the statements, which need the table to exist.
bool SettingsStore::configure(bool fileBacked, int& errorCode, std::string& problem) {
    auto fail = [&](int rc, std::string what) {
        errorCode = rc & 0xff;
        problem = std::move(what);
        return false;
    };
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    // Read-only checks first, so that a file that is not ours is never modified before it is
    // moved aside. The first read is also where SQLite notices a file that is not a database.
    int rc = SQLITE_OK;
    // A sound database answers the single row "ok"; otherwise the first row describes a problem
    // and goes into the message.
    std::optional<std::string> check = firstText(db_, "PRAGMA quick_check", rc);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));
    if (!check || *check != "ok") return fail(SQLITE_CORRUPT, "integrity check: " + check.value_or("no answer"));

    std::optional<std::string> version = firstText(db_, "PRAGMA user_version", rc);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));
    std::optional<std::string> objects = firstText(db_, "SELECT count(*) FROM sqlite_master", rc);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));
    // Both must be zero. A file with tables but version 0 was made by something else, and the
    // version test below rejects it.
    bool fresh = version.value_or("0") == "0" && objects.value_or("0") == "0";

    if (!fresh) {
        if (version.value_or("") != std::to_string(kSchemaVersion))
            return fail(SQLITE_CORRUPT, "schema version " + version.value_or("?") + " is not this store's");
        std::optional<std::string> columns = firstText(
            db_, "SELECT group_concat(name, ',') FROM (SELECT name FROM pragma_table_info('settings') ORDER BY cid)", rc);
        if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));
        // Names and order must match exactly. Without the table, group_concat answers NULL, which
        // firstText turns into an empty string, so that case fails here too.
        if (columns.value_or("") != "key,type,value") return fail(SQLITE_CORRUPT, "the settings table is missing or wrong");
    }

    if (fileBacked) {
        // WAL + FULL: a commit is durable once its WAL frame is fsynced, one sync per set.
        std::optional<std::string> mode = firstText(db_, "PRAGMA journal_mode=WAL", rc);
        if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));
        if (mode.value_or("") != "wal")
            log(LogLevel::Warning, kTag, "Settings: %s runs with journal mode %s (WAL unavailable)", path_.c_str(),
                mode.value_or("?").c_str());
        rc = exec(db_, "PRAGMA synchronous=FULL");
        if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));
    }

    if (fresh) {
        // Table and version are committed together. A crash between them would otherwise leave a
        // table with version 0, which the next open would reject as foreign.
        rc = exec(db_,
                  "BEGIN IMMEDIATE;"
                  "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
                  "PRAGMA user_version=1;"
                  "COMMIT;");
        static_assert(kSchemaVersion == 1, "the user_version above must match");
        if (rc != SQLITE_OK) {
            // Copied first, because the ROLLBACK replaces the connection's error message.
            std::string msg = sqlite3_errmsg(db_);
            exec(db_, "ROLLBACK");
            return fail(rc, msg);
        }
    }

    // Each prepare runs only if the one before succeeded, so rc keeps the first error. The
    // caller's closeHandle finalizes those already made.
    rc = sqlite3_prepare_v2(db_, "SELECT type, value FROM settings WHERE key = ?1", -1, &select_, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db_,
                                "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
                                "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                                -1, &upsert_, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, "DELETE FROM settings WHERE key = ?1", -1, &delete_, nullptr);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));
    return true;
}

// Renames the file at path_ and needs the connection closed beforehand.
bool SettingsStore::moveAside(const std::string& why) {
    std::string stamp = Clock::current().formatLocal("%Y%m%d-%H%M%S");
    std::string base = path_ + ".corrupt-" + stamp;
    std::string target = base;
    // rename silently replaces an existing target, so the name must be free for the journal files
    // as well. If base is taken, base-1 is tried, then base-2.
    for (int n = 1; exists(target) || exists(target + "-wal") || exists(target + "-journal"); ++n)
        target = base + "-" + std::to_string(n);

    // The main file goes first: if it cannot be moved, nothing has been changed yet.
    if (::rename(path_.c_str(), target.c_str()) != 0) {
        log(LogLevel::Error, kTag,
            "Settings: %s is unusable (%s) and cannot be moved to %s (%s); it is left untouched and settings are "
            "kept in memory",
            path_.c_str(), why.c_str(), target.c_str(), std::strerror(errno));
        return false;
    }
    // The journal files belong to the old file: left here they would be applied to the fresh one.
    for (const char* companion : {"-wal", "-journal"})
        if (exists(path_ + companion)) ::rename((path_ + companion).c_str(), (target + companion).c_str());
    ::unlink((path_ + "-shm").c_str());  // only an index into the WAL; rebuilt on demand
    movedAside_ = target;
    log(LogLevel::Error, kTag, "Settings: %s is unusable (%s); moved it to %s and starting with empty settings",
        path_.c_str(), why.c_str(), target.c_str());
    return true;
}

// Statements are finalized before the connection, since sqlite3_close_v2 keeps it alive while any
// remain. Null pointers are harmless, so calling this twice is fine. path_ stays, because
// moveAside needs it after a failed openFile.
void SettingsStore::closeHandle() {
    for (sqlite3_stmt** st : {&select_, &upsert_, &delete_}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// movedAside_ survives a close; the next open clears it.
void SettingsStore::close() {
    closeHandle();
    inMemory_ = false;
    path_.clear();
}

// --- Reading ----------------------------------------------------------------------------------

bool SettingsStore::read(const std::string& key, Stored& out) const {
    // A store that is not open reads as if the key were absent, so getters fall back to their
    // defaults.
    if (!select_) return false;
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(select_);
    bool found = false;
    if (rc == SQLITE_ROW) {
        out.type = static_cast<Type>(sqlite3_column_int(select_, 0));
        out.storage = sqlite3_column_type(select_, 1);
        switch (out.storage) {
            case SQLITE_INTEGER: out.i = sqlite3_column_int64(select_, 1); break;
            case SQLITE_FLOAT: out.f = sqlite3_column_double(select_, 1); break;
            case SQLITE_TEXT: {
                const unsigned char* t = sqlite3_column_text(select_, 1);
                // Taking the byte count after the text keeps strings with embedded NULs whole.
                out.s.assign(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(select_, 1)));
                break;
            }
            default: break;
        }
        // NULL and blobs count as absent. SQLite stores a bound NaN as NULL, so a NaN saved with
        // setFloat reads back as the default.
        found = out.storage != SQLITE_NULL && out.storage != SQLITE_BLOB;
    } else if (rc != SQLITE_DONE) {
        log(LogLevel::Error, kTag, "Settings: reading \"%s\" failed: %s", key.c_str(), sqlite3_errmsg(db_));
    }
    // Ends the read transaction, which would otherwise stay open and hold back WAL checkpoints.
    // The text was copied above, as its pointer dies here.
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return found;
}

bool SettingsStore::getBool(const std::string& key, bool def) const {
    Stored v;
    if (!read(key, v)) return def;
    switch (v.storage) {
        case SQLITE_INTEGER: return v.i != 0;
        case SQLITE_FLOAT: return v.f != 0.0;
        default: break;
    }
    // " Yes" gives true, "0.0" gives false through the number, empty text gives false, and "maybe"
    // gives def.
    std::string t = lower(trimmed(v.s));
    if (t == "true" || t == "yes") return true;
    if (t == "false" || t == "no" || t.empty()) return false;
    if (std::optional<double> n = parseNumber(t)) return *n != 0.0;
    return def;
}

int SettingsStore::getInt(const std::string& key, int def) const {
    Stored v;
    if (!read(key, v)) return def;
    switch (v.storage) {
        // Every int is exact as a double; rounding affects only values far beyond the clamp.
        case SQLITE_INTEGER: return clampToInt(static_cast<double>(v.i));
        case SQLITE_FLOAT: return std::isnan(v.f) ? def : clampToInt(v.f);
        default: break;
    }
    std::optional<double> n = parseNumber(v.s);
    // The text "12.9" gives 12; text that is no number, or is NaN, gives def.
    return n && !std::isnan(*n) ? clampToInt(*n) : def;
}

float SettingsStore::getFloat(const std::string& key, float def) const {
    Stored v;
    if (!read(key, v)) return def;
    switch (v.storage) {
        case SQLITE_INTEGER: return static_cast<float>(v.i);
        // setFloat widened a float, so narrowing returns exactly the value that was saved.
        case SQLITE_FLOAT: return static_cast<float>(v.f);
        default: break;
    }
    std::optional<double> n = parseNumber(v.s);
    return n ? static_cast<float>(*n) : def;
}

std::string SettingsStore::getString(const std::string& key, const std::string& def) const {
    Stored v;
    if (!read(key, v)) return def;
    if (v.storage == SQLITE_TEXT) return v.s;
    // Tested before the plain integer case, which would print a bool as "1" or "0".
    if (v.type == Type::Bool) return v.i != 0 ? "true" : "false";
    if (v.storage == SQLITE_INTEGER) return std::to_string(v.i);
    char buf[64];
    // Writes the shortest text that reads back as the same float. 0.1f is stored as about
    // 0.100000001490116; printed as a float it is "0.1" again.
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(v.f));  // floats are stored from a float
    return std::string(buf, r.ptr);
}

bool SettingsStore::has(const std::string& key) const {
    Stored v;
    return read(key, v);
}

// --- Writing ----------------------------------------------------------------------------------

sqlite3_stmt* SettingsStore::beginWrite(const std::string& key, Type type) {
    if (!upsert_) {
        log(LogLevel::Error, kTag, "Settings: \"%s\" not saved: the store is not open", key.c_str());
        return nullptr;
    }
    // Keys are bound as parameters, never spliced into SQL text.
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    // Parameter 3 is left for the setter, which must then call commitWrite to run and reset the
    // statement.
    sqlite3_bind_int(upsert_, 2, static_cast<int>(type));
    return upsert_;
}

bool SettingsStore::commitWrite(const std::string& key) {
    // In autocommit mode this one statement is its own transaction: committed when step returns.
    int rc = sqlite3_step(upsert_);
    if (rc != SQLITE_DONE)
        log(LogLevel::Error, kTag, "Settings: saving \"%s\" failed: %s", key.c_str(), sqlite3_errmsg(db_));
    // Reset after a failure too, so that the next write can bind again. The error is logged
    // beforehand, while it still belongs to the step.
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    return rc == SQLITE_DONE;
}

bool SettingsStore::setBool(const std::string& key, bool value) {
    sqlite3_stmt* st = beginWrite(key, Type::Bool);
    if (!st) return false;
    // SQLite has no boolean type; the type column is what tells this 1 from an int.
    sqlite3_bind_int(st, 3, value ? 1 : 0);
    return commitWrite(key);
}

bool SettingsStore::setInt(const std::string& key, int value) {
    sqlite3_stmt* st = beginWrite(key, Type::Int);
    if (!st) return false;
    sqlite3_bind_int(st, 3, value);
    return commitWrite(key);
}

bool SettingsStore::setFloat(const std::string& key, float value) {
    sqlite3_stmt* st = beginWrite(key, Type::Float);
    if (!st) return false;
    sqlite3_bind_double(st, 3, static_cast<double>(value));
    return commitWrite(key);
}

bool SettingsStore::setString(const std::string& key, const std::string& value) {
    sqlite3_stmt* st = beginWrite(key, Type::String);
    if (!st) return false;
    // An empty string still has a non-null data pointer, so it is stored as empty text and not as
    // NULL, and has() finds it.
    sqlite3_bind_text(st, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    return commitWrite(key);
}

bool SettingsStore::remove(const std::string& key) {
    if (!delete_) return false;
    sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(delete_);
    // Deleting an unknown key also ends in SQLITE_DONE, but with 0 changes, and answers false. The
    // result code is tested first because after a failure the count may belong to an earlier
    // statement.
    bool removed = rc == SQLITE_DONE && sqlite3_changes(db_) > 0;
    if (rc != SQLITE_DONE)
        log(LogLevel::Error, kTag, "Settings: removing \"%s\" failed: %s", key.c_str(), sqlite3_errmsg(db_));
    sqlite3_reset(delete_);
    sqlite3_clear_bindings(delete_);
    return removed;
}

}  // namespace engine
