#include "games/p001/P001Shuffle.h"

#include "fyx/utils/FyxUtils.h"

P001Shuffle::Swap P001Shuffle::nextSwap(int count) {
    if (count < 2) return Swap{0, 0};
    int k = FyxUtils::randomInt(count);
    // With two places or more another place always exists, so this ends; a generator stuck on
    // one value would loop, so the draws are bounded and fall back to the next place.
    for (int tries = 0; k == lastSwapIndex && tries < 64; ++tries) k = FyxUtils::randomInt(count);
    if (k == lastSwapIndex) k = partner(k, count);
    lastSwapIndex = k;
    return Swap{k, partner(k, count)};
}
