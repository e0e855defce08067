#pragma once
/// @file PBase.h
/// The base layer of every attraction of the park (P001 ... P010): everything the mini-games
/// share, so that a game only adds its own rules.
///
///     class P001 : public PBase {
///     public:
///         static engine::Scene* scene() { return PBase::sceneOf<P001>(); }
///         static P001* create() { ... new, init, autorelease ... }
///         bool init() override {
///             if (!PBase::init()) return false;
///             config = GameManager::sharedGameManager()->getP001Config()->getGameModel();  // Ref
///             if (!initSceneWithJson("game/json/magicShell.json", true, 60, config->threeStarScore))
///                 return false;
///             setStartFaction(config->oneStarScore, config->twoStarScore, config->threeStarScore);
///             ... build the game inside sceneJson ...
///         }
///         int getGameNo() override { return 1; }
///         void onEnterTransitionDidFinish() override {
///             PBase::onEnterTransitionDidFinish();            // first
///             Common::stopAndPlayBgMusic(3); ...
///         }
///         void onStartPlayGame() override { ... }           // play begins
///         void onPlayGameOver() override {                  // the clock ran out
///             onSetGameScoreAndGold(getFractionNum(), coinBaseForScore(getFractionNum()));
///         }
///     };
///
/// ## The life of one game (games 1 to 8)
///
/// Building (initSceneWithJson) → behind the curtain (the entering transition finished; play is
/// paused; the curtain fades out over 1 s) → start dialog (1 s later; it offers the power-up for
/// coins; "cancel" leaves) → countdown ("play": the 3-2-1 skeleton) → first-time help (only while
/// the setting "firstEnterGame" is true; a tap dismisses it from 1 s after it appeared) →
/// playing (resumeGame, onStartPlayGame, the 0.1 s clock tick) ⇄ paused (the pause button, the
/// back key or the app going to the background; the pause dialog resumes, restarts, goes to the
/// park or opens the help) → the clock reads zero: play pauses; the bonus-time offer once per
/// game when the player has at least 50 coins (buying it costs 500 and adds 8 s after another
/// 3-2-1) → results (score and stars saved, the results dialog counts up score and coins, stars
/// light one by one, a new best score is uploaded and the ranking shown) → leaving ("next": the
/// curtain closes and the loading scene takes the player to the park) or restarting ("again":
/// the same game is built again with a 0.5 s fade; the new scene starts behind the curtain).
/// getGameState() tells where a game is. Games 9 and 10 skip the start dialog, countdown, help,
/// pause dialog, power-up and saving; their toolbar button leads straight back.
///
/// The flow's own timed steps (curtain, dialogs, help, results) run on a node that pausing never
/// touches, so they go on whatever the pause state; pauseGame stops only what the game has
/// running: the base layer's timers and actions, those of every direct child of sceneJson, the
/// clock, the progress bar and the playing sound effects (resumeGame resumes all of these).
///
/// ## Services for a game
///
/// Time: getRemainTime, addRemainTime, playAddTimeIntoScene; getPlayTimeMillis measures play time
/// that stops while the game is paused (for choice timers that must not lose time to a pause).
/// Score ("fraction"): addFractionLable (plain points), addFractonLableWithBonus (through the
/// combo rule: the game keeps comboCount), addFractionLableBonus, addFractionLableOther (a pop-up
/// at each 10000 milestone), subFractionLable, getFractionNum; stars follow the score on the top
/// bar. Coins: addGoldIntoUserDefault (credited to the saved total at once; the counter animates),
/// subGoldFromUserDefault; the game hands the final score and coins to onSetGameScoreAndGold in
/// onPlayGameOver. Power-up: setToolEnable / setToolDisable, playToolPromptAni /
/// stopToolPromptAni, playGetFreeUseTool (the free offer), onPlayToolClickEffect; the effect
/// itself is the hook onClickGameToolButton. Feedback: playHappyEffect, playUnhappyEffect,
/// playGetGoldEffect, playGetTimeEffect, playHitBombEffect. Paths: readBezierActionPlist.
/// Every operation taking a point takes it in world coordinates; (0, 0) means no animation.
///
/// ## Ownership
///
/// The scene tree owns every node; the members below are non-owning references to nodes in the
/// tree (dialogs closed with removal are held weakly and forgotten). Handlers hold the layer
/// weakly. Game thread only.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/WeakRef.h"
#include "engine/math/Vec2.h"
#include "engine/nodes/Scene.h"
#include "fyx/nodes/FyxLayer.h"
#include "fyx/utils/FyxUtils.h"

namespace engine {
class FiniteTimeAction;
class LabelBMFont;
class LabelTTF;
class Node;
class Object;
class ProgressTimer;
class Touch;
}  // namespace engine

class Curtain;
class FyxButton;
class FyxLayerJson;
class FyxSkeletonAnimation;
class FyxSprite;
class Gold;
class YolModalDialog;
class YolToolbar;

/// Where a game is in its life (PBase::getGameState).
enum class PBaseState {
    Building,        ///< made, not yet on the stage (or its entering transition not finished)
    BehindCurtain,   ///< the curtain fades out; the start dialog follows
    StartDialog,     ///< the start dialog with the power-up offer is open
    Countdown,       ///< the 3-2-1 before play
    FirstHelp,       ///< the first-time help picture is shown
    Playing,         ///< play runs
    Paused,          ///< the pause dialog is open
    Help,            ///< the help dialog (from the pause dialog) is open
    BonusOffer,      ///< the clock reached zero; the bonus-time offer (or its coins dialog) is open
    BonusCountdown,  ///< bonus time was bought; the 3-2-1 before it
    Results,         ///< the results dialog is open
    Leaving,         ///< the curtain closes on the way to the park
    Restarting,      ///< the same game is being built again
};

class PBase : public FyxLayer {
public:
    // --- Constants ----------------------------------------------------------------------------------

    /// The tag of the toolbar's home (or back) button.
    static constexpr int kPauseButtonTag = 3103;
    /// Touch priorities: the game's scene file, the power-up group and button, dialog buttons, the
    /// toolbar and the coins dialog's button, the first-time help.
    static constexpr int kSceneJsonTouchPriority = -10;
    static constexpr int kToolGroupTouchPriority = -20;
    static constexpr int kToolButtonTouchPriority = -500;
    static constexpr int kDialogButtonTouchPriority = -1000;
    static constexpr int kToolbarTouchPriority = -1100;
    static constexpr int kFirstHelpTouchPriority = -5000;
    /// Z-orders on the base layer.
    static constexpr int kToolZOrder = 10;
    static constexpr int kGoldZOrder = 100;
    static constexpr int kFlyingZOrder = 100;
    static constexpr int kToolbarZOrder = 1000;
    static constexpr int kCountdownZOrder = 1000;
    static constexpr int kDialogZOrder = 5000;
    static constexpr int kGoldDialogZOrder = 6000;
    static constexpr int kFirstHelpZOrder = 9999;
    static constexpr int kBonusLightZOrder = 10000;
    /// The clock: its tick (seconds), the play time added by bonus time, its price, and the coins
    /// a player needs for the offer to appear.
    static constexpr float kClockTick = 0.1f;
    static constexpr int kBonusSeconds = 8;
    static constexpr int kBonusTimePrice = 500;
    static constexpr int kBonusOfferMinGold = 50;
    /// Power-ups: the price of one, the stock from which buying is refused, uses per game.
    static constexpr int kToolPrice = 100;
    static constexpr int kToolStockLimit = 99;
    static constexpr int kToolUsesPerGame = 3;
    /// The action tag of the power-up button's pulse.
    static constexpr int kToolPulseTag = 100;
    /// Points for each step of the milestone pop-up of addFractionLableOther.
    static constexpr int kMilestonePoints = 10000;
    /// Points per coin at the end of a game (one coin per full 5000 points).
    static constexpr int kPointsPerEndCoin = 5000;
    /// The ranking rows the results dialog can hold ("layer1" ... "layer9").
    static constexpr int kMaxRankRows = 9;
    /// The message when the ranking cannot be fetched.
    static constexpr const char* kNoNetworkMessage =
        "We can't connect to the network. Please check your network connection and try again.";

    // --- Making -------------------------------------------------------------------------------------

    /// A new scene holding one layer of the game class T (T::create()); null when the layer
    /// cannot be made. Autoreleased.
    template <class T>
    static engine::Scene* sceneOf() {
        T* layer = T::create();
        if (!layer) return nullptr;
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(layer);
        return scene;
    }

    ~PBase() override;
    /// Sets the layer up (a game's init calls it first, then initSceneWithJson).
    bool init() override;

    // --- Hooks a game implements ------------------------------------------------------------------

    /// The game number 1..10 (P001 is 1). The base answers -1.
    virtual int getGameNo();
    /// The host's ranking answer arrived (the notification's object, an engine::String). The base
    /// applies it to the results dialog (onGetGameScoreTop) on the game thread's next step.
    virtual void onGetGameScoreTopNotification(engine::Object* answer);
    /// Inside pauseGame, after the base paused its own nodes: pause what the base does not reach
    /// (deeper nodes, nodes on the base layer, physics).
    virtual void onPauseSceneInGame();
    /// Inside resumeGame, after the base resumed its own nodes.
    virtual void onResumeSceneInGame();
    /// Once, when play begins (after the countdown and the first-time help).
    virtual void onStartPlayGame();
    /// Once, when the game ends, after the score was saved: stop play and call
    /// onSetGameScoreAndGold.
    virtual void onPlayGameOver();
    /// A power-up was used (paid or free): play its effect.
    virtual void onClickGameToolButton();

    // --- Building and flow ------------------------------------------------------------------------

    /// Builds every shared piece: the game's scene file (sceneJson) and, with hasTimer, the top
    /// bar with `seconds` on the clock and a progress bar full at fullBarScore; the countdowns,
    /// toolbar, curtain, dialogs, power-up button, marquee lights and free offer. Answers false
    /// (logged) when the game's scene file cannot be built.
    bool initSceneWithJson(const std::string& file, bool hasTimer, float seconds, int fullBarScore);
    /// Stops what moves in the game (see the file comment); with showAd shows the banner ad.
    void pauseGame(bool showAd);
    /// Starts it again, effects and progress bar included; hides the banner ad.
    void resumeGame();
    /// Closes the curtain and goes to the park through the loading scene (0.8 s later).
    void gotoBackSceneBefore();
    /// Builds this game again with a 0.5 s fade (route 3). Ignored while another change of scene
    /// is under way.
    void restartGame();
    /// The last step of the way back: route 0 and the loading scene, at once.
    static void gotoBackScene();
    /// Where the game is in its life.
    PBaseState getGameState() const { return state_; }
    /// True for games 1..8 (the full flow); games 9 and 10 run the reduced one.
    bool isTimedGame();
    /// The analytics name of game 1..10 ("ClownfishTracking", ...); "" for others.
    static const char* getAnalyticsName(int gameNo);

    /// Milliseconds of play since the scene was built, not counting time while paused (between
    /// pauseGame and resumeGame). A choice timer measured on it loses nothing to a pause and
    /// carries nothing from one pause into a later choice.
    int64_t getPlayTimeMillis() const;

    // --- Clock ---------------------------------------------------------------------------------------

    /// The remaining seconds (one decimal).
    float getRemainTime() const;
    /// Adds seconds (negative takes away, never below 0); with a point other than (0, 0) a clock
    /// flies from it to the top bar's clock and a "+n" shows the whole seconds.
    void addRemainTime(float seconds, engine::Vec2 point);
    /// The "+n" label at the top bar's clock alone.
    void playAddTimeIntoScene(int seconds);
    /// Bonus time bought: play resumes with `seconds` more and the clock ticks again.
    void addTimeAfterDeath(float seconds);
    /// The clock tick (every 0.1 s while play runs); the argument is ignored.
    void changeClockTimeLabel(float elapsed);
    /// The clock's text for seconds: at least three characters, exactly one decimal (60.0, 9.5,
    /// 0.0).
    static std::string formatClock(float seconds);

    // --- Score ---------------------------------------------------------------------------------------

    /// The score.
    int getFractionNum() const { return score_; }
    /// Sets the score (negative gives 0), writes both labels and posts "fractionChanged".
    void resetFractionLable(int score);
    /// Adds points with a "+points" pop-up at point.
    void addFractionLable(int points, engine::Vec2 point);
    /// Adds points through the combo rule (comboCount as the game left it): combos of 1 and 2 add
    /// the points; combo c of 3 or more adds (c - 1) × the unit (twice the points in
    /// double-score mode); combos 6, 11, 16 ... start a double-score period (8 s in game 1, 3 s in
    /// the others) with the marquee lights.
    void addFractonLableWithBonus(int points, engine::Vec2 point);
    /// Adds total with a pop-up of unit, "*" and total / unit.
    void addFractionLableBonus(int total, int unit, engine::Vec2 point);
    /// Adds points; the first time the total passes each multiple of 10000 in this game, a pop-up
    /// shows the new total.
    void addFractionLableOther(int points, engine::Vec2 point);
    /// Takes points away, never below 0.
    void subFractionLable(int points);
    /// The pop-ups (point in world coordinates).
    void onPlayShowScoreAni(int points, engine::Vec2 point);
    void onPlayShowScoreAniBonus(int total, int unit, engine::Vec2 point);
    void addLabelBMFontEffect(engine::Node* carrier);
    void onCreatEffectIntoLabel(engine::Node* carrier);
    /// Inserts separator every three digits from the right ("12345" → "12,345"; a sign stays in
    /// front).
    static std::string formatNumberWithComma(const std::string& text, const std::string& separator);
    /// prefix + value with at least width characters and precision decimals.
    static std::string stringAddFloat(const std::string& prefix, float value, int precision, int width);

    // --- Stars and progress bar ---------------------------------------------------------------------

    /// The thresholds for one, two and three stars; places the star marks along the bar.
    void setStartFaction(int score1, int score2, int score3);
    /// Puts "star_1" and "star_2" of the top bar at score1 / score3 and score2 / score3 of the
    /// width of "layer".
    void setStartPoint();
    /// 0..3 for the current score.
    int getStarNum() const;
    /// Lights the top bar's stars for the score; "getonestar" when one more is lit.
    void playStartVisibleAni();
    /// Runs the bar from fromPercent to toPercent in duration seconds.
    void playProgressTimer(float duration, float fromPercent, float toPercent);
    /// Keeps the bar where it is and pauses every playing effect (pauseGame's part).
    void pauseProgressTimer();
    /// Runs the bar on to where the score puts it and resumes the effects pauseProgressTimer
    /// paused (resumeGame's part).
    void resumeProgressTimer();
    /// The score at which the bar is full.
    int getFullBarScore() const { return fullBarScore; }

    // --- Double-score marquee -----------------------------------------------------------------------

    void initBonusEffect();
    /// Shows and blinks every light; sets doubleScore.
    void playBonusWholeEffect();
    /// Stops and hides every light.
    void stopBonusWholeEffect();
    /// Clears doubleScore and stops the lights.
    void leaveBonusModel();
    /// One blink step of a light of kind 100 / of kinds 101 and 102.
    void onChangeFirstTexture(engine::Node* light);
    void onChangeSecondTexture(engine::Node* light);
    /// Adds a hidden light of kind at (x, y) to the base layer.
    void addSpriteIntoVector(const std::string& file, float x, float y, int kind);
    /// Advances the moving coordinate by step along the edge and adds a light there; false (nothing
    /// added) when it would leave the edge.
    bool addSpriteIntoSceneBottom(const std::string& file, float& x, float y, float step, int kind);
    bool addSpriteIntoSceneRight(const std::string& file, float x, float& y, float step, int kind);
    bool addSpriteIntoSceneTop(const std::string& file, float& x, float y, float step, int kind);
    bool addSpriteIntoSceneLeft(const std::string& file, float x, float& y, float step, int kind);
    /// The lights, in placing order.
    const std::vector<FyxSprite*>& getBonusLights() const { return bonusLights; }

    // --- Coins ----------------------------------------------------------------------------------------

    /// Credits coins to the saved total now; the top bar's counter plays its reward animation from
    /// point (none for (0, 0)). coins <= 0: nothing.
    void addGoldIntoUserDefault(int coins, engine::Vec2 point);
    /// Takes coins from the saved total (never below 0).
    void subGoldFromUserDefault(int coins);
    /// The game's final numbers (call it in onPlayGameOver): the score the results count up, and
    /// coinBase / 5 coins, credited when the game ends.
    void onSetGameScoreAndGold(int score, int coinBase);
    /// The coinBase every game passes: (score / 5000) × 5, so one coin per full 5000 points.
    static int coinBaseForScore(int score) { return score / kPointsPerEndCoin * 5; }

    // --- End of the game and results ---------------------------------------------------------------

    void showTimesUpPop();
    void initTimesUpPop();
    /// Stores the score and stars as the game's best (games 1 to 8; each only rises).
    void saveGameScore();
    void setGameOverHighScore();
    void playAddGoldAndScoreAni();
    void startPlayGoldAndScoreAni();
    void onPlayAddScoreNumLabelAni(float elapsed);
    void onPlayAddGoldNumLabelAni(float elapsed);
    /// Adds amount to the results label "gold" or "score".
    void addGameOverScoreOrGold(const std::string& name, int amount);
    void onPlayTimeOutAni();
    void onPlayStarAniEach(engine::Node* star);
    void onClickTimesUp(engine::Node* node, engine::Touch* touch);
    /// The score and coins the results count up to.
    int getRollScore() const { return rollScore; }
    int getRollGold() const { return rollGold; }

    // --- Bonus time --------------------------------------------------------------------------------

    void initBounsTimePop();
    void showBounsTimePop();
    void onClickBounsTime(engine::Node* node, engine::Touch* touch);
    void onPlayAddTimeBeginAni();
    void onAddTimeSkeletonCompleted(engine::Node* node, int track);

    // --- Power-ups -----------------------------------------------------------------------------------

    void initGameToolPop();
    /// Shows the start dialog; at a full stock its buy button stays disabled.
    void showToolPopDialog();
    void onClickGameToolPrompt(engine::Node* node, engine::Touch* touch);
    void initGameTool();
    /// Shows the stock on the button ("tool009" picture and 0 when empty).
    void reseatGameTool();
    /// Lets the button take clicks (refused after three uses while tools remain).
    void setToolEnable();
    /// Stops the button (the overlay "disable" shows while tools remain).
    void setToolDisable();
    void _onClickGameToolButton(engine::Node* node, engine::Touch* touch);
    /// The pulse of the button, while the game's power-up was never used and the button is enabled.
    void playToolPromptAni();
    void stopToolPromptAni();
    /// The power-up's sparkle flying from the button to point ((0, 0): the window centre).
    void onPlayToolClickEffect(engine::Vec2 point);
    void initFreeUserTool();
    /// Offers one free use (once per game; nothing when the offer is over).
    void playGetFreeUseTool();
    void onSetFreeUseToolEnable();
    void onSetFreeUseToolNotUse();
    void _onClickFreeUserTool(engine::Node* node, engine::Touch* touch);
    void onClickFreeUserTool(engine::Node* sprite, engine::Touch* touch);
    void initPopGoldNotEnought(bool fromBonusTime);
    void onClickGoldNotEnoughButton(engine::Node* node, engine::Touch* touch);
    /// Power-ups used in this game.
    int getToolUses() const { return toolUses; }

    // --- Score upload and ranking ----------------------------------------------------------------

    void onGameScoreChangedNotification(engine::Object* object);
    void onSetRankGame();
    static void onPlayPopupSound();
    void onPlayNewRecordEffect();
    void onCheckNetWork();
    void requestGameTopNum();
    void onGetGameScoreTop(engine::Node* node, engine::Object* answer);
    /// Shows the background of ranking row k (the own-row picture for the marker "own").
    void resetLayer(int row, const std::string& marker);
    void resetScoreLable(const std::string& labelName, const std::string& text);
    void resetNumberWithCommaScoreLable(const std::string& labelName, const std::string& text);
    /// This game stored a new best score.
    bool isNewRecord() const { return newRecord; }

    // --- Feedback -------------------------------------------------------------------------------------

    /// A spoken comment after a good / bad move, at most one per minSeconds (application-wide; the
    /// first call of a run stays silent).
    static void playHappyEffect(float minSeconds);
    static void playUnhappyEffect(float minSeconds);
    static void playGetGoldEffect();
    static void playGetTimeEffect();
    static void playHitBombEffect();
    /// Paths of a Bézier property list for moving objects (see FyxUtils::readBezierActionPlist):
    /// relative shifts the path to start at start.
    static std::vector<FyxActionList> readBezierActionPlist(const std::string& file, float duration,
                                                            engine::Vec2 start, bool relative);
    /// Forgets the application-wide comment bookkeeping (a fresh run; tests).
    static void resetRunState();

    // --- Steps of the flow (kept under these names; a game does not call them) --------------------

    bool initSceneJson(const std::string& file);
    void initTopJson();
    void init321Skeleton();
    void initAddTime321Skeleton();
    void initToolBar();
    void initStartSprite();
    void initPauseGameDialog();
    void setLoadingLayerVisible(int index);
    void fadeOutCurtain();
    void onPopUpGameToolPrompt();
    void showFirstHelp();
    void onPlayBeginAni();
    void onSkeletonCompleted(engine::Node* node, int track);
    void showFirstEnterGameHelp();
    void onSetUIHelpClickable();
    void onClickFirstHelp(engine::Node* node, engine::Touch* touch);
    void onButtonClick(engine::Node* sender);
    void onPauseGameNotification(engine::Object* object);
    void onPlayPauseButtonAni();
    void onClickPauseGamePrompt(engine::Node* node, engine::Touch* touch);
    void initPopHelp(bool flag);
    void onClickHelpPromptInPlayGame(engine::Node* node, engine::Touch* touch);
    static void onResumeBgMusic();
    void setPlayGameUmengInfo();
    void setPlayGameRealUmengInfo();
    void onFractionChangedNotification(engine::Object* object);

    // --- Node -------------------------------------------------------------------------------------

    /// Starts observing "fractionChanged", "gameScoreChanged", "getScoreTopNotification" and
    /// "pausegame".
    void onEnter() override;
    /// Opens the curtain and the flow (a game's own handler runs this first).
    void onEnterTransitionDidFinish() override;
    /// Hides the banner ad, stops all effects and the observers (a game's own handler runs this
    /// last).
    void onExit() override;

    // --- Nodes a game and tests reach -------------------------------------------------------------

    FyxLayerJson* getSceneJson() const { return sceneJson; }
    FyxLayerJson* getTopJson() const { return topJson; }
    FyxLayerJson* getToolJson() const { return toolJson; }
    FyxSprite* getToolButton() const { return toolButton; }
    YolToolbar* getToolbar() const { return toolbar; }
    Gold* getGoldView() const { return goldView; }
    Curtain* getCurtain() const { return curtainJson; }
    FyxSkeletonAnimation* getCountdown() const { return countdown; }
    FyxSkeletonAnimation* getAddTimeCountdown() const { return addTimeCountdown; }
    engine::ProgressTimer* getProgressBar() const { return progressBar; }
    YolModalDialog* getToolPopDialog() const { return toolPopDialog.get(); }
    YolModalDialog* getPauseDialog() const { return pauseDialog.get(); }
    YolModalDialog* getHelpDialog() const { return helpDialog.get(); }
    YolModalDialog* getBonusTimeDialog() const { return bonusTimeDialog.get(); }
    YolModalDialog* getGoldPopDialog() const { return goldPopDialog.get(); }
    YolModalDialog* getTimesUpDialog() const { return timesUpDialog.get(); }
    FyxLayerJson* getTimesUpJson() const { return timesUpJson.get(); }
    FyxLayerJson* getFreeToolJson() const { return freeToolJson.get(); }
    FyxSprite* getFirstHelpSprite() const { return firstHelp_.get(); }
    const std::vector<FyxSkeletonAnimation*>& getResultStars() const { return resultStars; }

protected:
    PBase();

    // Members a game uses (the scene tree owns the nodes).
    FyxLayerJson* sceneJson = nullptr;   ///< the game's own scene file
    FyxLayerJson* topJson = nullptr;     ///< "game/json/top.json" (with hasTimer)
    FyxLayerJson* toolJson = nullptr;    ///< "game/json/ui_20.json", the power-up group (games 1-8)
    YolToolbar* toolbar = nullptr;       ///< holds the home / back button
    Gold* goldView = nullptr;            ///< the top bar's coin counter
    int shownStarCount = 0;              ///< stars lit on the top bar
    int starScore1 = 10000;              ///< score for one star
    int starScore2 = 20000;              ///< score for two stars
    int starScore3 = 30000;              ///< score for three stars
    FyxSprite* clockSprite = nullptr;    ///< "clock003": flying clocks end here
    engine::ProgressTimer* progressBar = nullptr;  ///< the score bar
    FyxSprite* progressSprite = nullptr; ///< "progress", the bar's picture
    engine::Node* clockLayer = nullptr;  ///< "clock_layer"
    engine::LabelTTF* timeLabel = nullptr;          ///< "time"
    engine::LabelTTF* fractionLabel = nullptr;      ///< "fraction" (hidden, plain score)
    engine::LabelTTF* fractionShowLabel = nullptr;  ///< "fraction_show" (score with commas)
    float playTime = 0.f;                ///< the game's length in seconds
    bool hasTimer = false;               ///< the game has the top bar, clock and progress bar
    int fullBarScore = 0;                ///< the score that fills the bar
    FyxSkeletonAnimation* countdown = nullptr;        ///< the 3-2-1 before play
    Curtain* curtainJson = nullptr;                   ///< the loading curtain
    engine::WeakRef<YolModalDialog> toolPopDialog;    ///< the start dialog (games 1-8)
    float savedPercentage = 0.f;                      ///< the bar's percentage kept while paused
    FyxSkeletonAnimation* addTimeCountdown = nullptr; ///< the 3-2-1 before bonus time
    bool newRecord = false;              ///< this game stored a new best score
    bool gameOver = false;               ///< the end-of-game sequence has started
    bool paused = true;                  ///< play is paused
    engine::WeakRef<YolModalDialog> pauseDialog;
    std::vector<FyxSprite*> pauseButtons;  ///< resume, restart, map, help, sound
    int rollScore = 0;                   ///< score counted up on the results
    int rollGold = 0;                    ///< coins counted up on the results
    int goldRollTicks = 0;
    int scoreRollTicks = 0;
    FyxSkeletonAnimation* timesUpSkeleton = nullptr;  ///< the results' "over" animation
    std::vector<FyxSkeletonAnimation*> resultStars;   ///< one per star earned
    int toolUses = 0;                    ///< power-ups used in this game
    FyxSprite* toolButton = nullptr;     ///< "items" of the power-up group
    engine::WeakRef<YolModalDialog> helpDialog;
    bool helpClickable = false;          ///< the first-time help may be dismissed
    engine::WeakRef<YolModalDialog> timesUpDialog;
    engine::LabelTTF* toolAmountLabel = nullptr;      ///< "amount" of the start dialog
    engine::WeakRef<FyxLayerJson> timesUpJson;        ///< "game/json/timeUp.json"
    engine::WeakRef<YolModalDialog> bonusTimeDialog;
    bool bonusTimeOffered = true;        ///< bonus time may still be offered
    int comboCount = 0;                  ///< consecutive successes; the game counts them
    bool doubleScore = false;            ///< double-score mode is on
    std::vector<FyxSprite*> bonusLights; ///< the marquee lights
    engine::WeakRef<YolModalDialog> goldPopDialog;    ///< not enough coins
    engine::WeakRef<FyxLayerJson> freeToolJson;       ///< the free offer (forgotten when it ends)
    engine::ProgressTimer* freeToolBar = nullptr;     ///< its time bar

private:
    /// The score pop-up of both kinds: text in the score font rises and fades from point (world
    /// coordinates), with the shine and the sparks after its first step. Nothing without a scene
    /// file.
    void flyScoreText(const std::string& text, engine::Vec2 point);
    /// Standard placement of a dialog's layer: anchor at its centre (counted for position), scale
    /// TO_SCALE_HEIGHT, at the window centre.
    static void placeStandard(engine::Node* layer);
    /// A scene file's layer with standard placement, or null (logged).
    FyxLayerJson* loadDialogFile(const std::string& file);
    /// Wraps content in a modal dialog added to the base layer at z.
    YolModalDialog* wrapDialog(FyxLayerJson* content, int z);
    /// Wires a dialog button: click handler, priority, swallowing, user tag. Nothing for a key the
    /// file lacks (logged by the file).
    void wireButton(FyxLayerJson* file, const std::string& key,
                    void (PBase::*handler)(engine::Node*, engine::Touch*), int userTag, int priority);
    /// Runs the steps in sequence on the flow node (never paused).
    void runFlow(std::initializer_list<engine::FiniteTimeAction*> steps);
    /// A step of runFlow calling fn (guarded by this layer).
    engine::FiniteTimeAction* call(std::function<void()> fn);
    /// Play begins: resume, power-up enabled, the hook, the clock.
    void startPlay();
    /// The pause dialog opens (the pause button's and the notification's common part).
    void openPauseDialog();
    /// Writes the score into both labels.
    void writeScoreLabels();
    /// Writes the clock label.
    void writeClockLabel();
    /// Score + points, clamped to the int range, without going below 0.
    void addToScore(int64_t points);
    /// The percentage of the bar for the current score.
    float barPercentForScore() const;
    /// One step of a light's blink (kind 100: the "01" pictures, others the "02" ones).
    void blinkLight(engine::Node* light, int kind);
    /// The picture of a light of kind at step 1..3.
    static std::string lightPicture(int kind, int step);
    /// The stock of power-ups of this game.
    int toolStock();
    /// The results label (a bitmap label replaced in or a plain one) of key.
    void setResultText(const std::string& key, const std::string& text);
    /// A node of the results file, or null.
    engine::Node* resultNode(const std::string& key) const;

    engine::Node* flow_ = nullptr;               ///< runs the flow's timed steps; never paused
    engine::WeakRef<FyxSprite> firstHelp_;       ///< the first-time help picture while shown
    PBaseState state_ = PBaseState::Building;
    int score_ = 0;                              ///< the score (the labels show it)
    int clockTenths_ = 0;                        ///< the remaining time in tenths of a second
    int milestone_ = 1;                          ///< next 10000-step of addFractionLableOther
    float progressTarget_ = 0.f;                 ///< where the bar runs to
    bool effectsPaused_ = false;                 ///< pauseGame paused the playing effects
    bool endCoinsCredited_ = false;              ///< the end-of-game coins are in the store
    int resultScoreShown_ = 0;                   ///< what the results' score label counts up
    int resultGoldShown_ = 0;                    ///< what the results' gold label counts up
    int64_t playClockStart_ = 0;                 ///< monotonic ms when the layer was made
    int64_t playClockPausedAt_ = 0;              ///< when the current pause began
    int64_t playClockPausedTotal_ = 0;           ///< ms spent paused so far
    bool playClockPaused_ = true;                ///< paused since construction
    engine::Vec2 freeToolHome_;                  ///< where the free offer stands (the window centre)
    bool freeOfferStarted_ = false;              ///< the free offer was made in this game
};
