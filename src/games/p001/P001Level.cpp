#include "games/p001/P001Level.h"

#include <algorithm>

P001Level P001Level::forLevel(int level, float choiceTimeOffset, float minChoiceTime) {
    P001Level l;
    l.level = std::max(level, 1);
    const int step = (l.level - 1) % 3;  // 0, 1, 2: the row of 3, 4 or 5 clams
    l.clamCount = step + 3;
    l.swapsPerLevel = step * 2 + 5;
    l.pointsFactor = l.level / 3 + 1;
    // d falls by one every three levels: swaps get quicker and the choice shorter.
    const float d = static_cast<float>(5 - l.level / 3);
    l.swapDuration = std::max(d * 0.1f - 0.1f, kMinSwapDuration);
    l.choiceTime = std::max(d * 0.7f + 3.f + choiceTimeOffset, minChoiceTime);
    l.coinLevel = l.level % 3 == 0;
    return l;
}
