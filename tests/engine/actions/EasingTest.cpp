// The easing curves against reference values. The table was computed in double precision by a
// separate script from the textbook formulas, not by these functions.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/actions/Easing.h"

namespace {

using engine::EaseType;
namespace easing = engine::easing;

// One curve with one set of parameters and its values at the five moments in kTimes. A type may
// appear in several rows with different parameters.
struct Row {
    EaseType type;
    std::vector<float> params;  // empty: the curve's defaults
    float expected[5];          // at t = 0, 0.25, 0.5, 0.75, 1
};

// Rate rows show how the parameter is used: RateIn raises t to the rate and RateOut to its
// inverse, so RateOut with 0.5 gives 0.25 squared, 0.0625. Bezier rows begin and end on their
// first and last parameter, which is why one of them runs from 0.2 to 0.8.
const Row kTable[] = {
    {EaseType::SineIn, {}, {0.f, 0.0761204675f, 0.292893219f, 0.617316568f, 1.f}},
    {EaseType::SineOut, {}, {0.f, 0.382683432f, 0.707106781f, 0.923879533f, 1.f}},
    {EaseType::SineInOut, {}, {0.f, 0.146446609f, 0.5f, 0.853553391f, 1.f}},
    {EaseType::QuadIn, {}, {0.f, 0.0625f, 0.25f, 0.5625f, 1.f}},
    {EaseType::QuadOut, {}, {0.f, 0.4375f, 0.75f, 0.9375f, 1.f}},
    {EaseType::QuadInOut, {}, {0.f, 0.125f, 0.5f, 0.875f, 1.f}},
    {EaseType::CubicIn, {}, {0.f, 0.015625f, 0.125f, 0.421875f, 1.f}},
    {EaseType::CubicOut, {}, {0.f, 0.578125f, 0.875f, 0.984375f, 1.f}},
    {EaseType::CubicInOut, {}, {0.f, 0.0625f, 0.5f, 0.9375f, 1.f}},
    {EaseType::QuartIn, {}, {0.f, 0.00390625f, 0.0625f, 0.31640625f, 1.f}},
    {EaseType::QuartOut, {}, {0.f, 0.68359375f, 0.9375f, 0.99609375f, 1.f}},
    {EaseType::QuartInOut, {}, {0.f, 0.03125f, 0.5f, 0.96875f, 1.f}},
    {EaseType::QuintIn, {}, {0.f, 0.0009765625f, 0.03125f, 0.237304688f, 1.f}},
    {EaseType::QuintOut, {}, {0.f, 0.762695312f, 0.96875f, 0.999023438f, 1.f}},
    {EaseType::QuintInOut, {}, {0.f, 0.015625f, 0.5f, 0.984375f, 1.f}},
    {EaseType::ExpoIn, {}, {0.f, 0.00552427173f, 0.03125f, 0.176776695f, 1.f}},
    {EaseType::ExpoOut, {}, {0.f, 0.823223305f, 0.96875f, 0.994475728f, 1.f}},
    {EaseType::ExpoInOut, {}, {0.f, 0.015625f, 0.5f, 0.984375f, 1.f}},
    {EaseType::CircIn, {}, {0.f, 0.0317541634f, 0.133974596f, 0.338562172f, 1.f}},
    {EaseType::CircOut, {}, {0.f, 0.661437828f, 0.866025404f, 0.968245837f, 1.f}},
    {EaseType::CircInOut, {}, {0.f, 0.0669872981f, 0.5f, 0.933012702f, 1.f}},
    {EaseType::ElasticIn, {}, {0.f, -0.00552427173f, -0.015625f, 0.0883883476f, 1.f}},
    {EaseType::ElasticOut, {}, {0.f, 0.911611652f, 1.015625f, 1.00552427f, 1.f}},
    {EaseType::ElasticInOut, {}, {0.f, -0.0078125f, 0.5f, 1.0078125f, 1.f}},
    {EaseType::BackIn, {}, {0.f, -0.0641365625f, -0.0876975f, 0.182590312f, 1.f}},
    {EaseType::BackOut, {}, {0.f, 0.817409688f, 1.0876975f, 1.06413656f, 1.f}},
    {EaseType::BackInOut, {}, {0.f, -0.0996818437f, 0.5f, 1.09968184f, 1.f}},
    {EaseType::BounceIn, {}, {0.f, 0.02734375f, 0.234375f, 0.52734375f, 1.f}},
    {EaseType::BounceOut, {}, {0.f, 0.47265625f, 0.765625f, 0.97265625f, 1.f}},
    {EaseType::BounceInOut, {}, {0.f, 0.1171875f, 0.5f, 0.8828125f, 1.f}},
    {EaseType::ElasticOut, {0.45f}, {0.f, 1.16611576f, 0.976061111f, 1.00276214f, 1.f}},
    {EaseType::RateIn, {3.f}, {0.f, 0.015625f, 0.125f, 0.421875f, 1.f}},
    {EaseType::RateOut, {3.f}, {0.f, 0.629960525f, 0.793700526f, 0.908560296f, 1.f}},
    {EaseType::RateInOut, {3.f}, {0.f, 0.0625f, 0.5f, 0.9375f, 1.f}},
    {EaseType::RateIn, {0.5f}, {0.f, 0.5f, 0.707106781f, 0.866025404f, 1.f}},
    {EaseType::RateOut, {0.5f}, {0.f, 0.0625f, 0.25f, 0.5625f, 1.f}},
    {EaseType::Bezier, {0.f, 0.1f, 0.9f, 1.f}, {0.f, 0.184375f, 0.5f, 0.815625f, 1.f}},
    {EaseType::Bezier, {0.2f, 1.5f, -0.5f, 0.8f}, {0.2f, 0.659375f, 0.5f, 0.340625f, 0.8f}},
};

// The order must match the columns of Row::expected, as both are read with the same index.
const float kTimes[5] = {0.f, 0.25f, 0.5f, 0.75f, 1.f};

// A null pointer asks evaluate for the curve's defaults. The empty case is tested explicitly
// because data() of an empty vector may be non-null, and reading through it would be invalid.
const float* paramsOf(const Row& r) { return r.params.empty() ? nullptr : r.params.data(); }

TEST(EasingCurves, MatchTheReferenceTable) {
    for (const Row& r : kTable) {
        for (int i = 0; i < 5; ++i) {
            // The small tolerance allows for single-precision arithmetic against values worked out
            // in double precision.
            EXPECT_NEAR(easing::evaluate(r.type, kTimes[i], paramsOf(r)), r.expected[i], 2e-6f)
                << "type " << static_cast<int>(r.type) << " at t = " << kTimes[i];
        }
    }
}

TEST(EasingCurves, EndsAreExact) {
    // Overshooting curves must still land exactly, or a move would end a hair off its target.
    for (const Row& r : kTable) {
        // A Bezier curve ends on its own outer parameters, not necessarily on 0 and 1, so it is
        // checked separately below with 0.2 and 0.8.
        if (r.type == EaseType::Bezier) continue;
        // Compared without tolerance: even the last bit must be right at both ends.
        EXPECT_EQ(easing::evaluate(r.type, 0.f, paramsOf(r)), 0.f) << static_cast<int>(r.type);
        EXPECT_EQ(easing::evaluate(r.type, 1.f, paramsOf(r)), 1.f) << static_cast<int>(r.type);
    }
    EXPECT_EQ(easing::bezier(0.f, 0.2f, 1.5f, -0.5f, 0.8f), 0.2f);
    EXPECT_EQ(easing::bezier(1.f, 0.2f, 1.5f, -0.5f, 0.8f), 0.8f);
}

TEST(EasingCurves, MirrorPlaysTheCurveBackwards) {
    // mirror(f)(t) = 1 - f(1 - t): what reverse() of an eased action relies on.
    for (const Row& r : kTable) {
        // The rate curves do not pair up this way. With rate 3, the mirror of RateIn at 0.25 is 1
        // - 0.75 cubed, about 0.578, while RateOut gives about 0.630.
        if (r.type == EaseType::RateIn || r.type == EaseType::RateOut || r.type == EaseType::RateInOut) continue;
        // Evaluate gets a non-null array here, so it will not fill in defaults by itself. The
        // array therefore starts with usable values, including the elastic period, and the row's
        // own parameters then replace them.
        float p[4] = {0.f, 0.f, 1.f, 1.f};
        if (r.type == EaseType::ElasticIn || r.type == EaseType::ElasticOut || r.type == EaseType::ElasticInOut)
            p[0] = easing::kElasticPeriod;
        for (size_t i = 0; i < r.params.size() && i < 4; ++i) p[i] = r.params[i];
        // mirrorParams changes its array in place, so it works on a copy; p is still needed for
        // the forward curve.
        float m[4] = {p[0], p[1], p[2], p[3]};
        easing::mirrorParams(r.type, m);
        const EaseType mt = easing::mirror(r.type);
        for (float t : {0.1f, 0.3f, 0.6f, 0.9f}) {
            // Both sides are computed, so rounding errors from two evaluations can add up, and the
            // tolerance is wider than in the table test.
            EXPECT_NEAR(easing::evaluate(mt, t, m), 1.f - easing::evaluate(r.type, 1.f - t, p), 1e-5f)
                << "type " << static_cast<int>(r.type) << " at t = " << t;
        }
    }
}

TEST(EasingCurves, StayFiniteOutsideZeroToOne) {
    // An easing wrapped in an overshooting easing is fed values such as -0.1 or 1.1.
    const float params[4] = {0.5f, 0.f, 1.f, 1.f};
    // Counts through the enumerators by number, which relies on Bezier being the last one and on
    // there being no gaps before it.
    for (int k = 0; k <= static_cast<int>(EaseType::Bezier); ++k) {
        // Times above 1 matter as much as negative ones: a circular curve takes the root of 1 - t
        // squared, which is negative at 1.3.
        for (float t : {-0.3f, -0.01f, 1.01f, 1.3f}) {
            const float v = easing::evaluate(static_cast<EaseType>(k), t, params);
            EXPECT_TRUE(std::isfinite(v)) << "type " << k << " at t = " << t;
        }
    }
}

// The period is a divisor in the elastic formula, so zero or a negative value is replaced by the
// default of 0.3. Each line compares a bad period with that default at the same t.
TEST(EasingCurves, BadElasticPeriodFallsBackToTheDefault) {
    EXPECT_FLOAT_EQ(easing::elasticOut(0.3f, 0.f), easing::elasticOut(0.3f, 0.3f));
    EXPECT_FLOAT_EQ(easing::elasticIn(0.6f, -1.f), easing::elasticIn(0.6f, 0.3f));
}

}  // namespace
