#pragma once
/// @file BlendFunc.h
/// A source and destination blend factor pair, as GL enumerants.

#include <cstdint>

namespace engine {

struct BlendFunc {
    uint32_t src;
    uint32_t dst;
    bool operator==(const BlendFunc&) const = default;

    static constexpr uint32_t kZero = 0, kOne = 1;
    static constexpr uint32_t kSrcColor = 0x0300, kOneMinusSrcColor = 0x0301;
    static constexpr uint32_t kDstColor = 0x0306, kOneMinusDstColor = 0x0307;
    static constexpr uint32_t kSrcAlpha = 0x0302, kOneMinusSrcAlpha = 0x0303;
    static constexpr uint32_t kDstAlpha = 0x0304, kOneMinusDstAlpha = 0x0305;
    /// For premultiplied textures: (ONE, ONE_MINUS_SRC_ALPHA).
    static constexpr BlendFunc alphaPremultiplied() { return {kOne, kOneMinusSrcAlpha}; }
    /// For straight alpha: (SRC_ALPHA, ONE_MINUS_SRC_ALPHA).
    static constexpr BlendFunc alphaNonPremultiplied() { return {kSrcAlpha, kOneMinusSrcAlpha}; }
};

}  // namespace engine
