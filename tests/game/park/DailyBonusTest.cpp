// The daily bonus as the park shows it: the streak day by the dates (read from the engine's clock),
// its coins paid exactly once whatever moment the park is left at, and its dialog fitted to the
// screen like every other dialog.

#include "ParkFixture.h"
#include "engine/settings/SettingsStore.h"
#include "park/DailyBonus.h"
#include "yol/dialog/YolModalDialog.h"

namespace parktest {
namespace {

// Each test writes the last paid date and the streak into the store, sets the clock, and only then
// enters the park, because the dialog is looked for straight after entry. The base fixture marks
// today as paid, so a test that wants a bonus has to call storeLastBonus first. Results are read
// from the dialog, the gold sum and the stored keys.
class DailyBonusPark : public ParkOnFixtureMap {
protected:
    explicit DailyBonusPark(engine::Size frame = engine::Size(1024, 768)) : ParkOnFixtureMap(frame) {}

    static engine::SettingsStore& store() { return engine::SettingsStore::shared(); }

    /// The stored bonus: "lastDay" ("" to forget it) and "days".
    void storeLastBonus(const std::string& lastDay, int days) {
        if (lastDay.empty()) store().remove("lastDay");
        else store().setString("lastDay", lastDay);
        store().setInt("days", days);
    }
    void setToday(int y, int m, int d) { stage.clock().setWallMillis(localNoon(y, m, d)); }

    /// The daily-bonus content shown in the park, or null.
    DailyBonus* shownBonus() const {
        // The content is looked up afresh through the park's direct children, so a dialog that has
        // been closed and removed gives null instead of a stale pointer.
        for (engine::Node* child : park->getChildren())
            if (auto* dialog = dynamic_cast<YolModalDialog*>(child))
                if (auto* bonus = dynamic_cast<DailyBonus*>(dialog->getContent())) return bonus;
        return nullptr;
    }
};

struct DateCase {
    const char* name;
    const char* lastDay;
    int days;
    int y, m, d;  // today
    // Also the streak expected in "days" afterwards, when it is not 0.
    int expectedDay;  // 0: no bonus
};

class DailyBonusDates : public DailyBonusPark, public ::testing::WithParamInterface<DateCase> {};

TEST_P(DailyBonusDates, PaysTheStreakDayOfTheDates) {
    const DateCase& c = GetParam();
    storeLastBonus(c.lastDay, c.days);
    setToday(c.y, c.m, c.d);
    ASSERT_TRUE(enterPark(ROUTE_GROUND_TO_GAME));
    DailyBonus* bonus = shownBonus();
    EXPECT_EQ(bonus != nullptr, c.expectedDay != 0);
    if (bonus) {
        EXPECT_EQ(bonus->getDay(), c.expectedDay);
    }
    // Long enough for the day's mark to pay and the counter to finish, so no gold is left pending
    // below.
    stage.advance(3.0);

    // Without a bonus this asks for the reward of day 0, which has to match a gold sum that
    // nothing was added to.
    const int coins = DailyBonus::getRewardOfDay(c.expectedDay);
    EXPECT_EQ(gm()->getGoldSum(), coins);
    EXPECT_EQ(gm()->getDailyBonusGold(), 0);
    char today[16];
    std::snprintf(today, sizeof today, "%04d%02d%02d", c.y, c.m, c.d);
    // Without a bonus both stored values must stay as they were, so a later visit still counts
    // from the old date.
    EXPECT_EQ(store().getString("lastDay"), c.expectedDay ? std::string(today) : std::string(c.lastDay));
    EXPECT_EQ(store().getInt("days", 1), c.expectedDay ? c.expectedDay : c.days);
}

// The streak grows only from the calendar day before: 14 June with 3 gives 4, and after day 7 it
// starts again at 1. From 28 February 2024 to 1 March is a gap, as that year has a 29th.
INSTANTIATE_TEST_SUITE_P(
    Streaks, DailyBonusDates,
    ::testing::Values(DateCase{"FirstStart", "", 1, 2026, 6, 15, 1},
                      DateCase{"SameDay", "20260615", 2, 2026, 6, 15, 0},
                      DateCase{"NextDay", "20260614", 3, 2026, 6, 15, 4},
                      DateCase{"EndOfJanuary", "20260131", 1, 2026, 2, 1, 2},
                      DateCase{"EndOfYear", "20251231", 6, 2026, 1, 1, 7},
                      DateCase{"AfterDaySeven", "20260614", 7, 2026, 6, 15, 1},
                      DateCase{"GapOfTwoDays", "20260613", 4, 2026, 6, 15, 1},
                      DateCase{"LeapDayMissed", "20240228", 2, 2024, 3, 1, 1},
                      DateCase{"LeapDayKept", "20240229", 2, 2024, 3, 1, 3},
                      DateCase{"ClockSetBack", "20260616", 3, 2026, 6, 15, 0}),
    [](const ::testing::TestParamInfo<DateCase>& p) { return std::string(p.param.name); });

// The stored date is 16 June, so the 15th lies before it and the 16th equals it; the 17th is the
// next day and carries the streak from 3 to 4.
TEST_F(DailyBonusPark, TheClockSetBackGetsNothingUntilTheStoredDateHasPassed) {
    storeLastBonus("20260616", 3);
    setToday(2026, 6, 15);
    ASSERT_TRUE(enterPark(ROUTE_GROUND_TO_GAME));
    EXPECT_EQ(shownBonus(), nullptr);
    setToday(2026, 6, 16);
    ASSERT_TRUE(enterPark(ROUTE_GROUND_TO_GAME));
    EXPECT_EQ(shownBonus(), nullptr);
    setToday(2026, 6, 17);
    ASSERT_TRUE(enterPark(ROUTE_GROUND_TO_GAME));
    ASSERT_NE(shownBonus(), nullptr);
    EXPECT_EQ(shownBonus()->getDay(), 4);
}

TEST_F(DailyBonusPark, TheCoinsArePaidExactlyOnceWhenTheParkIsLeft) {
    // Before the day's mark pays, while the counter counts up, and after it is done.
    for (double leaveAfter : {0.3, 1.2, 1.6, 3.0}) {
        SCOPED_TRACE(leaveAfter);
        // All passes share one fixture: without this reset the second would start with 200 coins
        // and find today's bonus already paid.
        gm()->subGold(gm()->getGoldSum());
        storeLastBonus("", 1);
        ASSERT_TRUE(enterPark(ROUTE_GROUND_TO_GAME));
        ASSERT_NE(shownBonus(), nullptr);
        stage.advance(leaveAfter);
        // An empty scene replaces the park, so the park pointer must not be used again until
        // enterPark sets it.
        stage.run(engine::Scene::create());
        stage.advance(1.0);
        EXPECT_EQ(gm()->getGoldSum(), 200);
        EXPECT_EQ(store().getString("lastDay"), FyxUtils::getSystemYMD());
        EXPECT_EQ(store().getInt("days", 0), 1);
        // Back in the park the same day: nothing more.
        ASSERT_TRUE(enterPark(ROUTE_GROUND_TO_GAME));
        EXPECT_EQ(shownBonus(), nullptr);
        stage.advance(2.0);
        EXPECT_EQ(gm()->getGoldSum(), 200);
    }
}

TEST_F(DailyBonusPark, ClosingTheDialogEarlyPaysAtOnce) {
    storeLastBonus("", 1);
    ASSERT_TRUE(enterPark(ROUTE_GROUND_TO_GAME));
    DailyBonus* bonus = shownBonus();
    ASSERT_NE(bonus, nullptr);
    stage.advance(0.6);  // the dialog has grown; the day's mark has not paid yet
    EXPECT_FALSE(bonus->isPaid());
    engine::Node* close = bonus->getSubNodeByKey("close");
    ASSERT_NE(close, nullptr);
    stage.tap(worldCentre(close));
    // Checked before the clock moves on, so the payment has to happen within the tap itself.
    EXPECT_TRUE(bonus->isPaid());
    EXPECT_EQ(gm()->getGoldSum(), 200);
    // Time for the dialog to go away, and for a second payment to show up if there were one.
    stage.advance(2.0);
    EXPECT_EQ(shownBonus(), nullptr);
    EXPECT_EQ(gm()->getGoldSum(), 200);
}

class DailyBonusWide : public DailyBonusPark {
protected:
    DailyBonusWide() : DailyBonusPark(engine::Size(1024, 576)) {}
};

TEST_F(DailyBonusWide, TheDialogIsFittedToTheVisibleHeight) {
    storeLastBonus("", 1);
    ASSERT_TRUE(enterPark(ROUTE_GROUND_TO_GAME));
    DailyBonus* bonus = shownBonus();
    ASSERT_NE(bonus, nullptr);
    stage.advance(1.0);
    // 576 / 768 = 0.75.
    EXPECT_FLOAT_EQ(bonus->getScale(), 0.75f);
    // The visible part starts at y = 96 and is 576 high, so its middle is 96 + 288 = 384.
    EXPECT_EQ(worldAnchor(bonus), engine::Vec2(512, 384));
}

}  // namespace
}  // namespace parktest
