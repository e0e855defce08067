/*
 * Draws every number from one generator, so each draw shifts the ones after it and a repeatable
 * run needs the same calls in the same order. It has no lock.
 */
#include "engine/base/Random.h"

namespace engine {

Random& Random::shared() {
    static Random r;
    return r;
}

void Random::seed(uint64_t s) { engine_.seed(s); }

void Random::seedFromOS() {
    std::random_device rd;
    std::seed_seq seq{rd(), rd(), rd(), rd()};
    engine_.seed(seq);
}

int Random::nextInt(int n) {
    // Guards the distribution, which needs its lower bound not above the upper one; n = 6 gives 0
    // to 5.
    if (n <= 0) return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(engine_);
}

int Random::nextInRange(int lo, int hi) {
    if (hi <= lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi)(engine_);
}

float Random::nextFloat() { return std::uniform_real_distribution<float>(0.f, 1.f)(engine_); }

float Random::nextFloat(float lo, float hi) {
    // Written as a negation so that a NaN bound also answers lo.
    if (!(hi > lo)) return lo;
    return std::uniform_real_distribution<float>(lo, hi)(engine_);
}

}  // namespace engine
