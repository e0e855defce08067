/*
 * Runs the name dialog from opening the keyboard to registering the player. init builds the name
 * layer first, then the field and the "ok" button inside it; onEnter hooks up the host's Enter and
 * the keyboard callbacks, and onExit unhooks them. The finished transition and taps on the dialog
 * both lead to onClickSceneLayer, while "ok" and the host's Enter both end in
 * onClickEntarNameButton. done_ is the latch they share: once a name is confirmed, neither path
 * acts again.
 */
#include "dressup/EnterName.h"

#include <cmath>

#include "app/ScreenScale.h"
#include "dressup/UserTextField.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/textures/TextureCache.h"
#include "engine/touch/TextInputDispatcher.h"
#include "fyx/nodes/FyxSprite.h"
#include "fyx/scenefile/FyxLayerJson.h"
#include "fyx/utils/FyxUtils.h"
#include "state/GameManager.h"

// scene-file: game/json/name.json

namespace {

constexpr const char* kTag = "FyxUtils";

/// The characters a name may never hold: the host keeps names in records where they would break
/// the file names and texts built from them.
constexpr const char* kExcluded = " /:*?\"<>|";

// Null once the director is gone, so the destructor and onExit can still run during shutdown.
engine::TextInputDispatcher* textInput() {
    engine::Director* director = engine::Director::getInstanceIfAlive();
    return director ? director->getTextInputDispatcher() : nullptr;
}

}  // namespace

EnterName* EnterName::create() {
    auto* layer = new EnterName();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

engine::Scene* EnterName::scene() {
    EnterName* layer = create();
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

EnterName::EnterName() = default;

EnterName::~EnterName() {
    // Covers a layer destroyed without onExit having run; otherwise the dispatcher would keep a
    // pointer to a dead delegate. After a normal onExit the flag is already false and nothing
    // happens.
    if (keyboardListening_)
        if (engine::TextInputDispatcher* d = textInput()) d->removeDelegate(this);
}

bool EnterName::init() {
    if (!FyxLayer::init()) return false;
    onClickOk_ = {};
    done_ = false;

    nameLayer_ = FyxLayerJson::create(kSceneFile);
    if (!nameLayer_) {
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s", "EnterName::init", "no name dialog");
        return false;
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    nameLayer_->ignoreAnchorPointForPosition(false);
    nameLayer_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    nameLayer_->setScale(TO_SCALE_HEIGHT);
    nameLayer_->setPosition(engine::Vec2(win.width / 2.f, win.height / 2.f));
    nameLayer_->setClickAble(true);
    nameLayer_->setNewTouchPriority(kLayerTouchPriority);
    nameLayer_->setSwallowsTouches(true);
    nameLayer_->noClickMoveEffect();
    // Must follow setPosition: placeNameLayer computes the raised and the lowered place from this
    // saved position.
    nameLayer_->saveCurrentPosition();
    nameLayer_->setOnTouchAble(this, &EnterName::onClickSceneLayer);
    addChild(nameLayer_);

    initCursorSprite();
    initTextField();
    initEvent();
    return true;
}

void EnterName::initCursorSprite() {}

void EnterName::initTextField() {
    textField_ = UserTextField::textFieldWithPlaceHolder("", kFont, kFontSize);
    textField_->setColor(engine::Color3B{0, 0, 0});
    textField_->setContentSize(engine::Size(kFieldWidth, kFieldHeight));
    textField_->setDimensions(engine::Size(kFieldWidth, kFieldHeight));
    textField_->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    textField_->setHorizontalAlignment(engine::TextHAlignment::Left);
    textField_->setVerticalAlignment(engine::TextVAlignment::Center);
    textField_->setPosition(engine::Vec2(kFieldX, kFieldY));
    textField_->setVisible(true);
    nameLayer_->addChild(textField_);
}

void EnterName::initEvent() {
    ok_ = nameLayer_->getSubSpriteByKey("ok");
    // A missing button does not fail init. The dialog still opens, onClickSceneLayer then skips
    // the 1029 request, and the host's Enter can still confirm the name.
    if (!ok_) {
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s", "EnterName::initEvent", "no ok button");
        return;
    }
    ok_->saveCurrentPosition();
    ok_->setClickAble(true);
    ok_->setNewTouchPriority(kOkTouchPriority);
    ok_->setSwallowsTouches(true);
    ok_->setOnClick(this, &EnterName::onClickEntarNameButton);
}

void EnterName::onEnter() {
    FyxLayer::onEnter();
    engine::NotificationCenter::shared().addObserver(
        this, engine::NotificationCenter::Callback(this, &EnterName::onClickButtonNotification), kEnterNotification);
    if (engine::TextInputDispatcher* d = textInput()) {
        d->addDelegate(this);
        // Remembers that the delegate was really added, so that onExit and the destructor between
        // them remove it just once.
        keyboardListening_ = true;
    }
}

void EnterName::onExit() {
    FyxLayer::onExit();
    engine::NotificationCenter::shared().removeObserver(this, kEnterNotification);
    if (keyboardListening_) {
        if (engine::TextInputDispatcher* d = textInput()) d->removeDelegate(this);
        keyboardListening_ = false;
    }
}

void EnterName::onEnterTransitionDidFinish() {
    FyxLayer::onEnterTransitionDidFinish();
    engine::TextureCache::shared()->removeUnusedTextures();
    // The handler ignores both arguments, so nulls are fine here.
    onClickSceneLayer(nullptr, nullptr);
}

void EnterName::placeNameLayer(float dy) {
    if (!nameLayer_) return;
    // Always measured from the saved place, never from the current one, so repeated calls do not
    // add up: a tap and keyboardWillShow both raise by 120, and the dialog still stands 120 points
    // up, not 240.
    const engine::Vec2 saved = nameLayer_->getSavedPosition();
    nameLayer_->setPosition(engine::Vec2(saved.x, saved.y + dy));
}

void EnterName::onClickSceneLayer(engine::Node*, engine::Touch*) {
    // After a confirmed name a late tap must not bring the keyboard back.
    if (done_) return;
    // Raised before the place of "ok" is worked out below, so the host gets the coordinates of the
    // raised dialog.
    placeNameLayer(kKeyboardRaise);
    if (textField_) {
        textField_->attachWithIME();
        textField_->beginBlick();
    }
    if (!ok_ || !ok_->getParent()) return;
    // Where "ok" rests on the screen, in device pixels counted from the top.
    const engine::Vec2 world = ok_->getParent()->convertToWorldSpace(ok_->getSavedPosition());
    const int x = FyxUtils::design2RuntimeX(world.x, FyxAlignmentCenter);
    // World y counts up from the bottom; 768 - y turns it into a distance from the top, so a y of
    // 200 becomes 568 before the conversion to device pixels.
    const int y = FyxUtils::design2RuntimeY(768.f - world.y, FyxAlignmentCenter);
    FyxUtils::callaction_void(kRequestOpen, std::to_string(x) + "," + std::to_string(y));
}

void EnterName::keyboardWillShow(const engine::Rect&) { placeNameLayer(kKeyboardRaise); }

void EnterName::keyboardDidShow(const engine::Rect&) {}

void EnterName::keyboardWillHide(const engine::Rect&) {
    if (textField_) textField_->endBlick();
    placeNameLayer(0.f);
    FyxUtils::callaction_void(kRequestClosed, "");
}

bool EnterName::checkInputUserName(const std::string& text) {
    // Unsigned on purpose: where char is signed, the bytes of accented or non-Latin UTF-8 letters
    // would be negative, fall below 0x20 and be refused. As unsigned values they are 0x80 or more
    // and pass. An empty text passes too; the caller tests for that itself.
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F || c == ',') return false;
        for (const char* e = kExcluded; *e; ++e)
            if (c == static_cast<unsigned char>(*e)) return false;
    }
    return true;
}

void EnterName::onClickEntarNameButton(engine::Node* node, engine::Touch* touch) {
    const std::string name = textField_ ? textField_->getInputString() : std::string();
    if (name.empty() || done_ || !checkInputUserName(name)) return;
    // Latched before the steps below, so a second press or the host's Enter arriving while they
    // run stops at the check above.
    done_ = true;
    if (textField_) {
        textField_->detachWithIME();
        textField_->endBlick();
    }
    // Registration comes before the handler, so on a first play the handler already finds the name
    // and id stored.
    CreatGameScoreData();
    onClickOk_(node, touch);
}

void EnterName::onClickButtonNotification(engine::Object*) { onClickEntarNameButton(ok_, nullptr); }

std::string EnterName::registrationRecord(const std::string& id, const std::string& name) {
    GameManager* gm = GameManager::sharedGameManager();
    // With nine scored games the record has 13 fields: id, name, pet, nine scores, total. The
    // comma is the only separator and nothing is escaped, which is why checkInputUserName refuses
    // commas in a name.
    std::string record = id + "," + name + "," + std::to_string(gm->getSelectPetId());
    for (int game = 1; game <= GameManager::kScoreGames; ++game)
        record += "," + std::to_string(gm->getGameFractionByGameNum(game));
    record += "," + std::to_string(gm->getTotalGameFraction());
    return record;
}

void EnterName::CreatGameScoreData() {
    GameManager* gm = GameManager::sharedGameManager();
    // On any later play nothing is stored or sent, not even the newly typed name; the dialog then
    // only closes the keyboard and calls its handler.
    if (!gm->getFirstPlayGame()) return;
    const std::string name = textField_ ? textField_->getInputString() : std::string();
    // Stored before anything goes out or "firstPlayGame" is cleared: a kill at any later point
    // leaves a registered player with the identity the host was (or will be) told.
    const std::string id = GameManager::makeUserUniqueId();
    gm->setUserName(name);
    gm->setUserUniqueId(id);
    FyxUtils::callaction_void(kRequestRegister, registrationRecord(id, name));
    gm->addGame001Tool(kWelcomeTools);
    gm->addGame002Tool(kWelcomeTools);
    gm->addGame003Tool(kWelcomeTools);
    gm->addGame004Tool(kWelcomeTools);
    gm->addGame005Tool(kWelcomeTools);
    gm->addGame006Tool(kWelcomeTools);
    gm->addGame007Tool(kWelcomeTools);
    gm->addGame008Tool(kWelcomeTools);
    // From here on the check at the top returns early, so the identity, the request and the
    // power-ups are given out once.
    gm->setNotFirstPlayGame();
}
