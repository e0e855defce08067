/*
 * Keeps a best score per player and game in an SQLite database, taking comma-separated records in
 * and giving comma-separated answers out. A record is split and checked field by field before
 * anything is written, and registration and upload then share one transaction that stores all of
 * it or nothing. Ranks are not stored: they are counted while the sorted scores are read. open()
 * has to succeed first, because the calls that touch data test the connection pointer and give up
 * when it is null.
 */
#include "host/RankingStore.h"

#include <sqlite3.h>

#include <filesystem>

#include "engine/base/Log.h"

namespace {

const char* const kTag = "host";

/// The name a row shows for a player who uploaded scores but never registered.
const char* const kUnnamed = "Player";

// The primary key on (user_id, game) is what the ON CONFLICT clause in storePlayer relies on to
// keep one row per player and game. The index follows the filter and the first two sort keys of
// the query in rows(), so a change to that order should be made here too.
const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS players("
    "  user_id TEXT PRIMARY KEY NOT NULL,"
    "  name TEXT NOT NULL DEFAULT '',"
    "  pet_id INTEGER NOT NULL DEFAULT 0,"
    "  registered INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE IF NOT EXISTS scores("
    "  user_id TEXT NOT NULL,"
    "  game INTEGER NOT NULL,"
    "  score INTEGER NOT NULL,"
    "  reached INTEGER NOT NULL,"  // order in which scores were reached: ties rank by it
    "  PRIMARY KEY(user_id, game));"
    "CREATE INDEX IF NOT EXISTS scores_by_game ON scores(game, score DESC, reached);";

/// A prepared statement that finalises itself.
class Statement {
public:
    // A null db or SQL that does not compile leaves stmt_ null. bind() then does nothing and run()
    // and next() answer false, so callers can chain calls and test only the result.
    Statement(sqlite3* db, const char* sql) {
        if (db && sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            engine::log(engine::LogLevel::Error, kTag, "ranking: cannot prepare a statement: %s", sqlite3_errmsg(db));
            stmt_ = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    explicit operator bool() const { return stmt_ != nullptr; }
    // Parameter numbers start at 1, while the column numbers of integer() and text() start at 0.
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string need not outlive the call.
    Statement& bind(int i, const std::string& s) {
        if (stmt_) sqlite3_bind_text(stmt_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int i, long long v) {
        if (stmt_) sqlite3_bind_int64(stmt_, i, v);
        return *this;
    }
    /// Runs a statement that returns no rows.
    bool run() {
        if (!stmt_) return false;
        const int rc = sqlite3_step(stmt_);
        // The reset lets the same statement be bound and run again, as the score loop in
        // storePlayer does, and leaves no statement active when COMMIT follows.
        sqlite3_reset(stmt_);
        return rc == SQLITE_DONE || rc == SQLITE_ROW;
    }
    /// Steps to the next row; false at the end or on an error.
    bool next() { return stmt_ && sqlite3_step(stmt_) == SQLITE_ROW; }
    // Valid only after next() has answered true, since it reads the current row.
    long long integer(int col) const { return sqlite3_column_int64(stmt_, col); }
    std::string text(int col) const {
        // SQL NULL comes back as a null pointer and becomes an empty string. The pointer belongs
        // to the statement and is valid only until the next step, so the text is copied out.
        const unsigned char* t = sqlite3_column_text(stmt_, col);
        return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(stmt_, col)))
                 : std::string();
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Keeps empty fields, so positions stay meaningful: "a,,b" gives three fields and "a," gives two.
// Empty input gives one empty field, so the result has at least one element.
std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        out.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return out;
        start = comma + 1;
    }
}

/// A score: decimal digits only, at most 18 of them (no sign, no spaces).
bool readScore(const std::string& s, long long& out) {
    // The largest 18-digit value is just under 10^18, well inside a signed 64-bit integer, so the
    // loop below cannot overflow. Leading zeros are accepted, and out is untouched on failure.
    if (s.empty() || s.size() > 18) return false;
    long long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

/// A player id: 1 to kMaxIdBytes printable ASCII characters other than ",".
bool validId(const std::string& id) {
    if (id.empty() || id.size() > RankingStore::kMaxIdBytes) return false;
    // Bytes above 127 fail whichever way char is signed: as negative values they are below the
    // space, as positive ones above "~".
    for (char c : id)
        if (c <= ' ' || c > '~' || c == ',') return false;
    return true;
}

/// Control characters become spaces (a name is one line of a label).
std::string cleanName(const std::string& name) {
    std::string out = name;
    // Without the unsigned cast, the bytes of a UTF-8 name would be negative where char is signed
    // and would all turn into spaces.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return out;
}

/// The name as a field of the answer: no commas (they would split the row).
std::string answerName(const std::string& name) {
    // Commas are replaced only on the way out, so the stored name keeps them and player() still
    // returns them.
    std::string out = name.empty() ? std::string(kUnnamed) : cleanName(name);
    for (char& c : out)
        if (c == ',') c = ' ';
    return out;
}

// The result is false in every case, so a caller can log and fail in one return statement.
bool refuse(const char* what, const char* why) {
    engine::log(engine::LogLevel::Warning, kTag, "ranking: %s refused: %s", what, why);
    return false;
}

}  // namespace

RankingStore::~RankingStore() { close(); }

void RankingStore::close() {
    // sqlite3_close_v2 accepts a connection that still has statements and frees it when the last
    // is finalised. openFile depends on this, because it calls close() while its own Statement
    // objects are alive.
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool RankingStore::exec(const char* sql) const {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    engine::log(engine::LogLevel::Error, kTag, "ranking: %s", message ? message : "statement failed");
    // The message was allocated by SQLite and has to go back to it; freeing null does nothing.
    sqlite3_free(message);
    return false;
}

// On failure db_ is null again and problem holds the reason, which open() logs.
bool RankingStore::openFile(const std::string& path, std::string& problem) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle, which carries the error text and must be
        // closed. The text is copied into problem first because it belongs to the connection.
        problem = db_ ? sqlite3_errmsg(db_) : "cannot open";
        close();
        return false;
    }
    // Waits up to 2000 ms for a lock held by another connection before a statement fails as busy.
    sqlite3_busy_timeout(db_, 2000);
    {
        // The inner block finalises the check before the journal mode is changed. A sound database
        // gives a single row, "ok"; damage gives other text or an error.
        Statement check(db_, "PRAGMA quick_check");
        if (!check || !check.next() || check.text(0) != "ok") {
            problem = "the integrity check failed";
            close();
            return false;
        }
    }
    if (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=FULL") || !exec(kSchema)) {
        problem = "the schema cannot be made";
        close();
        return false;
    }
    // A table of the same name with other columns is not ours.
    Statement players(db_, "SELECT user_id, name, pet_id, registered FROM players LIMIT 0");
    Statement scores(db_, "SELECT user_id, game, score, reached FROM scores LIMIT 0");
    // CREATE TABLE IF NOT EXISTS passes over a table with the same name whatever its columns are.
    // Preparing these queries resolves the column names, so they need not be run.
    if (!players || !scores) {
        problem = "the tables are not this store's";
        close();
        return false;
    }
    return true;
}

// Takes the first free number, so files saved earlier are not overwritten. Answers false when the
// rename fails, for example because path does not exist, or when all 999 names are taken.
bool RankingStore::moveAside(const std::string& path) {
    for (int n = 1; n < 1000; ++n) {
        const std::string target = path + ".corrupt-" + std::to_string(n);
        std::error_code ec;
        if (std::filesystem::exists(target, ec)) continue;
        std::filesystem::rename(path, target, ec);
        if (ec) return false;
        // SQLite finds these files by name. A write-ahead log left behind would sit beside the new
        // database, and the saved one would lack its latest commits.
        for (const char* companion : {"-wal", "-shm", "-journal"}) {
            std::error_code ignored;
            if (std::filesystem::exists(path + companion, ignored))
                std::filesystem::rename(path + companion, target + companion, ignored);
        }
        movedAside_ = target;
        return true;
    }
    return false;
}

bool RankingStore::open(const std::string& path) {
    close();
    movedAside_.clear();
    std::string problem;
    if (openFile(path, problem)) return true;
    // An in-memory database has no file to move, so its failure is final.
    if (path == ":memory:" || !moveAside(path)) {
        engine::log(engine::LogLevel::Error, kTag, "ranking: cannot use %s: %s", path.c_str(), problem.c_str());
        return false;
    }
    engine::log(engine::LogLevel::Warning, kTag, "ranking: %s (%s) was moved to %s; starting a new ranking",
                path.c_str(), problem.c_str(), movedAside_.c_str());
    if (openFile(path, problem)) return true;
    engine::log(engine::LogLevel::Error, kTag, "ranking: cannot use %s: %s", path.c_str(), problem.c_str());
    return false;
}

// Clamps to 1 through kGames: 0 becomes 1 and 20 becomes 9. rows() needs at least one row to be
// able to show the asking player.
void RankingStore::setRowLimit(int rows) { rowLimit_ = rows < 1 ? 1 : (rows > kGames ? kGames : rows); }

bool RankingStore::storePlayer(const std::string& id, const std::string* name, const int* petId,
                               const std::vector<long long>& scores) {
    // IMMEDIATE takes the write lock at once, so no other connection can add a score between
    // reading the highest reached value and using it. A null name or petId means that column is
    // left as it is.
    if (!exec("BEGIN IMMEDIATE")) return false;
    bool ok =
        Statement(db_, "INSERT INTO players(user_id) VALUES(?1) ON CONFLICT(user_id) DO NOTHING").bind(1, id).run();
    if (ok && name)
        ok = Statement(db_, "UPDATE players SET name = ?2, registered = 1 WHERE user_id = ?1")
                 .bind(1, id)
                 .bind(2, *name)
                 .run();
    if (ok && petId)
        ok = Statement(db_, "UPDATE players SET pet_id = ?2 WHERE user_id = ?1")
                 .bind(1, id)
                 .bind(2, static_cast<long long>(*petId))
                 .run();
    long long reached = 0;
    if (ok) {
        // An empty table gives 0, so the first score ever stored gets 1.
        Statement last(db_, "SELECT COALESCE(MAX(reached), 0) FROM scores");
        ok = last.next();
        reached = ok ? last.integer(0) : 0;
    }
    Statement upsert(db_,
                     "INSERT INTO scores(user_id, game, score, reached) VALUES(?1, ?2, ?3, ?4) "
                     "ON CONFLICT(user_id, game) DO UPDATE SET score = excluded.score, reached = excluded.reached "
                     "WHERE excluded.score > scores.score");
    for (size_t g = 0; ok && g < scores.size(); ++g) {
        // A zero score makes no row, and the other games of the record are still stored.
        if (scores[g] <= 0) continue;
        // Index 0 is game 1. The update needs a strictly higher score: with 500 stored at reached
        // 12, another 500 changes nothing and keeps its place in ties, while 510 replaces both
        // values. The counter also rises for scores that are not kept, which is harmless because
        // only its order matters.
        ok = upsert.bind(1, id).bind(2, static_cast<long long>(g + 1)).bind(3, scores[g]).bind(4, ++reached).run();
    }
    if (ok && exec("COMMIT")) return true;
    exec("ROLLBACK");
    engine::log(engine::LogLevel::Error, kTag, "ranking: the record of %s was not stored", id.c_str());
    return false;
}

bool RankingStore::registerPlayer(const std::string& record) {
    if (!db_) return refuse("registration", "the ranking is not open");
    const std::vector<std::string> f = split(record);
    // id, name (may hold commas), pet, 9 scores, total.
    if (f.size() < 3 + kGames + 1) return refuse("registration", "too few fields");
    const std::string& id = f[0];
    if (!validId(id)) return refuse("registration", "bad player id");
    // Counted from the end, because commas in the name shift everything after it. "a1,Li,Lu,7",
    // nine scores and a total make 14 fields, so petField is 14 - 11 = 3 and the name is rebuilt
    // from fields 1 and 2 as "Li,Lu".
    const size_t petField = f.size() - kGames - 2;
    std::string name = f[1];
    for (size_t i = 2; i < petField; ++i) name += "," + f[i];
    if (name.empty() || name.size() > kMaxNameBytes) return refuse("registration", "the name is empty or too long");
    name = cleanName(name);
    long long pet = 0;
    if (!readScore(f[petField], pet) || pet > 1000000) return refuse("registration", "bad pet id");
    std::vector<long long> scores(kGames);
    long long sum = 0, total = 0;
    for (int g = 0; g < kGames; ++g) {
        if (!readScore(f[petField + 1 + g], scores[g])) return refuse("registration", "bad score");
        // Nine scores of at most 18 digits add up to less than 9 × 10^18, which still fits in a
        // signed 64-bit integer.
        sum += scores[g];
    }
    if (!readScore(f.back(), total)) return refuse("registration", "bad total");
    // A wrong total is only logged; the scores are stored and the total is not.
    if (total != sum)
        engine::log(engine::LogLevel::Warning, kTag, "ranking: registration of %s: total %lld is not the sum %lld",
                    id.c_str(), total, sum);
    const int petId = static_cast<int>(pet);
    return storePlayer(id, &name, &petId, scores);
}

bool RankingStore::uploadScores(const std::string& record) {
    if (!db_) return refuse("upload", "the ranking is not open");
    const std::vector<std::string> f = split(record);
    if (f.size() != static_cast<size_t>(kGames) + 2) return refuse("upload", "not id, 9 scores and their sum");
    if (!validId(f[0])) return refuse("upload", "bad player id");
    std::vector<long long> scores(kGames);
    long long sum = 0, total = 0;
    for (int g = 0; g < kGames; ++g) {
        if (!readScore(f[1 + g], scores[g])) return refuse("upload", "bad score");
        sum += scores[g];
    }
    if (!readScore(f.back(), total)) return refuse("upload", "bad sum");
    if (total != sum)
        engine::log(engine::LogLevel::Warning, kTag, "ranking: upload of %s: sum %lld is not %lld", f[0].c_str(), total,
                    sum);
    // The null pointers keep the name, registration mark and pet of a known player.
    return storePlayer(f[0], nullptr, nullptr, scores);
}

bool RankingStore::updatePet(const std::string& record) {
    if (!db_) return refuse("pet change", "the ranking is not open");
    const std::vector<std::string> f = split(record);
    long long pet = 0;
    if (f.size() != 2 || !validId(f[0]) || !readScore(f[1], pet) || pet > 1000000)
        return refuse("pet change", "not id and pet id");
    Statement update(db_, "UPDATE players SET pet_id = ?2 WHERE user_id = ?1");
    if (!update.bind(1, f[0]).bind(2, pet).run()) return false;
    // An id that is not in players matches no row and answers false. Setting the pet a player
    // already has still counts as a change.
    return sqlite3_changes(db_) > 0;
}

std::vector<RankingStore::Row> RankingStore::rows(int game, const std::string& ownId) const {
    std::vector<Row> out;
    if (!db_ || game < 1 || game > kGames) return out;
    // The left join keeps scores whose player row is missing. The final sort on user_id makes the
    // order repeatable.
    Statement query(db_,
                    "SELECT s.user_id, COALESCE(p.name, ''), s.score FROM scores s "
                    "LEFT JOIN players p ON p.user_id = s.user_id "
                    "WHERE s.game = ?1 AND s.score > 0 "
                    "ORDER BY s.score DESC, s.reached ASC, s.user_id ASC");
    query.bind(1, static_cast<long long>(game));
    std::optional<Row> own;
    int rank = 0;
    while (query.next()) {
        Row r;
        r.userId = query.text(0);
        r.name = query.text(1);
        r.score = query.integer(2);
        r.rank = ++rank;
        r.own = !ownId.empty() && r.userId == ownId;
        if (static_cast<int>(out.size()) < rowLimit_) out.push_back(r);
        if (r.own) own = r;
        // Reading stops once the list is full and the asking player is found. If they have no
        // score in this game, every row is read.
        if (own && static_cast<int>(out.size()) >= rowLimit_) break;
    }
    // With a limit of 5 and the asking player ranked 8, the list becomes ranks 1, 2, 3, 4 and 8.
    if (own && own->rank > rowLimit_ && !out.empty()) out.back() = *own;
    return out;
}

std::string RankingStore::ranking(const std::string& request) const {
    const std::vector<std::string> f = split(request);
    // Accepts exactly "game1" to "game9"; the size test comes first so that index 4 exists.
    const bool gameField = f.size() == 2 && f[1].size() == 5 && f[1].compare(0, 4, "game") == 0 && f[1][4] >= '1' &&
                           f[1][4] <= '0' + kGames;
    if (!db_ || !gameField || !validId(f[0])) {
        refuse("ranking request", db_ ? "not id and gameN" : "the ranking is not open");
        return "0";
    }
    // An answer may read "1,own,1,Ann,900,p,2,Player,750". A game without scores answers just "1".
    std::string answer = "1";
    for (const Row& r : rows(f[1][4] - '0', f[0]))
        answer += std::string(r.own ? ",own," : ",p,") + std::to_string(r.rank) + "," + answerName(r.name) + "," +
                  std::to_string(r.score);
    return answer;
}

std::optional<RankingStore::Player> RankingStore::player(const std::string& userId) const {
    if (!db_) return std::nullopt;
    Statement q(db_, "SELECT name, pet_id FROM players WHERE user_id = ?1");
    q.bind(1, userId);
    if (!q.next()) return std::nullopt;
    Player p;
    p.userId = userId;
    p.name = q.text(0);
    p.petId = static_cast<int>(q.integer(1));
    p.scores.assign(kGames, 0);
    Statement s(db_, "SELECT game, score FROM scores WHERE user_id = ?1");
    s.bind(1, userId);
    while (s.next()) {
        const long long g = s.integer(0);
        // The table does not limit game numbers, so the range test protects the index.
        if (g >= 1 && g <= kGames) p.scores[static_cast<size_t>(g - 1)] = s.integer(1);
    }
    return p;
}

// Includes players known only from uploads. A failed query also answers 0.
int RankingStore::playerCount() const {
    if (!db_) return 0;
    Statement q(db_, "SELECT COUNT(*) FROM players");
    return q.next() ? static_cast<int>(q.integer(0)) : 0;
}
