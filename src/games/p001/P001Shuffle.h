#pragma once
/// @file P001Shuffle.h
/// The swaps of the clam game's shuffle: each swap exchanges the clams of two neighbouring places,
/// a place drawn at random and the one to its right (the last place wraps round to the first).
/// The drawn place is never the one drawn for the swap before, so the same pair never swaps twice
/// in a row (which would undo the swap and make the shuffle easy to follow).
///
///     P001Shuffle shuffle;
///     const P001Shuffle::Swap s = shuffle.nextSwap(clamCount);   // places s.first, s.second
///     P001Shuffle::apply(layers, s);                             // the list follows the clams
///
/// Places are indices 0 .. count - 1. Random numbers come from the game's shared generator
/// (FyxUtils::randomInt), so a seeded run repeats its shuffles.

#include <utility>
#include <vector>

class P001Shuffle {
public:
    /// Two places whose clams change places.
    struct Swap {
        int first = 0;
        int second = 1;
    };

    /// The next swap among count places (count of 2 or more; fewer gives places 0 and 0).
    /// Remembers the drawn place as lastSwapIndex.
    Swap nextSwap(int count);
    /// The place drawn for the previous swap, -1 before the first.
    int getLastSwapIndex() const { return lastSwapIndex; }
    /// The right-hand neighbour of place k among count places: k + 1, or 0 for the last place.
    static int partner(int k, int count) { return k + 1 < count ? k + 1 : 0; }
    /// Exchanges the entries of a swap's two places (nothing when either is out of range).
    template <class T>
    static void apply(std::vector<T>& places, Swap s) {
        const int n = static_cast<int>(places.size());
        if (s.first < 0 || s.second < 0 || s.first >= n || s.second >= n) return;
        std::swap(places[s.first], places[s.second]);
    }

private:
    int lastSwapIndex = -1;
};
