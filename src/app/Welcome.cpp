/*
 * Builds the title page and runs it as a chain in which each animation starts the next step. Once
 * the scene has entered, the play button grows in; when that ends it begins to pulse, the bottom
 * buttons slide up and the more-games button is requested. Pressing play shrinks the button away,
 * and only then is the next scene asked for. If that fails, playPressed_ is cleared and the
 * entrance runs again. The toolbar, the information dialog and the parents button work beside this
 * chain through click handlers of their own.
 */
#include "app/Welcome.h"

#include "app/BuildSettings.h"
#include "app/Common.h"
#include "app/Navigation.h"
#include "app/ScreenScale.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/textures/TextureCache.h"
#include "fyx/nodes/FyxSprite.h"
#include "fyx/plistnode/FyxSpritePList.h"
#include "fyx/scenefile/FyxLayerJson.h"
#include "fyx/skeleton/FyxSkeletonAnimation.h"
#include "fyx/utils/FyxUtils.h"
#include "state/GameManager.h"
#include "yol/dialog/YolModalDialog.h"
#include "yol/toolbar/YolToolbar.h"

// scene-file: game/json/homepage.json

using engine::Vec2;

namespace {

/// The gate decorations: skeleton file (without extension) and z-order in the page. The last one
/// stands lower and is scaled on its own.
struct Gate {
    const char* json;
    const char* atlas;
    int z;
};
// Order matters: addGates() gives the last row its lower place and own scale, so a new gate goes
// before it. kGateCount must match the number of rows, because a missing row would leave null file
// names.
constexpr Gate kGates[Welcome::kGateCount] = {
    {"game/skeleton/gate/qiqiu.json", "game/skeleton/gate/qiqiu.atlas", 2},
    {"game/skeleton/gate/hua.json", "game/skeleton/gate/hua.atlas", 3},
    {"game/skeleton/gate/dengxiang.json", "game/skeleton/gate/dengxiang.atlas", 4},
    {"game/skeleton/gate/cat.json", "game/skeleton/gate/cat.atlas", 5},
    {"game/skeleton/gate/hua2.json", "game/skeleton/gate/hua2.atlas", 6},
    {"game/skeleton/gate/banke.json", "game/skeleton/gate/banke.atlas", 7},
    {"game/skeleton/gate/npc.json", "game/skeleton/gate/npc.atlas", 8},
};
// In the page's own units, so the page's scale applies to it: at TO_SCALE_HEIGHT 0.75 the drop is
// 135 points on screen.
constexpr float kNpcDrop = 180.f;
/// How far the bottom buttons wait below their places until the entrance (points).
constexpr float kBottomDrop = 100.f;
/// The music switch's distance from the right edge, on small screens and otherwise (points,
/// before the height scale).
constexpr float kMusicInsetSmall = 160.f;
constexpr float kMusicInset = 115.f;
constexpr float kInfoDialogScale = 1.3f;
/// The subject of the feedback mail; the version follows it.
constexpr const char* kFeedbackSubject = "Feedback about Brimble!(Android) V";

// Makes the position refer to the anchor point and puts that in the middle, so the node stays
// centred whatever its scale.
void centreInWindow(engine::Node* node, float scale) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    node->ignoreAnchorPointForPosition(false);
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setScale(scale);
    node->setPosition(Vec2(win.width / 2.f, win.height / 2.f));
}

}  // namespace

engine::Scene* Welcome::scene() {
    Welcome* layer = Welcome::create();
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

Welcome* Welcome::create() {
    auto* layer = new Welcome();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool Welcome::init() {
    page_ = FyxLayerJson::create(kPageFile);
    // The page is the only part whose absence fails the layer. A missing dialog, play button or
    // parents button is logged and the title is shown without it.
    if (!page_) return false;
    centreInWindow(page_, TO_SCALE_HEIGHT);
    addChild(page_, 0);
    // Must come after the page has been scaled, placed and added, because the picture is measured
    // by its box on screen, which includes its parents' transforms.
    coverVisibleScreen(page_->getSubNodeByKey("bg"));
    addGates();
    addToolbar();
    addInfoDialog();
    setUpPlayButton();
    if (FyxSprite* parents = page_->getSubSpriteByKey("parents")) {
        parents->setSwallowsTouches(true);
        parents->setNewTouchPriority(kParentsTouchPriority);
        parents->setOnClick(this, &Welcome::onClickParents);
    } else {
        engine::log(engine::LogLevel::Warning, "FyxUtils", "%s: %s", "Welcome::init", "no parents button");
    }
    return true;
}

// The gates are children of the page, so they are placed in its content coordinates and take on
// its scale. The last one's own factor multiplies the page's: at 0.75 it appears at 0.75 × 0.75 =
// 0.5625.
void Welcome::addGates() {
    const engine::Size content = page_->getContentSize();
    const Vec2 centre(content.width / 2.f, content.height / 2.f);
    for (int i = 0; i < kGateCount; ++i) {
        FyxSkeletonAnimation* gate = FyxSkeletonAnimation::createWithFile(kGates[i].json, kGates[i].atlas);
        gate->setPosition(centre);
        if (i == kGateCount - 1) {
            gate->setPosition(centre - Vec2(0.f, kNpcDrop));
            gate->setScale(TO_SCALE_HEIGHT);
        }
        gate->playAnimation("aniIdle", true);
        page_->addChild(gate, kGates[i].z);
        gates_[i] = gate;
    }
}

void Welcome::addToolbar() {
    toolbar_ = YolToolbar::create(this, &Welcome::onToolbarClick);
    addChild(toolbar_, 1);
    engine::Director* director = engine::Director::getInstance();
    const Vec2 origin = director->getVisibleOrigin();
    const float width = director->getWinSize().width;

    FyxSprite* back = toolbar_->addSpriteMenuItem("base/none.png", 0.f, 0.f, kBackButtonTag, TO_SCALE_HEIGHT, "", "",
                                                  0, kToolbarTouchPriority);
    back->setVisible(false);

    FyxSprite* info = toolbar_->addSpriteMenuItem("button/uiButton014.png", origin.x + 20.f, origin.y + 7.f,
                                                  kInfoButtonTag, TO_SCALE_HEIGHT, "", "", 0, kToolbarTouchPriority);
    info->setAnchorPoint(Vec2(0.f, 0.f));

    // With a window 1024 wide, origin.x 0 and a height factor of 0.75, the normal inset is 86.25
    // and the switch's right edge, its anchor, lands at 937.75. The small-screen inset would be
    // 120, giving 904.
    const float inset = (FyxUtils::isSmallScreen() ? kMusicInsetSmall : kMusicInset) * TO_SCALE_HEIGHT;
    toolbar_->setMusicButtonFile("button/uiButton015.png", "button/uiButton016.png");
    FyxSprite* music = toolbar_->addSpriteMenuItem(toolbar_->currentMusicButtonFile(), width - origin.x - inset,
                                                   origin.y + 7.f, kMusicButtonTag, TO_SCALE_HEIGHT, "", "", 0,
                                                   kToolbarTouchPriority);
    music->setAnchorPoint(Vec2(1.f, 0.f));

    // They wait below the screen edge until the play button has come in.
    for (FyxSprite* item : {info, music}) {
        // The resting place must be saved before the item is lowered, since playBottomAni() brings
        // it back with restoreSavedPosition(). An item resting 7 points above the visible bottom
        // waits 93 points below it.
        item->saveCurrentPosition();
        item->setPosition(item->getPosition() - Vec2(0.f, kBottomDrop));
    }
}

// infoDialog_ stays null when the content or the dialog cannot be made, so the click handlers test
// it before use.
void Welcome::addInfoDialog() {
    infoContent_ = FyxSpritePList::create(kInfoDialogFile, false);
    if (!infoContent_) {
        engine::log(engine::LogLevel::Warning, "FyxUtils", "%s: %s", "Welcome::addInfoDialog", "no information dialog");
        return;
    }
    centreInWindow(infoContent_, kInfoDialogScale);
    // The four buttons share one handler, which tells them apart by the tag of the clicked node.
    for (const char* key : {"btnClose", "btnLikeUs", "btnContactUs", "btnRateForUs"})
        infoContent_->setSubSpriteOnClick(key, this, &Welcome::onInfoDialogClick, kToolbarTouchPriority);
    infoDialog_ = YolModalDialog::create(infoContent_);
    if (infoDialog_) addChild(infoDialog_, kInfoDialogZOrder);
}

void Welcome::setUpPlayButton() {
    playButton_ = page_->getSubSpriteByKey("playButton");
    if (!playButton_) {
        engine::log(engine::LogLevel::Warning, "FyxUtils", "%s: %s", "Welcome::init", "no play button");
        return;
    }
    playButton_->noClickMoveEffect();
    playButton_->setSwallowsTouches(true);
    // Visibility, scale and opacity are all set to the hidden state here; startPlayGameAni() has
    // to undo each of them, or the button would stay unseen.
    playButton_->setVisible(false);
    playButton_->setEnabled(true);
    playButton_->setOnClick(this, &Welcome::onClickPlayButton);
    // It grows in from nothing.
    playButton_->setScale(0.f);
    playButton_->setOpacity(0);
}

void Welcome::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    Common::stopAndPlayBgMusic(1);
    FyxUtils::playEffect("welcome_background", true);
    startPlayGameAni();
    // Done last, when the page is built and the scene left has finished its transition, so that
    // the textures this page shows are in use and stay.
    engine::TextureCache::shared()->removeUnusedTextures();
}

// Undoes what outlives the node tree: the more-games button requested by playBottomAni() and the
// sound effects, including the background one started on entering.
void Welcome::onExit() {
    FyxUtils::hideMoreGameButton();
    FyxUtils::stopAllEffect();
    engine::Layer::onExit();
}

// Also run again when no next scene could be shown. The press has by then hidden the button and
// shrunk it to nothing, so it must be made visible before the fade and growth can be seen.
void Welcome::startPlayGameAni() {
    if (!playButton_) return;
    playButton_->stopAllActions();
    playButton_->setVisible(true);
    playButton_->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::FadeIn::create(0.5f), engine::ScaleTo::create(0.5f, 1.f),
                                engine::RotateBy::create(0.5f, 360.f)}),
         engine::CallFunc::create(this, &Welcome::onSetPlayEnable)}));
}

// Reached from the last step of the entrance. Needed after a failed departure too, because
// onClickPlayButton() had disabled the button.
void Welcome::onSetPlayEnable() {
    if (!playButton_) return;
    playButton_->setEnabled(true);
    playButton_->stopAllActions();
    // The button is already at full size, so the first second of the pulse holds still; the next
    // shrinks it to 0.8, and the following round grows it back over a second.
    playButton_->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::ScaleTo::create(1.f, 1.f), engine::ScaleTo::create(1.f, 0.8f)})));
    playBottomAni();
}

// Called only once the play button has arrived, so without a play button the bottom items stay
// lowered. An item that cannot be converted is skipped.
void Welcome::playBottomAni() {
    for (int tag : {kInfoButtonTag, kMusicButtonTag})
        if (FyxBase* item = FyxBase::convertToFyxBase(toolbar_->getItemByTag(tag))) item->restoreSavedPosition(0.2f);
    FyxUtils::showMoreGameButton(-1.f, -1.f, 74.f, 74.f, build::kCrossPromotionId, build::kStoreSearchMaker, 0,
                                 static_cast<char>(49));
}

void Welcome::onClickPlayButton(engine::Node*, engine::Touch*) {
    // playPressed_ stays set through the whole departure, so a further tap cannot start a second
    // one; onGotoNextScene() clears it if the title stays.
    if (!playButton_ || playPressed_) return;
    playPressed_ = true;
    playButton_->setEnabled(false);
    // Ends the endless pulse, which would otherwise keep setting the scale against the shrinking
    // below.
    playButton_->stopAllActions();
    // The three effects last equally long: 20 turns of 0.05 s make the same 1 s as the shrinking
    // and the fade, and add up to -600 degrees. The scene change follows as the last step, so the
    // button is gone before it starts.
    playButton_->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::ScaleTo::create(1.f, 0.f), engine::FadeOut::create(1.f),
                                engine::Repeat::create(engine::RotateBy::create(0.05f, -30.f), 20)}),
         engine::Hide::create(), engine::CallFunc::create(this, &Welcome::onGotoNextScene)}));
}

void Welcome::onGotoNextScene() {
    FyxUtils::showChartboostOnPlayButton(true, true, true, 1);
    GameManager* manager = GameManager::sharedGameManager();
    bool going;
    // All three conditions must hold: on a first play with a user name or a unique id already
    // stored, the player goes to the park. The scene route is set only on that second path.
    if (manager->getFirstPlayGame() && manager->getUserName().empty() && manager->getUserUniqueId().empty()) {
        Common::playChartBoostOrVedio(false);
        going = Navigation::showSceneById(GAME_TYPE_PLAYER, 0.5f, "Welcome::onGotoNextScene");
    } else {
        manager->setSceneRoute(ROUTE_WELCOME_TO_GROUND);
        // Navigation claims the change and gives the claim back itself if nothing is built, so no
        // cancel() is needed here.
        going = Navigation::showSceneById(SCENE_ID_GROUND, 0.5f, "Welcome::onGotoNextScene");
    }
    if (going) return;
    // Nothing was built (that scene is not part of this build): the title stays, play again.
    playPressed_ = false;
    // The flag is cleared first, or the returning button would ignore its next press. The button
    // itself is enabled again only when this animation ends, in onSetPlayEnable().
    startPlayGameAni();
}

void Welcome::onToolbarClick(engine::Node* item) {
    if (!item) return;
    switch (item->getTag()) {
        case kBackButtonTag:
            FyxUtils::playEffect("button");
            FyxUtils::callaction_void(16, "");
            break;
        case kInfoButtonTag:
            if (infoDialog_) infoDialog_->show(YolModalDialogAnimationTypePop);
            FyxUtils::playEffect("popup_normal");
            break;
        default:
            break;  // the music switch switches itself
    }
}

std::string Welcome::feedbackText() {
    // The address and the subject are joined by "|", and the host's reply is appended with no
    // space: a reply of "1.2" would end the text in "V1.2".
    return std::string(build::kFeedbackAddress) + "|" + kFeedbackSubject + FyxUtils::callaction_retstr(18, "");
}

void Welcome::onInfoDialogClick(engine::Node* node, engine::Touch*) {
    if (!node) return;
    switch (node->getTag()) {
        case kInfoClose:
            FyxUtils::playEffect("close");
            // The dialog is tested again because this handler belongs to the content, which is
            // created before the dialog that wraps it and exists even if that fails.
            if (infoDialog_) infoDialog_->close(false);
            break;
        case kInfoLikeUs:
            FyxUtils::playEffect("button");
            FyxUtils::openURL(build::kSocialPage);
            break;
        case kInfoContactUs:
            FyxUtils::playEffect("button");
            FyxUtils::callaction_void(2, feedbackText());
            break;
        case kInfoRateUs:
            FyxUtils::playEffect("button");
            FyxUtils::promptForRating("", build::kRateMessage, build::kStorePage, false);
            break;
        default:
            break;
    }
}

void Welcome::onClickParents(engine::Node*, engine::Touch*) {
    // Asked before anything else, so a refused tap does nothing at all, not even the button sound.
    if (!FyxUtils::canClick(1500)) return;
    FyxUtils::playEffect("button");
    FyxUtils::showForParentDialog(build::kCrossPromotionId, build::kParentsPage);
}
