#pragma once
/// @file AffineTransform.h
/// A 2D affine transform: x' = a·x + c·y + tx, y' = b·x + d·y + ty.

#include "engine/math/Rect.h"

namespace engine {

struct AffineTransform {
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f;
    float tx = 0.f, ty = 0.f;

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y) { AffineTransform t; t.tx = x; t.ty = y; return t; }
    static AffineTransform scaling(float sx, float sy) { AffineTransform t; t.a = sx; t.d = sy; return t; }
    /// Rotation by radians, counter-clockwise in a y-up space.
    static AffineTransform rotation(float radians);

    /// Applies this to p.
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// Applies the linear part only (no translation) to a vector.
    Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    /// The axis-aligned bounding box of r's four transformed corners.
    Rect apply(const Rect& r) const;
    /// First this, then other: (other ∘ this)(p) = other.apply(this->apply(p)).
    AffineTransform then(const AffineTransform& other) const;
    /// The inverse; identity when the transform is singular.
    AffineTransform inverted() const;
    /// True when the transform can be inverted.
    bool invertible() const { return a * d - b * c != 0.f; }
    bool operator==(const AffineTransform&) const = default;
};

}  // namespace engine
