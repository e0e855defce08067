// P001, the clam game: building, the level's intro and shuffle, the choice, taps, the power-up,
// pause and the end of the game.

#include "games/p001/P001.h"

#include <algorithm>
#include <string>

#include "app/Common.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "fyx/nodes/FyxLayer.h"
#include "fyx/nodes/FyxSprite.h"
#include "fyx/scenefile/FyxLayerJson.h"
#include "fyx/skeleton/FyxSkeletonAnimation.h"
#include "fyx/utils/FyxUtils.h"
#include "minigame/config/P001Config.h"
#include "state/GameManager.h"

namespace {

constexpr const char* kTag = "FyxUtils";

// scene-file: game/json/magicShell.json
constexpr const char* kSceneFile = "game/json/magicShell.json";
constexpr const char* kShellJson = "game/skeleton/p001/magicshell.json";
constexpr const char* kShellAtlas = "game/skeleton/p001/magicshell.atlas";
constexpr const char* kFishJson = "game/skeleton/p001/fish.json";
constexpr const char* kFishAtlas = "game/skeleton/p001/fish.atlas";
constexpr const char* kBubbleJson = "game/skeleton/p001/qipao.json";
constexpr const char* kBubbleAtlas = "game/skeleton/p001/qipao.atlas";
constexpr const char* kBackgroundFishJson = "game/skeleton/p003/p003bgfish2.json";
constexpr const char* kBackgroundFishAtlas = "game/skeleton/p003/p003bgfish2.atlas";
constexpr const char* kTrailParticles = "particles/P001_2.plist";
constexpr const char* kTimeParticles = "particles/P001.plist";

/// The action tag of a clam layer's swap move, so a new swap replaces a move still running.
constexpr int kSwapMoveTag = 3001;
/// The music of the clam game.
constexpr int kMusic = 3;
/// Seconds between a wrong clam's tap and its snap sound.
constexpr float kSnapSoundDelay = 0.7f;
/// Where the marker's trail starts, in the marker's own space.
const engine::Vec2 kTrailOffset(39.f, -20.f);
/// The particles flying to the clock take this long.
constexpr float kTimeParticlesSeconds = 0.5f;
/// A swap step comes this much later than the swap before it ends.
constexpr float kSwapGap = 0.01f;

// scene-keys: clamLayer031 clamLayer032 clamLayer033 clamLayer041 clamLayer042 clamLayer043 clamLayer044
// scene-keys: clamLayer051 clamLayer052 clamLayer053 clamLayer054 clamLayer055
std::string layerKey(int n, int i) { return "clamLayer0" + std::to_string(n) + std::to_string(i); }
// scene-keys: clam031 clam032 clam033 clam041 clam042 clam043 clam044 clam051 clam052 clam053 clam054 clam055
std::string clamKey(int n, int i) { return "clam0" + std::to_string(n) + std::to_string(i); }

// Shared empty results for clam counts outside 3 to 5. They live as long as the program, so the
// getters can return a reference to them and callers can check the size instead of a null.
const std::vector<engine::Vec2> kNoPositions;
const std::vector<FyxLayer*> kNoLayers;

}  // namespace

// =============================================================================================
// Making
// =============================================================================================

engine::Scene* P001::scene() { return sceneOf<P001>(); }

// Builds in two steps, because init() can fail: a failed game is deleted and null returned. A
// finished one is autoreleased, so a caller that keeps it must retain it or hand it to an owner
// that does.
P001* P001::create() {
    auto* game = new P001();
    if (!game->init()) {
        delete game;
        return nullptr;
    }
    game->autorelease();
    return game;
}

P001::~P001() = default;

// The order of the steps matters. Slots and layers are read while the scene still has its loaded
// layout, setGameStatus() needs config and sets the clamCount that chooseOneClamHaveFish() draws
// from, and initClamWithSkeleton() has to create the fish clam before it can be hidden in the row.
bool P001::init() {
    if (!PBase::init()) return false;
    FyxUtils::randomize();
    config = GameManager::sharedGameManager()->getP001Config()->getGameModel();
    if (!initSceneWithJson(kSceneFile, true, 60.f, config->threeStarScore)) return false;
    setStartFaction(config->oneStarScore, config->twoStarScore, config->threeStarScore);

    // The power-up button goes to the bottom right corner, clear of the clams.
    if (toolJson) {
        engine::Director* director = engine::Director::getInstance();
        const engine::Size win = director->getWinSize();
        const engine::Vec2 origin = director->getVisibleOrigin();
        // With a window 1136 wide and the visible origin at (0, 0), the button lands at (1036,
        // 50).
        toolJson->setPosition(engine::Vec2(win.width - origin.x - 100.f, origin.y + 50.f));
    }

    // Must run before anything moves the clams: swaps and row slides aim at these saved slots, so
    // a later reading would store shuffled or off-screen places.
    getSavedClamPoint();
    getSavedClamLayer();
    setGameStatus(1);
    initProgressBar();
    initClamWithSkeleton();
    chooseOneClamHaveFish();
    initBubbleSkeleton();
    playBubbleAni();
    return true;
}

void P001::onEnterTransitionDidFinish() {
    PBase::onEnterTransitionDidFinish();
    Common::stopAndPlayBgMusic(kMusic);
    FyxUtils::playEffect("underwater_background", true);
}

// =============================================================================================
// Lookups
// =============================================================================================

FyxSkeletonAnimation* P001::clamNode(int n, int i) const {
    // The key names a fixed layer of the scene, not a slot. After a swap clamNode(3, 1) still
    // finds "clam031", wherever its layer has moved to; getClamAtPlace() is the lookup that
    // follows the shuffled list.
    return sceneJson ? sceneJson->getSubSkeletonByKey(clamKey(n, i)) : nullptr;
}

FyxLayer* P001::clamLayer(int n, int i) const {
    return sceneJson ? sceneJson->getSubLayerByKey(layerKey(n, i)) : nullptr;
}

// Returns the row's layers in slot order, which the shuffle changes. Entry 0 is the layer standing
// in the first slot now, not the one whose key ends in 1.
const std::vector<FyxLayer*>& P001::getClamLayers(int n) const {
    if (n < 3 || n > 5) return kNoLayers;
    return n == 3 ? clamLayers3 : n == 4 ? clamLayers4 : clamLayers5;
}

const std::vector<engine::Vec2>& P001::getSlotPositions(int n) const {
    if (n < 3 || n > 5) return kNoPositions;
    return n == 3 ? slotPositions3 : n == 4 ? slotPositions4 : slotPositions5;
}

// Places count from 1, so place 1 reads layers[0]. The skeleton has to be the layer's first child;
// an empty layer, another kind of node in front or a place outside the row gives null.
FyxSkeletonAnimation* P001::getClamAtPlace(int i) const {
    const std::vector<FyxLayer*>& layers = getClamLayers(clamCount);
    if (i < 1 || i > static_cast<int>(layers.size()) || !layers[i - 1]) return nullptr;
    const std::vector<engine::Node*>& children = layers[i - 1]->getChildren();
    return children.empty() ? nullptr : dynamic_cast<FyxSkeletonAnimation*>(children.front());
}

// Plays the animation once on track 0. The tag is the clam's state: onClamSkeletonCompleted()
// reads it when the animation ends to decide what follows, so every one-shot animation needs its
// tag set along with it.
void P001::playClam(FyxSkeletonAnimation* clam, const char* name, int tag) {
    if (!clam) return;
    clam->setTag(tag);
    clam->playAnimation(name, false, 0);
}

// =============================================================================================
// Building
// =============================================================================================

void P001::getSavedClamPoint() {
    // A missing layer still adds a zero position, so slot i stays at index i - 1 for the slots
    // behind it.
    for (int n = 3; n <= 5; ++n) {
        std::vector<engine::Vec2>& slots = n == 3 ? slotPositions3 : n == 4 ? slotPositions4 : slotPositions5;
        slots.clear();
        for (int i = 1; i <= n; ++i) {
            FyxLayer* layer = clamLayer(n, i);
            slots.push_back(layer ? layer->getPosition() : engine::Vec2());
        }
    }
}

// Rebuilds the three lists in key order, which drops whatever order the last shuffle left. It also
// disables every layer, so taps stay closed until clamClickEnable(). init() calls it once and
// resetGame() calls it again for each new level.
void P001::getSavedClamLayer() {
    for (int n = 3; n <= 5; ++n) {
        std::vector<FyxLayer*>& layers = n == 3 ? clamLayers3 : n == 4 ? clamLayers4 : clamLayers5;
        layers.clear();
        for (int i = 1; i <= n; ++i) {
            FyxLayer* layer = clamLayer(n, i);
            if (!layer) {
                engine::log(engine::LogLevel::Warning, kTag, "%s: %s", "P001::getSavedClamLayer",
                            ("no clam layer " + layerKey(n, i)).c_str());
                continue;
            }
            layer->setOnClick(this, &P001::clickClam);
            layer->setSwallowsTouches(true);
            // The clam's own reaction is the feedback; a tint would grey it mid-animation.
            layer->noClickMoveEffect();
            layer->setEnabled(false, true);
            layers.push_back(layer);
        }
    }
}

// Copies the level's numbers into the members the round reads. The level kept is the one
// forLevel() returns, not the argument. As clamCount changes here, anything still to be done with
// the old row needs the old count saved beforehand.
void P001::setGameStatus(int newLevel) {
    const P001Level l = P001Level::forLevel(newLevel, config->choiceTimeOffset, config->minChoiceTime);
    level = l.level;
    clamCount = l.clamCount;
    swapsPerLevel = l.swapsPerLevel;
    pointsFactor = l.pointsFactor;
    swapDuration = l.swapDuration;
    choiceTime = l.choiceTime;
    swapsDone = 0;
}

void P001::initProgressBar() {
    if (!sceneJson) return;
    choiceLayer = sceneJson->getSubNodeByKey("progress");
    if (FyxSprite* picture = sceneJson->getSubSpriteByKey("progressBar")) {
        // The timer draws with the picture and then replaces it under the key "progressBar", so
        // the bar keeps its place in the layout.
        choiceBar = engine::ProgressTimer::create(picture);
        choiceBar->setType(engine::ProgressTimer::Type::Bar);
        // Full, shrinking towards its right end: the left end moves right as time runs out.
        choiceBar->setMidpoint(engine::Vec2(1.f, 0.f));
        // Only the width follows the percentage. Together with the midpoint at the right end, 25
        // per cent shows the right quarter of the picture.
        choiceBar->setBarChangeRate(engine::Vec2(1.f, 0.f));
        choiceBar->setPercentage(100.f);
        sceneJson->replaceSubNode("progressBar", choiceBar, true);
    }
    if (choiceLayer) choiceLayer->setVisible(false);
    choiceBird = sceneJson->getSubSpriteByKey("progressBird");
    if (choiceBird) {
        // The trail is a child of the marker and so moves with it. progressBarUpdate() starts it
        // again for each choice, because stopChoice() stops it.
        birdParticles = engine::ParticleSystem::create(kTrailParticles);
        if (birdParticles) {
            birdParticles->setPosition(kTrailOffset);
            choiceBird->addChild(birdParticles, kParticleZOrder);
        }
    }
}

// Puts a skeleton in place of each clam node of the three rows and creates one extra clam, the
// fish clam, which stays out of the scene until chooseOneClamHaveFish() exchanges it for a shell.
// Only the row of three starts its idle here; resetGame() starts it for the row of each later
// level.
void P001::initClamWithSkeleton() {
    if (!sceneJson) return;
    FyxSkeletonAnimation* first = nullptr;
    for (int n = 3; n <= 5; ++n) {
        for (int i = 1; i <= n; ++i) {
            const std::string key = clamKey(n, i);
            if (!sceneJson->getSubNodeByKey(key)) continue;
            // One parse for all twelve clams: the others share the first one's data.
            FyxSkeletonAnimation* clam = first ? first->cloneWithSkeletonData(false)
                                               : FyxSkeletonAnimation::createWithFile(kShellJson, kShellAtlas);
            if (!first) first = clam;
            sceneJson->replaceSubNode(key, clam, false);
            clam->setPosition(engine::Vec2(kClamX, kClamY));
            clam->setOnSkeletonCompleted(this, &P001::onClamSkeletonCompleted);
            // The user data, not the pointer or the key, tells shells from the fish clam. Opening,
            // closing and the tap reaction all go by it, so a clam built without it would react
            // wrongly.
            Common::setUserDataAsInt(clam, kShellClamData);
            clam->setTag(kTagClosedIdle);
            if (n == 3) {
                clam->setToSetupPose();
                clam->playAnimation("aniCloseidle", true, 0);
            }
        }
    }
    fishClam = FyxSkeletonAnimation::createWithFile(kFishJson, kFishAtlas);
    fishClam->setOnSkeletonCompleted(this, &P001::onClamSkeletonCompleted);
    fishClam->playAnimation("aniCloseidle", true, 0);
    Common::setUserDataAsInt(fishClam.get(), kFishClamData);
    fishClam->setTag(kTagClosedIdle);
}

// Places run from 1 to clamCount. With clamCount 4 and a draw of 2, fishPlace is 3 and the fish
// clam takes over the key "clam043". fishPlace is a key number and stays valid while the layers
// are shuffled.
void P001::chooseOneClamHaveFish() {
    if (!sceneJson || !fishClam) return;
    fishPlace = 1 + FyxUtils::randomInt(clamCount);
    const std::string key = clamKey(clamCount, fishPlace);
    FyxSkeletonAnimation* shell = sceneJson->getSubSkeletonByKey(key);
    // If the fish clam already sits under this key there is nothing to exchange. Going on would
    // store it as its own hidden shell, and the real shell could not be put back.
    if (!shell || shell == fishClam.get()) return;
    // Remembered before the exchange takes the shell out of the scene, because
    // resetClamFromFishToShell() has to put this same shell back.
    hiddenShell = shell;
    // The fish clam takes the shell's key, place, scale, rotation, parent, z-order and tag.
    sceneJson->replaceSubNode(key, fishClam.get(), true);
    fishClam->setTag(kTagClosedIdle);
    fishClam->stopAllActions();
    fishClam->setSlotsToSetupPose();
}

// Undoes chooseOneClamHaveFish(). The key is looked up from the fish clam itself, so this works
// whatever clamCount is by now. It has to run before the next choice of a clam, which overwrites
// hiddenShell. An empty key means that the fish clam is not in the scene.
void P001::resetClamFromFishToShell() {
    if (!sceneJson || !fishClam || !hiddenShell) return;
    const std::string key = sceneJson->getSubKeyByNode(fishClam.get());
    if (key.empty()) return;
    sceneJson->replaceSubNode(key, hiddenShell.get(), true);
    hiddenShell->setTag(kTagClosedIdle);
}

void P001::initBubbleSkeleton() {
    if (!sceneJson) return;
    engine::Node* places = sceneJson->getSubNodeByKey("bubblePointLayer");
    const int count = places ? static_cast<int>(places->getChildrenCount()) : 0;
    FyxSkeletonAnimation* first = nullptr;
    bubbles.clear();
    // scene-keys: bubble%d 1..6
    for (int k = 1; k <= count; ++k) {
        const std::string key = "bubble" + std::to_string(k);
        if (!sceneJson->getSubNodeByKey(key)) continue;
        // As with the clams, the first bubble is loaded from file and the others are cloned from
        // it with shared skeleton data.
        FyxSkeletonAnimation* bubble = first ? first->cloneWithSkeletonData(false)
                                             : FyxSkeletonAnimation::createWithFile(kBubbleJson, kBubbleAtlas);
        if (!first) first = bubble;
        bubble->setOnSkeletonCompleted(this, &P001::onBubbleSkeletonCompleted);
        sceneJson->replaceSubNode(key, bubble, true);
        bubbles.push_back(bubble);
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    backgroundFish = FyxSkeletonAnimation::createWithFile(kBackgroundFishJson, kBackgroundFishAtlas);
    backgroundFish->setPosition(engine::Vec2(win.width / 2.f + 100.f, win.height * 0.75f));
    backgroundFish->setScale(0.5f);
    sceneJson->addChild(backgroundFish, kBackgroundFishZOrder);
    // The two animations loop on separate tracks, 0 and 1, so they play at the same time instead
    // of replacing each other.
    backgroundFish->playAnimation("anifish1", true, 0);
    backgroundFish->playAnimation("anifish2", true, 1);
}

// Starts the chain of bubbles: this one plays once, and its completion lets
// onBubbleSkeletonCompleted() start the next. Without this first call no bubble would ever play.
void P001::playBubbleAni() {
    FyxSkeletonAnimation* bubble = sceneJson ? sceneJson->getSubSkeletonByKey("bubble1") : nullptr;
    if (!bubble) return;
    bubble->setScale(2.f);
    bubble->playAnimation("aniMation", false, 0);
    playBubbleSound();
}

void P001::playBubbleSound() {
    // asset-sounds: bubble1 bubble2 bubble3
    FyxUtils::playEffect("bubble" + std::to_string(1 + FyxUtils::randomInt(3)));
}

// Each finished bubble starts one other, picked at random, so a single chain goes on for the whole
// game. The same bubble may be picked twice in a row. With no bubbles the chain ends before the
// draw from an empty list.
void P001::onBubbleSkeletonCompleted(engine::Node*, int) {
    if (bubbles.empty()) return;
    FyxSkeletonAnimation* next = bubbles[FyxUtils::randomInt(static_cast<int>(bubbles.size()))];
    next->setScale(2.f);
    next->playAnimation("aniMation", false, 0);
    playBubbleSound();
}

// =============================================================================================
// A level: intro, shuffle, choice
// =============================================================================================

void P001::onStartPlayGame() {
    swapsDone = 0;
    // The power-up stays off through intro and shuffle; clamClickEnable() turns it on when the
    // choice opens.
    setToolDisable();
    runIntro(0.f);
}

// Shows the clams open, shuts them and then starts the shuffle. The sequence runs on sceneJson, so
// pausing that node holds the intro as well. The delay lets a new row slide in first; the first
// level passes 0 and opens at once.
void P001::runIntro(float delay) {
    if (!sceneJson) return;
    std::vector<engine::FiniteTimeAction*> steps;
    if (delay > 0.f) steps.push_back(engine::DelayTime::create(delay));
    steps.push_back(engine::CallFunc::create(this, &P001::openAllClam));
    steps.push_back(engine::DelayTime::create(kOpenSeconds));
    steps.push_back(engine::CallFunc::create(this, &P001::closeAllClam));
    steps.push_back(engine::DelayTime::create(kClosedSeconds));
    steps.push_back(engine::CallFunc::create(this, &P001::startSwapClam));
    sceneJson->runAction(engine::Sequence::create(steps));
}

// Shows the player where the fish is. On a coin level the fish clam opens with its coin animation.
// The opening tag makes the completion handler go on to the looping open idle.
void P001::openAllClam() {
    for (int i = 1; i <= clamCount; ++i) {
        FyxSkeletonAnimation* clam = clamNode(clamCount, i);
        if (!clam) continue;
        clam->setToSetupPose();
        const bool fish = Common::getUserDataAsInt(clam) == kFishClamData;
        playClam(clam, fish && isCoinLevel() ? "aniHappycoin" : "aniOpen", kTagOpening);
        FyxUtils::playEffect("sfx_game01_1");
    }
}

void P001::closeAllClam() {
    for (int i = 1; i <= clamCount; ++i) {
        FyxSkeletonAnimation* clam = clamNode(clamCount, i);
        if (!clam) continue;
        // Clears the pose left by the open idle before the closing animation starts. When that
        // ends, the closing tag leads to the looping closed idle.
        clam->setToSetupPose();
        const bool fish = Common::getUserDataAsInt(clam) == kFishClamData;
        playClam(clam, fish && isCoinLevel() ? "aniCoinclose" : "aniClose", kTagClosing);
        FyxUtils::playEffect("sfx_game01_2");
    }
}

void P001::startSwapClam() {
    swapsDone = 0;
    // Without swaps the choice opens at once. The test also guards the cast below, where 0 - 1
    // would turn into a huge unsigned repeat count.
    if (swapsPerLevel <= 0) {
        endSwapClam();
        return;
    }
    // The repeat count excludes the first call: 4 swaps are scheduled with 3 repeats. With a swap
    // of 0.4 seconds the steps come 0.41 seconds apart, so each move ends before the next begins.
    // The cast picks the float overload of swapClam().
    schedule(engine::Handler<void(float)>(this, static_cast<void (P001::*)(float)>(&P001::swapClam)),
             swapDuration + kSwapGap, static_cast<unsigned>(swapsPerLevel - 1));
}

// One shuffle step. The moves are started first, while the list still holds the order before the
// swap; only then is the swap applied to the list, so that the next step finds each layer under
// its new slot.
void P001::swapClam(float) {
    std::vector<FyxLayer*>& layers = clamCount == 3 ? clamLayers3 : clamCount == 4 ? clamLayers4 : clamLayers5;
    const P001Shuffle::Swap s = shuffle.nextSwap(clamCount);
    swapClam(s.first, s.second);
    P001Shuffle::apply(layers, s);
}

// Indices count from 0. For 0 and 2, layers[0] moves to slots[2] and layers[2] to slots[0]; the
// slots themselves never change. A pair out of range moves nothing but still counts, so the level
// reaches its choice all the same.
void P001::swapClam(int first, int second) {
    ++swapsDone;
    const std::vector<FyxLayer*>& layers = getClamLayers(clamCount);
    const std::vector<engine::Vec2>& slots = getSlotPositions(clamCount);
    const int n = static_cast<int>(std::min(layers.size(), slots.size()));
    if (first >= 0 && second >= 0 && first < n && second < n) {
        // Each layer goes to the other's place.
        const std::pair<int, int> moves[] = {{first, second}, {second, first}};
        for (const auto& [from, to] : moves) {
            FyxLayer* layer = layers[from];
            if (!layer) continue;
            layer->stopActionByTag(kSwapMoveTag);
            if (engine::Action* move = layer->runActionMoveTo(swapDuration, slots[to])) move->setTag(kSwapMoveTag);
        }
    }
    FyxUtils::playEffect("sfx_game01_3");
    // After the last swap the choice waits until the layers have arrived. The wait runs on the
    // game node, so stopAllActions() at the end of the game cancels it.
    if (swapsDone == swapsPerLevel)
        runAction(engine::Sequence::create(
            {engine::DelayTime::create(swapDuration), engine::CallFunc::create(this, &P001::endSwapClam)}));
}

// Opens the choice. The timer has to start before the direct call of progressBarUpdate(), which
// returns at once while the timer is not running.
void P001::endSwapClam() {
    if (gameEnded) return;
    clamClickEnable();
    choiceTimer.start(FyxUtils::millisecond(), choiceTime);
    if (choiceLayer) choiceLayer->setVisible(true);
    // The bar and marker show a full choice from the first frame the timer is seen.
    progressBarUpdate(0.f);
    // An interval of 0 calls the update every frame, until stopChoice() unschedules it.
    schedule(engine::Handler<void(float)>(this, &P001::progressBarUpdate), 0.f);
    if (firstShuffle) {
        // Spoken in the first choice only. The sound id is kept so that a tap can cut the
        // instruction short.
        instructionSound = FyxUtils::playEffect("DUB_Narratage_2");
        firstShuffle = false;
    }
}

// Opens taps and the power-up. The first call ever plays the prompt and, 0.3 seconds later, offers
// the free use; later calls play only the prompt. A resume in the middle of a choice comes through
// here too, so it repeats the prompt.
void P001::clamClickEnable() {
    for (int i = 1; i <= clamCount; ++i)
        if (FyxLayer* layer = clamLayer(clamCount, i)) layer->setEnabled(true, true);
    setToolEnable();
    if (!freeToolOffered) {
        freeToolOffered = true;
        if (sceneJson)
            sceneJson->runAction(engine::Sequence::create(
                {engine::CallFunc::create(engine::Handler<void()>(this, [this] { playToolPromptAni(); })),
                 engine::DelayTime::create(0.3f),
                 engine::CallFunc::create(engine::Handler<void()>(this, [this] { playGetFreeUseTool(); }))}));
    } else {
        playToolPromptAni();
    }
}

void P001::clamClickDisable() {
    for (int i = 1; i <= clamCount; ++i)
        if (FyxLayer* layer = clamLayer(clamCount, i)) layer->setEnabled(false, true);
    setToolDisable();
}

// Shared by a tap, a time-out and the end of the game. It does not touch the layers, so callers
// shut off taps themselves with clamClickDisable().
void P001::stopChoice() {
    unschedule(engine::Handler<void(float)>(this, &P001::progressBarUpdate));
    choiceTimer.stop();
    if (birdParticles) birdParticles->stopSystem();
}

void P001::progressBarUpdate(float) {
    if (!choiceTimer.isRunning()) return;
    // The raw value decides whether time is up; the clamped one is only for drawing, so a late
    // frame cannot push the bar or the marker past its end.
    const float p = choiceTimer.percentLeft(FyxUtils::millisecond());
    const float shown = std::clamp(p, 0.f, 100.f);
    if (choiceBar) choiceBar->setPercentage(shown);
    // The marker moves right as time runs out: at 100 per cent it stands kBirdTravel left of
    // kBirdRightX, at 25 per cent a quarter of that, and at 0 on kBirdRightX itself.
    if (choiceBird) choiceBird->setPositionX(kBirdRightX - shown * kBirdTravel / 100.f);
    if (birdParticles && !birdParticles->isActive()) birdParticles->resetSystem();
    if (p > 0.f) return;
    // Time is up. Stopping the choice first unschedules this update, so the time-out is handled
    // once.
    stopChoice();
    FyxUtils::playEffect("sfx_general_08");
    clamClickDisable();
    openRightClam();
}

// Shows where the fish was after a time-out. The tag sends the end of the animation down the same
// path as a tap, so the next level follows here too.
void P001::openRightClam() {
    playClam(fishClam.get(), "aniUnhappy", kTagTimedOut);
    playUnhappyEffect(3.f);
    if (birdParticles) birdParticles->stopSystem();
}

// =============================================================================================
// Taps and reactions
// =============================================================================================

void P001::clickClam(engine::Node* node, engine::Touch*) {
    // One tap per choice: a second finger lifted in the same frame finds the choice closed.
    if (!node || !isChoosing()) return;
    FyxUtils::stopEffect(instructionSound);
    instructionSound = engine::kInvalidSoundId;
    // Read before stopChoice() stops the timer, as the time left becomes the bonus of a find.
    const float secondsLeft = choiceTimer.secondsLeft(FyxUtils::millisecond());
    stopChoice();
    // Lifts the tapped clam above its neighbours for the reaction; onClamSkeletonCompleted() puts
    // the layer back to its normal z-order.
    node->setZOrder(kTappedClamZOrder);
    clamClickDisable();

    const std::vector<engine::Node*>& children = node->getChildren();
    auto* clam = children.empty() ? nullptr : dynamic_cast<FyxSkeletonAnimation*>(children.front());
    if (!clam) return;
    clam->setSlotsToSetupPose();
    if (Common::getUserDataAsInt(clam) == kFishClamData) {
        const engine::Rect box = FyxUtils::calculateAABBInWorld(node);
        const engine::Vec2 top(box.midX(), box.maxY());
        // A coin level pays its coins on top of the score and time that every find earns.
        if (isCoinLevel()) {
            playClam(clam, "aniHappycoin", kTagFoundCoin);
            addGoldIntoUserDefault(config->coinsOnCoinLevel, top);
        } else {
            playClam(clam, "aniHappy", kTagFound);
        }
        // The whole seconds left, cut towards zero.
        addScoreAndTime(std::max(0, static_cast<int>(secondsLeft)), top);
        FyxUtils::playEffect("sfx_game01_5");
        playHappyEffect(0.f);
    } else {
        playClam(clam, "aniAttack", kTagWrong);
        FyxUtils::playEffect("sfx_game01_6");
        runAction(engine::Sequence::create(
            {engine::DelayTime::create(kSnapSoundDelay), engine::CallFunc::create(engine::Handler<void()>(this, [] { playEffectHited(); }))}));
        playUnhappyEffect(0.f);
        // A wrong clam ends the run of finds that addScoreAndTime() counts.
        comboCount = 0;
    }
}

void P001::playEffectHited() { FyxUtils::playEffect("p005_hited"); }

// Rewards a find: one more in the combo, the seconds left added to the game clock, and points. The
// particles are only decoration, and are left out if the marker or the clock is missing from its
// scene file.
void P001::addScoreAndTime(int seconds, engine::Vec2 point) {
    ++comboCount;
    addRemainTime(static_cast<float>(seconds), engine::Vec2());
    playAddTimeIntoScene(seconds);
    // A trail of sparkles carries the time from the marker to the clock.
    // scene-file: game/json/top.json
    engine::Node* timeNode = topJson ? topJson->getSubNodeByKey("time") : nullptr;
    // scene-file: game/json/magicShell.json
    if (choiceBird && timeNode && timeNode->getParent()) {
        if (engine::ParticleSystem* particles = engine::ParticleSystem::create(kTimeParticles)) {
            // Marker and clock sit in different node trees, so both points go through world space
            // before they are turned into the game's own space.
            const engine::Vec2 from = FyxUtils::calculateAABBInWorld(choiceBird).center();
            const engine::Vec2 to = timeNode->getParent()->convertToWorldSpace(timeNode->getPosition());
            particles->setPosition(convertToNodeSpace(from));
            addChild(particles, kParticleZOrder);
            // After the flight the node stays one more second, so that sparkles already sent out
            // can fade, and then removes itself.
            particles->runAction(engine::Sequence::create({engine::MoveTo::create(kTimeParticlesSeconds,
                                                                                  convertToNodeSpace(to)),
                                                           engine::DelayTime::create(1.f),
                                                           engine::RemoveSelf::create()}));
        }
    }
    // The points depend on the level, not on the seconds left: a factor of 2 with 100 points per
    // find passes 200.
    addFractonLableWithBonus(pointsFactor * config->pointsPerFind, point);
}

// The state machine of the clams, driven by the tags. Opening and closing lead to their looping
// idles, and a finished reaction leads to the next level. Idle and done tags fall to the default,
// so a loop that completes again changes nothing.
void P001::onClamSkeletonCompleted(engine::Node* node, int) {
    if (gameEnded) return;
    auto* clam = dynamic_cast<FyxSkeletonAnimation*>(node);
    if (!clam) return;
    switch (clam->getTag()) {
        case kTagOpening:
            clam->setTag(kTagOpenIdle);
            clam->playAnimation("aniIdle", true, 0);
            break;
        case kTagClosing:
            clam->setTag(kTagClosedIdle);
            clam->playAnimation("aniCloseidle", true, 0);
            break;
        case kTagFound:
        case kTagFoundCoin:
        case kTagTimedOut:
        case kTagWrong:
            // Set first, so that another completion of the same clam cannot queue a second
            // resetGame().
            clam->setTag(kTagDone);
            if (engine::Node* layer = clam->getParent()) layer->setZOrder(kClamLayerZOrder);
            runAction(engine::Sequence::create({engine::DelayTime::create(kNextLevelDelay),
                                                engine::CallFunc::create(this, &P001::resetGame)}));
            break;
        default:
            break;
    }
}

// Moves on to the next level. The order counts: the old row is dealt with while clamCount is still
// its own, the shell goes back before a new clam is chosen, and the new row is set up after
// setGameStatus() has changed clamCount.
void P001::resetGame() {
    if (gameEnded || !sceneJson) return;
    // The row of this level slides out to the left and goes back to its places, hidden.
    const int oldCount = clamCount;
    const std::vector<engine::Vec2> oldSlots = getSlotPositions(oldCount);
    for (int i = 1; i <= oldCount; ++i) {
        if (FyxSkeletonAnimation* clam = clamNode(oldCount, i)) clam->clearAllAnimation();
        FyxLayer* layer = clamLayer(oldCount, i);
        if (!layer || i > static_cast<int>(oldSlots.size())) continue;
        layer->stopAllActions();
        layer->runAction(engine::Sequence::create({engine::MoveBy::create(kRowSlideSeconds, engine::Vec2(-kRowSlide, 0.f)),
                                                   engine::Hide::create(), engine::Place::create(oldSlots[i - 1])}));
    }
    // Comes after the loop above, so that the clam cleared there in the fish's place is the fish
    // clam and not the shell.
    resetClamFromFishToShell();

    setGameStatus(level + 1);
    chooseOneClamHaveFish();

    // The next level's row comes in from the right, shut.
    const std::vector<engine::Vec2>& slots = getSlotPositions(clamCount);
    for (int i = 1; i <= clamCount; ++i) {
        if (FyxSkeletonAnimation* clam = clamNode(clamCount, i)) {
            clam->setTag(kTagClosedIdle);
            clam->playAnimation("aniCloseidle", true, 0);
        }
        FyxLayer* layer = clamLayer(clamCount, i);
        if (!layer || i > static_cast<int>(slots.size())) continue;
        // If both levels have the same number of clams, this is the row that has just been sent
        // out. Its slide-out is cancelled here, and it comes in from the right instead.
        layer->stopAllActions();
        layer->setPosition(slots[i - 1] + engine::Vec2(kRowSlide, 0.f));
        // Also brings back layers that the power-up or an earlier slide-out has hidden.
        layer->setVisible(true);
        layer->setZOrder(kClamLayerZOrder);
        layer->runAction(engine::MoveTo::create(kRowSlideSeconds, slots[i - 1]));
    }
    // The layers now head for the slots of their keys, so the shuffled lists must return to key
    // order before the next swap uses them.
    getSavedClamLayer();
    runIntro(kNextRowOpenDelay);
    if (choiceLayer) choiceLayer->setVisible(false);
}

// =============================================================================================
// Power-up, pause, end
// =============================================================================================

void P001::onClickGameToolButton() {
    // Every clam but the fish clam goes away; the sparkle flies to each one.
    for (int number = 1; number <= clamCount; ++number) {
        // fishPlace and the layer keys use the same numbers, so the comparison holds however the
        // clams have been shuffled.
        if (number == fishPlace) continue;
        FyxLayer* layer = clamLayer(clamCount, number);
        if (!layer) continue;
        layer->setVisible(false);
        const engine::Vec2 at = layer->getParent() ? layer->getParent()->convertToWorldSpace(layer->getPosition())
                                                   : layer->getPosition();
        onPlayToolClickEffect(at + engine::Vec2(100.f, 50.f));
    }
    // Off until the next clamClickEnable().
    setToolDisable();
}

void P001::onPauseSceneInGame() {
    const bool alreadyPaused = inGamePause;
    inGamePause = true;
    // The timer goes by clock time, so it has to be told when the pause begins and ends, or the
    // pause would use up the choice.
    choiceTimer.pause(FyxUtils::millisecond());
    for (int n = 3; n <= 5; ++n)
        for (int i = 1; i <= n; ++i)
            if (FyxSkeletonAnimation* clam = clamNode(n, i))
                if (clam->getPlayingAnimationName(0) != "aniCloseidle") clam->pauseSchedulerAndActions();
    for (FyxSkeletonAnimation* bubble : bubbles) bubble->pauseSchedulerAndActions();
    // A second pause before a resume (the clock reaching zero in a pause) keeps the first answer.
    if (!alreadyPaused) {
        // One layer can answer for the row, because clamClickEnable() and clamClickDisable() set
        // all its layers together. It must be read before the disabling below. A pause in the
        // intro or shuffle stores false, so the resume does not open a choice early.
        FyxLayer* first = clamLayer(clamCount, 1);
        clickableBeforePause = first && first->isEnabled();
    }
    if (sceneJson) sceneJson->pauseSchedulerAndActions();
    clamClickDisable();
}

void P001::onResumeSceneInGame() {
    choiceTimer.resume(FyxUtils::millisecond());
    if (sceneJson) sceneJson->resumeSchedulerAndActions();
    for (int n = 3; n <= 5; ++n)
        for (int i = 1; i <= n; ++i)
            if (FyxSkeletonAnimation* clam = clamNode(n, i)) clam->resumeSchedulerAndActions();
    for (FyxSkeletonAnimation* bubble : bubbles) bubble->resumeSchedulerAndActions();
    inGamePause = false;
    // Reopens taps only if the pause came during a choice and the game has not ended since. The
    // flag is then cleared, so it cannot serve a later resume.
    if (clickableBeforePause && !gameEnded) clamClickEnable();
    clickableBeforePause = false;
}

void P001::onPlayGameOver() {
    // Set before all else: endSwapClam(), onClamSkeletonCompleted() and resetGame() check it and
    // return, so a late callback cannot start another choice or level.
    gameEnded = true;
    clamClickDisable();
    // Cancels waits on the game node, such as the one for the next level. The intro runs on
    // sceneJson and is held by the pause at the end of this method.
    stopAllActions();
    onSetGameScoreAndGold(getFractionNum(), coinBaseForScore(getFractionNum()));
    stopChoice();
    // Names the same float overload that startSwapClam() scheduled, so swaps still due are
    // dropped.
    unschedule(engine::Handler<void(float)>(this, static_cast<void (P001::*)(float)>(&P001::swapClam)));
    if (sceneJson) sceneJson->pauseSchedulerAndActions();
}
