/*
 * Works out which streak day is due, shows it as a row of popping marks and credits its coins
 * once. checkDays compares the stored date with the clock and announces the reward; showItIfNeed
 * then builds the content and wraps it in a modal dialog. Three paths lead to payBonus: the timed
 * action on the day's mark, the close button and leaving the scene. The paid_ flag lets only the
 * first of them through, and the settings that drive the next streak are written there and nowhere
 * else.
 */
#include "park/DailyBonus.h"

#include <array>
#include <cstdlib>

#include "app/ScreenScale.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/settings/SettingsStore.h"
#include "fyx/utils/FyxUtils.h"
#include "park/Ground.h"
#include "state/GameManager.h"
#include "state/Gold.h"
#include "yol/dialog/YolModalDialog.h"

// scene-file: game/json/dailyBouns.json
// scene-keys: ok%03d 1..7

namespace {

constexpr const char* kTag = "FyxUtils";
constexpr std::array<int, DailyBonus::kDays> kRewards{200, 350, 550, 900, 1300, 1750, 2500};

/// Timings of the marks (seconds): the first pops in after kMarkDelay, each next one kMarkGap
/// later; the day's mark pays kPayDelay after its own pop-in is due.
constexpr float kMarkDelay = 0.3f;
constexpr float kMarkGap = 0.15f;
constexpr float kPayDelay = 0.45f;

/// Days since 1970-01-01 of a proleptic Gregorian date (exact for any year).
long daysFromCivil(int y, int m, int d) {
    // January and February count as months of the previous year, so the leap day falls at the end
    // of the counted year and needs no special case.
    y -= m <= 2;
    // Rounds down for negative years too: year -1 gives era -1 and year 399 within it, where plain
    // division would give era 0.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    // Day of the year counted from March: 1 March is 0 and 28 February is (153 * 11 + 2) / 5 + 27
    // = 364.
    const long doy = (153L * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

/// Reads "YYYYMMDD" into its day number; false for anything else.
bool parseDate(const std::string& text, long* dayNumber) {
    // Length and digits are checked first, so the fixed cuts below stay in range and atoi sees
    // nothing but digits.
    if (text.size() != 8) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    const int y = std::atoi(text.substr(0, 4).c_str());
    const int m = std::atoi(text.substr(4, 2).c_str());
    const int d = std::atoi(text.substr(6, 2).c_str());
    if (m < 1 || m > 12 || d < 1 || d > 31) return false;
    *dayNumber = daysFromCivil(y, m, d);
    return true;
}

}  // namespace

int DailyBonus::getRewardOfDay(int day) { return day >= 1 && day <= kDays ? kRewards[size_t(day - 1)] : 0; }

// Takes both dates and the count as arguments and touches no settings, so the streak rules depend
// on nothing but the input. A result of 0 means that nothing is due.
int DailyBonus::streakDay(const std::string& lastDay, const std::string& today, int days) {
    if (lastDay.empty()) return 1;
    long last = 0, now = 0;
    if (!parseDate(today, &now)) {
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s", "DailyBonus::checkDays", ("no date today: " + today).c_str());
        return 0;
    }
    if (!parseDate(lastDay, &last)) {
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s", "DailyBonus::checkDays",
                    ("stored date unreadable, streak restarts: " + lastDay).c_str());
        return 1;
    }
    // Paid today, or the clock went back: nothing until the stored date has passed.
    if (last >= now) return 0;
    // Day numbers make month and year ends ordinary neighbours. A stored count of 3 gives 4; 7, or
    // a count outside 1 to 7, gives 1.
    if (last + 1 == now) return days >= 1 && days < kDays ? days + 1 : 1;
    return 1;
}

int DailyBonus::checkDays() {
    engine::SettingsStore& store = engine::SettingsStore::shared();
    const int day = streakDay(store.getString(kKeyLastDay, ""), FyxUtils::getSystemYMD(), store.getInt(kKeyDays, 1));
    // The amount stays announced in GameManager until payBonus sets it back to 0.
    if (day > 0) GameManager::sharedGameManager()->setDailyBonusGold(getRewardOfDay(day));
    return day;
}

// --- The dialog ----------------------------------------------------------------------------------

DailyBonus* DailyBonus::create(int day) {
    auto* bonus = new DailyBonus();
    if (!bonus->initWithDay(day)) {
        engine::log(engine::LogLevel::Warning, kTag, "%s: %s", "DailyBonus::create",
                    (std::string("cannot build ") + kSceneFile).c_str());
        delete bonus;
        return nullptr;
    }
    bonus->autorelease();
    return bonus;
}

bool DailyBonus::initWithDay(int day) {
    if (!FyxLayer::init() || !initFromJsonFile(kSceneFile)) return false;
    // The clamp keeps day_ within the reward table and the mark keys: 0 becomes 1 and 9 becomes 7.
    day_ = day < 1 ? 1 : (day > kDays ? kDays : day);
    // The date is taken once, so a dialog left open past midnight still stores the day it was
    // built for.
    today_ = FyxUtils::getSystemYMD();
    // Centred in the window and fitted to the visible height, like every dialog.
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setScale(TO_SCALE_HEIGHT);
    setPosition(engine::Vec2(win.width / 2.f, win.height / 2.f));
    // The close button keeps the press effect the file gives it.
    setSubNodeOnClick("close", this, &DailyBonus::onClickClose, 2, kCloseTouchPriority, true);
    for (int i = 1; i <= kDays; ++i)
        if (engine::Node* mark = getSubNodeByKey(markKey(i))) mark->setVisible(false);
    return true;
}

std::string DailyBonus::markKey(int i) { return FyxUtils::stringAddInt("ok", i, 3); }

void DailyBonus::show(engine::Node* parent, int z) {
    // While a dialog for this content exists, a second call does nothing.
    if (!parent || dialog_.get()) return;
    FyxUtils::playEffect("bonus_getgold");
    YolModalDialog* dialog = YolModalDialog::create(this);
    if (!dialog) return;
    // Set before the dialog opens, because payBonus finds the park through it and onClickClose
    // closes it. The reference is weak, so it does not keep the dialog alive.
    dialog_ = dialog;
    parent->addChild(dialog, z);
    dialog->show(YolModalDialogAnimationTypeGrow);
}

bool DailyBonus::showItIfNeed(engine::Node* parent, int z) {
    const int day = checkDays();
    if (day == 0) return false;
    DailyBonus* bonus = create(day);
    if (!bonus) return false;
    bonus->show(parent, z);
    // show answers nothing, so the dialog it leaves behind tells whether it succeeded; with a null
    // parent there is none.
    return bonus->getDialog() != nullptr;
}

void DailyBonus::onEnterTransitionDidFinish() {
    FyxLayerJson::onEnterTransitionDidFinish();
    // Entering the scene again must not replay the marks or schedule a second payment.
    if (marksStarted_) return;
    marksStarted_ = true;
    for (int i = 1; i <= day_; ++i) {
        engine::Node* mark = getSubNodeByKey(markKey(i));
        if (!mark) continue;
        // The mark is still hidden here; it starts tiny so that the growth to 1.5 and back to 1
        // reads as a pop. Mark 3 waits 0.3 + 2 * 0.15 = 0.6 s and is done at 0.9 s.
        mark->setScale(0.1f);
        mark->runAction(engine::Sequence::create(
            {engine::DelayTime::create(kMarkDelay + kMarkGap * float(i - 1)), engine::Show::create(),
             engine::Spawn::create({engine::FadeIn::create(0.2f), engine::ScaleTo::create(0.2f, 1.5f)}),
             engine::ScaleTo::create(0.1f, 1.f)}));
    }
    engine::Node* dayMark = getSubNodeByKey(markKey(day_));
    // If the scene has no such mark, the layer runs the timer itself, so the payment does not
    // depend on the artwork.
    engine::Node* runner = dayMark ? dayMark : this;
    // For day 3 this is 0.3 + 0.45 + 0.45 = 1.2 s, which is 0.3 s after that mark has settled.
    runner->runAction(engine::Sequence::create({engine::DelayTime::create(kMarkDelay + kMarkGap * float(day_) + kPayDelay),
                                                engine::CallFunc::create(this, &DailyBonus::onPayMark)}));
}

void DailyBonus::onPayMark(engine::Node* mark) { payBonus(mark); }

void DailyBonus::payBonus(engine::Node* mark) {
    if (paid_) return;
    // Set before any coins move, so a call arriving during the payment finds it already taken.
    paid_ = true;
    const int coins = getRewardOfDay(day_);
    GameManager* gm = GameManager::sharedGameManager();

    // The park is the dialog's parent; its coin counter credits the coins and flies them in.
    Gold* gold = nullptr;
    if (YolModalDialog* dialog = dialog_.get(); dialog && dialog->isRunning())
        if (auto* park = dynamic_cast<Ground*>(dialog->getParent())) gold = park->getGoldView();
    // The flight needs a running counter and a mark with a parent. If either is lacking, the coins
    // are added directly and the amount is the same.
    if (gold && gold->isRunning() && gold->getSceneJson() && mark && mark->getParent()) {
        // The mark and the counter live in different node trees, so the start point goes through
        // world space.
        const engine::Vec2 world = mark->getParent()->convertToWorldSpace(mark->getPosition());
        gold->playAddGoldAni(coins, gold->getSceneJson()->convertToNodeSpace(world));
    } else {
        gm->saveGold(coins);
    }
    // Stored as paid right after the coins, never before them.
    engine::SettingsStore& store = engine::SettingsStore::shared();
    // The next streakDay call reads these two values together: the count says where the streak
    // stands, the date whether it goes on.
    store.setInt(kKeyDays, day_);
    store.setString(kKeyLastDay, today_);
    store.flush();
    gm->setDailyBonusGold(0);
}

void DailyBonus::onClickClose(engine::Node*, engine::Touch*) {
    FyxUtils::playEffect("close");
    // Pays while the dialog is still in the park, so the coins can still fly. After the timed
    // payment this call does nothing.
    payBonus(getSubNodeByKey(markKey(day_)));
    if (YolModalDialog* dialog = dialog_.get()) dialog->close(true);
}

void DailyBonus::onExit() {
    // Leaving before the payment (the park was left, the dialog removed): pay now, quietly.
    if (!paid_) {
        // With no dialog and no mark, payBonus takes the direct route and starts no animation in a
        // park that is being left.
        dialog_ = nullptr;
        payBonus(nullptr);
    }
    FyxLayerJson::onExit();
}
