#pragma once
/// @file Easing.h
/// Easing curves: pure functions that map linear progress t (0 at the start, 1 at the end) to
/// eased progress. They are the standard Penner curves; every one answers exactly 0 at t = 0
/// and exactly 1 at t = 1 (except the Bézier curve, which answers its first and last control
/// values). Between the ends a curve may leave 0..1: back and elastic overshoot, and an action
/// given such a value extrapolates (a move goes past its end point and comes back).
///
/// Values of t outside 0..1 (a curve fed by another overshooting curve) give finite answers.
///
/// `EaseFunction` is the action that applies one of these to an inner action; `EaseType` names
/// the curve it uses so that a curve and its mirror (the curve that plays it backwards, used by
/// `reverse()`) are known.

namespace engine {

/// The curves an EaseFunction can apply. The In forms start slowly, the Out forms end slowly,
/// the InOut forms do both (each half is the In or the Out curve squeezed into half the time).
enum class EaseType {
    Linear,
    SineIn, SineOut, SineInOut,
    QuadIn, QuadOut, QuadInOut,
    CubicIn, CubicOut, CubicInOut,
    QuartIn, QuartOut, QuartInOut,
    QuintIn, QuintOut, QuintInOut,
    ExpoIn, ExpoOut, ExpoInOut,
    CircIn, CircOut, CircInOut,
    ElasticIn, ElasticOut, ElasticInOut,  ///< parameter 0: period (0.3 is the usual one)
    BackIn, BackOut, BackInOut,
    BounceIn, BounceOut, BounceInOut,
    RateIn, RateOut, RateInOut,           ///< parameter 0: rate
    Bezier,                               ///< parameters 0..3: the four control values
};

namespace easing {

/// The default period of the elastic curves.
inline constexpr float kElasticPeriod = 0.3f;
/// How far the back curves pull back (about 10 % overshoot).
inline constexpr float kBackOvershoot = 1.70158f;

/// t itself.
float linear(float t);

/// Quarter sine wave: 1 - cos(t·π/2).
float sineIn(float t);
/// sin(t·π/2).
float sineOut(float t);
/// Half cosine wave: (1 - cos(t·π)) / 2.
float sineInOut(float t);

/// t².
float quadIn(float t);
float quadOut(float t);
float quadInOut(float t);
/// t³.
float cubicIn(float t);
float cubicOut(float t);
float cubicInOut(float t);
/// t⁴.
float quartIn(float t);
float quartOut(float t);
float quartInOut(float t);
/// t⁵.
float quintIn(float t);
float quintOut(float t);
float quintInOut(float t);

/// 2^(10(t-1)), pinned to 0 at t = 0.
float expoIn(float t);
/// 1 - 2^(-10t), pinned to 1 at t = 1.
float expoOut(float t);
float expoInOut(float t);

/// 1 - √(1 - t²): a quarter circle.
float circIn(float t);
float circOut(float t);
float circInOut(float t);

/// A sine wave of the given period (in units of t) whose amplitude grows as 2^(10(t-1)).
/// A period of 0 or less falls back to kElasticPeriod.
float elasticIn(float t, float period = kElasticPeriod);
/// The mirror of elasticIn: overshoots the end and settles on it.
float elasticOut(float t, float period = kElasticPeriod);
/// elasticIn on the first half, elasticOut on the second, with the same period.
float elasticInOut(float t, float period = kElasticPeriod);

/// Pulls back below 0 (by about 10 %) before going to 1: t²((s+1)t - s), s = kBackOvershoot.
float backIn(float t);
/// Overshoots 1 (by about 10 %) and comes back.
float backOut(float t);
/// Both, with the overshoot scaled by 1.525 so each half pulls by about 10 %.
float backInOut(float t);

/// A ball dropped on the end value: four parabolic arcs of falling height.
float bounceOut(float t);
/// The mirror of bounceOut: bounces on the start value, then rises.
float bounceIn(float t);
float bounceInOut(float t);

/// t^rate (a rate above 1 starts slowly, below 1 starts fast).
float rateIn(float t, float rate);
/// t^(1/rate): the rate form that ends slowly for rates above 1.
float rateOut(float t, float rate);
/// rateIn on the first half, its mirror on the second: (2t)^rate / 2, then 1 - (2 - 2t)^rate / 2.
float rateInOut(float t, float rate);

/// The cubic Bézier of t over four control values:
/// (1-t)³·p0 + 3t(1-t)²·p1 + 3t²(1-t)·p2 + t³·p3.
float bezier(float t, float p0, float p1, float p2, float p3);

/// Evaluates the curve named by type at t. params holds the curve's parameters (see EaseType);
/// it may be null for curves without parameters, and for the others a null gives the defaults
/// (period 0.3, rate 1, control values 0, 0, 1, 1).
float evaluate(EaseType type, float t, const float* params);

/// The curve that plays type backwards (In ↔ Out; InOut, Linear and Bezier stay). Together
/// with mirrorParams it satisfies evaluate(mirror, t) = 1 - evaluate(type, 1 - t), except for
/// the rate forms, whose mirror is the other rate form with the same rate.
EaseType mirror(EaseType type);
/// Rewrites params (four values) for the mirror curve: the Bézier control values become
/// 1-p3, 1-p2, 1-p1, 1-p0; the other curves keep theirs.
void mirrorParams(EaseType type, float* params);

}  // namespace easing
}  // namespace engine
