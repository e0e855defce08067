#pragma once
/// @file GameManager.h
/// The game-state singleton: everything the player owns between runs, kept in the engine's
/// settings store, the in-memory fields scenes use to talk across a change of scene, and the
/// scene navigation that builds the next scene.
///
/// Persistence: every getter reads engine::SettingsStore::shared() when called (nothing is
/// cached), and every write is followed at once by a flush. The store commits each set on its
/// own, so the flush is a formality kept so that no write path can ever skip one.
///
/// Notifications (engine::NotificationCenter::shared(), no object): "goldChanged" after every
/// write of "gold" by saveGold and subGold; "gameScoreChanged" after every write by
/// setGameFraction.
///
/// Counts never go negative: coins and power-up tools are clamped at 0 (and at INT_MAX),
/// whatever the amounts passed or a bad stored value.
///
/// Navigation: scenes are built through a registry of builders, one per scene id (GAME_TYPE
/// 0..11), which the application fills at start-up (registerSceneBuilder). This keeps the state
/// layer free of the scene classes built above it. An id without a builder is logged
/// ("not built") and the running scene stays.
///
/// Ownership: sharedGameManager() makes the instance on first use and keeps it for the whole
/// process. Game thread only, like the store and the notification centre.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Vec2.h"
#include "state/Catalogue.h"

namespace engine {
class Scene;
}

class P001Config;
class P002Config;
class P003Config;
class P004Config;
class P005Config;
class P006Config;
class P007Config;
class P008Config;

/// Scene ids: 0..9 the mini-games P001..P010, 10 the dress-up room, 11 the badges.
/// A mini-game's game number (used in settings keys) is its id + 1.
enum GAME_TYPE {
    GAME_TYPE_P001 = 0,
    GAME_TYPE_P002 = 1,
    GAME_TYPE_P003 = 2,
    GAME_TYPE_P004 = 3,
    GAME_TYPE_P005 = 4,
    GAME_TYPE_P006 = 5,
    GAME_TYPE_P007 = 6,
    GAME_TYPE_P008 = 7,
    GAME_TYPE_P009 = 8,
    GAME_TYPE_P010 = 9,
    GAME_TYPE_PLAYER = 10,
    GAME_TYPE_BADGES = 11,
};

/// Scenes reached through the builder registry that are not GAME_TYPE destinations: the park
/// (the hub every route returns to) and the title scene. gotoNextGameScene never builds them;
/// they are built with GameManager::buildScene / showSceneById.
enum SCENE_ID {
    SCENE_ID_GROUND = 12,
    SCENE_ID_WELCOME = 13,
    SCENE_ID_COUNT = 14,
};

/// How the next scene is entered (GameManager::getSceneRoute).
enum SCENE_ROUTE {
    ROUTE_GAME_TO_GROUND = 0,     ///< a mini-game returns to the park (through the loading scene)
    ROUTE_GROUND_TO_GAME = 1,     ///< the park opens a mini-game, the dress-up room or the badges
    ROUTE_WELCOME_TO_GROUND = 2,  ///< the title scene opens the park (0.5 s fade)
    ROUTE_RESTART_GAME = 3,       ///< a mini-game restarts itself (0.5 s fade)
    ROUTE_PLAYER_TO_GROUND = 4,   ///< the dress-up room (or a not-enough-coins popup) goes to the park
    ROUTE_BADGES_TO_GROUND = 5,   ///< the badges scene returns to the park
};

class GameManager : public engine::Object {
public:
    /// Builds one scene (an autoreleased scene from its factory, or null when it could not be made).
    using SceneBuilder = std::function<engine::Scene*()>;

    // --- Settings keys ---------------------------------------------------------------------
    // Every key the game keeps in the settings store. Keys with a number are built with
    // FyxUtils::stringAddInt (see the key builders below).

    static constexpr const char* kKeyGold = "gold";                          ///< int, 0
    static constexpr const char* kKeyTotalScore = "totalScore";              ///< int, 0
    static constexpr const char* kKeyFirstPlayGame = "firstPlayGame";        ///< bool, true
    static constexpr const char* kKeyUserName = "userName";                  ///< string, ""
    static constexpr const char* kKeyUserId = "userId";                      ///< string, ""
    static constexpr const char* kKeyPetId = "petId";                        ///< int, 1
    static constexpr const char* kKeyNewPetId = "newPetId";                  ///< int, 0
    static constexpr const char* kKeyFirstRunAfterInstall = "isFirstRunAfterInstall";  ///< bool, true
    // Keys owned by other parts of the game, listed so that no key serves two purposes.
    static constexpr const char* kKeyDays = "days";                          ///< int, 1 (daily bonus)
    static constexpr const char* kKeyLastDay = "lastDay";                    ///< string, "" (daily bonus)
    static constexpr const char* kKeyBGMusicMute = "isBGMusicMute";          ///< int, 0 (sound)
    static constexpr const char* kKeyEffectMute = "isEffectMute";            ///< int, 0 (sound)
    static constexpr const char* kKeyFirstPlay = "isFirstPlay";              ///< bool, true (play button ad)
    static constexpr const char* kKeyFirstEnterGame = "firstEnterGame";      ///< bool, true (mini-game help)
    static constexpr const char* kKeyFirstToolPrefix = "firstTool";          ///< + game number: bool, true
    static constexpr const char* kKeyFirstGet24Star = "firstGet24StarGame";  ///< bool, true
    static constexpr const char* kKeyClawPrefix = "P009_";                   ///< + YYYYmmdd or "ticket": bool, false
    static constexpr const char* kKeyWheelPrefix = "P010_";                  ///< + YYYYmmdd or "ticket": bool, false
    static constexpr const char* kKeyToyIdPrefix = "toyId";                  ///< + toy number: bool, false
    static constexpr const char* kKeyToyCount = "toyCount";                  ///< int, 0

    /// "game" + g (3 digits) + "tool": power-up tools owned for game g.
    static std::string toolKey(int gameNo);
    /// "game" + g + "Score": best score of game g.
    static std::string scoreKey(int gameNo);
    /// "star" + g (3 digits): best stars of game g.
    static std::string starKey(int gameNo);
    /// "hatLock" + n, "clothLock" + n, "partsLock" + n, "modelLock" + n.
    static std::string hatLockKey(int n);
    static std::string clothLockKey(int n);
    static std::string partsLockKey(int n);
    static std::string modelLockKey(int n);
    /// "markShowed" + category + "_" + n.
    static std::string markShowedKey(int n, int category);
    /// "badges" + n (3 digits).
    static std::string badgeKey(int n);

    // --- Limits ------------------------------------------------------------------------------

    /// Games that earn stars (1..8) and the stars one game can hold.
    static constexpr int kStarGames = 8;
    static constexpr int kMaxStarsPerGame = 3;
    /// Games with a best score (1..9).
    static constexpr int kScoreGames = 9;
    /// Items 1..4 of hats, clothes and accessories, and pet 1, are never coin-locked.
    static constexpr int kFreeItems = 4;
    /// Finished games, and games abandoned at their start dialog, that earn a full-screen ad.
    static constexpr int kFinishedGamesPerAd = 2;
    static constexpr int kAbandonedGamesPerAd = 5;
    /// Finished games after which the park shows a gold chest on entry.
    static constexpr int kGamesPerChest = 5;

    // --- Instance ----------------------------------------------------------------------------

    /// The game's instance, made and initialised on first use; lives until the process ends.
    static GameManager* sharedGameManager();

    /// A separate instance (tests); the game uses sharedGameManager(). Call init() before use.
    GameManager();
    ~GameManager() override;
    /// Fills the two catalogues; answers true.
    virtual bool init();

    // --- Coins -----------------------------------------------------------------------------

    /// The coin total ("gold"), never below 0.
    int getGoldSum() const;
    /// Adds n coins (the total stays within 0..INT_MAX), flushes, posts "goldChanged".
    void saveGold(int n);
    /// Subtracts n coins; the total becomes 0 when n exceeds it. Flushes, posts "goldChanged".
    void subGold(int n);

    // --- Power-up tools ------------------------------------------------------------------------

    /// Tools stored under key (0 when missing, never below 0).
    int getGameToolNum(const std::string& key) const;
    /// Stores n (a negative n stores 0, logged) and flushes. No notification.
    void setGameToolNum(const std::string& key, int n);
    /// Adds n tools (clamped at 0), flushes.
    void addGameTool(const std::string& key, int n);
    /// Takes n tools; 0 when n exceeds the stock. Flushes.
    void subGameTool(const std::string& key, int n);
    /// The same for game g, key toolKey(g).
    int getGameToolNumByGameNo(int gameNo) const;
    void addGameToolByGameNo(int gameNo, int n);
    void subGameToolByGameNo(int gameNo, int n);
    /// Fixed-key forms for games 1..8.
    void addGame001Tool(int n);
    void addGame002Tool(int n);
    void addGame003Tool(int n);
    void addGame004Tool(int n);
    void addGame005Tool(int n);
    void addGame006Tool(int n);
    void addGame007Tool(int n);
    void addGame008Tool(int n);
    void subGame001Tool(int n);
    void subGame002Tool(int n);
    void subGame003Tool(int n);
    void subGame004Tool(int n);
    void subGame005Tool(int n);
    void subGame006Tool(int n);
    void subGame007Tool(int n);
    void subGame008Tool(int n);
    int getGame001ToolNum() const;
    int getGame002ToolNum() const;
    int getGame003ToolNum() const;
    int getGame004ToolNum() const;
    int getGame005ToolNum() const;
    int getGame006ToolNum() const;
    int getGame007ToolNum() const;
    int getGame008ToolNum() const;

    // --- Scores (fractions) ----------------------------------------------------------------------

    /// Writes n under key unconditionally, flushes, posts "gameScoreChanged".
    void setGameFraction(const std::string& key, int n);
    /// The score under key (0 when missing).
    int getGameFraction(const std::string& key) const;
    /// The best score of game g (scoreKey(g)).
    int getGameFractionByGameNum(int gameNo) const;
    /// Best scores only rise: when n beats the stored best of game g (1..9) it is written through
    /// setGameFraction (which posts); otherwise nothing is written or posted. Other g: logged.
    void setBestGameFractionByGameNum(int gameNo, int n);
    int getGame1Fraction() const;
    int getGame2Fraction() const;
    int getGame3Fraction() const;
    int getGame4Fraction() const;
    int getGame5Fraction() const;
    int getGame6Fraction() const;
    int getGame7Fraction() const;
    int getGame8Fraction() const;
    int getGame9Fraction() const;
    /// setBestGameFractionByGameNum for games 1..9.
    void setGame1Fraction(int n);
    void setGame2Fraction(int n);
    void setGame3Fraction(int n);
    void setGame4Fraction(int n);
    void setGame5Fraction(int n);
    void setGame6Fraction(int n);
    void setGame7Fraction(int n);
    void setGame8Fraction(int n);
    void setGame9Fraction(int n);
    /// "totalScore": the sum of the nine best scores, kept by the mini-game base.
    int getTotalGameFraction() const;
    /// Writes "totalScore" and flushes (no notification).
    void setTotalGameFraction(int n);

    // --- Stars -----------------------------------------------------------------------------------

    /// Stars only rise: writes stars (clamped to 0..3) for game g only when it beats the stored
    /// value. g below 1 is logged and ignored.
    void setStar(int gameNo, int stars);
    /// The best stars of game g (0..3; a bad stored value is clamped).
    int getStar(int gameNo) const;
    /// The sum over games 1..8 (games 9 and 10 earn none): 0..24.
    int getTotalStar() const;

    // --- Player ----------------------------------------------------------------------------------

    /// "firstPlayGame": true until the player has entered a name.
    bool getFirstPlayGame() const;
    void setFirstPlayGame(bool first);
    /// setFirstPlayGame(false).
    void setNotFirstPlayGame();
    std::string getUserName() const;
    void setUserName(const std::string& name);
    /// "userId": the player's identity for online requests ("" until registered).
    std::string getUserUniqueId() const;
    void setUserUniqueId(const std::string& id);
    /// A new identity: the local date and time as 14 digits ("%Y%m%d%H%M%S") followed by 15
    /// letters A-Z/a-z from the operating system's random source (29 characters).
    static std::string makeUserUniqueId();
    /// "petId": the selected pet, 1..6.
    int getSelectPetId() const;
    void setSelectPetId(int petId);
    /// "newPetId": the toy won last in the claw machine and not yet shown (0 = none).
    int getNewPetId() const;
    void setNewPetId(int toyId);
    /// "isFirstRunAfterInstall": true until the first start-up timer has fired.
    bool getIsFirstRunAfterInstall() const;
    void setIsFirstRunAfterInstall(bool first);

    // --- Coin locks (true = locked) ---------------------------------------------------------------

    /// Items 1..4 answer unlocked without reading the store; others are locked until written false.
    bool getHatLock(int n) const;
    void setHatLock(int n, bool locked);
    bool getClothLock(int n) const;
    void setClothLock(int n, bool locked);
    bool getPartsLock(int n) const;
    void setPartsLock(int n, bool locked);
    /// Pet models: pet 1 is always unlocked ("modelLock" + n).
    bool getPlayerLock(int n) const;
    void setPlayerLock(int n, bool locked);
    /// The "new" marks: number n (the stars that unlock the item) in a category (101 pets,
    /// 102 hats, 103 clothes, 104 accessories). Number first, category second.
    bool getMarkShowed(int n, int category) const;
    void setMarkShowed(int n, int category, bool shown);

    // --- Badges ----------------------------------------------------------------------------------

    /// "badges" + n (3 digits).
    bool getBadgetUnLock(int n) const;
    /// Unlocks badge n once: nothing when already unlocked; otherwise sends the analytics event
    /// "AccUnlock,AccUnlock_<n>" (host request 43), then writes the key true and flushes.
    void setBadgetUnLock(int n);

    // --- Navigation (in memory only) ----------------------------------------------------------------

    /// The builder of scene id (GAME_TYPE 0..11, SCENE_ID_GROUND, SCENE_ID_WELCOME); replaces an
    /// earlier one. Other ids are logged and ignored; an empty builder removes the entry.
    void registerSceneBuilder(int id, SceneBuilder builder);
    /// True when id has a builder.
    bool hasSceneBuilder(int id) const;
    /// Builds scene id with its builder: an autoreleased scene, or null (logged "not built") when
    /// the id has no builder or the builder gives no scene.
    engine::Scene* buildScene(int id);
    /// Builds scene id and shows it (FyxUtils::showScene with a fade of `seconds`, 0 = at once).
    /// False, with the running scene left as it is, when nothing was built.
    bool showSceneById(int id, float seconds);

    /// Stores the scene to build next. Nothing else.
    void gotoNextGameSceneBefore(int gameType);
    /// Builds the scene of getNextGameType() and shows it with a 0.01 s fade, then registers the
    /// mini-game's sound effects (preLoadSoundEffect). An id outside 0..11, or one without a
    /// builder or whose builder gives no scene, builds nothing (logged "not built") and the
    /// running scene stays; preLoadSoundEffect is still called.
    void gotoNextGameScene();
    /// A restart: for ids 0..9 builds the mini-game and shows it with a 0.5 s fade; registers no
    /// effects. Other ids do nothing.
    void gotoNextGameSceneUseTransition();
    /// Registers (FyxUtils::addEffectOnce, in a fixed order) the effects of mini-game
    /// getNextGameType(); nothing for other ids. Effects are never unregistered by navigation.
    void preLoadSoundEffect();
    /// The effect files ("sound/<name>.mp3") of mini-game id 0..9; empty for other ids.
    static std::vector<std::string> soundEffectsOfGame(int gameType);

    /// The scene to build next (starts at 0).
    int getNextGameType() const { return nextGameType_; }
    void setNextGameType(int gameType) { nextGameType_ = gameType; }
    /// How the next scene is entered (SCENE_ROUTE; starts at 0).
    int getSceneRoute() const { return sceneRoute_; }
    void setSceneRoute(int route) { sceneRoute_ = route; }
    /// The loading picture (1..13) of the current change of scene (starts at 1).
    int getLoadingLayerNo() const { return loadingLayerNo_; }
    void setLoadingLayerNo(int n) { loadingLayerNo_ = n; }

    // --- Fields scenes pass to each other (in memory only) -------------------------------------------

    /// Where the park map was when the park was last left; (0, 0) means not yet set.
    engine::Vec2 getGroundMapPosition() const { return groundMapPosition_; }
    void setGroundMapPosition(engine::Vec2 p) { groundMapPosition_ = p; }
    /// The park map's zoom when the park was last left. Until set: the height scale factor
    /// (visible height / 768) × 0.62, read from the director when asked.
    float getGroundMapScale() const;
    void setGroundMapScale(float scale);
    /// The amount of the coin animation being counted up (the coin widget's label only; the
    /// coins themselves are credited when granted).
    int getAddGoldOnce() const { return addGoldOnce_; }
    void setAddGoldOnce(int n) { addGoldOnce_ = n; }
    /// The coins the daily bonus is about to grant.
    int getDailyBonusGold() const { return dailyBonusGold_; }
    void setDailyBonusGold(int n) { dailyBonusGold_ = n; }

    /// The star total when the current mini-game was entered from the park.
    int getStarsAtGameStart() const { return starsAtGameStart_; }
    void setStarsAtGameStart(int stars) { starsAtGameStart_ = stars; }
    /// Called while a mini-game is built: stores getTotalStar() as the stars held before the game,
    /// but only when it is entered from the park (route ROUTE_GROUND_TO_GAME). A restart keeps the
    /// value from the park, so stars won before the restart still count as won. Answers whether
    /// it stored.
    bool recordStarsAtGameStart();

    /// Finished timed games since the park last showed a gold chest on entry (starts at 5).
    int getGamesSinceChest() const { return gamesSinceChest_; }
    void setGamesSinceChest(int n) { gamesSinceChest_ = n; }
    /// Games left from their start dialog without playing, since the last ad (starts at 0).
    int getAbandonedGameCount() const { return abandonedGameCount_; }
    void setAbandonedGameCount(int n) { abandonedGameCount_ = n; }
    /// Games ended since the last ad (starts at 0).
    int getTimesUpCount() const { return timesUpCount_; }
    void setTimesUpCount(int n) { timesUpCount_ = n; }
    /// A timed game ended: one more in the ad count and in the chest count.
    void countFinishedGame();
    /// A game was left from its start dialog without playing.
    void countAbandonedGame();
    /// The park's full-screen ad rule: when at least 2 games finished since the last ad, that
    /// count restarts at 0 and the answer is true; otherwise, when at least 5 were abandoned,
    /// that count restarts and the answer is true; otherwise false. "At least" so that a count
    /// that ran past its mark (games restarted before returning to the park) still earns the ad.
    bool checkAdCounters();
    /// The park's chest rule on entry: when at least 5 games finished since the last chest, the
    /// count restarts at 0 and the answer is true.
    bool checkChestCounter();

    // --- Catalogues ---------------------------------------------------------------------------------

    /// Empties and fills the clothes catalogue (called by init).
    void setClothsPathMap();
    /// Empties and fills the accessory catalogue (called by init).
    void setToolPathMap();
    /// A copy of the clothes pieces of a slot folder ("game/choosePage/clothes/shangyi/arml1");
    /// empty for a folder not in the catalogue.
    std::vector<std::string> getClothFilesFromVector(const std::string& folder) const;
    /// The same for the accessories ("game/choosePage/clothes/peijian/face").
    std::vector<std::string> getToolFilesFromVector(const std::string& folder) const;
    /// The catalogues themselves.
    const Catalogue& getClothCatalogue() const { return clothes_; }
    const Catalogue& getToolCatalogue() const { return tools_; }

    // --- Configuration tables -------------------------------------------------------------------

    /// A new configuration of game 1..8, read from its table "synthetic/P00n.csv" on every call
    /// (autoreleased; never null: a missing or short table gives the game's defaults, logged).
    P001Config* getP001Config();
    P002Config* getP002Config();
    P003Config* getP003Config();
    P004Config* getP004Config();
    P005Config* getP005Config();
    P006Config* getP006Config();
    P007Config* getP007Config();
    P008Config* getP008Config();

    // --- Text ----------------------------------------------------------------------------------

    /// Cuts text at every occurrence of separator, pieces in order. An empty piece between two
    /// separators (or before the first) is kept; an empty last piece is dropped, so "a,,b" gives
    /// a, "", b; "a,b," gives a, b; "" gives nothing.
    static std::vector<std::string> split(const std::string& text, char separator);

private:
    // Writes go through these so that each is flushed.
    void writeInt(const std::string& key, int value);
    void writeBool(const std::string& key, bool value);
    void writeString(const std::string& key, const std::string& value);
    int readInt(const std::string& key, int def) const;
    bool readBool(const std::string& key, bool def) const;
    /// Shows the scene built for id with a fade of seconds; answers false (logged) when none.
    bool buildAndShow(int id, float seconds, const char* function);
    engine::Scene* buildSceneFor(int id, const char* function);

    int nextGameType_ = 0;
    int sceneRoute_ = 0;
    int loadingLayerNo_ = 1;
    engine::Vec2 groundMapPosition_;
    float groundMapScale_ = 0.f;
    bool groundMapScaleSet_ = false;
    int addGoldOnce_ = 0;
    int gamesSinceChest_ = kGamesPerChest;
    int starsAtGameStart_ = 0;
    int abandonedGameCount_ = 0;
    int timesUpCount_ = 0;
    int dailyBonusGold_ = 0;

    std::array<SceneBuilder, SCENE_ID_COUNT> builders_;
    Catalogue clothes_;
    Catalogue tools_;
};
