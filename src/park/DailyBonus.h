#pragma once
/// @file DailyBonus.h
/// The daily bonus: coins for coming back to the park on consecutive days, shown in a dialog
/// built from "game/json/dailyBouns.json" whose seven day marks "ok001" .. "ok007" pop in up to
/// the streak day.
///
///     DailyBonus::showItIfNeed(park, 200);   // opens the dialog when today's bonus is due
///
/// Rewards by streak day: 200, 350, 550, 900, 1300, 1750, 2500 coins. The streak goes on when
/// the last bonus was paid on the calendar day before today, starts again at day 1 after day 7 or
/// after a gap, and there is no bonus when the last one was paid today or "later" (the clock was
/// set back): the bonus comes again once the stored date has passed.
///
/// Settings: "days" (int, default 1: the streak day of the last bonus) and "lastDay" (string,
/// default "": the local date of the last bonus as eight digits, year, month, day). Dates are the
/// local wall time of engine::Clock (FyxUtils::getSystemYMD), so tests set them with a manual
/// clock.
///
/// Paying: the day is stored as paid only together with its coins. checkDays() only works out
/// the day; the coins go to the store, and "days" and "lastDay" are written right after them, at
/// one moment: when the day's mark has popped in (the coin animation flies from it), when the
/// player closes the dialog first, or, with no animation, when the dialog leaves the scene
/// before either (the park was left). A bonus shown is therefore paid exactly once, and one that
/// was never paid (the app killed before) is shown again. The store commits each key on its own,
/// so the coins are written first: an interruption between the writes repeats a bonus rather
/// than losing one.
///
/// Ownership: the factory answers an autoreleased node; show() wraps it in a YolModalDialog that
/// the parent owns. Game thread only.

#include <string>

#include "engine/base/WeakRef.h"
#include "fyx/scenefile/FyxLayerJson.h"

namespace engine {
class Node;
class Touch;
}  // namespace engine

class YolModalDialog;

class DailyBonus : public FyxLayerJson {
public:
    static constexpr const char* kSceneFile = "game/json/dailyBouns.json";
    /// Days in a streak.
    static constexpr int kDays = 7;
    /// The touch priority of "close" (the dialog's buttons are asked before its content).
    static constexpr int kCloseTouchPriority = -128;
    /// The settings keys.
    static constexpr const char* kKeyDays = "days";
    static constexpr const char* kKeyLastDay = "lastDay";

    /// The coins of streak day 1..7; 0 for any other day.
    static int getRewardOfDay(int day);
    /// The streak day due today: 1 when lastDay is empty (or not a date, logged); 0 when lastDay
    /// is today or after it; days + 1 (1 after 7) when lastDay is the calendar day before today;
    /// 1 after a longer gap. Dates are eight digits, year, month, day.
    static int streakDay(const std::string& lastDay, const std::string& today, int days);
    /// The streak day due today from the settings and the clock, or 0 when no bonus is due. Sets
    /// GameManager's dailyBonusGold to the day's reward when one is due. Stores nothing.
    static int checkDays();

    /// The dialog content for streak day (1..7), for today's date. Autoreleased; null when the
    /// scene file cannot be built.
    static DailyBonus* create(int day);
    /// Plays "bonus_getgold", wraps this content in a modal dialog, adds that to parent at z-order
    /// z and opens it (grow animation).
    void show(engine::Node* parent, int z);
    /// Opens the dialog for today's streak day when one is due. Answers whether it was shown.
    static bool showItIfNeed(engine::Node* parent, int z);

    /// The streak day shown.
    int getDay() const { return day_; }
    /// The date the bonus is paid for (eight digits).
    const std::string& getToday() const { return today_; }
    /// True once the coins were credited and the day stored.
    bool isPaid() const { return paid_; }
    /// The modal dialog around this content (null before show or once it is gone).
    YolModalDialog* getDialog() const { return dialog_.get(); }

    /// Credits the day's coins (through the park's coin counter, flying from mark, when there is
    /// one; straight to the store otherwise), then stores the day as paid. Once only.
    void payBonus(engine::Node* mark);

    /// "close": plays "close", pays the bonus if that has not happened yet, closes the dialog.
    void onClickClose(engine::Node* node, engine::Touch* touch);
    /// The day marks pop in; the day's own mark pays the bonus when it has.
    void onEnterTransitionDidFinish() override;
    /// Pays (without animation) a bonus the player has not been paid yet.
    void onExit() override;

private:
    bool initWithDay(int day);
    /// The action step that pays from the mark it runs on.
    void onPayMark(engine::Node* mark);
    /// The key of day mark i: "ok" + i in three digits.
    static std::string markKey(int i);

    int day_ = 1;
    std::string today_;
    bool paid_ = false;
    bool marksStarted_ = false;
    engine::WeakRef<YolModalDialog> dialog_;
};
