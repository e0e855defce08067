// The manual clock and the seeded random numbers the timed and random rules are tested with.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <set>

#include "engine/base/Clock.h"
#include "engine/base/Random.h"

namespace {

using namespace engine;

class UtcZone : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        saved_ = tz ? tz : "";
        had_ = tz != nullptr;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        if (had_) setenv("TZ", saved_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    std::string saved_;
    bool had_ = false;
};

TEST_F(UtcZone, ManualClockMovesBothClocksAndTheWallClockCanGoBack) {
    ManualClock c(1781517600000);  // 2026-06-15 10:00:00 UTC
    EXPECT_EQ(c.formatLocal("%Y%m%d%H%M%S"), "20260615100000");
    c.advance(0.25);
    c.advance(-5);  // ignored: the monotonic clock never goes back
    EXPECT_EQ(c.monotonicMillis(), 250);
    c.advance(14 * 3600);  // past midnight
    EXPECT_EQ(c.formatLocal("%Y%m%d"), "20260616");
    c.setWallMillis(1781517600000 - 86400000LL);  // the user sets the date back a day
    EXPECT_EQ(c.formatLocal("%Y%m%d"), "20260614");
    EXPECT_EQ(c.monotonicMillis(), 250 + 14 * 3600 * 1000LL);
}

TEST_F(UtcZone, InstalledClockIsTheOneEveryoneReads) {
    ManualClock c;
    Clock::install(&c);
    c.advance(3);
    EXPECT_EQ(Clock::current().monotonicMicros(), 3000000);
    Clock::install(nullptr);
    EXPECT_NE(&Clock::current(), &c);
}

TEST(RandomNumbers, SameSeedSameSequenceAndRangesHold) {
    Random a, b;
    a.seed(42);
    b.seed(42);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        int x = a.nextInt(13);
        EXPECT_EQ(x, b.nextInt(13));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 13);
        seen.insert(x);
        int r = a.nextInRange(5, 11);
        b.nextInRange(5, 11);
        EXPECT_GE(r, 5);
        EXPECT_LE(r, 11);
    }
    EXPECT_EQ(seen.size(), 13u);  // every value turns up
    EXPECT_EQ(a.nextInt(0), 0);
    EXPECT_EQ(a.nextInt(-4), 0);
    EXPECT_EQ(a.nextInRange(7, 3), 7);
}

}  // namespace
