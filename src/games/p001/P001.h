#pragma once
/// @file P001.h
/// The clam game, the park's first attraction ("ClownfishTracking", scene id GAME_TYPE_P001): a
/// shell game under water. A row of clams opens and shows the clownfish in one of them, the clams
/// close and change places in quick swaps, and the player has a limited time to tap the clam that
/// hides the fish. A right tap scores (through the combo rule) and adds the whole seconds left to
/// the clock; a wrong tap or running out of time ends the level. Each level brings more clams (3,
/// 4, 5, then 3 again), more and faster swaps and less time to choose (P001Level); every third
/// level the fish also pays coins. The power-up hides every clam but the fish's. Everything else
/// (clock, score, stars, results, pause dialog, power-up stock) is the mini-game base's (PBase).
///
///     GameManager::sharedGameManager()->registerSceneBuilder(GAME_TYPE_P001, [] { return P001::scene(); });
///
/// ## One level
///
/// intro (every clam opens for 1 s, the fish clam showing the fish, then closes) → shuffle
/// (swapsPerLevel swaps of swapDuration seconds; each swaps the clam layers of two neighbouring
/// places, see P001Shuffle) → choice (the clams take taps; the bar "progressBar" shrinks over
/// choiceTime seconds with the marker "progressBird" riding its end, P001ChoiceTimer) → reaction
/// (the fish jumps for joy, a wrong clam snaps shut, or on a time-out the fish clam shows itself)
/// → 0.1 s after the reaction's animation the row slides out and the next level's row slides in.
///
/// The fish clam is one skeleton ("game/skeleton/p001/fish") that stands in for the ordinary clam
/// of the place the fish is drawn for (hiddenShell) and takes its key in the scene file, so
/// "clam0" + n + fishPlace always names the fish clam and it moves with its place's layer. Clam
/// nodes carry user data 300 (the fish clam) or 301 and a tag telling their animation step
/// (kTagOpening ... kTagDone).
///
/// ## Pausing
///
/// The base pauses the game layer and the direct children of the scene file (the clam layers and
/// their moves); this game also pauses the scene file itself (the intro sequence), the clams that
/// are not idling shut, and the bubbles, and takes the clams' clicks away until play resumes. A
/// pause during the choice does not eat choice time, and no pause outside a choice gives a later
/// choice extra time.
///
/// Ownership: the scene tree owns the nodes; the game retains the fish clam and the clam it stands
/// in for (one of them is always out of the tree) and its configuration row. Game thread only.

#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/base/Ref.h"
#include "engine/math/Vec2.h"
#include "games/p001/P001ChoiceTimer.h"
#include "games/p001/P001Level.h"
#include "games/p001/P001Shuffle.h"
#include "minigame/PBase.h"
#include "minigame/config/P001Model.h"

namespace engine {
class Node;
class ParticleSystem;
class ProgressTimer;
class Scene;
class Touch;
}  // namespace engine

class FyxLayer;
class FyxSkeletonAnimation;
class FyxSprite;

class P001 : public PBase {
public:
    // --- Constants ----------------------------------------------------------------------------------

    /// User data of the fish clam and of an ordinary clam.
    static constexpr int kFishClamData = 300;
    static constexpr int kShellClamData = 301;
    /// Clam tags: the animation step a clam is in.
    static constexpr int kTagOpening = 200;      ///< "aniOpen" / "aniHappycoin"; then open idle
    static constexpr int kTagClosing = 201;      ///< "aniClose" / "aniCoinclose"; then shut idle
    static constexpr int kTagClosedIdle = 202;   ///< "aniCloseidle"
    static constexpr int kTagFound = 203;        ///< "aniHappy"; then the next level
    static constexpr int kTagFoundCoin = 204;    ///< "aniHappycoin" on a coin level; then the next level
    static constexpr int kTagOpenIdle = 205;     ///< "aniIdle"
    static constexpr int kTagTimedOut = 206;     ///< "aniUnhappy"; then the next level
    static constexpr int kTagWrong = 207;        ///< "aniAttack"; then the next level
    static constexpr int kTagDone = 208;         ///< the reaction ended
    /// Z-orders of the clam layers inside the scene file (a tapped clam comes to the front), of
    /// the background fish, and of the particles on the game layer.
    static constexpr int kClamLayerZOrder = 5;
    static constexpr int kTappedClamZOrder = 7;
    static constexpr int kBackgroundFishZOrder = 2;
    static constexpr int kParticleZOrder = 1000;
    /// The clam skeleton's place inside its layer.
    static constexpr float kClamX = 160.f;
    static constexpr float kClamY = 110.f;
    /// Seconds of the intro: the clams stay open, then closed before the shuffle.
    static constexpr float kOpenSeconds = 1.f;
    static constexpr float kClosedSeconds = 0.5f;
    /// Seconds between a reaction's end and the next level, and before the next row opens.
    static constexpr float kNextLevelDelay = 0.1f;
    static constexpr float kNextRowOpenDelay = 0.3f;
    /// How far and how fast the rows slide out and in between levels.
    static constexpr float kRowSlide = 1500.f;
    static constexpr float kRowSlideSeconds = 0.2f;
    /// The choice marker's x for p percent left: kBirdRightX - p × kBirdTravel / 100.
    static constexpr float kBirdRightX = 848.f;
    static constexpr float kBirdTravel = 861.f;

    // --- Making -------------------------------------------------------------------------------------

    /// A scene holding a new clam game; null when it cannot be built. Autoreleased.
    static engine::Scene* scene();
    /// A new clam game layer; null when init fails. Autoreleased.
    static P001* create();
    ~P001() override;
    /// Builds the game: the base (scene file "game/json/magicShell.json", 60 s, the table's star
    /// scores), the clams of level 1, the choice timer, the bubbles and the background fish.
    bool init() override;

    // --- Hooks of the base --------------------------------------------------------------------------

    int getGameNo() override { return 1; }
    /// Play begins: the first level's intro and shuffle.
    void onStartPlayGame() override;
    /// The game ended: stops the clams, the timers and the swaps; hands the score to the results.
    void onPlayGameOver() override;
    /// Pauses the clams, the intro, the bubbles and the choice timer; clicks off.
    void onPauseSceneInGame() override;
    /// The opposite of onPauseSceneInGame; clicks back on when they were on.
    void onResumeSceneInGame() override;
    /// The power-up: hides every clam but the fish clam.
    void onClickGameToolButton() override;
    /// The base's handler, then music 3 and the looping under-water sound.
    void onEnterTransitionDidFinish() override;

    // --- Steps of the game (kept under these names) --------------------------------------------------

    /// Puts a clam skeleton in every clam place and builds the fish clam.
    void initClamWithSkeleton();
    /// Draws the fish's place for the level and puts the fish clam there.
    void chooseOneClamHaveFish();
    /// Puts the ordinary clam back in place of the fish clam.
    void resetClamFromFishToShell();
    /// Sets the numbers of level (P001Level) and starts a new shuffle count.
    void setGameStatus(int level);
    /// Remembers every clam layer's position as its place.
    void getSavedClamPoint();
    /// Collects the clam layers in place order, click handler set, clicks off.
    void getSavedClamLayer();
    /// Every clam of the row opens (the fish clam with its coin on a coin level).
    void openAllClam();
    /// Every clam of the row closes.
    void closeAllClam();
    /// Starts the shuffle: swapsPerLevel swap steps, swapDuration + 0.01 s apart.
    void startSwapClam();
    /// One swap step (the scheduler's call; the argument is ignored).
    void swapClam(float elapsed);
    /// Moves the clam layers at places first and second to each other's place.
    void swapClam(int first, int second);
    /// The shuffle is over: the clams take taps and the choice timer starts.
    void endSwapClam();
    /// The row's clams take taps; the power-up can be used (the first time in a game the free
    /// offer comes, later the button pulses).
    void clamClickEnable();
    /// The row's clams and the power-up take no taps.
    void clamClickDisable();
    /// A tap on a clam layer.
    void clickClam(engine::Node* node, engine::Touch* touch);
    /// A find: combo + 1, the seconds onto the clock, the points through the combo rule with the
    /// pop-up at point (world).
    void addScoreAndTime(int seconds, engine::Vec2 point);
    /// The time ran out: the fish clam shows itself.
    void openRightClam();
    /// The choice timer's step (every frame during the choice).
    void progressBarUpdate(float elapsed);
    /// Builds the choice bar, hides the timer, puts the trail on the marker.
    void initProgressBar();
    /// The next level: the row slides out, the next row slides in and its intro starts.
    void resetGame();
    /// Puts a bubble skeleton in every bubble place and adds the background fish.
    void initBubbleSkeleton();
    /// The first bubble rises.
    void playBubbleAni();
    /// One of the bubble sounds "bubble1" ... "bubble3".
    static void playBubbleSound();
    /// A bubble finished: another one, drawn at random, rises.
    void onBubbleSkeletonCompleted(engine::Node* node, int track);
    /// A clam finished an animation: the next step by its tag.
    void onClamSkeletonCompleted(engine::Node* node, int track);
    /// The snap sound of a wrong clam.
    static void playEffectHited();

    // --- What tests and tools read ---------------------------------------------------------------------

    int getLevel() const { return level; }
    int getClamCount() const { return clamCount; }
    int getSwapsPerLevel() const { return swapsPerLevel; }
    float getSwapDuration() const { return swapDuration; }
    int getPointsFactor() const { return pointsFactor; }
    float getChoiceTime() const { return choiceTime; }
    bool isCoinLevel() const { return level % 3 == 0; }
    int getSwapsDone() const { return swapsDone; }
    /// The place (1-based) of the clam with the fish.
    int getFishPlace() const { return fishPlace; }
    FyxSkeletonAnimation* getFishClam() const { return fishClam.get(); }
    FyxSkeletonAnimation* getHiddenShell() const { return hiddenShell.get(); }
    /// The clam layers of n clams (3, 4, 5) in the order of the places they now occupy.
    const std::vector<FyxLayer*>& getClamLayers(int n) const;
    /// The positions of the places of n clams, in place order.
    const std::vector<engine::Vec2>& getSlotPositions(int n) const;
    /// The clam node at place i (1-based) of the current row, wherever its layer went.
    FyxSkeletonAnimation* getClamAtPlace(int i) const;
    engine::Node* getChoiceLayer() const { return choiceLayer; }
    engine::ProgressTimer* getChoiceBar() const { return choiceBar; }
    FyxSprite* getChoiceBird() const { return choiceBird; }
    engine::ParticleSystem* getBirdParticles() const { return birdParticles; }
    /// A choice is open: the clams take taps and the timer runs.
    bool isChoosing() const { return choiceTimer.isRunning(); }
    const P001ChoiceTimer& getChoiceTimer() const { return choiceTimer; }
    const std::vector<FyxSkeletonAnimation*>& getBubbles() const { return bubbles; }
    FyxSkeletonAnimation* getBackgroundFish() const { return backgroundFish; }
    P001Model* getConfig() const { return config.get(); }
    int getComboCount() const { return comboCount; }
    bool isGameEnded() const { return gameEnded; }

protected:
    P001() = default;

private:
    /// The clam node of key "clam0" + n + i, or null.
    FyxSkeletonAnimation* clamNode(int n, int i) const;
    /// The layer of key "clamLayer0" + n + i, or null.
    FyxLayer* clamLayer(int n, int i) const;
    /// Plays name once on the clam's track 0 and sets its tag.
    static void playClam(FyxSkeletonAnimation* clam, const char* name, int tag);
    /// Stops the choice timer's step, the timer and the marker's trail.
    void stopChoice();
    /// The intro and shuffle of the current row after delay seconds (on the scene file).
    void runIntro(float delay);

    std::vector<engine::Vec2> slotPositions3, slotPositions4, slotPositions5;
    std::vector<FyxLayer*> clamLayers3, clamLayers4, clamLayers5;
    int clamCount = 3;
    float swapDuration = 0.4f;
    int swapsPerLevel = 5;
    int pointsFactor = 1;
    float choiceTime = 6.5f;
    int level = 1;
    int swapsDone = 0;
    bool freeToolOffered = false;
    P001Shuffle shuffle;                          ///< holds lastSwapIndex
    int fishPlace = -1;
    engine::Ref<FyxSkeletonAnimation> fishClam;   ///< the clam with the fish (owned)
    engine::Ref<FyxSkeletonAnimation> hiddenShell;///< the ordinary clam it stands in for (owned)
    engine::Node* choiceLayer = nullptr;          ///< "progress"
    engine::ProgressTimer* choiceBar = nullptr;   ///< the bar on "progressBar"'s picture
    FyxSprite* choiceBird = nullptr;              ///< "progressBird"
    engine::ParticleSystem* birdParticles = nullptr;
    P001ChoiceTimer choiceTimer;                  ///< choiceStart and pauseMark
    bool gameEnded = false;
    bool firstShuffle = true;
    engine::SoundId instructionSound = engine::kInvalidSoundId;  ///< the instruction voice
    bool clickableBeforePause = false;
    bool inGamePause = false;                     ///< between onPauseSceneInGame and onResumeSceneInGame
    engine::Ref<P001Model> config;
    std::vector<FyxSkeletonAnimation*> bubbles;   ///< in the order of their places
    FyxSkeletonAnimation* backgroundFish = nullptr;
};
