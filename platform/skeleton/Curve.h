#pragma once
/// @file Curve.h
/// How a timeline moves from one key to the next: linear, stepped (holds the key's value until
/// the next key), or a cubic Bézier from (0, 0) to (1, 1) through two control points.

namespace skeleton {

struct Curve {
    enum class Kind { Linear, Stepped, Bezier };

    Kind kind = Kind::Linear;
    /// Control points of a Bézier curve; x is kept within 0..1 so the curve is a function of time.
    float cx1 = 0.f, cy1 = 0.f, cx2 = 1.f, cy2 = 1.f;

    /// Straight from one key's value to the next.
    static Curve linear() { return {}; }
    /// The key's value held until the next key.
    static Curve stepped() { return {Kind::Stepped}; }
    /// A Bézier curve; control x values outside 0..1 are clamped.
    static Curve bezier(float cx1, float cy1, float cx2, float cy2);

    /// The eased fraction for a time fraction p in 0..1 (clamped): p for linear, 0 for stepped
    /// (1 only at p = 1), and for a Bézier the curve's y where its x equals p.
    float apply(float p) const;
};

}  // namespace skeleton
