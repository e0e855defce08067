/*
 * Gives pixel tests five opaque colours, one fully transparent value and a comparison returning a
 * gtest AssertionResult. Wrapped in EXPECT_TRUE, a mismatch prints both colours channel by
 * channel.
 */
#pragma once
/// @file Pixels.h
/// Colours and a tolerant colour comparison for the pixel tests of every suite.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/math/Color.h"

namespace test {

inline constexpr engine::Color4B kRed{255, 0, 0, 255};
inline constexpr engine::Color4B kGreen{0, 255, 0, 255};
inline constexpr engine::Color4B kBlue{0, 0, 255, 255};
inline constexpr engine::Color4B kWhite{255, 255, 255, 255};
inline constexpr engine::Color4B kBlack{0, 0, 0, 255};
inline constexpr engine::Color4B kClear{0, 0, 0, 0};

/// True when every channel is within tolerance.
inline ::testing::AssertionResult colorNear(engine::Color4B actual, engine::Color4B expected, int tolerance = 2) {
    // The bound is inclusive and holds for each channel on its own: with tolerance 2, 253 against
    // 255 passes and 252 fails. Taking the channels as int lets the difference go negative before
    // abs.
    auto off = [tolerance](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        off(actual.a, expected.a)) {
        return ::testing::AssertionFailure() << "got (" << int(actual.r) << ", " << int(actual.g) << ", "
                                             << int(actual.b) << ", " << int(actual.a) << "), expected ("
                                             << int(expected.r) << ", " << int(expected.g) << ", "
                                             << int(expected.b) << ", " << int(expected.a) << ")";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace test
