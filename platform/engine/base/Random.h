#pragma once
/// @file Random.h
/// The game's random numbers: one generator, seeded from the operating system at start-up, or
/// with a fixed seed for tests and `--seed`.

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    /// The shared generator (game thread).
    static Random& shared();

    /// Restarts the sequence from seed: the same seed gives the same numbers.
    void seed(uint64_t seed);
    /// Seeds from the operating system's entropy source.
    void seedFromOS();
    /// A uniform integer in 0 .. n-1 (0 when n <= 0).
    int nextInt(int n);
    /// A uniform integer in lo .. hi inclusive (lo when hi < lo).
    int nextInRange(int lo, int hi);
    /// A uniform float in [0, 1).
    float nextFloat();
    /// A uniform float in [lo, hi).
    float nextFloat(float lo, float hi);

private:
    std::mt19937_64 engine_{0x5eed};
};

}  // namespace engine
