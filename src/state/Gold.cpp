#include "state/Gold.h"

#include <algorithm>

#include "app/ScreenScale.h"
#include "engine/actions/Actions.h"
#include "engine/base/Handler.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/Sprite.h"
#include "engine/notify/NotificationCenter.h"
#include "fyx/scenefile/FyxLayerJson.h"
#include "state/GameManager.h"

namespace {

const char* const kTag = "FyxUtils";
const char* const kGoldChanged = "goldChanged";
/// The z-order of the rising text and the flying coins in the scene-file layer.
constexpr int kEffectZOrder = 100;
/// The flying coins: how many, their flight, the stagger between them and their fade.
constexpr int kFlyingCoins = 4;
constexpr float kCoinFlight = 0.5f;
constexpr float kCoinStagger = 0.1f;
constexpr float kCoinFade = 0.3f;
/// The rising "+n" text: each of its two halves rises this far in this long.
constexpr float kRiseHeight = 35.f;
constexpr float kRiseTime = 0.7f;
/// Where "all" starts: this far right of and below the visible top-left corner.
constexpr float kStartInset = 50.f;
/// Slack for the accumulated frame times of the count-up.
constexpr float kTimeSlack = 1e-4f;

/// What step `step` (1..7) of a count-up of `amount` adds: amount / 7 for the first six, the
/// rest at the seventh, so that the seven add up to amount exactly.
int stepAmount(int amount, int step) {
    const int share = amount / Gold::kCountUpSteps;
    return step < Gold::kCountUpSteps ? share : amount - (Gold::kCountUpSteps - 1) * share;
}

/// point (in from's space) in to's space.
engine::Vec2 convertBetween(const engine::Node* from, const engine::Node* to, engine::Vec2 point) {
    return to->convertToNodeSpace(from->convertToWorldSpace(point));
}

}  // namespace

Gold* Gold::creatWithFile(const std::string& file) {
    Gold* gold = new Gold();
    if (!gold->initWithFile(file)) {
        delete gold;
        return nullptr;
    }
    gold->autorelease();
    return gold;
}

Gold::Gold() = default;

Gold::~Gold() { engine::NotificationCenter::shared().removeAllObservers(this); }

bool Gold::initWithFile(const std::string& file) {
    if (!FyxLayer::init()) return false;
    FyxLayerJson* json = FyxLayerJson::create(file);
    if (!json) {
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s", "Gold::creatWithFile", ("cannot build " + file).c_str());
        return false;
    }
    sceneJson_ = json;

    // The file's layer stands centred in the window at the height scale, like every scene file.
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    json->ignoreAnchorPointForPosition(false);
    json->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    json->setScale(TO_SCALE_HEIGHT);
    json->setPosition(engine::Vec2(origin.x + visible.width / 2.f, origin.y + visible.height / 2.f));
    addChild(json);

    // scene-file: game/json/coin.json game/json/coin2.json
    num_ = json->getSubLabelByKey("num");
    all_ = json->getSubLayerByKey("all");
    coinPoint_ = json->getSubNodeByKey("coinPoint");
    if (!num_) engine::log(engine::LogLevel::Warning, kTag, "%s: %s", "Gold::creatWithFile", "no label \"num\"");
    if (!coinPoint_)
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s", "Gold::creatWithFile", "no node \"coinPoint\"");
    if (all_) {
        // Anchored by its top-left corner so that scenes can pin it to a screen corner.
        setGoldLayerPosition(engine::Vec2(origin.x + kStartInset, origin.y + visible.height - kStartInset),
                             engine::Vec2(0.f, 1.f));
        // The counter takes the taps on it so that they never reach the map or game behind it.
        all_->setNewTouchPriority(kTouchPriority);
        all_->setSwallowsTouches(true);
    } else {
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s", "Gold::creatWithFile", "no layer \"all\"");
    }
    refreshLabel();
    return true;
}

// --- Coins -------------------------------------------------------------------------------------

int Gold::getTotalGold() { return GameManager::sharedGameManager()->getGoldSum(); }

void Gold::addGold(int n, bool) { GameManager::sharedGameManager()->saveGold(n); }

void Gold::subGold(int n) { GameManager::sharedGameManager()->subGold(n); }

// --- Label ---------------------------------------------------------------------------------------

int Gold::getPendingLabelGold() const {
    int pending = 0;
    for (const CountUp& c : countUps_) {
        int shown = 0;
        for (int s = 1; s <= c.step; ++s) shown += stepAmount(c.amount, s);
        pending += c.amount - shown;
    }
    return pending;
}

void Gold::refreshLabel() {
    if (!num_) return;
    // Never below 0: a purchase made during a count-up may take coins the label has not shown yet.
    num_->setString(std::to_string(std::max(0, getTotalGold() - getPendingLabelGold())));
}

void Gold::onGoldChanged(engine::Object*) { refreshLabel(); }

// --- Reward ------------------------------------------------------------------------------------

void Gold::playAddGoldAni(int n, engine::Vec2 point) {
    if (n <= 0 || !sceneJson_) return;
    const int id = nextCountUpId_++;
    // The label holds these coins back until the count-up shows them, so it is registered before
    // the coins reach the store (whose notification refreshes the label).
    countUps_.push_back(CountUp{id, n, 0, false, 0.f});
    GameManager::sharedGameManager()->setAddGoldOnce(n);
    // Credited in full now: nothing that happens to the animation can lose them.
    addGold(n);
    refreshLabel();
    raiseRewardText(n);
    flyCoins(point, id);
}

void Gold::raiseRewardText(int n) {
    engine::LabelTTF* text = engine::LabelTTF::create("+" + std::to_string(n), kRewardFont, kRewardFontSize);
    if (num_ && num_->getParent())
        text->setPosition(convertBetween(num_->getParent(), sceneJson_, num_->getPosition()));
    sceneJson_->addChild(text, kEffectZOrder);
    const engine::Vec2 rise(0.f, kRiseHeight);
    text->runAction(engine::Sequence::create({
        engine::FadeOut::create(0.01f),
        engine::Spawn::create({engine::FadeIn::create(kRiseTime), engine::MoveBy::create(kRiseTime, rise)}),
        engine::Show::create(),
        engine::Spawn::create({engine::FadeOut::create(kRiseTime), engine::MoveBy::create(kRiseTime, rise)}),
        engine::Hide::create(),
        engine::RemoveSelf::create(),
    }));
}

engine::Vec2 Gold::getCoinLandingPoint() const {
    if (!sceneJson_) return engine::Vec2();
    if (coinPoint_ && coinPoint_->getParent())
        return convertBetween(coinPoint_->getParent(), sceneJson_, coinPoint_->getPosition());
    if (all_ && all_->getParent()) return convertBetween(all_->getParent(), sceneJson_, all_->getPosition());
    return engine::Vec2();
}

void Gold::flyCoins(engine::Vec2 from, int id) {
    const engine::Vec2 landing = getCoinLandingPoint();
    for (int i = 0; i < kFlyingCoins; ++i) {
        engine::Sprite* coin = engine::Sprite::create(kCoinPicture);
        coin->setPosition(from);
        sceneJson_->addChild(coin, kEffectZOrder);
        if (i == 0) {
            // The first coin to land starts the label's count-up.
            engine::CallFunc* landed =
                engine::CallFunc::create(engine::Handler<void()>(this, [this, id] { onFirstCoinLanded(id); }));
            coin->runAction(engine::Sequence::create({
                engine::MoveTo::create(kCoinFlight, landing),
                engine::Spawn::create({engine::FadeOut::create(kCoinFade), landed}),
                engine::Hide::create(),
                engine::RemoveSelf::create(),
            }));
        } else {
            coin->runAction(engine::Sequence::create({
                engine::DelayTime::create(kCoinStagger * float(i)),
                engine::MoveTo::create(kCoinFlight, landing),
                engine::FadeOut::create(kCoinFade),
                engine::Hide::create(),
                engine::RemoveSelf::create(),
            }));
        }
    }
}

void Gold::onFirstCoinLanded(int id) {
    for (CountUp& c : countUps_) {
        if (c.id != id || c.started) continue;
        c.started = true;
        c.untilNextStep = kCountUpInterval;
        scheduleUpdate();
        return;
    }
}

void Gold::update(float dt) {
    bool changed = false;
    for (CountUp& c : countUps_) {
        if (!c.started) continue;
        c.untilNextStep -= dt;
        while (c.untilNextStep <= kTimeSlack && c.step < kCountUpSteps) {
            ++c.step;
            c.untilNextStep += kCountUpInterval;
            changed = true;
        }
    }
    countUps_.erase(std::remove_if(countUps_.begin(), countUps_.end(),
                                   [](const CountUp& c) { return c.step >= kCountUpSteps; }),
                    countUps_.end());
    if (changed) refreshLabel();
    if (std::none_of(countUps_.begin(), countUps_.end(), [](const CountUp& c) { return c.started; }))
        unscheduleUpdate();
}

// --- Layout --------------------------------------------------------------------------------------

void Gold::setGoldLayerPosition(engine::Vec2 point, engine::Vec2 anchor) {
    if (!all_) return;
    all_->ignoreAnchorPointForPosition(false);
    all_->setAnchorPoint(anchor);
    engine::Node* parent = all_->getParent();
    all_->setPosition(parent ? parent->convertToNodeSpace(point) : point);
    all_->saveCurrentPosition();
}

// --- Node ------------------------------------------------------------------------------------------

void Gold::onEnter() {
    FyxLayer::onEnter();
    refreshLabel();
    engine::NotificationCenter::shared().addObserver(
        this, engine::NotificationCenter::Callback(this, &Gold::onGoldChanged), kGoldChanged);
}

void Gold::onExit() {
    engine::NotificationCenter::shared().removeObserver(this, kGoldChanged);
    // The coins are in the store already; only the label's count-up ends here.
    countUps_.clear();
    unscheduleUpdate();
    FyxLayer::onExit();
}
