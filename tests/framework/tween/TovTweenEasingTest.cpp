/*
 * Checks the easing curves as plain functions, with no engine object involved. Factor asks
 * TovTweenEasing::GetEasingFactor for a change of 1 from 0 over a duration of 1, so its result is
 * the bare curve value. The table test compares such values with kCurveRows, and the tests after
 * it probe endpoints, unknown types, argument order and the shape of single curves. The last three
 * call CsQuad, CsBack and CsElastic directly, in double precision. The tests share no mutable
 * state and do not depend on their order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/tween/CsBack.h"
#include "framework/tween/CsElastic.h"
#include "framework/tween/CsQuad.h"
#include "framework/tween/TovTweenEasing.h"

namespace {

using Tov::Base::Tween::TovTweenEaseType;
using Tov::Base::Tween::TovTweenEasing;
using E = TovTweenEaseType;

// With duration 1 the elapsed time equals the progress: QuadIn at 0.5 gives 1 * 0.5^2 + 0 = 0.25.
float Factor(TovTweenEaseType type, float progress) {
    return TovTweenEasing::GetEasingFactor(type, progress, 0, 1, 1);
}

struct CurveRow {
    TovTweenEaseType type;
    // Read by the same index as the points in EveryCurveAtFixedPoints, so a row needs five values;
    // a shorter one would be read past its end.
    std::vector<double> expected;  // at progress 0, 0.25, 0.5, 0.75, 1
};

// Worked out by hand from the published curves (double precision, then narrowed).
const std::vector<CurveRow> kCurveRows = {
    {E::LinearNone, {0, 0.25, 0.5, 0.75, 1}},
    {E::LinearEaseIn, {0, 0.25, 0.5, 0.75, 1}},
    {E::LinearEaseOut, {0, 0.25, 0.5, 0.75, 1}},
    {E::LinearEaseInOut, {0, 0.25, 0.5, 0.75, 1}},
    {E::BounceIn, {0, 0.02734375, 0.234375, 0.52734375, 1}},
    {E::BounceOut, {0, 0.47265625, 0.765625, 0.97265625, 1}},
    {E::BounceInOut, {0, 0.1171875, 0.5, 0.8828125, 1}},
    {E::BackIn, {0, -0.0641365625, -0.0876975, 0.182590312, 1}},
    {E::BackOut, {0, 0.817409688, 1.0876975, 1.06413656, 1}},
    {E::BackInOut, {0, -0.0996818437, 0.5, 1.09968184, 1}},
    {E::CircularIn, {0, 0.0317541634, 0.133974596, 0.338562172, 1}},
    {E::CircularOut, {0, 0.661437828, 0.866025404, 0.968245837, 1}},
    {E::CircularInOut, {0, 0.0669872981, 0.5, 0.933012702, 1}},
    {E::CubicIn, {0, 0.015625, 0.125, 0.421875, 1}},
    {E::CubicOut, {0, 0.578125, 0.875, 0.984375, 1}},
    {E::CubicInOut, {0, 0.0625, 0.5, 0.9375, 1}},
    {E::ElasticIn, {0, -0.00552427173, -0.015625, 0.0883883476, 1}},
    {E::ElasticOut, {0, 0.911611652, 1.015625, 1.00552427, 1}},
    {E::ElasticInOut, {0, 0.0119694444, 0.5, 0.988030556, 1}},
    {E::ExpoIn, {0, 0.00452427173, 0.03025, 0.175776695, 0.999}},
    {E::ExpoOut, {0, 0.823223305, 0.96875, 0.994475728, 1}},
    {E::ExpoInOut, {0, 0.015625, 0.5, 0.984375, 1}},
    {E::QuadIn, {0, 0.0625, 0.25, 0.5625, 1}},
    {E::QuadOut, {0, 0.4375, 0.75, 0.9375, 1}},
    {E::QuadInOut, {0, 0.125, 0.5, 0.875, 1}},
    {E::QuartIn, {0, 0.00390625, 0.0625, 0.31640625, 1}},
    {E::QuartOut, {0, 0.68359375, 0.9375, 0.99609375, 1}},
    {E::QuartInOut, {0, 0.03125, 0.5, 0.96875, 1}},
    {E::QuintIn, {0, 0.0009765625, 0.03125, 0.237304688, 1}},
    {E::QuintOut, {0, 0.762695312, 0.96875, 0.999023438, 1}},
    {E::QuintInOut, {0, 0.015625, 0.5, 0.984375, 1}},
    {E::SineIn, {0, 0.0761204675, 0.292893219, 0.617316568, 1}},
    {E::SineOut, {0, 0.382683432, 0.707106781, 0.923879533, 1}},
    {E::SineInOut, {0, 0.146446609, 0.5, 0.853553391, 1}},
    {E::StrongIn, {0, 0.0009765625, 0.03125, 0.237304688, 1}},
    {E::StrongOut, {0, 0.762695312, 0.96875, 0.999023438, 1}},
    {E::StrongInOut, {0, 0.015625, 0.5, 0.984375, 1}},
};

TEST(TovTweenEasingTest, EveryCurveAtFixedPoints) {
    const float points[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    ASSERT_EQ(kCurveRows.size(), 37u);
    for (const CurveRow& row : kCurveRows) {
        for (size_t i = 0; i < 5; ++i) {
            // Neighbouring floats just above 1 are about 1.2e-7 apart, so the limit allows for
            // narrowing to float and little more.
            EXPECT_NEAR(Factor(row.type, points[i]), row.expected[i], 2e-7)
                << "curve " << static_cast<int>(row.type) << " at " << points[i];
        }
    }
}

TEST(TovTweenEasingTest, EndpointsAreExactExceptExpoIn) {
    // Relies on the curves being numbered 0 to 36 without gaps; a number with no curve gives 0 and
    // would fail the check at progress 1.
    for (int i = 0; i <= 36; ++i) {
        auto type = static_cast<TovTweenEaseType>(i);
        // BackOut's start is 0 only up to rounding (2.2e-16).
        EXPECT_NEAR(Factor(type, 0.0f), 0.0f, 1e-15) << i;
        // At progress 1 this curve is 2^0 - 0.001 = 0.999, which is checked after the loop.
        if (type == E::ExpoIn)
            continue;
        // Equality is exact because the transform tests expect a finished motion to sit on its
        // target without any rounding error.
        EXPECT_EQ(Factor(type, 1.0f), 1.0f) << i;
    }
    EXPECT_FLOAT_EQ(Factor(E::ExpoIn, 1.0f), 0.999f);
}

TEST(TovTweenEasingTest, ValuesOutsideTheEnumerationGiveZero) {
    // 37 and -1 are the numbers just outside the two ends of the range.
    for (int bad : {37, 38, 1000, -1, -37}) {
        for (float t : {0.0f, 0.5f, 1.0f})
            EXPECT_EQ(Factor(static_cast<TovTweenEaseType>(bad), t), 0.0f) << bad;
    }
}

TEST(TovTweenEasingTest, ThirdArgumentIsTheChangeAndFourthTheDuration) {
    // QuadIn(t = 1, b = 2, c = 4, d = 2) = 4 * (1/2)^2 + 2 = 3.
    EXPECT_FLOAT_EQ(TovTweenEasing::GetEasingFactor(E::QuadIn, 1, 2, 4, 2), 3.0f);
    // 10 * 3/4 + 1 = 8.5. Taking 10 as the end value would give 9 * 3/4 + 1 = 7.75, and swapping
    // change and duration 4 * 3/10 + 1 = 2.2.
    EXPECT_FLOAT_EQ(TovTweenEasing::GetEasingFactor(E::LinearNone, 3, 1, 10, 4), 8.5f);
}

TEST(TovTweenEasingTest, ExpoInDipsJustBelowZeroAfterTheStart) {
    // 2^-9.99 is about 0.000983, less than the 0.001 the curve subtracts, so the result is about
    // -0.0000166.
    float v = Factor(E::ExpoIn, 0.001f);
    EXPECT_LT(v, 0.0f);
    EXPECT_NEAR(v, std::pow(2.0, 10 * (0.001 - 1)) - 0.001, 1e-9);
}

TEST(TovTweenEasingTest, BounceOutFirstTouchAndFirstRebound) {
    // The first arc is 7.5625 * t^2, and 7.5625 is 2.75^2, so it reaches 1 at 1 / 2.75. The next
    // arc is centred on 1.5 / 2.75, where its squared term vanishes and leaves 0.75.
    EXPECT_NEAR(Factor(E::BounceOut, static_cast<float>(1 / 2.75)), 1.0f, 1e-6);
    EXPECT_NEAR(Factor(E::BounceOut, static_cast<float>(1.5 / 2.75)), 0.75f, 1e-6);
}

TEST(TovTweenEasingTest, BackDipsAndOvershoots) {
    float minIn = 1, maxOut = 0;
    // BackIn is lowest near t = 0.42 and its mirror image BackOut highest near t = 0.58; steps of
    // 0.001 come close enough to both for the limit of 2e-4.
    for (int i = 0; i <= 1000; ++i) {
        float t = i / 1000.0f;
        minIn = std::min(minIn, Factor(E::BackIn, t));
        maxOut = std::max(maxOut, Factor(E::BackOut, t));
    }
    EXPECT_NEAR(minIn, -0.1000, 2e-4);
    EXPECT_NEAR(maxOut, 1.1000, 2e-4);
}

TEST(TovTweenEasingTest, ElasticOutOscillatesAroundOne) {
    // The published curve meets 1 at 0.075 and again each 0.15 after that, seven times up to 0.99.
    // Asking for four proves the swing without depending on the faint late crossings.
    int crossings = 0;
    float prev = Factor(E::ElasticOut, 0.01f) - 1.0f;
    for (int i = 2; i < 100; ++i) {
        float cur = Factor(E::ElasticOut, i / 100.0f) - 1.0f;
        if ((prev < 0) != (cur < 0))
            ++crossings;
        prev = cur;
    }
    EXPECT_GE(crossings, 4);
}

TEST(TovTweenEasingTest, StrongIsQuintAndLinearIsProgress) {
    for (int i = 0; i <= 20; ++i) {
        float t = i / 20.0f;
        EXPECT_EQ(Factor(E::StrongIn, t), Factor(E::QuintIn, t));
        EXPECT_EQ(Factor(E::StrongOut, t), Factor(E::QuintOut, t));
        EXPECT_EQ(Factor(E::StrongInOut, t), Factor(E::QuintInOut, t));
        for (E lin : {E::LinearNone, E::LinearEaseIn, E::LinearEaseOut, E::LinearEaseInOut})
            EXPECT_FLOAT_EQ(Factor(lin, t), t);
    }
}

TEST(TovTweenEasingTest, CurvesHonourStartChangeAndDuration) {
    using Tov::Base::Tween::CsQuad;
    // Half way through a 4-second quad-out from 10 by -8: -(-8) * 0.5 * (0.5 - 2) + 10 = 4.
    EXPECT_DOUBLE_EQ(CsQuad::EaseOut(2, 10, -8, 4), 4.0);
}

TEST(TovTweenEasingTest, BackWithOvershootZeroIsCubic) {
    using Tov::Base::Tween::CsBack;
    // BackIn is t^2 * ((s + 1) * t - s), so an overshoot s of 0 leaves t^3 = 0.125.
    EXPECT_DOUBLE_EQ(CsBack::EaseIn(0.5, 0, 1, 1, 0), 0.125);
    EXPECT_DOUBLE_EQ(CsBack::EaseIn(0.5, 0, 1, 1), CsBack::EaseIn(0.5, 0, 1, 1, 1.70158));
    // In-out multiplies the overshoot by 1.525.
    EXPECT_DOUBLE_EQ(CsBack::EaseInOut(0.25, 0, 1, 1, 1.70158), CsBack::EaseInOut(0.25, 0, 1, 1));
}

TEST(TovTweenEasingTest, ElasticWithAmplitudeAndPeriod) {
    using Tov::Base::Tween::CsElastic;
    // An amplitude below the change and a period of 0 fall back to the four-argument curve.
    for (double t : {0.1, 0.3, 0.6, 0.9}) {
        EXPECT_DOUBLE_EQ(CsElastic::EaseOut(t, 0, 1, 1, 0.5, 0), CsElastic::EaseOut(t, 0, 1, 1));
        EXPECT_DOUBLE_EQ(CsElastic::EaseIn(t, 0, 1, 1, 0.5, 0), CsElastic::EaseIn(t, 0, 1, 1));
        EXPECT_DOUBLE_EQ(CsElastic::EaseInOut(t, 0, 1, 1, 0.5, 0), CsElastic::EaseInOut(t, 0, 1, 1));
    }
    // A larger amplitude takes the phase from asin(c / a): a = 2, p = 0.4, s = 0.4 / 2pi * asin(0.5).
    double s = 0.4 / 6.283185307179586 * std::asin(0.5);
    // asin(0.5) is a twelfth of a turn, so s = 0.4 / 12 = 0.0333. The sine then sees 0.4667 / 0.4
    // = 1.1667 turns, the same as 60 degrees, and the result is 2 / 32 * 0.866 + 1 = 1.054.
    double expected = 2 * std::pow(2.0, -5.0) * std::sin((0.5 - s) * 6.283185307179586 / 0.4) + 1;
    EXPECT_NEAR(CsElastic::EaseOut(0.5, 0, 1, 1, 2, 0.4), expected, 1e-12);
    // No change and no amplitude stays at the start instead of turning into NaN.
    EXPECT_EQ(CsElastic::EaseOut(0.5, 3, 0, 1, 0, 0), 3.0);
    // Amplitude 0 is not smaller than change 0, so a test for a smaller amplitude alone would let
    // asin(0 / 0) through.
    EXPECT_EQ(CsElastic::EaseInOut(0.3, 3, 0, 1, 0, 0), 3.0);
}

}  // namespace
