#pragma once
/// @file Quad.h
/// The vertex layout every engine draw uses, and a quad of four of them.
///
/// V3F_C4B_T2F, interleaved, 24 bytes (`kStride`):
/// - offset 0:  3 floats of position (x, y, z) → attribute "a_position" (location 0);
/// - offset 12: 4 unsigned bytes r, g, b, a, normalised to 0..1 → "a_color" (location 1);
///              premultiplied by alpha when the texture is;
/// - offset 16: 2 floats of texture coordinates (u, v) → "a_texCoord" (location 2);
///              (0, 0) is the top-left pixel of an image texture, (1, 1) its bottom-right.
///              Render-target textures hold the picture bottom-up, so (0, 0) is its bottom-left.
///
/// A quad's corners are in the order top-left, bottom-left, top-right, bottom-right, which is
/// also the order of a 4-vertex triangle strip (glDrawArrays(GL_TRIANGLE_STRIP, 0, 4)).

#include <cstddef>
#include <cstdint>

#include "engine/math/Color.h"

namespace engine {

struct V3F_C4B_T2F {
    float x = 0.f, y = 0.f, z = 0.f;  ///< position in points of the space the draw is given in
    Color4B color;                    ///< 0..255 per channel
    float u = 0.f, v = 0.f;           ///< texture coordinates

    /// Bytes from one vertex to the next.
    static constexpr size_t kStride = 24;
    static constexpr size_t kPositionOffset = 0;
    static constexpr size_t kColorOffset = 12;
    static constexpr size_t kTexCoordOffset = 16;
};

/// Four corners: tl, bl, tr, br (triangle-strip order).
struct V3F_C4B_T2F_Quad {
    V3F_C4B_T2F tl, bl, tr, br;
};

static_assert(sizeof(V3F_C4B_T2F) == V3F_C4B_T2F::kStride, "the vertex must be tightly packed");
static_assert(offsetof(V3F_C4B_T2F, color) == V3F_C4B_T2F::kColorOffset);
static_assert(offsetof(V3F_C4B_T2F, u) == V3F_C4B_T2F::kTexCoordOffset);
static_assert(sizeof(V3F_C4B_T2F_Quad) == 4 * V3F_C4B_T2F::kStride);

}  // namespace engine
