#pragma once
/// @file Eases.h
/// Named factories for eased actions: `EaseSineOut::create(move)` is
/// `EaseFunction::create(move, EaseType::SineOut)`. Each answers an autoreleased EaseFunction
/// wrapping (and retaining) the given interval action; the curves are described in Easing.h.
/// These are only names for the one EaseFunction class, so they live together in this file.

#include "engine/actions/EaseFunction.h"

namespace engine {

/// Eases action with the quarter sine wave (starts slowly).
struct EaseSineIn {
    static EaseFunction* create(ActionInterval* action) { return EaseFunction::create(action, EaseType::SineIn); }
};

/// Eases action with the quarter sine wave (ends slowly).
struct EaseSineOut {
    static EaseFunction* create(ActionInterval* action) { return EaseFunction::create(action, EaseType::SineOut); }
};

/// Eases action with the quarter sine wave (starts and ends slowly).
struct EaseSineInOut {
    static EaseFunction* create(ActionInterval* action) { return EaseFunction::create(action, EaseType::SineInOut); }
};

/// Eases action with t² (starts slowly).
struct EaseQuadIn {
    static EaseFunction* create(ActionInterval* action) { return EaseFunction::create(action, EaseType::QuadIn); }
};

/// Eases action with t² (ends slowly).
struct EaseQuadOut {
    static EaseFunction* create(ActionInterval* action) { return EaseFunction::create(action, EaseType::QuadOut); }
};

/// Eases action with t² (starts and ends slowly).
struct EaseQuadInOut {
    static EaseFunction* create(ActionInterval* action) { return EaseFunction::create(action, EaseType::QuadInOut); }
};

/// Eases action with t³ (starts slowly).
struct EaseCubicIn {
    static EaseFunction* create(ActionInterval* action) { return EaseFunction::create(action, EaseType::CubicIn); }
};

/// Eases action with t³ (ends slowly).
struct EaseCubicOut {
    static EaseFunction* create(ActionInterval* action) { return EaseFunction::create(action, EaseType::CubicOut); }
};

/// Eases action with t³ (starts and ends slowly).
struct EaseCubicInOut {
    static EaseFunction* create(ActionInterval* action) { return EaseFunction::create(action, EaseType::CubicInOut); }
};

/// Eases action with t⁴ (starts slowly).
struct EaseQuartIn {
    static EaseFunction* create(ActionInterval* action) { return EaseFunction::create(action, EaseType::QuartIn); }
};

/// Eases action with t⁴ (ends slowly).
struct EaseQuartOut {
    static EaseFunction* create(ActionInterval* action) { return EaseFunction::create(action, EaseType::QuartOut); }
};

/// Eases action with t⁴ (starts and ends slowly).
struct EaseQuartInOut {
    static EaseFunction* create(ActionInterval* action) { return EaseFunction::create(action, EaseType::QuartInOut); }
};

/// Eases action with t⁵ (starts slowly).
struct EaseQuintIn {
    static EaseFunction* create(ActionInterval* action) { return EaseFunction::create(action, EaseType::QuintIn); }
};

/// Eases action with t⁵ (ends slowly).
struct EaseQuintOut {
    static EaseFunction* create(ActionInterval* action) { return EaseFunction::create(action, EaseType::QuintOut); }
};

/// Eases action with t⁵ (starts and ends slowly).
struct EaseQuintInOut {
    static EaseFunction* create(ActionInterval* action) { return EaseFunction::create(action, EaseType::QuintInOut); }
};

/// Eases action with the exponential curve (starts slowly).
struct EaseExpoIn {
    static EaseFunction* create(ActionInterval* action) { return EaseFunction::create(action, EaseType::ExpoIn); }
};

/// Eases action with the exponential curve (ends slowly).
struct EaseExpoOut {
    static EaseFunction* create(ActionInterval* action) { return EaseFunction::create(action, EaseType::ExpoOut); }
};

/// Eases action with the exponential curve (starts and ends slowly).
struct EaseExpoInOut {
    static EaseFunction* create(ActionInterval* action) { return EaseFunction::create(action, EaseType::ExpoInOut); }
};

/// Eases action with the quarter circle (starts slowly).
struct EaseCircIn {
    static EaseFunction* create(ActionInterval* action) { return EaseFunction::create(action, EaseType::CircIn); }
};

/// Eases action with the quarter circle (ends slowly).
struct EaseCircOut {
    static EaseFunction* create(ActionInterval* action) { return EaseFunction::create(action, EaseType::CircOut); }
};

/// Eases action with the quarter circle (starts and ends slowly).
struct EaseCircInOut {
    static EaseFunction* create(ActionInterval* action) { return EaseFunction::create(action, EaseType::CircInOut); }
};

/// Eases action with a pull back below the start before it goes (about 10 %).
struct EaseBackIn {
    static EaseFunction* create(ActionInterval* action) { return EaseFunction::create(action, EaseType::BackIn); }
};

/// Eases action with an overshoot past the end before it settles (about 10 %).
struct EaseBackOut {
    static EaseFunction* create(ActionInterval* action) { return EaseFunction::create(action, EaseType::BackOut); }
};

/// Eases action with a pull back at the start and an overshoot at the end.
struct EaseBackInOut {
    static EaseFunction* create(ActionInterval* action) { return EaseFunction::create(action, EaseType::BackInOut); }
};

/// Eases action with bounces on the start before it rises.
struct EaseBounceIn {
    static EaseFunction* create(ActionInterval* action) { return EaseFunction::create(action, EaseType::BounceIn); }
};

/// Eases action with bounces on the end, like a dropped ball.
struct EaseBounceOut {
    static EaseFunction* create(ActionInterval* action) { return EaseFunction::create(action, EaseType::BounceOut); }
};

/// Eases action with bounces on the start and on the end.
struct EaseBounceInOut {
    static EaseFunction* create(ActionInterval* action) { return EaseFunction::create(action, EaseType::BounceInOut); }
};

/// Eases action with an elastic wave that grows towards the end; period in units of progress (0.3 usual).
struct EaseElasticIn {
    static EaseFunction* create(ActionInterval* action, float period = easing::kElasticPeriod) {
        return EaseFunction::create(action, EaseType::ElasticIn, {period});
    }
};

/// Eases action with an elastic wave that overshoots the end and settles; period in units of progress (0.3 usual).
struct EaseElasticOut {
    static EaseFunction* create(ActionInterval* action, float period = easing::kElasticPeriod) {
        return EaseFunction::create(action, EaseType::ElasticOut, {period});
    }
};

/// Eases action with an elastic wave that does both, one per half; period in units of progress (0.3 usual).
struct EaseElasticInOut {
    static EaseFunction* create(ActionInterval* action, float period = easing::kElasticPeriod) {
        return EaseFunction::create(action, EaseType::ElasticInOut, {period});
    }
};

/// Eases action with t^rate: a rate above 1 starts slowly, below 1 starts fast.
struct EaseIn {
    static EaseFunction* create(ActionInterval* action, float rate) {
        return EaseFunction::create(action, EaseType::RateIn, {rate});
    }
};

/// Eases action with t^(1/rate): a rate above 1 ends slowly.
struct EaseOut {
    static EaseFunction* create(ActionInterval* action, float rate) {
        return EaseFunction::create(action, EaseType::RateOut, {rate});
    }
};

/// Eases action with t^rate on each half, mirrored on the second.
struct EaseInOut {
    static EaseFunction* create(ActionInterval* action, float rate) {
        return EaseFunction::create(action, EaseType::RateInOut, {rate});
    }
};

/// Eases action with the cubic Bézier of t over four control values p0..p3 (as scene files
/// give them; 0, p1, p2, 1 keeps the ends in place).
struct EaseBezier {
    static EaseFunction* create(ActionInterval* action, float p0, float p1, float p2, float p3) {
        return EaseFunction::create(action, EaseType::Bezier, {p0, p1, p2, p3});
    }
};

}  // namespace engine
