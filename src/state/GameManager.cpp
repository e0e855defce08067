/*
 * Keeps the player's progress in the shared settings store and the short-lived navigation state
 * and counters in memory. Setters write through to the store and flush at once, and getters read
 * it afresh, so there is no cached copy to keep in step. A change of scene usually takes two
 * steps: the destination is recorded first, then built by the builder registered for its id and
 * shown. Coin and score changes also post a notification, after the write, so a listener that
 * reads back sees the new value.
 */
#include "state/GameManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/settings/SettingsStore.h"
#include "fyx/utils/FyxUtils.h"
#include "minigame/config/P001Config.h"
#include "minigame/config/P002Config.h"
#include "minigame/config/P003Config.h"
#include "minigame/config/P004Config.h"
#include "minigame/config/P005Config.h"
#include "minigame/config/P006Config.h"
#include "minigame/config/P007Config.h"
#include "minigame/config/P008Config.h"

namespace {

// Warnings from this class carry this tag, so search the log for it and not for the class name.
const char* const kTag = "FyxUtils";
const char* const kGoldChanged = "goldChanged";
const char* const kGameScoreChanged = "gameScoreChanged";
constexpr int kSceneCount = SCENE_ID_COUNT;
// Must equal the number of rows in effectTable, because it is the only bound checked before a row
// is indexed. Mini-game scene ids are therefore 0 to 9.
constexpr int kMiniGameCount = 10;

/// A 64-bit result brought back into 0..INT_MAX.
int clampCount(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, 0, INT_MAX)); }

/// The effects each mini-game registers when it is entered, by scene id, in registration order.
/// Files are "sound/<name>.mp3".
const std::vector<std::vector<const char*>>& effectTable() {
    // Built on the first call and shared afterwards, so the returned reference stays valid for
    // later callers.
    static const std::vector<std::vector<const char*>> table = {
        {"sfx_game01_1", "sfx_game01_2", "sfx_game01_3", "sfx_game01_4", "sfx_game01_5", "sfx_game01_6",
         "p005_hited"},
        {"p002_hit", "p002_water", "p002_hoods", "p002_fly", "p002_hit2", "p002_speedup", "p002_speedup2",
         "p002_moveleftright"},
        {"sfx_game03_1", "sfx_game03_2", "sfx_game03_3", "sfx_game03_4", "sfx_game03_5"},
        // The capital P of "P004_intoball" is the shipped file's name.
        {"p004_hitpland", "P004_intoball", "p004_throwball", "p004_smash", "p004_balleffect", "p004_intowater",
         "p004_outwater"},
        {"p005_hited", "p005_throw", "p005_hitmonster", "p005_waterout", "p004_outwater"},
        {"sfx_game06_1", "sfx_game06_2", "sfx_game06_3", "p006_tooleffect"},
        {"sfx_game07_1", "sfx_game07_2", "p007_tooleffect", "p007_hitfaint", "p007_octopushide"},
        {"p008_arrow", "p008_broken", "p008_pop", "p008_wall1", "p008_wall2", "p008_wall3", "p008_effect"},
        {"sfx_game09_1", "sfx_game09_2", "sfx_game09_3"},
        {"sfx_game10_1", "sfx_game10_2", "p008_arrow"},
    };
    return table;
}

}  // namespace

// --- Keys ----------------------------------------------------------------------------------------

std::string GameManager::toolKey(int gameNo) { return FyxUtils::stringAddInt("game", gameNo, 3) + "tool"; }
// These strings name values already saved on players' devices. Changing a prefix or a number
// format makes the old entry unreachable, and the getter falls back to its default.
std::string GameManager::scoreKey(int gameNo) { return FyxUtils::stringAddInt("game", gameNo, 1) + "Score"; }
std::string GameManager::starKey(int gameNo) { return FyxUtils::stringAddInt("star", gameNo, 3); }
std::string GameManager::hatLockKey(int n) { return FyxUtils::stringAddInt("hatLock", n, 1); }
std::string GameManager::clothLockKey(int n) { return FyxUtils::stringAddInt("clothLock", n, 1); }
std::string GameManager::partsLockKey(int n) { return FyxUtils::stringAddInt("partsLock", n, 1); }
std::string GameManager::modelLockKey(int n) { return FyxUtils::stringAddInt("modelLock", n, 1); }
// The category comes first and "_" separates the two numbers. Without it, category 1 with item 23
// and category 12 with item 3 would share one key.
std::string GameManager::markShowedKey(int n, int category) {
    return FyxUtils::stringAddInt(FyxUtils::stringAddInt("markShowed", category, 1) + "_", n, 1);
}
std::string GameManager::badgeKey(int n) { return FyxUtils::stringAddInt("badges", n, 3); }

// --- Instance ------------------------------------------------------------------------------------

GameManager* GameManager::sharedGameManager() {
    // Made on first use and held for the whole process; the settings store outlives it.
    static engine::Ref<GameManager> instance = [] {
        // This runs once, and init fills both catalogues before the first caller receives the
        // instance.
        auto gm = engine::makeRef<GameManager>();
        gm->init();
        return gm;
    }();
    return instance.get();
}

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

bool GameManager::init() {
    setClothsPathMap();
    setToolPathMap();
    return true;
}

// --- Store access --------------------------------------------------------------------------------

void GameManager::writeInt(const std::string& key, int value) {
    auto& store = engine::SettingsStore::shared();
    store.setInt(key, value);
    // Each write is flushed on its own, so progress does not wait for a later save. Code that
    // changes many values in a loop pays for one flush per value.
    store.flush();
}

void GameManager::writeBool(const std::string& key, bool value) {
    auto& store = engine::SettingsStore::shared();
    store.setBool(key, value);
    store.flush();
}

void GameManager::writeString(const std::string& key, const std::string& value) {
    auto& store = engine::SettingsStore::shared();
    store.setString(key, value);
    store.flush();
}

int GameManager::readInt(const std::string& key, int def) const {
    return engine::SettingsStore::shared().getInt(key, def);
}

bool GameManager::readBool(const std::string& key, bool def) const {
    return engine::SettingsStore::shared().getBool(key, def);
}

// --- Coins ---------------------------------------------------------------------------------------

int GameManager::getGoldSum() const { return std::max(0, readInt(kKeyGold, 0)); }

// Adds n to the balance; it does not replace it. The sum is made in 64 bits and then limited, so a
// nearly full balance stops at INT_MAX instead of wrapping, and a negative n stops at 0.
void GameManager::saveGold(int n) {
    writeInt(kKeyGold, clampCount(int64_t(getGoldSum()) + n));
    engine::NotificationCenter::shared().postNotification(kGoldChanged);
}

// Spending more than the balance empties it without any report: with 300 coins, subGold(500)
// leaves 0. A caller that sells something must compare the price with getGoldSum first. A negative
// n passes the comparison and adds coins, up to INT_MAX.
void GameManager::subGold(int n) {
    const int gold = getGoldSum();
    writeInt(kKeyGold, n <= gold ? clampCount(int64_t(gold) - n) : 0);
    engine::NotificationCenter::shared().postNotification(kGoldChanged);
}

// --- Tools ---------------------------------------------------------------------------------------

int GameManager::getGameToolNum(const std::string& key) const { return std::max(0, readInt(key, 0)); }

// Replaces the count, whereas addGameTool and subGameTool change it relative to the stored one.
// The key is the full store key, as toolKey makes it.
void GameManager::setGameToolNum(const std::string& key, int n) {
    if (n < 0) {
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s %d", "setGameToolNum", "negative count stored as 0", n);
        n = 0;
    }
    writeInt(key, n);
}

// A damaged negative count is read as 0, so the addition starts from 0 and not from the bad value.
void GameManager::addGameTool(const std::string& key, int n) {
    writeInt(key, clampCount(int64_t(getGameToolNum(key)) + n));
}

// Like subGold, this stops at 0 when n exceeds the stock and does not tell the caller.
void GameManager::subGameTool(const std::string& key, int n) {
    const int have = getGameToolNum(key);
    writeInt(key, n <= have ? clampCount(int64_t(have) - n) : 0);
}

// The game number goes into the key unchecked, so a wrong number reads or writes an entry of its
// own instead of failing.
int GameManager::getGameToolNumByGameNo(int gameNo) const { return getGameToolNum(toolKey(gameNo)); }
void GameManager::addGameToolByGameNo(int gameNo, int n) { addGameTool(toolKey(gameNo), n); }
void GameManager::subGameToolByGameNo(int gameNo, int n) { subGameTool(toolKey(gameNo), n); }

// The numbered forms below cover games 1 to 8 and only fix the game number; limits and storage are
// handled in the general calls.
void GameManager::addGame001Tool(int n) { addGameToolByGameNo(1, n); }
void GameManager::addGame002Tool(int n) { addGameToolByGameNo(2, n); }
void GameManager::addGame003Tool(int n) { addGameToolByGameNo(3, n); }
void GameManager::addGame004Tool(int n) { addGameToolByGameNo(4, n); }
void GameManager::addGame005Tool(int n) { addGameToolByGameNo(5, n); }
void GameManager::addGame006Tool(int n) { addGameToolByGameNo(6, n); }
void GameManager::addGame007Tool(int n) { addGameToolByGameNo(7, n); }
void GameManager::addGame008Tool(int n) { addGameToolByGameNo(8, n); }
void GameManager::subGame001Tool(int n) { subGameToolByGameNo(1, n); }
void GameManager::subGame002Tool(int n) { subGameToolByGameNo(2, n); }
void GameManager::subGame003Tool(int n) { subGameToolByGameNo(3, n); }
void GameManager::subGame004Tool(int n) { subGameToolByGameNo(4, n); }
void GameManager::subGame005Tool(int n) { subGameToolByGameNo(5, n); }
void GameManager::subGame006Tool(int n) { subGameToolByGameNo(6, n); }
void GameManager::subGame007Tool(int n) { subGameToolByGameNo(7, n); }
void GameManager::subGame008Tool(int n) { subGameToolByGameNo(8, n); }
int GameManager::getGame001ToolNum() const { return getGameToolNumByGameNo(1); }
int GameManager::getGame002ToolNum() const { return getGameToolNumByGameNo(2); }
int GameManager::getGame003ToolNum() const { return getGameToolNumByGameNo(3); }
int GameManager::getGame004ToolNum() const { return getGameToolNumByGameNo(4); }
int GameManager::getGame005ToolNum() const { return getGameToolNumByGameNo(5); }
int GameManager::getGame006ToolNum() const { return getGameToolNumByGameNo(6); }
int GameManager::getGame007ToolNum() const { return getGameToolNumByGameNo(7); }
int GameManager::getGame008ToolNum() const { return getGameToolNumByGameNo(8); }

// --- Scores --------------------------------------------------------------------------------------

void GameManager::setGameFraction(const std::string& key, int n) {
    // Stores n as given, even when it is lower than the present score or negative. Keeping the
    // best score is the job of setBestGameFractionByGameNum.
    writeInt(key, n);
    engine::NotificationCenter::shared().postNotification(kGameScoreChanged);
}

int GameManager::getGameFraction(const std::string& key) const { return readInt(key, 0); }

int GameManager::getGameFractionByGameNum(int gameNo) const { return getGameFraction(scoreKey(gameNo)); }

// Game numbers start at 1 here, unlike scene ids, which start at 0.
void GameManager::setBestGameFractionByGameNum(int gameNo, int n) {
    if (gameNo < 1 || gameNo > kScoreGames) {
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s %d", "setBestGameFractionByGameNum",
                    "no best score for game", gameNo);
        return;
    }
    // An equal score writes nothing and posts nothing. A missing score reads as 0, so a first
    // result of 0 or less is not stored either.
    if (getGameFractionByGameNum(gameNo) >= n) return;
    setGameFraction(scoreKey(gameNo), n);
}

int GameManager::getGame1Fraction() const { return getGameFractionByGameNum(1); }
int GameManager::getGame2Fraction() const { return getGameFractionByGameNum(2); }
int GameManager::getGame3Fraction() const { return getGameFractionByGameNum(3); }
int GameManager::getGame4Fraction() const { return getGameFractionByGameNum(4); }
int GameManager::getGame5Fraction() const { return getGameFractionByGameNum(5); }
int GameManager::getGame6Fraction() const { return getGameFractionByGameNum(6); }
int GameManager::getGame7Fraction() const { return getGameFractionByGameNum(7); }
int GameManager::getGame8Fraction() const { return getGameFractionByGameNum(8); }
int GameManager::getGame9Fraction() const { return getGameFractionByGameNum(9); }
// These setters go through the best-score comparison, so they can raise a stored score but not
// lower it. Resetting one needs setGameFraction with the key from scoreKey.
void GameManager::setGame1Fraction(int n) { setBestGameFractionByGameNum(1, n); }
void GameManager::setGame2Fraction(int n) { setBestGameFractionByGameNum(2, n); }
void GameManager::setGame3Fraction(int n) { setBestGameFractionByGameNum(3, n); }
void GameManager::setGame4Fraction(int n) { setBestGameFractionByGameNum(4, n); }
void GameManager::setGame5Fraction(int n) { setBestGameFractionByGameNum(5, n); }
void GameManager::setGame6Fraction(int n) { setBestGameFractionByGameNum(6, n); }
void GameManager::setGame7Fraction(int n) { setBestGameFractionByGameNum(7, n); }
void GameManager::setGame8Fraction(int n) { setBestGameFractionByGameNum(8, n); }
void GameManager::setGame9Fraction(int n) { setBestGameFractionByGameNum(9, n); }

int GameManager::getTotalGameFraction() const { return readInt(kKeyTotalScore, 0); }
// The total is a separate stored value: it is not summed from the games' scores, and changing it
// posts no notification.
void GameManager::setTotalGameFraction(int n) { writeInt(kKeyTotalScore, n); }

// --- Stars ---------------------------------------------------------------------------------------

void GameManager::setStar(int gameNo, int stars) {
    // Only the lower bound is checked. Stars of a game above kStarGames are stored but do not
    // count in getTotalStar.
    if (gameNo < 1) {
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s %d", "setStar", "no such game", gameNo);
        return;
    }
    if (stars < 0 || stars > kMaxStarsPerGame) {
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s %d", "setStar", "star count out of 0..3", stars);
        // A count that is too high is still credited at the maximum, so 5 becomes 3, while a
        // negative one becomes 0 and then fails the comparison below.
        stars = std::clamp(stars, 0, kMaxStarsPerGame);
    }
    // Stars only rise: with 2 stored, a replay that earns 1 changes nothing and one that earns 3
    // replaces it.
    if (stars > getStar(gameNo)) writeInt(starKey(gameNo), stars);
}

int GameManager::getStar(int gameNo) const {
    // The limit is applied on reading as well, so a damaged entry cannot inflate the total.
    return std::clamp(readInt(starKey(gameNo), 0), 0, kMaxStarsPerGame);
}

int GameManager::getTotalStar() const {
    int total = 0;
    // Counts from 1 because star keys use game numbers, not scene ids.
    for (int g = 1; g <= kStarGames; ++g) total += getStar(g);
    return total;
}

// --- Player --------------------------------------------------------------------------------------

bool GameManager::getFirstPlayGame() const { return readBool(kKeyFirstPlayGame, true); }
void GameManager::setFirstPlayGame(bool first) { writeBool(kKeyFirstPlayGame, first); }
// The flag reads as true until something is stored, so a fresh store counts as a first play until
// this is called.
void GameManager::setNotFirstPlayGame() { setFirstPlayGame(false); }

std::string GameManager::getUserName() const { return engine::SettingsStore::shared().getString(kKeyUserName, ""); }
void GameManager::setUserName(const std::string& name) { writeString(kKeyUserName, name); }

std::string GameManager::getUserUniqueId() const { return engine::SettingsStore::shared().getString(kKeyUserId, ""); }
void GameManager::setUserUniqueId(const std::string& id) { writeString(kKeyUserId, id); }

// Only composes the id from the current time and 15 random letters. Nothing is saved until the
// result is passed to setUserUniqueId.
std::string GameManager::makeUserUniqueId() {
    // The letters come from the OS source: ids made in the same second must still differ.
    return FyxUtils::getSystemYMDHMS() + FyxUtils::randomLetters(15);
}

// The default is pet 1, the same number that getPlayerLock reports as unlocked in every case, so a
// new player starts with a usable pet.
int GameManager::getSelectPetId() const { return readInt(kKeyPetId, 1); }
void GameManager::setSelectPetId(int petId) { writeInt(kKeyPetId, petId); }

// Reads 0 when no new pet has been stored.
int GameManager::getNewPetId() const { return readInt(kKeyNewPetId, 0); }
void GameManager::setNewPetId(int toyId) { writeInt(kKeyNewPetId, toyId); }

bool GameManager::getIsFirstRunAfterInstall() const { return readBool(kKeyFirstRunAfterInstall, true); }
void GameManager::setIsFirstRunAfterInstall(bool first) { writeBool(kKeyFirstRunAfterInstall, first); }

// --- Locks ---------------------------------------------------------------------------------------

bool GameManager::getHatLock(int n) const {
    // The free items are answered before the store is read, so setHatLock(1, true) writes an entry
    // that has no effect here. Other numbers, 0 and negatives included, read as locked until an
    // entry says otherwise.
    if (n >= 1 && n <= kFreeItems) return false;
    return readBool(hatLockKey(n), true);
}
void GameManager::setHatLock(int n, bool locked) { writeBool(hatLockKey(n), locked); }

bool GameManager::getClothLock(int n) const {
    if (n >= 1 && n <= kFreeItems) return false;
    return readBool(clothLockKey(n), true);
}
void GameManager::setClothLock(int n, bool locked) { writeBool(clothLockKey(n), locked); }

bool GameManager::getPartsLock(int n) const {
    if (n >= 1 && n <= kFreeItems) return false;
    return readBool(partsLockKey(n), true);
}
void GameManager::setPartsLock(int n, bool locked) { writeBool(partsLockKey(n), locked); }

bool GameManager::getPlayerLock(int n) const {
    // Among the pets only number 1 is free; the range kFreeItems does not apply to them.
    if (n == 1) return false;
    return readBool(modelLockKey(n), true);
}
void GameManager::setPlayerLock(int n, bool locked) { writeBool(modelLockKey(n), locked); }

bool GameManager::getMarkShowed(int n, int category) const { return readBool(markShowedKey(n, category), false); }
void GameManager::setMarkShowed(int n, int category, bool shown) { writeBool(markShowedKey(n, category), shown); }

// --- Badges --------------------------------------------------------------------------------------

bool GameManager::getBadgetUnLock(int n) const { return readBool(badgeKey(n), false); }

void GameManager::setBadgetUnLock(int n) {
    // Leaving early keeps the analytics event to one per badge, however often the condition for
    // the badge is met again.
    if (getBadgetUnLock(n)) return;
    FyxUtils::umengEvent1("AccUnlock", FyxUtils::stringAddInt("AccUnlock_", n, 1));
    writeBool(badgeKey(n), true);
}

// --- Navigation ----------------------------------------------------------------------------------

void GameManager::registerSceneBuilder(int id, SceneBuilder builder) {
    // The id becomes an array index below, so a bad one must be turned away here.
    if (id < 0 || id >= kSceneCount) {
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s %d", "registerSceneBuilder", "no such scene id", id);
        return;
    }
    // Registering an id again replaces its builder, and registering an empty function makes
    // hasSceneBuilder answer false for it.
    builders_[size_t(id)] = std::move(builder);
}

bool GameManager::hasSceneBuilder(int id) const {
    // The range test must come first: cast to size_t, an id of -1 would be a huge index.
    return id >= 0 && id < kSceneCount && static_cast<bool>(builders_[size_t(id)]);
}

// The value is stored unchecked; the functions that use it later test the range themselves.
void GameManager::gotoNextGameSceneBefore(int gameType) { nextGameType_ = gameType; }

// The name in function serves only the log, so that a warning shows which public call failed. True
// means that a scene was built and handed over to be shown.
bool GameManager::buildAndShow(int id, float seconds, const char* function) {
    engine::Scene* scene = buildSceneFor(id, function);
    if (!scene) return false;
    FyxUtils::showScene(scene, seconds);
    return true;
}

engine::Scene* GameManager::buildSceneFor(int id, const char* function) {
    // A missing builder and a builder that returns null end the same way: one warning and a null
    // result.
    engine::Scene* scene = hasSceneBuilder(id) ? builders_[size_t(id)]() : nullptr;
    // The running scene stays: the player is left where they are rather than on a blank screen.
    if (!scene) engine::log(engine::LogLevel::Warning, kTag, "%s: %s %d", function, "not built", id);
    return scene;
}

// Builds without showing, for a caller that wants to present the scene itself; the result can be
// null.
engine::Scene* GameManager::buildScene(int id) { return buildSceneFor(id, "buildScene"); }

bool GameManager::showSceneById(int id, float seconds) { return buildAndShow(id, seconds, "showSceneById"); }

void GameManager::gotoNextGameScene() {
    // Only the GAME_TYPE destinations are reached this way; the park and the title have their own.
    if (nextGameType_ >= 0 && nextGameType_ <= GAME_TYPE_BADGES) {
        // The result is not passed on, so a failed build shows only in the log.
        buildAndShow(nextGameType_, 0.01f, "gotoNextGameScene");
    } else {
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s %d", "gotoNextGameScene", "not built", nextGameType_);
    }
    // Runs whether or not the scene was built. For the destinations after the ten mini-games the
    // list is empty, so nothing is loaded.
    preLoadSoundEffect();
}

void GameManager::gotoNextGameSceneUseTransition() {
    // Accepts only the mini-games, 0 to 9, and ignores other destinations without logging. Unlike
    // gotoNextGameScene, this path does not load the game's sounds.
    if (nextGameType_ < 0 || nextGameType_ >= kMiniGameCount) return;
    buildAndShow(nextGameType_, 0.5f, "gotoNextGameSceneUseTransition");
}

std::vector<std::string> GameManager::soundEffectsOfGame(int gameType) {
    std::vector<std::string> files;
    // Keeps the index inside effectTable. Type 0 is its first row, the one with the "sfx_game01"
    // effects, so a type is one less than the number in those names.
    if (gameType < 0 || gameType >= kMiniGameCount) return files;
    for (const char* name : effectTable()[size_t(gameType)]) files.push_back(std::string("sound/") + name + ".mp3");
    return files;
}

void GameManager::preLoadSoundEffect() {
    // Rows can share a file, such as "p008_arrow" in the eighth and tenth, so the same file may be
    // requested again when another game is entered.
    for (const std::string& file : soundEffectsOfGame(nextGameType_)) FyxUtils::addEffectOnce(file);
}

// --- In-memory fields ----------------------------------------------------------------------------

float GameManager::getGroundMapScale() const {
    // A separate flag marks a remembered scale, so no scale value has to be reserved to mean "not
    // set".
    if (groundMapScaleSet_) return groundMapScale_;
    // The height scale factor, as start-up computes it: visible height over the design height.
    float heightScale = 1.f;
    // Asks only for an existing director. Without one, or with a visible height of 0, the factor
    // stays 1 and the result is 0.62.
    if (engine::Director* d = engine::Director::getInstanceIfAlive()) {
        const float visible = d->getVisibleSize().height;
        if (visible > 0.f) heightScale = visible / 768.f;
    }
    // A visible height of 768 gives 0.62 and one of 1536 gives 1.24.
    return heightScale * 0.62f;
}

void GameManager::setGroundMapScale(float scale) {
    // Stored as given: the park's zoom limits are not applied here. Nothing is written to the
    // settings store, so the value lasts only as long as the process.
    groundMapScale_ = scale;
    groundMapScaleSet_ = true;
}

bool GameManager::recordStarsAtGameStart() {
    // Only a game entered from the park sets a new baseline. On other routes the earlier total
    // stays, so stars won since then still show as a difference.
    if (sceneRoute_ != ROUTE_GROUND_TO_GAME) return false;
    starsAtGameStart_ = getTotalStar();
    return true;
}

void GameManager::countFinishedGame() {
    // One finished game feeds two independent counters, each reset by its own check, so showing an
    // ad does not delay the next chest.
    ++timesUpCount_;
    ++gamesSinceChest_;
}

void GameManager::countAbandonedGame() { ++abandonedGameCount_; }

// Asking also uses up the result: the counter that is due goes back to 0, so call this only where
// an ad can follow. If both are due, finished games win and the abandoned ones answer the next
// call.
bool GameManager::checkAdCounters() {
    if (timesUpCount_ >= kFinishedGamesPerAd) {
        // Resetting to 0 drops any surplus, so games beyond the threshold do not count toward the
        // next ad.
        timesUpCount_ = 0;
        return true;
    }
    if (abandonedGameCount_ >= kAbandonedGamesPerAd) {
        abandonedGameCount_ = 0;
        return true;
    }
    return false;
}

bool GameManager::checkChestCounter() {
    // Below the threshold the count is left alone and goes on growing. Once reached, it is cleared
    // by the same call, so a second call directly afterwards answers false.
    if (gamesSinceChest_ < kGamesPerChest) return false;
    gamesSinceChest_ = 0;
    return true;
}

// --- Catalogues ----------------------------------------------------------------------------------

void GameManager::setClothsPathMap() {
    clothes_.clear();
    clothes_ = Catalogue::clothes();
}

void GameManager::setToolPathMap() {
    tools_.clear();
    tools_ = Catalogue::tools();
}

// The folder must be the full path without a trailing "/", exactly as the catalogue stores it; an
// unknown one gives an empty list.
std::vector<std::string> GameManager::getClothFilesFromVector(const std::string& folder) const {
    return clothes_.files(folder);
}

std::vector<std::string> GameManager::getToolFilesFromVector(const std::string& folder) const {
    return tools_.files(folder);
}

// --- Text ----------------------------------------------------------------------------------------

std::vector<std::string> GameManager::split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    // The loop ends when start reaches the end of the text, so a trailing separator adds no empty
    // piece: "a,b," gives "a" and "b". Leading and doubled separators do: ",a" gives an empty
    // piece and "a". An empty text gives no pieces.
    while (start < text.size()) {
        const size_t cut = text.find(separator, start);
        if (cut == std::string::npos) {
            pieces.push_back(text.substr(start));
            break;
        }
        pieces.push_back(text.substr(start, cut - start));
        start = cut + 1;
    }
    return pieces;
}

// --- Configuration tables ---------------------------------------------------------------------

P001Config* GameManager::getP001Config() { return P001Config::create(); }
// Every call goes to create() again; this class keeps no pointer to a table, so a caller that
// needs several values should fetch it once.
P002Config* GameManager::getP002Config() { return P002Config::create(); }
P003Config* GameManager::getP003Config() { return P003Config::create(); }
P004Config* GameManager::getP004Config() { return P004Config::create(); }
P005Config* GameManager::getP005Config() { return P005Config::create(); }
P006Config* GameManager::getP006Config() { return P006Config::create(); }
P007Config* GameManager::getP007Config() { return P007Config::create(); }
P008Config* GameManager::getP008Config() { return P008Config::create(); }
