// The clam game's rules that stand on their own: the numbers of each level, the swaps of a
// shuffle, and the choice timer with pauses.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "fyx/utils/FyxUtils.h"
#include "games/p001/P001ChoiceTimer.h"
#include "games/p001/P001Level.h"
#include "games/p001/P001Shuffle.h"

namespace {

// --- Levels -----------------------------------------------------------------------------------------

struct LevelCase {
    int level;
    float offset, minimum;
    int clams, swaps, factor;
    float swapSeconds, choiceSeconds;
    bool coins;
};

TEST(P001Level, EachLevelBringsMoreClamsFasterSwapsAndLessTime) {
    const LevelCase cases[] = {
        // Without an offset the choice times are the plain rule's.
        {1, 0.f, 0.f, 3, 5, 1, 0.4f, 6.5f, false},
        {2, 0.f, 0.f, 4, 7, 1, 0.4f, 6.5f, false},
        {3, 0.f, 0.f, 5, 9, 2, 0.3f, 5.8f, true},
        {4, 0.f, 0.f, 3, 5, 2, 0.3f, 5.8f, false},
        {5, 0.f, 0.f, 4, 7, 2, 0.3f, 5.8f, false},
        {6, 0.f, 0.f, 5, 9, 3, 0.23f, 5.1f, true},
        {9, 0.f, 0.f, 5, 9, 4, 0.23f, 4.4f, true},
        // The shipped table: 2.5 s less, never under 1.2 s.
        {1, -2.5f, 1.2f, 3, 5, 1, 0.4f, 4.0f, false},
        {12, -2.5f, 1.2f, 5, 9, 5, 0.23f, 1.2f, true},
        {16, -2.5f, 1.2f, 3, 5, 6, 0.23f, 1.2f, false},
        // A level below 1 is level 1.
        {0, 0.f, 0.f, 3, 5, 1, 0.4f, 6.5f, false},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.level);
        const P001Level l = P001Level::forLevel(c.level, c.offset, c.minimum);
        EXPECT_EQ(l.clamCount, c.clams);
        EXPECT_EQ(l.swapsPerLevel, c.swaps);
        EXPECT_EQ(l.pointsFactor, c.factor);
        EXPECT_NEAR(l.swapDuration, c.swapSeconds, 1e-5);
        EXPECT_NEAR(l.choiceTime, c.choiceSeconds, 1e-5);
        EXPECT_EQ(l.coinLevel, c.coins);
    }
}

// --- Shuffles ----------------------------------------------------------------------------------------

TEST(P001Shuffle, SwapsNeighboursNeverTheSamePairTwiceInARowAndReachEveryPlace) {
    FyxUtils::randomSeed(5);
    for (int count = 3; count <= 5; ++count) {
        SCOPED_TRACE(count);
        P001Shuffle shuffle;
        EXPECT_EQ(shuffle.getLastSwapIndex(), -1);
        std::set<int> drawn;
        int previous = -1;
        for (int i = 0; i < 300; ++i) {
            const P001Shuffle::Swap s = shuffle.nextSwap(count);
            ASSERT_GE(s.first, 0);
            ASSERT_LT(s.first, count);
            EXPECT_NE(s.first, previous) << "swap " << i << " undoes the one before";
            EXPECT_EQ(s.second, s.first + 1 < count ? s.first + 1 : 0) << "the right-hand neighbour, wrapping";
            EXPECT_EQ(shuffle.getLastSwapIndex(), s.first);
            drawn.insert(s.first);
            previous = s.first;
        }
        EXPECT_EQ(static_cast<int>(drawn.size()), count);
    }
}

TEST(P001Shuffle, TheListFollowsTheSwappedClams) {
    std::vector<char> places = {'a', 'F', 'c', 'd', 'e'};
    P001Shuffle::apply(places, P001Shuffle::Swap{1, 2});
    P001Shuffle::apply(places, P001Shuffle::Swap{4, 0});
    P001Shuffle::apply(places, P001Shuffle::Swap{2, 3});
    EXPECT_EQ(places, (std::vector<char>{'e', 'c', 'd', 'F', 'a'}));
    P001Shuffle::apply(places, P001Shuffle::Swap{3, 7});  // out of range: nothing
    EXPECT_EQ(places[3], 'F');
}

// --- The choice timer ----------------------------------------------------------------------------------

TEST(P001ChoiceTimer, RunsDownFromTheFullChoiceTime) {
    P001ChoiceTimer t;
    t.start(1000, 4.f);
    EXPECT_TRUE(t.isRunning());
    EXPECT_FLOAT_EQ(t.percentLeft(1000), 100.f);
    EXPECT_FLOAT_EQ(t.percentLeft(3000), 50.f);
    EXPECT_FLOAT_EQ(t.secondsLeft(2700), 2.3f);
    EXPECT_LE(t.percentLeft(5000), 0.f);
}

TEST(P001ChoiceTimer, APauseDuringTheChoiceIsNotCounted) {
    P001ChoiceTimer t;
    t.start(1000, 4.f);
    t.pause(2000);
    EXPECT_FLOAT_EQ(t.percentLeft(6000), 75.f) << "a paused timer reads as at its pause";
    t.resume(7000);
    EXPECT_EQ(t.getPauseMark(), 5000);
    EXPECT_FLOAT_EQ(t.percentLeft(8000), 50.f);
    EXPECT_EQ(t.getPauseMark(), 0) << "applied by the reading";
    EXPECT_EQ(t.getChoiceStart(), 6000);
    // A second pause in the same choice adds up.
    t.pause(8000);
    t.resume(9000);
    EXPECT_FLOAT_EQ(t.percentLeft(10000), 25.f);
}

TEST(P001ChoiceTimer, NoPauseOutsideAChoiceGivesTheNextChoiceExtraTime) {
    // Paused after a tap (the timer is stopped, its bar still shown): nothing is marked.
    P001ChoiceTimer t;
    t.start(1000, 4.f);
    t.stop();
    t.pause(3000);
    t.resume(8000);
    t.start(9000, 4.f);
    EXPECT_FLOAT_EQ(t.percentLeft(11000), 50.f);

    // A pause length still pending when the next choice starts is forgotten.
    P001ChoiceTimer u;
    u.start(1000, 4.f);
    u.pause(2000);
    u.resume(7000);
    u.start(9000, 4.f);
    EXPECT_EQ(u.getPauseMark(), 0);
    EXPECT_FLOAT_EQ(u.percentLeft(11000), 50.f);
}

}  // namespace
