/*
 * Draws a wait length from a range at construction and again through onPrepareRun; clones and
 * reversed actions take over the range and draw a length of their own.
 */
#include "fyx/nodes/FyxActionDelayTimeRandom.h"

#include <algorithm>

#include "fyx/utils/FyxUtils.h"

FyxActionDelayTimeRandom::FyxActionDelayTimeRandom(float min, float max) : DelayTime(0.f), min_(min), max_(max) {
    setDuration(draw());
}

FyxActionDelayTimeRandom* FyxActionDelayTimeRandom::create(float min, float max) {
    auto* a = new FyxActionDelayTimeRandom(min, max);
    a->autorelease();
    return a;
}

float FyxActionDelayTimeRandom::draw() const {
    // With min 1 and max 3 the range is 20000, and a draw of 5000 gives 1.5 s.
    const int range = static_cast<int>((max_ - min_) * 10000.f);
    const float d = min_ + static_cast<float>(FyxUtils::randomInt(range)) / 10000.f;
    // Keeps a negative min from giving a negative wait.
    return std::max(0.f, d);
}

void FyxActionDelayTimeRandom::onPrepareRun() { setDuration(draw()); }

FyxActionDelayTimeRandom* FyxActionDelayTimeRandom::clone() const { return create(min_, max_); }

FyxActionDelayTimeRandom* FyxActionDelayTimeRandom::reverse() const { return create(min_, max_); }
