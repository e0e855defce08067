/*
 * Computes the curve values that turn linear progress into eased progress, and finds the curve
 * that plays another one backwards. Callers holding an EaseType go through evaluate, which picks
 * the matching function and fills in defaults when params is null. Outside the rate forms, an Out
 * curve is 1 - In(1 - t), so the elastic and bounce families each share one raw helper, with the
 * exact end values pinned in the public functions. Reversing takes two steps: mirror swaps the
 * type and mirrorParams rewrites the control values. Nothing here keeps state, so calls may come
 * in any order.
 */
#include "engine/actions/Easing.h"

#include <cmath>

namespace engine::easing {
namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi / 2.f;

// Powers with the sign kept, so a curve fed a slightly negative t (by an overshooting outer
// curve) answers a small negative value instead of NaN.
float signedPow(float t, float e) { return std::copysign(std::pow(std::fabs(t), e), t); }

// The square root of the circle curves, never of a negative number.
float safeSqrt(float v) { return std::sqrt(v > 0.f ? v : 0.f); }

// The period is a divisor in elasticInRaw, so zero must not get through; a NaN also fails the
// comparison and gets the default.
float validPeriod(float period) { return period > 0.f ? period : kElasticPeriod; }

// The rising half of every elastic curve, before the end pins.
float elasticInRaw(float t, float period) {
    // The quarter-period shift puts the sine at -1 when t = 1, so the negated product is exactly
    // the wanted end value 1. At t = 0 a small remainder is left (about -0.0005 for period 0.3),
    // which is why callers pin that end.
    const float s = period / 4.f;
    const float u = t - 1.f;
    return -std::exp2(10.f * u) * std::sin((u - s) * 2.f * kPi / period);
}

// Each arc is the same parabola k·t², shifted to its own centre and raised so that it meets 1 at
// its edges. As k = d², the first arc reaches 1 at t = 1/d (about 0.364). The second is centred on
// 1.5/d with half width 0.5/d: it dips to 0.75 and climbs 0.25 back to 1. Changing k, d or one
// offset alone breaks these joints.
float bounceOutRaw(float t) {
    constexpr float k = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.f / d) return k * t * t;
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}
}  // namespace

float linear(float t) { return t; }

// The sine curves are exact at the ends already in float; the pins make that independent of
// the maths library.
float sineIn(float t) {
    if (t == 0.f || t == 1.f) return t;
    return 1.f - std::cos(t * kHalfPi);
}
float sineOut(float t) {
    if (t == 0.f || t == 1.f) return t;
    return std::sin(t * kHalfPi);
}
float sineInOut(float t) {
    if (t == 0.f || t == 1.f) return t;
    return 0.5f * (1.f - std::cos(t * kPi));
}

float quadIn(float t) { return t * t; }
// This is 1 - (1 - t)² multiplied out. Being an even power, it turns back for t above 1: 1.1 gives
// 0.99, whereas cubicOut goes on past 1.
float quadOut(float t) { return t * (2.f - t); }
float quadInOut(float t) {
    if (t < 0.5f) return 2.f * t * t;
    // u is twice the time left, running from 1 at the middle to 0 at the end, so the second half
    // is the first one turned about (0.5, 0.5): t = 0.25 gives 0.125 and t = 0.75 gives 0.875. The
    // higher powers below use the same scheme.
    const float u = 2.f - 2.f * t;
    return 1.f - u * u / 2.f;
}

float cubicIn(float t) { return t * t * t; }
float cubicOut(float t) {
    const float u = 1.f - t;
    return 1.f - u * u * u;
}
float cubicInOut(float t) {
    // The factor is 2³ / 2: time is doubled inside the power and the result halved. The same rule
    // gives 8 for the fourth power and 16 for the fifth, and makes both halves meet at 0.5.
    if (t < 0.5f) return 4.f * t * t * t;
    const float u = 2.f - 2.f * t;
    return 1.f - u * u * u / 2.f;
}

float quartIn(float t) { return t * t * t * t; }
float quartOut(float t) {
    const float u = 1.f - t;
    return 1.f - u * u * u * u;
}
float quartInOut(float t) {
    if (t < 0.5f) return 8.f * t * t * t * t;
    const float u = 2.f - 2.f * t;
    return 1.f - u * u * u * u / 2.f;
}

float quintIn(float t) { return t * t * t * t * t; }
float quintOut(float t) {
    const float u = 1.f - t;
    return 1.f - u * u * u * u * u;
}
float quintInOut(float t) {
    if (t < 0.5f) return 16.f * t * t * t * t * t;
    const float u = 2.f - 2.f * t;
    return 1.f - u * u * u * u * u / 2.f;
}

// The exponential curves never reach their ends by themselves (2^-10 is not 0): pinned.
float expoIn(float t) {
    if (t == 0.f || t == 1.f) return t;
    return std::exp2(10.f * t - 10.f);
}
float expoOut(float t) {
    if (t == 0.f || t == 1.f) return t;
    return 1.f - std::exp2(-10.f * t);
}
float expoInOut(float t) {
    if (t == 0.f || t == 1.f) return t;
    // Both branches give 0.5 at the middle, since the exponent is 0 there; at t = 0.25 this one
    // gives 2^-5 / 2, or 1/64.
    if (t < 0.5f) return std::exp2(20.f * t - 10.f) / 2.f;
    return (2.f - std::exp2(10.f - 20.f * t)) / 2.f;
}

// For t beyond ±1 the radicand is negative and safeSqrt makes it 0, so the curve stays at 1
// instead of becoming NaN.
float circIn(float t) { return 1.f - safeSqrt(1.f - t * t); }
float circOut(float t) {
    const float u = t - 1.f;
    return safeSqrt(1.f - u * u);
}
float circInOut(float t) {
    if (t < 0.5f) return (1.f - safeSqrt(1.f - 4.f * t * t)) / 2.f;
    const float u = 2.f - 2.f * t;
    return (safeSqrt(1.f - u * u) + 1.f) / 2.f;
}

float elasticIn(float t, float period) {
    if (t == 0.f || t == 1.f) return t;
    return elasticInRaw(t, validPeriod(period));
}
float elasticOut(float t, float period) {
    if (t == 0.f || t == 1.f) return t;
    // The period is checked here because elasticInRaw divides by it unchecked.
    return 1.f - elasticInRaw(1.f - t, validPeriod(period));
}
float elasticInOut(float t, float period) {
    if (t == 0.f || t == 1.f) return t;
    const float p = validPeriod(period);
    if (t < 0.5f) return elasticInRaw(2.f * t, p) / 2.f;
    return 1.f - elasticInRaw(2.f - 2.f * t, p) / 2.f;
}

// (s+1) - s is not exactly 1 in float, so the back curves are pinned at the ends.
float backIn(float t) {
    if (t == 0.f || t == 1.f) return t;
    constexpr float s = kBackOvershoot;
    // The bracket is negative while t is below s / (s + 1), about 0.63, and that is the pull back:
    // t = 0.5 gives about -0.088.
    return t * t * ((s + 1.f) * t - s);
}
float backOut(float t) {
    if (t == 0.f || t == 1.f) return t;
    constexpr float s = kBackOvershoot;
    const float u = t - 1.f;
    return u * u * ((s + 1.f) * u + s) + 1.f;
}
float backInOut(float t) {
    if (t == 0.f || t == 1.f) return t;
    // Each half is halved in height, which would halve the pull too; the larger s makes up for it,
    // so t = 0.25 gives about -0.1.
    constexpr float s = kBackOvershoot * 1.525f;
    if (t < 0.5f) {
        const float u = 2.f * t;
        return u * u * ((s + 1.f) * u - s) / 2.f;
    }
    const float u = 2.f * t - 2.f;
    return (u * u * ((s + 1.f) * u + s) + 2.f) / 2.f;
}

float bounceOut(float t) {
    if (t == 0.f || t == 1.f) return t;
    return bounceOutRaw(t);
}
float bounceIn(float t) {
    if (t == 0.f || t == 1.f) return t;
    return 1.f - bounceOutRaw(1.f - t);
}
float bounceInOut(float t) {
    if (t == 0.f || t == 1.f) return t;
    // The first half plays the bounce backwards, from raw input 1 down to 0, and the second plays
    // it forwards from 0, so they meet at 0.5.
    if (t < 0.5f) return (1.f - bounceOutRaw(1.f - 2.f * t)) / 2.f;
    return (1.f + bounceOutRaw(2.f * t - 1.f)) / 2.f;
}

float rateIn(float t, float rate) { return signedPow(t, rate); }
float rateOut(float t, float rate) { return rate != 0.f ? signedPow(t, 1.f / rate) : t; }
float rateInOut(float t, float rate) {
    const float u = 2.f * t;
    if (u < 1.f) return 0.5f * signedPow(u, rate);
    // Past the end 2 - u is negative, and signedPow keeps that sign, so the result goes on above
    // 1: t = 1.1 with rate 2 gives 1.02.
    return 1.f - 0.5f * signedPow(2.f - u, rate);
}

float bezier(float t, float p0, float p1, float p2, float p3) {
    const float u = 1.f - t;
    return u * u * u * p0 + 3.f * t * u * u * p1 + 3.f * t * t * u * p2 + t * t * t * p3;
}

// A non-null params must hold at least one value for the elastic and rate forms and four for
// Bezier. It is not read for the other curves.
float evaluate(EaseType type, float t, const float* params) {
    switch (type) {
        case EaseType::Linear: return t;
        case EaseType::SineIn: return sineIn(t);
        case EaseType::SineOut: return sineOut(t);
        case EaseType::SineInOut: return sineInOut(t);
        case EaseType::QuadIn: return quadIn(t);
        case EaseType::QuadOut: return quadOut(t);
        case EaseType::QuadInOut: return quadInOut(t);
        case EaseType::CubicIn: return cubicIn(t);
        case EaseType::CubicOut: return cubicOut(t);
        case EaseType::CubicInOut: return cubicInOut(t);
        case EaseType::QuartIn: return quartIn(t);
        case EaseType::QuartOut: return quartOut(t);
        case EaseType::QuartInOut: return quartInOut(t);
        case EaseType::QuintIn: return quintIn(t);
        case EaseType::QuintOut: return quintOut(t);
        case EaseType::QuintInOut: return quintInOut(t);
        case EaseType::ExpoIn: return expoIn(t);
        case EaseType::ExpoOut: return expoOut(t);
        case EaseType::ExpoInOut: return expoInOut(t);
        case EaseType::CircIn: return circIn(t);
        case EaseType::CircOut: return circOut(t);
        case EaseType::CircInOut: return circInOut(t);
        case EaseType::ElasticIn: return elasticIn(t, params ? params[0] : kElasticPeriod);
        case EaseType::ElasticOut: return elasticOut(t, params ? params[0] : kElasticPeriod);
        case EaseType::ElasticInOut: return elasticInOut(t, params ? params[0] : kElasticPeriod);
        case EaseType::BackIn: return backIn(t);
        case EaseType::BackOut: return backOut(t);
        case EaseType::BackInOut: return backInOut(t);
        case EaseType::BounceIn: return bounceIn(t);
        case EaseType::BounceOut: return bounceOut(t);
        case EaseType::BounceInOut: return bounceInOut(t);
        case EaseType::RateIn: return rateIn(t, params ? params[0] : 1.f);
        case EaseType::RateOut: return rateOut(t, params ? params[0] : 1.f);
        case EaseType::RateInOut: return rateInOut(t, params ? params[0] : 1.f);
        case EaseType::Bezier:
            // The default control values do not give a straight line but 3t² - 2t³, slow at both
            // ends: t = 0.25 gives about 0.156.
            return params ? bezier(t, params[0], params[1], params[2], params[3]) : bezier(t, 0.f, 0.f, 1.f, 1.f);
    }
    // Reached only by a value that is no named EaseType, which then acts as linear.
    return t;
}

EaseType mirror(EaseType type) {
    switch (type) {
        case EaseType::SineIn: return EaseType::SineOut;
        case EaseType::SineOut: return EaseType::SineIn;
        case EaseType::QuadIn: return EaseType::QuadOut;
        case EaseType::QuadOut: return EaseType::QuadIn;
        case EaseType::CubicIn: return EaseType::CubicOut;
        case EaseType::CubicOut: return EaseType::CubicIn;
        case EaseType::QuartIn: return EaseType::QuartOut;
        case EaseType::QuartOut: return EaseType::QuartIn;
        case EaseType::QuintIn: return EaseType::QuintOut;
        case EaseType::QuintOut: return EaseType::QuintIn;
        case EaseType::ExpoIn: return EaseType::ExpoOut;
        case EaseType::ExpoOut: return EaseType::ExpoIn;
        case EaseType::CircIn: return EaseType::CircOut;
        case EaseType::CircOut: return EaseType::CircIn;
        case EaseType::ElasticIn: return EaseType::ElasticOut;
        case EaseType::ElasticOut: return EaseType::ElasticIn;
        case EaseType::BackIn: return EaseType::BackOut;
        case EaseType::BackOut: return EaseType::BackIn;
        case EaseType::BounceIn: return EaseType::BounceOut;
        case EaseType::BounceOut: return EaseType::BounceIn;
        // The rate forms undo each other rather than mirror in time: with rate 2 at t = 0.5,
        // rateOut gives about 0.707, while the time mirror of rateIn would give 0.75.
        case EaseType::RateIn: return EaseType::RateOut;
        case EaseType::RateOut: return EaseType::RateIn;
        default: return type;
    }
}

void mirrorParams(EaseType type, float* params) {
    if (type != EaseType::Bezier || !params) return;
    // All four values are copied first because the array is rewritten in place and the ends swap
    // over. For example 0, 0.1, 0.6, 1 becomes 0, 0.4, 0.9, 1.
    const float p0 = params[0], p1 = params[1], p2 = params[2], p3 = params[3];
    params[0] = 1.f - p3;
    params[1] = 1.f - p2;
    params[2] = 1.f - p1;
    params[3] = 1.f - p0;
}

}  // namespace engine::easing
