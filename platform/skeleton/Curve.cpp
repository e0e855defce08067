#include "skeleton/Curve.h"

#include <algorithm>
#include <cmath>

namespace skeleton {
namespace {

// One coordinate of the cubic Bézier with end points 0 and 1 and control values c1, c2.
inline float bezierAt(float t, float c1, float c2) {
    const float u = 1.f - t;
    return 3.f * u * u * t * c1 + 3.f * u * t * t * c2 + t * t * t;
}

inline float bezierSlope(float t, float c1, float c2) {
    const float u = 1.f - t;
    return 3.f * u * u * c1 + 6.f * u * t * (c2 - c1) + 3.f * t * t * (1.f - c2);
}

}  // namespace

Curve Curve::bezier(float x1, float y1, float x2, float y2) {
    Curve c;
    c.kind = Kind::Bezier;
    c.cx1 = std::clamp(x1, 0.f, 1.f);
    c.cy1 = y1;
    c.cx2 = std::clamp(x2, 0.f, 1.f);
    c.cy2 = y2;
    return c;
}

float Curve::apply(float p) const {
    if (!(p > 0.f)) return 0.f;  // also NaN
    if (p >= 1.f) return 1.f;
    switch (kind) {
        case Kind::Linear: return p;
        case Kind::Stepped: return 0.f;
        case Kind::Bezier: break;
    }
    // x(t) rises from 0 to 1 (control x values lie in 0..1), so x(t) = p has one root in 0..1.
    // Newton steps converge in a few iterations where the slope is healthy; the bracket keeps
    // each step inside the interval and falls back to halving where it is not.
    float lo = 0.f, hi = 1.f, t = p;
    for (int i = 0; i < 24; ++i) {
        const float err = bezierAt(t, cx1, cx2) - p;
        if (std::fabs(err) < 1e-6f) break;
        if (err < 0.f) lo = t;
        else hi = t;
        const float slope = bezierSlope(t, cx1, cx2);
        float next = slope > 1e-6f ? t - err / slope : -1.f;
        if (!(next > lo && next < hi)) next = 0.5f * (lo + hi);
        t = next;
    }
    return bezierAt(t, cy1, cy2);
}

}  // namespace skeleton
