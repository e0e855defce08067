#pragma once
/// @file RankingStore.h
/// The ranking service behind host actions 1024 (registration), 1025 (score upload), 1027
/// (ranking request) and 1028 (pet change): every player profile that registered on this
/// machine, with its best score in each of games 1 to 9, kept in SQLite in the data folder
/// ("ranking.db"). It reads and answers the game's own texts:
///
/// - 1024 registration: id, name, pet id, the best scores of games 1 to 9, the total. The
///   record has no escaping, so the name is everything between the first field and the last
///   eleven (a comma in a name survives). Registering an id again renames it and keeps the
///   better score of each game.
/// - 1025 upload: id, the best scores of games 1 to 9, their sum. Each game keeps the better of
///   the stored and the uploaded score (the game uploads best scores). An id that never
///   registered is kept without a name and listed as "Player".
/// - 1028 pet change: id, pet id.
/// - 1027 ranking request: id, "game" and the game number (1 to 9). The answer is the status
///   "1", then four fields per row: "own" for the asking player's row or "p" for another, the
///   row's rank, the name and the score. At most rowLimit() rows: the best scores first (ties:
///   the score reached first ranks higher), and when the asking player is not among them the
///   last row is theirs, with their real rank. Scores of 0 (a game never played) are not
///   listed. Names are sent with commas and control characters turned into spaces, so the
///   answer always splits into whole rows. A request the store cannot read answers "0".
///
/// Every statement binds its values as parameters; no text from a record is ever part of SQL.
/// A database that cannot be opened or fails its check is moved aside ("ranking.db.corrupt-N")
/// and a fresh one is started (logged); records are refused (logged) with a reason, never
/// half stored.
///
/// Threads: one thread at a time (the host's bridge thread); one SQLite connection.

#include <optional>
#include <string>
#include <vector>

struct sqlite3;

class RankingStore {
public:
    /// Games with a ranking: the game numbers 1 to 9.
    static constexpr int kGames = 9;
    /// Rows answered unless setRowLimit says otherwise.
    static constexpr int kDefaultRowLimit = 5;
    /// The longest name and id (bytes) a record may carry.
    static constexpr size_t kMaxNameBytes = 64;
    static constexpr size_t kMaxIdBytes = 64;

    RankingStore() = default;
    ~RankingStore();
    RankingStore(const RankingStore&) = delete;
    RankingStore& operator=(const RankingStore&) = delete;

    /// Opens (or creates) the database at path (":memory:" for a private one). Answers success;
    /// on failure the store stays closed and every call is refused (logged).
    bool open(const std::string& path);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    /// The path a bad database was moved to by the last open, or "".
    const std::string& movedAsidePath() const { return movedAside_; }

    /// Host action 1024. Answers whether the record was stored.
    bool registerPlayer(const std::string& record);
    /// Host action 1025. Answers whether the record was stored.
    bool uploadScores(const std::string& record);
    /// Host action 1028 ("id,petId"). Answers whether a registered player was changed.
    bool updatePet(const std::string& record);
    /// Host action 1027: the answer text described above.
    std::string ranking(const std::string& request) const;

    /// How many rows a ranking answer holds at most (1 to 9, the rows the results dialog has).
    void setRowLimit(int rows);
    int rowLimit() const { return rowLimit_; }

    /// One ranking row.
    struct Row {
        std::string userId;
        std::string name;  ///< as stored ("" for a player who never registered)
        long long score = 0;
        int rank = 0;  ///< 1 for the best
        bool own = false;
    };
    /// The rows of a game's ranking as asked by ownId (the rules above); empty for a game out of
    /// range.
    std::vector<Row> rows(int game, const std::string& ownId) const;

    /// One stored player, for inspection.
    struct Player {
        std::string userId;
        std::string name;
        int petId = 0;
        std::vector<long long> scores;  ///< games 1 to 9 (0 when never uploaded)
    };
    std::optional<Player> player(const std::string& userId) const;
    /// Players stored.
    int playerCount() const;

private:
    bool openFile(const std::string& path, std::string& problem);
    bool moveAside(const std::string& path);
    bool storePlayer(const std::string& id, const std::string* name, const int* petId,
                     const std::vector<long long>& scores);
    bool exec(const char* sql) const;

    sqlite3* db_ = nullptr;
    std::string movedAside_;
    int rowLimit_ = kDefaultRowLimit;
};
