// PBase: building, the flow from the curtain to play, pause and help, and the way out. The clock,
// score, stars, coins and results are in PBaseScore.cpp, the power-ups in PBaseTools.cpp, the
// score upload and ranking in PBaseRanking.cpp.

#include "minigame/PBase.h"

#include "app/Common.h"
#include "app/Curtain.h"
#include "app/Middle.h"
#include "app/Navigation.h"
#include "app/ScreenScale.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/settings/SettingsStore.h"
#include "engine/textures/TextureCache.h"
#include "fyx/nodes/FyxButton.h"
#include "fyx/nodes/FyxSprite.h"
#include "fyx/scenefile/FyxLayerJson.h"
#include "fyx/skeleton/FyxSkeletonAnimation.h"
#include "state/GameManager.h"
#include "state/Gold.h"
#include "yol/dialog/YolModalDialog.h"
#include "yol/toolbar/YolToolbar.h"

namespace {

constexpr const char* kTag = "FyxUtils";

// scene-file: game/json/top.json
constexpr const char* kTopFile = "game/json/top.json";
constexpr const char* kPauseFile = "game/json/pause.json";
constexpr const char* kHelpFile = "game/json/hlep.json";
constexpr const char* kCoinFile = "game/json/coin2.json";
constexpr const char* kCountdownJson = "game/skeleton/123/123.json";
constexpr const char* kCountdownAtlas = "game/skeleton/123/123.atlas";
constexpr const char* kCountdownAnimation = "animation";
constexpr const char* kHomeButton = "button/home.png";
constexpr const char* kBackButton = "button/back.png";
constexpr const char* kSoundOn = "game/map/ui/pause/sound.png";
constexpr const char* kSoundOff = "game/map/ui/pause/sound_press.png";

constexpr const char* kFractionChanged = "fractionChanged";
constexpr const char* kGameScoreChanged = "gameScoreChanged";
constexpr const char* kScoreTop = "getScoreTopNotification";
constexpr const char* kPauseGame = "pausegame";

constexpr float kCurtainFade = 1.f;
// This delay and the ones below that go to DelayTime are in seconds.
constexpr float kStartDialogDelay = 1.f;
constexpr float kHelpClickableDelay = 1.f;
constexpr float kPauseButtonBounceDelay = 0.5f;
constexpr float kLeaveFade = 0.7f;
constexpr float kLeaveAfter = 0.8f;
constexpr int64_t kPauseClickGuardMs = 2000;

/// The user tag a dialog button was given.
int userTagOf(engine::Node* node) {
    FyxBase* base = FyxBase::convertToFyxBase(node);
    // -1 stands for a node that is no FyxBase. The dialog buttons wired here have tags from 1 up,
    // so it falls to the default case of onClickPauseGamePrompt.
    return base ? static_cast<int>(base->getUserTag()) : -1;
}

}  // namespace

// =============================================================================================
// Making
// =============================================================================================

PBase::PBase() {
    // The play clock runs from construction, not from the first moment of play. The waits are
    // taken out by pauseGame and resumeGame, the first of them when the entering transition ends.
    playClockStart_ = FyxUtils::millisecond();
    playClockPausedAt_ = playClockStart_;
}

PBase::~PBase() = default;

bool PBase::init() {
    if (!FyxLayer::init()) return false;
    // The flow's timed steps run here: pausing the game never pauses this node.
    flow_ = engine::Node::create();
    addChild(flow_);
    return true;
}

// -1 is no game: isTimedGame answers false for it and both analytics calls return without sending
// anything.
int PBase::getGameNo() { return -1; }
void PBase::onPauseSceneInGame() {}
void PBase::onResumeSceneInGame() {}
void PBase::onStartPlayGame() {}
void PBase::onPlayGameOver() {}
void PBase::onClickGameToolButton() {}

// This one test divides the two kinds of scene. Games 1 to 8 get the start dialog, the tools, the
// countdown, pause and help; for other numbers the toolbar button leaves at once.
bool PBase::isTimedGame() {
    const int n = getGameNo();
    return n >= 1 && n <= 8;
}

const char* PBase::getAnalyticsName(int gameNo) {
    static const char* const names[] = {"ClownfishTracking", "SlideAdventure", "ShootBubble", "FreePolo",
                                        "WaterFight",        "FloatJumping",   "WhackOctopi", "BumperBoats",
                                        "ToyCatcher",        "LuckyWheel"};
    // Game numbers start at 1, so game 1 reads entry 0. The upper limit has to follow the length
    // of the table.
    if (gameNo < 1 || gameNo > 10) return "";
    return names[gameNo - 1];
}

// =============================================================================================
// Helpers
// =============================================================================================

void PBase::placeStandard(engine::Node* layer) {
    if (!layer) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Makes the position refer to the anchor point set next, so that half the window's width and
    // height puts the layer's middle in the window's middle.
    layer->ignoreAnchorPointForPosition(false);
    layer->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    layer->setScale(TO_SCALE_HEIGHT);
    layer->setPosition(engine::Vec2(win.width / 2.f, win.height / 2.f));
}

FyxLayerJson* PBase::loadDialogFile(const std::string& file) {
    FyxLayerJson* layer = FyxLayerJson::create(file);
    if (!layer) {
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s", "PBase", ("cannot build " + file).c_str());
        return nullptr;
    }
    placeStandard(layer);
    return layer;
}

// The dialog becomes a child of this layer but is not shown; the caller calls show when its moment
// comes. Null content gives null, so a failed loadDialogFile can be passed straight in.
YolModalDialog* PBase::wrapDialog(FyxLayerJson* content, int z) {
    if (!content) return nullptr;
    YolModalDialog* dialog = YolModalDialog::create(content);
    if (dialog) addChild(dialog, z);
    return dialog;
}

void PBase::wireButton(FyxLayerJson* file, const std::string& key,
                       void (PBase::*handler)(engine::Node*, engine::Touch*), int userTag, int priority) {
    // A scene file without this button is accepted, and the button is simply not wired.
    if (!file || !file->getSubNodeByKey(key)) return;
    file->setSubNodeOnClick(key, this, handler, 2, priority, true);
    // The user tag is how one shared handler tells its buttons apart, through userTagOf.
    if (FyxBase* button = FyxBase::convertToFyxBase(file->getSubNodeByKey(key))) button->setUserTag(userTag);
}

void PBase::runFlow(std::initializer_list<engine::FiniteTimeAction*> steps) {
    // A new sequence does not stop an earlier one, and a change of state_ stops neither. A step
    // that matters only in one state therefore has to check state_ itself when it runs.
    if (flow_) flow_->runAction(engine::Sequence::create(steps));
}

engine::FiniteTimeAction* PBase::call(std::function<void()> fn) {
    return engine::CallFunc::create(engine::Handler<void()>(static_cast<engine::Object*>(this), std::move(fn)));
}

int64_t PBase::getPlayTimeMillis() const {
    // While paused the time stands still at the moment of the pause. With a start at 0 and a pause
    // at 4000 the answer stays 4000; after a resume at 9000 the paused total is 5000, so at 10000
    // the answer is 5000.
    const int64_t now = playClockPaused_ ? playClockPausedAt_ : FyxUtils::millisecond();
    return now - playClockStart_ - playClockPausedTotal_;
}

// =============================================================================================
// Building
// =============================================================================================

bool PBase::initSceneWithJson(const std::string& file, bool withTimer, float seconds, int fullBar) {
    playTime = seconds;
    hasTimer = withTimer;
    fullBarScore = fullBar;
    // Rounded to the nearest tenth rather than cut off: 0.29 s is about 2.9 tenths, plus 0.5 makes
    // 3.4, kept as 3, where plain truncation would give 2. A negative time ends up as 0 below.
    clockTenths_ = static_cast<int>(seconds * 10.f + (seconds >= 0.f ? 0.5f : -0.5f));
    if (clockTenths_ < 0) clockTenths_ = 0;
    // The scene file is the one part the build cannot do without. If the top bar, the curtain or
    // the pause dialog cannot be loaded, that part is left out and the build goes on.
    if (!initSceneJson(file)) return false;
    if (hasTimer) initTopJson();
    init321Skeleton();
    initAddTime321Skeleton();
    initToolBar();
    initStartSprite();
    if (isTimedGame()) initGameToolPop();
    initPauseGameDialog();
    initBounsTimePop();
    if (isTimedGame()) initGameTool();
    // A restart (route 3) keeps the stars held when the game was entered from the park, so the
    // stars won before it still count as won when the player returns there.
    GameManager::sharedGameManager()->recordStarsAtGameStart();
    initBonusEffect();
    if (isTimedGame()) initFreeUserTool();
    return true;
}

bool PBase::initSceneJson(const std::string& file) {
    sceneJson = FyxLayerJson::create(file);
    if (!sceneJson) {
        engine::log(engine::LogLevel::Error, kTag, "%s: %s", "PBase::initSceneJson", ("cannot build " + file).c_str());
        return false;
    }
    placeStandard(sceneJson);
    sceneJson->noClickMoveEffect();
    sceneJson->setNewTouchPriority(kSceneJsonTouchPriority);
    // The scene listens without keeping touches to itself, so they can still reach other
    // listeners.
    sceneJson->setSwallowsTouches(false);
    addChild(sceneJson, 0);
    return true;
}

void PBase::initTopJson() {
    topJson = FyxLayerJson::create(kTopFile);
    if (!topJson) {
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s", "PBase::initTopJson", "no top bar");
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    const engine::Size win = director->getWinSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    topJson->ignoreAnchorPointForPosition(false);
    topJson->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    topJson->setScale(TO_SCALE_HEIGHT);
    // The anchor is the middle of the top edge, so this puts the bar's top at the upper edge of
    // the visible area. With a window height of 640 and a visible origin of 40, as much is cut off
    // above as below and the edge lies at 600.
    topJson->setPosition(engine::Vec2(win.width / 2.f, win.height - origin.y));
    addChild(topJson, 0);

    clockLayer = topJson->getSubNodeByKey("clock_layer");
    clockSprite = topJson->getSubSpriteByKey("clock003");
    timeLabel = topJson->getSubLabelByKey("time");
    writeClockLabel();

    engine::Node* bar = topJson->getSubNodeByKey("bar");
    progressSprite = topJson->getSubSpriteByKey("progress");
    if (bar && progressSprite) {
        // The sprite from the scene file is hidden and serves as the pattern: the timer is built
        // from it and takes over its scale, position and drawing order in the same parent.
        progressSprite->setVisible(false);
        progressBar = engine::ProgressTimer::create(progressSprite);
        progressBar->setType(engine::ProgressTimer::Type::Bar);
        progressBar->setPercentage(0.f);
        // A midpoint at the left edge together with a change rate in x alone lets the bar grow
        // from left to right at full height; at 25 percent the left quarter shows.
        progressBar->setMidpoint(engine::Vec2(0.f, 1.f));
        progressBar->setBarChangeRate(engine::Vec2(1.f, 0.f));
        progressBar->setScaleX(progressSprite->getScaleX());
        progressBar->setScaleY(progressSprite->getScaleY());
        progressBar->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        progressBar->setPosition(progressSprite->getPosition());
        bar->addChild(progressBar, progressSprite->getZOrder());
    }
    fractionLabel = topJson->getSubLabelByKey("fraction");
    if (fractionLabel) fractionLabel->setVisible(false);
    fractionShowLabel = topJson->getSubLabelByKey("fraction_show");
    writeScoreLabels();

    if (engine::Node* coin = topJson->getSubNodeByKey("coin")) {
        coin->setVisible(false);
        goldView = Gold::creatWithFile(kCoinFile);
        if (goldView) {
            // The coin in the file only marks a place. The counter becomes a child of this layer
            // and not of the top bar, so the place is turned into world coordinates first; without
            // that the bar's own scale and offset would be lost.
            const engine::Vec2 at = coin->getParent() ? coin->getParent()->convertToWorldSpace(coin->getPosition())
                                                      : coin->getPosition();
            addChild(goldView, kGoldZOrder);
            goldView->setGoldLayerPosition(at, engine::Vec2(0.5f, 0.5f));
        }
    }
}

void PBase::init321Skeleton() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    countdown = FyxSkeletonAnimation::createWithFile(kCountdownJson, kCountdownAtlas);
    countdown->setPosition(engine::Vec2(win.width / 2.f, win.height / 2.f));
    countdown->setVisible(false);
    // The flow goes on from this callback: onSkeletonCompleted starts play or puts up the first
    // help when the countdown has run out.
    countdown->setOnSkeletonCompleted(this, &PBase::onSkeletonCompleted);
    addChild(countdown, kCountdownZOrder);
}

void PBase::initAddTime321Skeleton() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    addTimeCountdown = FyxSkeletonAnimation::createWithFile(kCountdownJson, kCountdownAtlas);
    addTimeCountdown->setPosition(engine::Vec2(win.width / 2.f, win.height / 2.f));
    addTimeCountdown->setVisible(false);
    // Same skeleton files as the opening countdown but another handler, so the end of this one
    // does not run through onSkeletonCompleted and start play again.
    addTimeCountdown->setOnSkeletonCompleted(this, &PBase::onAddTimeSkeletonCompleted);
    addChild(addTimeCountdown, kCountdownZOrder);
}

void PBase::initToolBar() {
    toolbar = YolToolbar::create(this, &PBase::onButtonClick);
    if (!toolbar) return;
    engine::Director* director = engine::Director::getInstance();
    const engine::Size win = director->getWinSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    // Both pictures carry kPauseButtonTag, so onButtonClick receives either button and decides by
    // the kind of game whether it pauses or leaves.
    FyxSprite* item = toolbar->addSpriteMenuItem(isTimedGame() ? kHomeButton : kBackButton, origin.x + 10.f,
                                                 win.height - origin.y - 10.f, kPauseButtonTag, TO_SCALE_HEIGHT, "",
                                                 "", 0, kToolbarTouchPriority);
    // With the anchor in the upper left corner, the 10 units given above are the gaps to the left
    // and top edges of the visible area.
    if (item) item->setAnchorPoint(engine::Vec2(0.f, 1.f));
    addChild(toolbar, kToolbarZOrder);
}

void PBase::initStartSprite() {
    curtainJson = Curtain::create();
    if (!curtainJson) {
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s", "PBase::initStartSprite", "no curtain");
        return;
    }
    addChild(curtainJson, Curtain::kZOrder);
    curtainJson->cover();
    setLoadingLayerVisible(GameManager::sharedGameManager()->getLoadingLayerNo());
}

// Shows one picture and hides the others. An index outside 1 to Curtain::kPictures hides them all.
void PBase::setLoadingLayerVisible(int index) {
    if (!curtainJson) return;
    for (int n = 1; n <= Curtain::kPictures; ++n)
        if (engine::Node* picture = curtainJson->getSubNodeByKey(Curtain::pictureKey(n))) picture->setVisible(n == index);
}

void PBase::initPauseGameDialog() {
    // scene-file: game/json/pause.json
    FyxLayerJson* content = loadDialogFile(kPauseFile);
    if (!content) return;
    // scene-keys: resume restart map help sound
    const char* const keys[] = {"resume", "restart", "map", "help", "sound"};
    pauseButtons.clear();
    for (int i = 0; i < 5; ++i) {
        // The user tags 1 to 5 follow the order of keys, and the cases in onClickPauseGamePrompt
        // depend on it; a changed order has to be changed in both places.
        wireButton(content, keys[i], &PBase::onClickPauseGamePrompt, i + 1, kDialogButtonTouchPriority);
        if (FyxSprite* button = content->getSubSpriteByKey(keys[i])) pauseButtons.push_back(button);
    }
    if (FyxSprite* sound = content->getSubSpriteByKey("sound")) {
        sound->noClickMoveEffect();
        // The picture follows the music setting alone. It need not track the effects, because the
        // button sets both to the same value.
        sound->loadSpriteTexture(FyxUtils::getIsBGMusicMute() ? kSoundOff : kSoundOn, false);
    }
    pauseDialog = wrapDialog(content, kDialogZOrder);
}

// =============================================================================================
// Stage
// =============================================================================================

void PBase::onEnter() {
    FyxLayer::onEnter();
    engine::NotificationCenter& centre = engine::NotificationCenter::shared();
    using Callback = engine::NotificationCenter::Callback;
    centre.addObserver(this, Callback(this, &PBase::onFractionChangedNotification), kFractionChanged);
    centre.addObserver(this, Callback(this, &PBase::onGameScoreChangedNotification), kGameScoreChanged);
    centre.addObserver(this, Callback(this, &PBase::onGetGameScoreTopNotification), kScoreTop);
    centre.addObserver(this, Callback(this, &PBase::onPauseGameNotification), kPauseGame);
}

void PBase::onEnterTransitionDidFinish() {
    FyxLayer::onEnterTransitionDidFinish();
    engine::TextureCache::shared()->removeUnusedTextures();
    // Set before the flow starts, because onPopUpGameToolPrompt acts only in this state.
    state_ = PBaseState::BehindCurtain;
    if (isTimedGame()) {
        // The game stands still, without an ad, behind the curtain, the start dialog and the
        // countdown, until startPlay resumes it. The steps below still run, since they are on
        // flow_.
        pauseGame(false);
        runFlow({call([this] { fadeOutCurtain(); }), engine::DelayTime::create(kStartDialogDelay),
                 call([this] { onPopUpGameToolPrompt(); })});
    } else {
        runFlow({call([this] { fadeOutCurtain(); }), engine::DelayTime::create(kStartDialogDelay), call([this] {
                     // Games 9 and 10 run their own flow from here.
                     if (state_ == PBaseState::BehindCurtain) state_ = PBaseState::Playing;
                     showFirstHelp();
                 })});
    }
    setPlayGameUmengInfo();
}

void PBase::onExit() {
    // Leaving during a pause would otherwise keep the ad that pauseGame put up.
    FyxUtils::hideAds();
    FyxLayer::onExit();
    FyxUtils::stopAllEffect();
    // These are the names registered in onEnter. A name added there has to be added here too, or
    // the observer stays registered after the layer has left the stage.
    engine::NotificationCenter& centre = engine::NotificationCenter::shared();
    centre.removeObserver(this, kFractionChanged);
    centre.removeObserver(this, kGameScoreChanged);
    centre.removeObserver(this, kScoreTop);
    centre.removeObserver(this, kPauseGame);
}

// =============================================================================================
// From the curtain to play
// =============================================================================================

void PBase::fadeOutCurtain() {
    if (curtainJson) curtainJson->uncover(kCurtainFade);
}

void PBase::onPopUpGameToolPrompt() {
    if (state_ != PBaseState::BehindCurtain) return;
    // The fade and the delay before this step both last 1 s, so the curtain has done its work and
    // is switched off before the dialog needs the touches.
    if (curtainJson) curtainJson->setEnabled(false, true);
    state_ = PBaseState::StartDialog;
    if (toolPopDialog.get()) {
        showToolPopDialog();
        FyxUtils::playEffect("popup_normal");
    } else {
        // No start dialog could be built: go on as "play" would.
        showFirstHelp();
    }
}

void PBase::showFirstHelp() {
    if (!isTimedGame()) return;
    onPlayBeginAni();
}

void PBase::onPlayBeginAni() {
    // Set before the animation starts, because onSkeletonCompleted ignores an end reported in any
    // other state. The game is still paused here; the countdown plays all the same, as pauseGame
    // does not reach that node.
    state_ = PBaseState::Countdown;
    countdown->setVisible(true);
    countdown->playAnimation(kCountdownAnimation, false, 0);
    FyxUtils::playEffect("DUB_Narratage_4");
}

void PBase::onSkeletonCompleted(engine::Node*, int) {
    if (state_ != PBaseState::Countdown) return;
    countdown->setVisible(false);
    // The game is normally paused already. Repeating it does no harm to the play clock, which
    // keeps the time of the first pause, and it keeps the game still if the first help comes next.
    pauseGame(false);
    // With nothing stored yet the answer is true, so a new player gets the help picture.
    const bool firstEnter = engine::SettingsStore::shared().getBool(GameManager::kKeyFirstEnterGame, true);
    if (firstEnter) {
        if (!isTimedGame()) return;
        showFirstEnterGameHelp();
        return;
    }
    startPlay();
}

void PBase::startPlay() {
    state_ = PBaseState::Playing;
    // The nodes run again and state_ is Playing before onStartPlayGame is called, so a game can
    // start its own schedules and actions there without their being held back.
    resumeGame();
    setToolEnable();
    onStartPlayGame();
    // The tick is scheduled on this layer, so the pauseSchedulerAndActions call in pauseGame also
    // stops the game clock.
    if (hasTimer) schedule(engine::Handler<void(float)>(this, &PBase::changeClockTimeLabel), kClockTick);
}

void PBase::showFirstEnterGameHelp() {
    state_ = PBaseState::FirstHelp;
    const int n = getGameNo();
    const char* file = n == 1   ? "game/common/explain_1.png"
                       : n == 7 ? "game/common/explain_2.png"
                                : "game/common/explain.png";
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    FyxSprite* help = FyxSprite::create(file);
    help->setScale(TO_SCALE_HEIGHT);
    help->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    help->setPosition(engine::Vec2(win.width / 2.f, win.height / 2.f));
    help->noClickMoveEffect();
    help->setOnClick(this, &PBase::onClickFirstHelp);
    help->setNewTouchPriority(kFirstHelpTouchPriority);
    help->setSwallowsTouches(true);
    // For the first second the picture takes touches but does nothing with them, so a tap made
    // just as it appears does not close it unread.
    helpClickable = false;
    addChild(help, kFirstHelpZOrder);
    firstHelp_ = help;
    // On the picture itself, which pausing never reaches: the game is paused while it shows.
    help->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kHelpClickableDelay), call([this] { onSetUIHelpClickable(); })}));
}

void PBase::onSetUIHelpClickable() { helpClickable = true; }

void PBase::onClickFirstHelp(engine::Node* node, engine::Touch*) {
    if (!helpClickable) return;
    // Cleared at once, so a second tap cannot start play twice.
    helpClickable = false;
    engine::SettingsStore& store = engine::SettingsStore::shared();
    // The key does not depend on the game, so the picture shows once, in whichever timed game is
    // played first. Writing it out at once keeps it from coming back if the app ends during play.
    store.setBool(GameManager::kKeyFirstEnterGame, false);
    store.flush();
    if (node) node->removeFromParent();
    firstHelp_ = nullptr;
    startPlay();
}

// =============================================================================================
// Pause and help
// =============================================================================================

void PBase::onButtonClick(engine::Node* sender) {
    if (!sender || sender->getTag() != kPauseButtonTag) return;
    // Games without a pause dialog leave on the first accepted press.
    if (!isTimedGame()) {
        if (!FyxUtils::canClick(kPauseClickGuardMs)) return;
        gotoBackSceneBefore();
        return;
    }
    // Only while play runs: a pause during the countdown, behind the curtain or over another
    // dialog would stack dialogs or let play start behind the pause dialog.
    if (state_ != PBaseState::Playing) return;
    // Asked after the state, so that presses ignored above do not touch the click guard.
    if (!FyxUtils::canClick(kPauseClickGuardMs)) return;
    openPauseDialog();
}

void PBase::onPauseGameNotification(engine::Object*) {
    if (!isTimedGame() || paused || gameOver || state_ != PBaseState::Playing) return;
    // Going to the background always pauses, whatever the pause button's click guard says.
    openPauseDialog();
}

void PBase::openPauseDialog() {
    YolModalDialog* dialog = pauseDialog.get();
    // Without the dialog the game is not paused at all, since there would be no button to resume
    // it.
    if (!dialog) return;
    state_ = PBaseState::Paused;
    pauseGame(true);
    dialog->show(YolModalDialogAnimationTypePop);
    // The buttons bounce half a second after the dialog appears. The step has to run on flow_,
    // because this layer's own actions have just been paused.
    runFlow({engine::DelayTime::create(kPauseButtonBounceDelay), call([this] { onPlayPauseButtonAni(); })});
    FyxUtils::playEffect("popup_normal");
}

void PBase::onPlayPauseButtonAni() {
    for (FyxSprite* button : pauseButtons)
        if (auto* b = dynamic_cast<FyxButton*>(button)) b->playEffectScale();
}

void PBase::onClickPauseGamePrompt(engine::Node* node, engine::Touch*) {
    // Once a choice has moved the state on, further taps on the dialog are ignored while it closes
    // or the scene fades.
    if (state_ != PBaseState::Paused) return;
    YolModalDialog* dialog = pauseDialog.get();
    switch (userTagOf(node)) {
        case 1:  // resume
            // close(false) goes with keeping pauseDialog for the next pause; where close(true) is
            // used, the pointer is dropped right after it.
            if (dialog) dialog->close(false);
            state_ = PBaseState::Playing;
            resumeGame();
            break;
        case 2:  // restart
            // The dialog stays open and the game paused. If restartGame refuses, state_ is still
            // Paused and the other buttons go on working.
            restartGame();
            break;
        case 3:  // map
            // Ends the pause first, which also hides the ad; gotoBackSceneBefore then sets the
            // state to Leaving.
            resumeGame();
            if (dialog) dialog->close(true);
            pauseDialog = nullptr;
            gotoBackSceneBefore();
            break;
        case 4:  // help
            FyxUtils::hideAds();
            if (dialog) dialog->close(false);
            // The game stays paused while one dialog replaces the other; resumeGame is not called
            // until the help is closed.
            initPopHelp(false);
            break;
        case 5: {  // sound
            // The new value is the opposite of the music's and goes to music and effects alike, so
            // settings that differed are brought in line: music on with effects muted becomes both
            // muted. The dialog stays open.
            const bool mute = !FyxUtils::getIsBGMusicMute();
            FyxUtils::setIsBGMusicMute(mute);
            FyxUtils::setIsEffectMute(mute);
            if (auto* sound = dynamic_cast<FyxSprite*>(node)) sound->loadSpriteTexture(mute ? kSoundOff : kSoundOn, false);
            break;
        }
        default:
            break;
    }
}

void PBase::initPopHelp(bool) {
    if (!isTimedGame()) return;
    // scene-file: game/json/hlep.json
    FyxLayerJson* content = loadDialogFile(kHelpFile);
    if (!content) {
        // Nothing to show: back to play rather than a paused game without a dialog.
        state_ = PBaseState::Playing;
        resumeGame();
        return;
    }
    wireButton(content, "help_close", &PBase::onClickHelpPromptInPlayGame, 1, kDialogButtonTouchPriority);
    if (auto* close = dynamic_cast<FyxButton*>(content->getSubNodeByKey("help_close"))) close->playEffectScale();
    // The number picks the pictures: game 3 shows course003.png and npc003.png.
    const int n = getGameNo();
    // asset-range: game/help/course%03d.png 1..8
    if (FyxSprite* image = content->getSubSpriteByKey("image"))
        image->loadSpriteTexture(FyxUtils::createFileName("game/help/course", n, 3), false);
    // asset-range: game/help/npc%03d.png 1..8
    if (FyxSprite* npc = content->getSubSpriteByKey("npc"))
        npc->loadSpriteTexture(FyxUtils::createFileName("game/help/npc", n, 3), false);
    helpDialog = wrapDialog(content, kDialogZOrder);
    state_ = PBaseState::Help;
    if (YolModalDialog* dialog = helpDialog.get()) dialog->show(YolModalDialogAnimationTypePop);
    FyxUtils::playEffect("popup_normal");
}

void PBase::onClickHelpPromptInPlayGame(engine::Node*, engine::Touch*) {
    if (state_ != PBaseState::Help) return;
    if (YolModalDialog* dialog = helpDialog.get()) dialog->close(true);
    helpDialog = nullptr;
    // Closing the help goes straight back to play and not to the pause dialog it was opened from.
    state_ = PBaseState::Playing;
    resumeGame();
}

void PBase::pauseGame(bool showAd) {
    // Pausing reaches this layer and the direct children of sceneJson. Anything deeper is left to
    // the game's onPauseSceneInGame, while flow_, the dialogs and the countdown keep running.
    // state_ is not changed here; the caller sets it.
    pauseSchedulerAndActions();
    if (sceneJson)
        for (engine::Node* child : sceneJson->getChildren()) child->pauseSchedulerAndActions();
    onPauseSceneInGame();
    if (hasTimer) {
        pauseProgressTimer();
        if (clockLayer) clockLayer->pauseSchedulerAndActions();
    }
    paused = true;
    // Only the first of several pauses in a row sets the time. Paused at 3000, again at 5000 and
    // resumed at 8000, the clock leaves out 5000 ms and not just 3000.
    if (!playClockPaused_) {
        playClockPaused_ = true;
        playClockPausedAt_ = FyxUtils::millisecond();
    }
    if (showAd) Common::showAds();
}

void PBase::resumeGame() {
    resumeSchedulerAndActions();
    if (sceneJson)
        for (engine::Node* child : sceneJson->getChildren()) child->resumeSchedulerAndActions();
    onResumeSceneInGame();
    if (hasTimer) {
        if (clockLayer) clockLayer->resumeSchedulerAndActions();
        resumeProgressTimer();
    }
    paused = false;
    // A resume without a pause before it adds nothing to the paused total.
    if (playClockPaused_) {
        playClockPaused_ = false;
        playClockPausedTotal_ += FyxUtils::millisecond() - playClockPausedAt_;
    }
    FyxUtils::hideAds();
}

void PBase::onResumeBgMusic() { FyxUtils::resumeBackgroundMusic(); }

// =============================================================================================
// Leaving and restarting
// =============================================================================================

void PBase::gotoBackSceneBefore() {
    // The first way out wins: a second press, or leaving while a restart is under way, does
    // nothing.
    if (state_ == PBaseState::Leaving || state_ == PBaseState::Restarting) return;
    state_ = PBaseState::Leaving;
    FyxUtils::stopAllEffect();
    FyxUtils::hideAds();
    if (sceneJson) sceneJson->setEnabled(false, true);
    if (curtainJson) {
        curtainJson->leave(ROUTE_GAME_TO_GROUND, kLeaveFade, 0.f, kLeaveAfter);
        return;
    }
    // Without a curtain the way back still goes through the loading scene.
    if (!Navigation::begin("PBase::gotoBackSceneBefore")) return;
    // The same wait as with the curtain. The function needs nothing from this layer, so it
    // captures nothing.
    runFlow({engine::DelayTime::create(kLeaveAfter), call([] { gotoBackScene(); })});
}

void PBase::gotoBackScene() {
    // Set before the loading scene is made, so the route is in place whenever Middle reads it.
    GameManager::sharedGameManager()->setSceneRoute(ROUTE_GAME_TO_GROUND);
    FyxUtils::showScene(Middle::scene(), 0.f);
}

void PBase::restartGame() {
    if (state_ == PBaseState::Leaving || state_ == PBaseState::Restarting) return;
    GameManager* gm = GameManager::sharedGameManager();
    // Type ids count from one below the game number, so game 1 has id 0; the log line adds the 1
    // back.
    const int id = getGameNo() - 1;
    if (id < GAME_TYPE_P001 || id > GAME_TYPE_P010 || !gm->hasSceneBuilder(id)) {
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s %d", "PBase::restartGame", "no builder for game", id + 1);
        return;
    }
    if (!Navigation::begin("PBase::restartGame")) return;
    // Set once both checks have passed. A refused restart leaves state_ as it was, so the pause
    // dialog can still be used.
    state_ = PBaseState::Restarting;
    gm->setNextGameType(id);
    gm->setSceneRoute(ROUTE_RESTART_GAME);
    gm->gotoNextGameSceneUseTransition();  // a 0.5 s fade, no curtain
}

// =============================================================================================
// Analytics
// =============================================================================================

void PBase::setPlayGameUmengInfo() {
    // Sent when the scene's entering transition ends, before the start dialog, so it counts
    // entries and not games really begun.
    if (getGameNo() < 1) return;
    FyxUtils::umengEvent1("playGame", getAnalyticsName(getGameNo()));
}

void PBase::setPlayGameRealUmengInfo() {
    if (getGameNo() < 1) return;
    FyxUtils::umengEvent1("playGameReal", getAnalyticsName(getGameNo()));
}

// =============================================================================================
// Feedback shared by the games
// =============================================================================================

namespace {

/// The application-wide bookkeeping of the spoken comments.
struct CommentState {
    // While false, the next call only starts the waiting time and says nothing.
    bool started = false;
    int64_t last = 0;
    // 0 lies outside both sound ranges, so the first spoken comment may be any of its range.
    int lastNumber = 0;
};
// One state per kind of comment, shared by all games and kept when a game layer goes. The two
// kinds wait separately, so an unhappy comment may follow close on a happy one.
CommentState& happyState() {
    static CommentState s;
    return s;
}
CommentState& unhappyState() {
    static CommentState s;
    return s;
}

// asset-sounds: DUB_Narratage_5 DUB_Narratage_6 DUB_Narratage_7 DUB_Narratage_8 DUB_Narratage_9
// asset-sounds: DUB_Narratage_10 DUB_Narratage_11 DUB_Narratage_12 DUB_Narratage_13 DUB_Narratage_14
// asset-sounds: DUB_Narratage_15 DUB_Narratage_16 DUB_Narratage_17 DUB_Narratage_18
void speakComment(CommentState& s, float minSeconds, int first, int last) {
    const int64_t now = FyxUtils::millisecond();
    if (!s.started) {
        // The first call of a run stays silent.
        s.started = true;
        s.last = now;
        return;
    }
    // The pause has to be longer than minSeconds: with 3 s, 3000 ms is still silent and 3001 ms
    // speaks.
    if (static_cast<double>(now - s.last) <= static_cast<double>(minSeconds) * 1000.0) return;
    const int span = last - first + 1;
    // For the happy comments the span is 7, so a draw of 0 to 6 gives the numbers 5 to 11.
    int n = first + FyxUtils::randomInt(span);
    for (int tries = 0; n == s.lastNumber && tries < 32; ++tries) n = first + FyxUtils::randomInt(span);
    // If the draws keep repeating the last number, the next one is taken, with the last wrapping
    // to the first: for 11 in 5 to 11 this is 5 + 7 % 7, which is 5.
    if (n == s.lastNumber) n = first + (n - first + 1) % span;
    s.lastNumber = n;
    FyxUtils::playEffect("DUB_Narratage_" + std::to_string(n));
    s.last = now;
}

}  // namespace

void PBase::playHappyEffect(float minSeconds) { speakComment(happyState(), minSeconds, 5, 11); }
void PBase::playUnhappyEffect(float minSeconds) { speakComment(unhappyState(), minSeconds, 12, 18); }
void PBase::playGetGoldEffect() { FyxUtils::playEffect("sfx_general_04"); }
void PBase::playGetTimeEffect() { FyxUtils::playEffect("sfx_general_05"); }
void PBase::playHitBombEffect() { FyxUtils::playEffect("sfx_general_11"); }

void PBase::resetRunState() {
    // The states outlive the game layers, so a new run has to clear them; after this the first
    // call of each kind is silent again.
    happyState() = CommentState();
    unhappyState() = CommentState();
}

std::vector<FyxActionList> PBase::readBezierActionPlist(const std::string& file, float duration, engine::Vec2 start,
                                                       bool relative) {
    return FyxUtils::readBezierActionPlist(file, duration, start, relative);
}
