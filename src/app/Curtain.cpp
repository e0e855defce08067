#include "app/Curtain.h"

#include "app/Middle.h"
#include "app/Navigation.h"
#include "app/ScreenScale.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/touch/TouchDelegate.h"
#include "engine/touch/TouchDispatcher.h"
#include "fyx/utils/FyxUtils.h"
#include "state/GameManager.h"

namespace {
// scene-file: game/json/loading.json
// scene-keys: layer%03d 1..13
const char* const kLoadingFile = "game/json/loading.json";
}  // namespace

/// Claims every new touch while the curtain is visible in the running scene, and lets it go
/// nowhere else (registered swallowing). A hidden curtain claims nothing.
class Curtain::TouchGuard : public engine::TargetedTouchDelegate {
public:
    explicit TouchGuard(Curtain* owner) : owner_(owner) {}
    bool onTouchBegan(engine::Touch*) override { return owner_->isTakingTouches(); }

private:
    Curtain* owner_;  // owns this guard
};

Curtain::Curtain() : guard_(std::make_unique<TouchGuard>(this)) {}

Curtain::~Curtain() {
    // A curtain destroyed without leaving the scene (a test dropping its tree) must not leave
    // the dispatcher a dangling handler.
    if (engine::Director* director = engine::Director::getInstanceIfAlive())
        director->getTouchDispatcher()->removeDelegate(guard_.get());
}

Curtain* Curtain::create() {
    auto* curtain = new Curtain();
    if (!curtain->init() || !curtain->initFromJsonFile(kLoadingFile)) {
        delete curtain;
        return nullptr;
    }
    for (int n = 1; n <= kPictures; ++n)
        if (engine::Node* picture = curtain->getSubNodeByKey(pictureKey(n))) picture->setVisible(false);
    curtain->setVisible(false);
    // Centred in the window and fitted to the visible height; the pictures are wide enough to
    // cover a 16:9 screen at that scale.
    curtain->ignoreAnchorPointForPosition(false);
    curtain->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    curtain->setScale(TO_SCALE_HEIGHT);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    curtain->setPosition(engine::Vec2(win.width / 2.f, win.height / 2.f));
    for (int n = 1; n <= kPictures; ++n) coverVisibleScreen(curtain->getSubNodeByKey(pictureKey(n)));
    curtain->autorelease();
    return curtain;
}

std::string Curtain::pictureKey(int n) { return FyxUtils::stringAddInt("layer", n, 3); }

void Curtain::setPictureVisible(int n) {
    if (n < 1 || n > kPictures) return;
    if (engine::Node* picture = getSubNodeByKey(pictureKey(n))) picture->setVisible(true);
}

bool Curtain::isTakingTouches() const { return isRunning() && isVisibleInTree(); }

void Curtain::onEnter() {
    FyxLayerJson::onEnter();
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(guard_.get(), kTouchPriority, true);
}

void Curtain::onExit() {
    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(guard_.get());
    FyxLayerJson::onExit();
}

void Curtain::leave(int route, float fadeIn, float delay, float after, bool fadeOutFirst) {
    if (leaving_) return;
    // Another change (a fade started by the back key, say) is already taking the player away.
    if (!Navigation::begin("Curtain::leave")) return;
    leaving_ = true;

    const int n = FyxUtils::randomInt(kPictures) + 1;
    GameManager::sharedGameManager()->setLoadingLayerNo(n);
    for (int i = 1; i <= kPictures; ++i)
        if (engine::Node* picture = getSubNodeByKey(pictureKey(i))) picture->setVisible(false);

    if (engine::Node* picture = getSubNodeByKey(pictureKey(n))) {
        picture->setVisible(true);
        picture->runAction(engine::FadeOut::create(0.01f));
        picture->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.01f), engine::FadeIn::create(fadeIn), engine::Show::create()}));
    } else {
        engine::log(engine::LogLevel::Warning, "FyxUtils", "%s: %s %d", "Curtain::leave", "no loading picture", n);
    }

    // The layer shows at once, so it takes touches for the whole change, but its pictures start
    // transparent and only appear as they fade in.
    setVisible(true);
    if (fadeOutFirst) runActionFadeOut(0.01f);
    runActionFadeIn(fadeIn, delay, true);

    runAction(engine::Sequence::create(
        {engine::DelayTime::create(after), engine::CallFunc::create(engine::Handler<void()>(this, [route] {
             GameManager::sharedGameManager()->setSceneRoute(route);
             FyxUtils::showScene(Middle::scene(), 0.f);
         }))}));
}

void Curtain::cover() {
    stopAllActions();
    for (int i = 1; i <= kPictures; ++i) {
        if (engine::Node* picture = getSubNodeByKey(pictureKey(i))) {
            picture->stopAllActions();
            picture->setVisible(false);
        }
    }
    setVisible(true);
    setOpacity2(255);
    const int n = GameManager::sharedGameManager()->getLoadingLayerNo();
    setPictureVisible(n);
    if (engine::Node* picture = getSubNodeByKey(pictureKey(n))) picture->setOpacity(255);
}

void Curtain::uncover(float seconds) {
    runActionFadeOut(seconds, 0.f, true);
    const int n = GameManager::sharedGameManager()->getLoadingLayerNo();
    if (engine::Node* picture = getSubNodeByKey(pictureKey(n)))
        picture->runAction(engine::Sequence::create({engine::FadeOut::create(seconds), engine::Hide::create()}));
}
