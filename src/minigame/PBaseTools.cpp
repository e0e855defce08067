// PBase: the power-up of games 1 to 8: the stock bought in the start dialog, the button and its
// pulse, the effect, the free offer, and the dialog shown when the coins do not suffice.

#include <algorithm>

#include "app/Middle.h"
#include "app/Navigation.h"
#include "app/ScreenScale.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/settings/SettingsStore.h"
#include "fyx/nodes/FyxSprite.h"
#include "fyx/scenefile/FyxLayerJson.h"
#include "minigame/PBase.h"
#include "state/GameManager.h"
#include "yol/dialog/YolModalDialog.h"

namespace {

constexpr const char* kStartDialogFile = "game/json/gamePopUp.json";
constexpr const char* kToolGroupFile = "game/json/ui_20.json";
constexpr const char* kFreeToolFile = "game/json/freeprop.json";
constexpr const char* kCoinsDialogFile = "game/json/popupcoins.json";
// Also compared with the button's current picture in reseatGameTool, so an already empty button
// isn't loaded again.
constexpr const char* kEmptyToolPicture = "game/common/popup/tool009.png";
constexpr const char* kEmptyToolName = "tool009";
constexpr const char* kToolEffectSound = "sound/sfx_game01_5.mp3";
constexpr const char* kToolEffectParticles = "particles/P001.plist";
// Shared by the start dialog and the coins dialog: taps closer together than half a second are
// dropped, so a double tap on buy pays once.
constexpr int64_t kStartDialogClickGuardMs = 500;
constexpr int kFreeToolZOrder = 2000;
constexpr int kToolEffectZOrder = 1000;

// A node that is no FyxBase gives -1, which matches no case in onClickGameToolPrompt and so does
// nothing.
int userTagOf(engine::Node* node) {
    FyxBase* base = FyxBase::convertToFyxBase(node);
    return base ? static_cast<int>(base->getUserTag()) : -1;
}

/// "game/common/popup/tool" + the game number in three digits + ".png".
// asset-range: game/common/popup/tool%03d.png 1..8
std::string toolPicture(int gameNo) { return FyxUtils::createFileName("game/common/popup/tool", gameNo, 3); }

}  // namespace

// The stock is read from GameManager on each call and not cached here, so labels and the button
// must be refreshed by hand after every change.
int PBase::toolStock() { return GameManager::sharedGameManager()->getGameToolNumByGameNo(getGameNo()); }

// =============================================================================================
// Start dialog
// =============================================================================================

void PBase::showToolPopDialog() {
    YolModalDialog* dialog = toolPopDialog.get();
    if (!dialog) return;
    // Showing a dialog enables its whole content, so the full-stock rule is applied afterwards.
    dialog->show(YolModalDialogAnimationTypePop);
    // Below the limit, buy stays enabled as show() left it. This runs on each showing, because the
    // stock may differ from the last time.
    if (toolStock() < kToolStockLimit) return;
    if (FyxLayerJson* content = dynamic_cast<FyxLayerJson*>(dialog->getContent()))
        if (FyxBase* buy = FyxBase::convertToFyxBase(content->getSubNodeByKey("buy"))) buy->setEnabled(false);
}

// Builds the start dialog but doesn't show it. If the file can't be loaded, toolPopDialog isn't
// set here, and showToolPopDialog returns at once when it is null.
void PBase::initGameToolPop() {
    // scene-file: game/json/gamePopUp.json
    FyxLayerJson* content = loadDialogFile(kStartDialogFile);
    if (!content) return;
    const int n = getGameNo();
    // The number given to each button (1 buy, 2 play, 3 cancel) is the user tag that
    // onClickGameToolPrompt switches on; change both together.
    wireButton(content, "buy", &PBase::onClickGameToolPrompt, 1, kDialogButtonTouchPriority);
    if (FyxSprite* tool = content->getSubSpriteByKey("tool")) tool->loadSpriteTexture(toolPicture(n), false);
    // scene-keys: description%d 1..8
    if (engine::Node* description = content->getSubNodeByKey("description" + std::to_string(n)))
        description->setVisible(true);
    const int stock = toolStock();
    // Kept so that buying can rewrite the amount while the dialog is open. It may be null, which
    // is why each use is checked.
    toolAmountLabel = content->getSubLabelByKey("amount");
    if (toolAmountLabel) toolAmountLabel->setString(std::to_string(stock));
    wireButton(content, "cancel", &PBase::onClickGameToolPrompt, 3, kDialogButtonTouchPriority);
    wireButton(content, "play", &PBase::onClickGameToolPrompt, 2, kDialogButtonTouchPriority);
    toolPopDialog = wrapDialog(content, kDialogZOrder);
}

void PBase::onClickGameToolPrompt(engine::Node* node, engine::Touch*) {
    if (state_ != PBaseState::StartDialog) return;
    if (!FyxUtils::canClick(kStartDialogClickGuardMs)) return;
    YolModalDialog* dialog = toolPopDialog.get();
    GameManager* gm = GameManager::sharedGameManager();
    switch (userTagOf(node)) {
        case 1: {  // buy one power-up
            // The price is checked before anything changes, so a refused purchase touches neither
            // stock nor coins.
            if (gm->getGoldSum() < kToolPrice) {
                // toolPopDialog is not cleared here, unlike in play and cancel: in a timed game
                // the coins dialog brings this same dialog back through showToolPopDialog.
                if (dialog) dialog->close(false);
                initPopGoldNotEnought(false);
                return;
            }
            FyxUtils::playEffect("sfx_general_12");
            gm->addGameToolByGameNo(getGameNo(), 1);
            gm->subGold(kToolPrice);
            // Read again after the purchase, so the label and the limit test use the stored
            // figure. The purchase that reaches kToolStockLimit disables the very button that was
            // tapped.
            const int stock = toolStock();
            if (toolAmountLabel) toolAmountLabel->setString(std::to_string(stock));
            if (stock >= kToolStockLimit)
                if (FyxBase* buy = FyxBase::convertToFyxBase(node)) buy->setEnabled(false);
            // Brings the button behind the dialog up to date, for example from the empty picture
            // to this game's own with a count of 1. It is not enabled by this, since the state is
            // still StartDialog.
            reseatGameTool();
            FyxUtils::umengEvent1("buyProps", std::string("Tool") + getAnalyticsName(getGameNo()));
            return;
        }
        case 2:  // play
            if (dialog) dialog->close(true);
            toolPopDialog = nullptr;
            showFirstHelp();
            return;
        case 3:  // cancel: back to the park without playing
            gm->countAbandonedGame();
            resumeGame();
            if (dialog) dialog->close(true);
            toolPopDialog = nullptr;
            gotoBackSceneBefore();
            return;
        default:
            return;
    }
}

// =============================================================================================
// The power-up button
// =============================================================================================

void PBase::initGameTool() {
    // scene-file: game/json/ui_20.json
    toolJson = FyxLayerJson::create(kToolGroupFile);
    if (!toolJson) {
        engine::log(engine::LogLevel::Warning, "FyxUtils", "%s: %s", "PBase::initGameTool", "no power-up button");
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    const engine::Size win = director->getWinSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    toolJson->setScale(TO_SCALE_HEIGHT);
    toolJson->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // With the anchor at the middle and not ignored, the position set next is that of the group's
    // centre.
    toolJson->ignoreAnchorPointForPosition(false);
    // Subtracting the visible origin keeps the group on screen when the sides are cropped: with a
    // width of 1136 and an origin x of 88, the centre lies at 1136 - 88 - 100 = 948.
    toolJson->setPosition(engine::Vec2(win.width - origin.x - 100.f, origin.y + 160.f));
    toolJson->noClickMoveEffect();
    toolJson->setNewTouchPriority(kToolGroupTouchPriority);
    // The group lets touches through to the game; only the button inside it swallows them.
    toolJson->setSwallowsTouches(false);
    toolJson->setEnabled(false, true);
    addChild(toolJson, kToolZOrder);

    toolButton = toolJson->getSubSpriteByKey("items");
    if (toolButton) {
        toolButton->setSwallowsTouches(true);
        toolButton->setNewTouchPriority(kToolButtonTouchPriority);
        toolButton->noClickMoveEffect();
        const engine::Size size = toolButton->getContentSize();
        // Enlarges the touch area unevenly: 5 units to the left and below, 45 to the right and
        // above. A button 100 wide reacts from -5 to 145.
        toolButton->setCustomizeTouchRect(engine::Rect(-5.f, -5.f, size.width + 50.f, size.height + 50.f));
        toolButton->setOnClick(this, &PBase::_onClickGameToolButton);
        toolButton->setEnabled(false);
    }
    reseatGameTool();
}

// Makes the picture and the count match the stock. It must run after every stock change, and it
// can also enable or disable the button, so callers that want a fixed state set it afterwards.
void PBase::reseatGameTool() {
    if (!toolButton) return;
    const int stock = toolStock();
    engine::LabelTTF* number = toolJson ? toolJson->getSubLabelByKey("number") : nullptr;
    // With no stock, only the picture and the count change. The enabled state stays as it was, and
    // _onClickGameToolButton ignores taps while the stock is empty.
    if (stock < 1) {
        if (toolButton->getSpriteFileName() != kEmptyToolPicture) toolButton->loadSpriteTexture(kEmptyToolPicture, false);
        if (number) number->setString("0");
        return;
    }
    // Only the empty picture's name is swapped: in game 3, tool009 becomes tool003. A name without
    // tool009 comes back unchanged, so the next line loads nothing.
    const std::string picture =
        FyxUtils::replace(toolButton->getSpriteFileName(), kEmptyToolName, FyxUtils::stringAddInt("tool", getGameNo(), 3));
    if (picture != toolButton->getSpriteFileName()) toolButton->loadSpriteTexture(picture, false);
    // Only play enables the button: a tap behind the start dialog or during the countdown
    // must not spend a power-up before the game can use it.
    if (state_ == PBaseState::Playing) toolButton->setEnabled(true);
    if (number) number->setString(std::to_string(stock));
    // Has to follow the enabling above, which would otherwise reopen a button whose uses for this
    // game are spent.
    if (toolUses == kToolUsesPerGame) setToolDisable();
}

// Refuses only when stock is left but the uses are spent. With an empty stock the button is
// enabled, yet a tap on it ends at the stock check of the handler.
void PBase::setToolEnable() {
    if (!toolButton) return;
    if (toolStock() > 0 && toolUses >= kToolUsesPerGame) return;
    toolButton->setEnabled(true);
    if (engine::Node* overlay = toolJson->getSubNodeByKey("disable")) overlay->setVisible(false);
}

void PBase::setToolDisable() {
    if (!toolButton) return;
    toolButton->setEnabled(false);
    // The prompt pulse has to end here, or a button that can't be used would go on asking for a
    // tap.
    stopToolPromptAni();
    // The overlay marks power-ups that are owned but blocked; an empty stock is already shown by
    // its own picture.
    if (toolStock() >= 1)
        if (engine::Node* overlay = toolJson->getSubNodeByKey("disable")) overlay->setVisible(true);
}

void PBase::_onClickGameToolButton(engine::Node*, engine::Touch*) {
    if (state_ != PBaseState::Playing) return;
    if (toolStock() <= 0) return;
    FyxUtils::playEffect("usetooleffect");
    if (toolUses >= kToolUsesPerGame) return;
    engine::SettingsStore& store = engine::SettingsStore::shared();
    // playToolPromptAni reads this key with true as its default, so the first paid use ends the
    // prompt for this game number in later sessions too. The flush writes it out at once.
    store.setBool(GameManager::kKeyFirstToolPrefix + std::to_string(getGameNo()), false);
    store.flush();
    stopToolPromptAni();
    // The use is counted and the stock lowered before the effect starts, so code run by
    // onClickGameToolButton already sees the new figures.
    ++toolUses;
    GameManager::sharedGameManager()->subGameToolByGameNo(getGameNo(), 1);
    onClickGameToolButton();
    reseatGameTool();
    // Must come last: with stock left, reseatGameTool enables the button during play. Going from 3
    // to 2, it is enabled there and disabled here, and stays so until setToolEnable or a later
    // reseat.
    setToolDisable();
    FyxUtils::umengEvent1("useProps", std::string("Tool") + getAnalyticsName(getGameNo()));
}

// Pulses the button only while it can be tapped and this game's power-up has never been used.
// Repeated calls are harmless to the animation, as a pulse already running is found by its tag.
void PBase::playToolPromptAni() {
    if (!toolButton || !toolButton->isEnabled()) return;
    const bool neverUsed =
        engine::SettingsStore::shared().getBool(GameManager::kKeyFirstToolPrefix + std::to_string(getGameNo()), true);
    if (!neverUsed || toolButton->getActionByTag(kToolPulseTag)) return;
    // The pulse is relative to the saved scale, not the current one, so it can't grow by starting
    // mid-change. A saved scale of 0.5 swings to 0.6 and back in 0.4 seconds.
    const float s = toolButton->getSavedScale();
    engine::Action* pulse = toolButton->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::ScaleTo::create(0.2f, 1.2f * s), engine::ScaleTo::create(0.2f, s)})));
    pulse->setTag(kToolPulseTag);
}

void PBase::stopToolPromptAni() {
    if (!toolButton || toolButton->getNumberOfRunningActions() == 0) return;
    // Stopping by tag leaves other actions of the button running. The pulse may be cut at any
    // size, so the code below eases it back to the saved scale.
    toolButton->stopActionByTag(kToolPulseTag);
    const float s = toolButton->getSavedScale();
    if (toolButton->getScaleX() != s || toolButton->getScaleY() != toolButton->getSavedScaleY())
        toolButton->runAction(engine::ScaleTo::create(0.1f, s, toolButton->getSavedScaleY()));
}

// Sends particles from the power-up button to a point in world coordinates. The point (0, 0)
// stands for the middle of the screen.
void PBase::onPlayToolClickEffect(engine::Vec2 point) {
    // The effect is registered by the first game only; any game may play it.
    FyxUtils::addEffectOnce(kToolEffectSound);
    FyxUtils::playEffect("sfx_game01_5");
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::ParticleSystem* particles = engine::ParticleSystem::create(kToolEffectParticles);
    if (!particles) return;
    // The button's position is relative to its group, so it goes through world space before being
    // converted to this node's space. Without a button, the effect starts at the middle of the
    // screen.
    const engine::Vec2 from = toolButton && toolButton->getParent()
                                  ? toolButton->getParent()->convertToWorldSpace(toolButton->getPosition())
                                  : engine::Vec2(win.width / 2.f, win.height / 2.f);
    if (point.x == 0.f && point.y == 0.f) point = engine::Vec2(win.width / 2.f, win.height / 2.f);
    particles->setPosition(convertToNodeSpace(from));
    addChild(particles, kToolEffectZOrder);
    // The particles fly for 0.1 seconds, stay for 1 second and then remove themselves, so nobody
    // has to keep the pointer.
    particles->runAction(engine::Sequence::create({engine::MoveTo::create(0.1f, convertToNodeSpace(point)),
                                                   engine::DelayTime::create(1.f), engine::RemoveSelf::create()}));
}

// =============================================================================================
// The free offer
// =============================================================================================

void PBase::initFreeUserTool() {
    // scene-file: game/json/freeprop.json
    FyxLayerJson* content = loadDialogFile(kFreeToolFile);
    if (!content) return;
    // Read before anything moves the layer, because playGetFreeUseTool starts it at the power-up
    // button and flies it back to this place.
    freeToolHome_ = content->getPosition();
    content->runActionFadeOut(0.01f);
    addChild(content, kFreeToolZOrder);
    freeToolJson = content;

    FyxSprite* fill = content->getSubSpriteByKey("bar002");
    if (fill && fill->getParent()) {
        // Holds the sprite through removeSubNode below. Parent, scale, position and z-order are
        // all read before that call, since a removed node no longer has its parent.
        engine::Ref<FyxSprite> keep(fill);
        engine::Node* parent = fill->getParent();
        freeToolBar = engine::ProgressTimer::create(fill);
        freeToolBar->setType(engine::ProgressTimer::Type::Bar);
        freeToolBar->setPercentage(0.f);
        // The midpoint at the left edge and a change rate in x only make the bar grow from left to
        // right at full height.
        freeToolBar->setMidpoint(engine::Vec2(0.f, 1.f));
        freeToolBar->setBarChangeRate(engine::Vec2(1.f, 0.f));
        freeToolBar->setScaleX(fill->getScaleX());
        freeToolBar->setScaleY(fill->getScaleY());
        freeToolBar->setPosition(fill->getPosition());
        freeToolBar->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        const int z = fill->getZOrder();
        content->removeSubNode("bar002", true);
        parent->addChild(freeToolBar, z);
    }
    if (FyxSprite* items = content->getSubSpriteByKey("items")) {
        items->loadSpriteTexture(toolPicture(getGameNo()), false);
        items->setNewTouchPriority(kDialogButtonTouchPriority);
        items->setSwallowsTouches(true);
        const engine::Size size = items->getContentSize();
        // Widens the touch area by 80 units on every side: a picture 100 wide reacts from -80 to
        // 180.
        items->setCustomizeTouchRect(engine::Rect(-80.f, -80.f, size.width + 160.f, size.height + 160.f));
        items->setOnClick(this, &PBase::_onClickFreeUserTool);
        // Stays off until the layer has flown to its place; onSetFreeUseToolEnable turns it on.
        items->setEnabled(false);
    }
}

// Starts the offer once; the flag is set on the first successful start, so further calls return
// even while the layer still exists.
void PBase::playGetFreeUseTool() {
    FyxLayerJson* layer = freeToolJson.get();
    if (!layer || freeOfferStarted_) return;
    freeOfferStarted_ = true;
    // Ends the short fade-out from initFreeUserTool if it is still running, as it would work
    // against the fade-in.
    layer->stopAllActions();
    // Both layers are children of this node, so the position can be copied without conversion.
    layer->setPosition(toolJson ? toolJson->getPosition() : freeToolHome_);
    layer->runActionFadeIn(0.5f);
    // 0.5 seconds of fading in, 0.3 of flight and 0.2 of rest: the offer can be tapped one second
    // after it starts.
    layer->runAction(engine::Sequence::create({engine::DelayTime::create(0.5f),
                                               engine::MoveTo::create(0.3f, freeToolHome_),
                                               engine::DelayTime::create(0.2f),
                                               call([this] { onSetFreeUseToolEnable(); })}));
}

void PBase::onSetFreeUseToolEnable() {
    FyxLayerJson* layer = freeToolJson.get();
    if (!layer) return;
    if (FyxSprite* items = layer->getSubSpriteByKey("items")) items->setEnabled(true);
    if (freeToolBar) {
        freeToolBar->stopAllActions();
        // On a timeout, the callback comes 1.7 seconds in. The offer ends at 1.5 and its layer is
        // removed 0.3 later, at 1.8, so the bar still exists when the callback is due. Keep this
        // order when changing a duration.
        freeToolBar->runAction(engine::Sequence::create({engine::ProgressFromTo::create(1.5f, 0.f, 100.f),
                                                         engine::DelayTime::create(0.2f), call([this] {
                                                             if (state_ == PBaseState::Playing) setToolEnable();
                                                         })}));
    }
    const float s = TO_SCALE_HEIGHT;
    // Four pulses of 0.6 seconds last 2.4, longer than the offer itself; onSetFreeUseToolNotUse
    // cuts them off and restores the scale.
    layer->runAction(engine::Repeat::create(
        engine::Sequence::create({engine::ScaleTo::create(0.3f, 1.1f * s), engine::ScaleTo::create(0.3f, s)}), 4));
    // This call also comes after a tap has ended the offer, and then returns at once because
    // freeToolJson is null.
    runFlow({engine::DelayTime::create(1.5f), call([this] { onSetFreeUseToolNotUse(); })});
}

// The common end of the offer, reached by timeout or by tap. Whichever comes second finds no layer
// and does nothing.
void PBase::onSetFreeUseToolNotUse() {
    FyxLayerJson* layer = freeToolJson.get();
    if (!layer) return;
    if (FyxSprite* items = layer->getSubSpriteByKey("items")) items->setEnabled(false);
    // Old actions go first, or the pulse would keep changing the scale set on the next line; the
    // fade and the removal must be started after this.
    layer->stopAllActions();
    layer->setScale(TO_SCALE_HEIGHT);
    layer->runActionFadeOut(0.3f);
    layer->runAction(
        engine::Sequence::create({engine::DelayTime::create(0.3f), engine::Hide::create(), engine::RemoveSelf::create()}));
    // Forgotten at once: later offers do nothing.
    freeToolJson = nullptr;
    freeToolBar = nullptr;
}

void PBase::_onClickFreeUserTool(engine::Node* node, engine::Touch* touch) { onClickFreeUserTool(node, touch); }

void PBase::onClickFreeUserTool(engine::Node* sprite, engine::Touch*) {
    if (!freeToolJson.get() || state_ != PBaseState::Playing) return;
    FyxUtils::playEffect("sfx_general_12");
    if (FyxBase* items = FyxBase::convertToFyxBase(sprite)) items->setEnabled(false);
    // Closing the offer before the effect clears freeToolJson, so a further tap fails the check at
    // the top.
    onSetFreeUseToolNotUse();
    // The free use changes neither the stock nor the uses of this game.
    onClickGameToolButton();
}

// =============================================================================================
// Not enough coins
// =============================================================================================

void PBase::initPopGoldNotEnought(bool fromBonusTime) {
    // scene-file: game/json/popupcoins.json
    FyxLayerJson* content = loadDialogFile(kCoinsDialogFile);
    // The tag records where the yes button leads. Bonus time takes precedence: a timed game in
    // bonus time gets 3, not 1.
    const int tag = fromBonusTime ? 3 : isTimedGame() ? 1 : 2;
    if (!content) {
        // No dialog to show: carry on where its button would lead.
        if (tag == 3) showTimesUpPop();
        else if (tag == 1) showToolPopDialog();
        return;
    }
    // Only yes remains as an answer, so it is moved towards the middle: in a frame 600 wide it
    // goes to x = 320.
    content->removeSubNode("no", true);
    if (FyxSprite* yes = content->getSubSpriteByKey("yes")) {
        if (engine::Node* frame = content->getSubNodeByKey("frame"))
            yes->setPositionX(frame->getContentSize().width / 2.f + 20.f);
        yes->setOnClick(this, &PBase::onClickGoldNotEnoughButton);
        yes->setNewTouchPriority(kToolbarTouchPriority);
        yes->setSwallowsTouches(true);
        // This is the node's plain tag, read back with getTag, not the user tag that the start
        // dialog's buttons use.
        yes->setTag(tag);
    }
    goldPopDialog = wrapDialog(content, kGoldDialogZOrder);
    if (YolModalDialog* dialog = goldPopDialog.get()) dialog->show(YolModalDialogAnimationTypePop);
}

void PBase::onClickGoldNotEnoughButton(engine::Node* node, engine::Touch*) {
    if (!node || !FyxUtils::canClick(kStartDialogClickGuardMs)) return;
    // Disabled only after the click guard has accepted the tap, so a dropped tap leaves the button
    // usable.
    if (FyxBase* button = FyxBase::convertToFyxBase(node)) button->setEnabled(false);
    YolModalDialog* dialog = goldPopDialog.get();
    switch (node->getTag()) {
        case 1:  // back to the start dialog
            if (dialog) dialog->close(true);
            goldPopDialog = nullptr;
            showToolPopDialog();
            break;
        case 2:  // games 9 and 10: to the park
            // If navigation can't begin, neither the state nor the route is changed. Once the
            // state is Leaving, the power-up handlers that need StartDialog or Playing ignore
            // further taps.
            if (!Navigation::begin("PBase::onClickGoldNotEnoughButton")) return;
            state_ = PBaseState::Leaving;
            GameManager::sharedGameManager()->setSceneRoute(ROUTE_PLAYER_TO_GROUND);
            FyxUtils::showScene(Middle::scene(), 0.f);
            break;
        case 3:  // bonus time: to the results
            if (dialog) dialog->close(true);
            goldPopDialog = nullptr;
            showTimesUpPop();
            break;
        default:
            break;
    }
}
