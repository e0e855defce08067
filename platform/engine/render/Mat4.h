#pragma once
/// @file Mat4.h
/// A 4 × 4 matrix for GL, stored column-major (m[column * 4 + row]) as glUniformMatrix4fv wants.
/// The renderer's projections and the model-view-projection handed to shader programs.

#include "engine/math/AffineTransform.h"

namespace engine {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return {}; }
    /// The orthographic projection mapping x in [left, right], y in [bottom, top], z in [near, far]
    /// onto clip space [-1, 1].
    static Mat4 orthographic(float left, float right, float bottom, float top, float nearZ = -1.f, float farZ = 1.f);
    /// The 2D affine transform as a matrix acting on (x, y) and leaving z alone.
    static Mat4 fromAffine(const AffineTransform& t);

    /// this × o: applies o first, then this.
    Mat4 operator*(const Mat4& o) const;
    /// Element at row r, column c.
    float at(int r, int c) const { return m[c * 4 + r]; }
    /// Transforms the point (x, y, z, 1); answers x, y (after the perspective divide).
    Vec2 transformPoint(Vec2 p, float z = 0.f) const;
    bool operator==(const Mat4&) const = default;
};

}  // namespace engine
