/*
 * Checks the engine's scalar, colour, rotation, vector, geometry and matrix helpers against
 * numbers worked out by hand. The tests share no mutable state, so they can run in any order; they
 * have in common two special float constants and a component-wise vector comparison. Rounding and
 * Euler angles run as parameterised suites fed from tables, while the other tests loop over local
 * cases or assert directly. Much of the weight is on edge inputs such as NaN, infinity,
 * zero-length vectors, opposite directions and values exactly on a boundary. The expected values
 * also fix the conventions: +Z is forward, positive yaw turns towards +X, and Euler angles are in
 * degrees.
 */
#include "engine/math/Math.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include "tests/testing/ParamNames.h"

using namespace engine;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The tolerance is absolute and applies to each component, so large vectors need a larger eps. A
// NaN component fails, because no comparison with NaN holds. Failures are reported at the lines in
// here, not at the caller; the axis label tells which component was off.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps) << "x";
    EXPECT_NEAR(a.y, b.y, eps) << "y";
    EXPECT_NEAR(a.z, b.z, eps) << "z";
}

// ---- Mathf ----

TEST(MathfTest, ClampTestsBelowMinFirst) {
    // With min above max the order of the tests decides the result.
    EXPECT_EQ(Mathf::Clamp(0.0f, 3.0f, 1.0f), 3.0f);
    // 5 is not below the minimum 3, so the second test against the maximum 1 decides.
    EXPECT_EQ(Mathf::Clamp(5.0f, 3.0f, 1.0f), 1.0f);
    EXPECT_EQ(Mathf::Clamp(2, 3, 1), 3);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
}

// One input with its expected result from both rounding functions. The two differ once the value
// leaves the int range: the float stays as it is, the int saturates.
struct RoundCase {
    float in;
    float halfEven;
    int asInt;
};

class RoundTest : public ::testing::TestWithParam<RoundCase> {};

// The comparison is exact. For -0.5 a result of negative zero still passes, since -0.0f equals
// 0.0f.
TEST_P(RoundTest, RoundsHalfToEven) {
    EXPECT_EQ(Mathf::RoundHalfEven(GetParam().in), GetParam().halfEven);
    EXPECT_EQ(Mathf::RoundToInt(GetParam().in), GetParam().asInt);
}

// Ties go to the even neighbour: 0.5 gives 0, 1.5 and 2.5 both give 2, 3.5 gives 4. The inputs
// 2.4999 and 2.5001 show that the rule applies to exact ties and not to values near them. Test
// names are built from the input, and gtest needs them unique, so an input must not appear twice.
INSTANTIATE_TEST_SUITE_P(
    Values, RoundTest,
    ::testing::Values(RoundCase{0.5f, 0, 0}, RoundCase{1.5f, 2, 2}, RoundCase{2.5f, 2, 2},
                      RoundCase{3.5f, 4, 4}, RoundCase{-0.5f, 0, 0}, RoundCase{-1.5f, -2, -2},
                      RoundCase{-2.5f, -2, -2}, RoundCase{2.4999f, 2, 2}, RoundCase{2.5001f, 3, 3},
                      RoundCase{-7.7f, -8, -8}, RoundCase{1e20f, 1e20f, INT_MAX},
                      RoundCase{-1e20f, -1e20f, INT_MIN}),
    testing_support::NameBy([](const RoundCase& c) { return "Of" + testing_support::NumberName(c.in); }));

TEST(MathfTest, SaturatingToIntNeverOverflows) {
    struct Case {
        // Double, because a float cannot hold 2147483647.5 or 2147483646 exactly; both would round
        // to 2147483648 before the call.
        double in;
        int out;
    };
    // Fractions are cut towards zero, so -3.9 gives -3. NaN maps to 0, and 2147483646 shows that a
    // value just inside the limit is not saturated early.
    for (Case c : {Case{3.9, 3}, Case{-3.9, -3}, Case{kNaN, 0}, Case{kInf, INT_MAX}, Case{-kInf, INT_MIN},
                   Case{2147483647.5, INT_MAX}, Case{-2147483649.0, INT_MIN}, Case{2147483646.0, 2147483646}})
        EXPECT_EQ(Mathf::SaturatingToInt(c.in), c.out) << c.in;
    // Floor differs from truncation here: cutting -0.5 towards zero would give 0.
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(0.2f), 1);
    EXPECT_EQ(Mathf::FloorToInt(kNaN), 0);
    EXPECT_EQ(Mathf::CeilToInt(1e30f), INT_MAX);
}

TEST(MathfTest, DeltaAngleTakesTheShortWay) {
    struct Case {
        float from, to, delta;
    };
    // Results lie in (-180, 180]. From 0 to 270 the long way is +270, so the answer is 270 - 360 =
    // -90. A half turn comes out as +180 whichever sign the target has, and whole turns such as
    // 1080 vanish.
    for (Case c : {Case{0, 90, 90}, Case{0, 270, -90}, Case{350, 10, 20}, Case{10, 350, -20},
                   Case{0, 180, 180}, Case{0, -180, 180}, Case{1080, 0, 0}, Case{-720, 45, 45}})
        EXPECT_NEAR(Mathf::DeltaAngle(c.from, c.to), c.delta, 1e-4f) << c.from << " -> " << c.to;
    // The result is not wrapped: 350 plus half of the 20 degree gap is 360, not 0.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355, 1e-4f);
    // A step of 50 is larger than the 20 degree gap, so the target is returned as it was passed,
    // 10 and not 370.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 50), 10, 1e-4f);
}

TEST(MathfTest, RepeatAndPingPong) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    // Repeat wraps negatives upwards, so -10 over 360 gives 350 and not -10. PingPong has a period
    // of twice the length: 370 is 10 past the turning point, hence 360 - 10 = 350, and 5.5 over
    // length 2 is 1.5 into its second period of 4.
    for (Case c :
         {Case{370, 360, 10, 350}, Case{-10, 360, 350, 10}, Case{5.5f, 2, 1.5f, 1.5f}, Case{3, 2, 1, 1},
          Case{5, 2, 1, 1}, Case{-1, 2, 1, 1}, Case{4, 2, 0, 0}, Case{0, 1, 0, 0}}) {
        EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-4f) << c.t;
        EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-4f) << c.t;
    }
}

TEST(MathfTest, LerpsAndMoveTowards) {
    EXPECT_EQ(Mathf::Lerp(0, 10, 2), 10);
    // The same t of 2 is held to 1 by Lerp above but extrapolates here.
    EXPECT_EQ(Mathf::LerpUnclamped(0, 10, 2), 20);
    EXPECT_EQ(Mathf::InverseLerp(5, 5, 7), 0) << "no division by zero";
    EXPECT_EQ(Mathf::InverseLerp(0, 10, 15), 1);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    // 9 + 3 would pass the target, so the move ends on it.
    EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
    EXPECT_EQ(Mathf::MoveTowards(0, -10, 3), -3);
    // Zero counts as positive; callers never get 0 back for it.
    EXPECT_EQ(Mathf::Sign(0), 1);
    EXPECT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
}

TEST(MathfTest, SmoothDampFollowsTheEngineFormula) {
    float v = 0, x = 0;
    // Each row holds the position and the velocity after one more step of 0.1.
    const float expected[][2] = {{0.172634f, 3.275789f}, {0.610558f, 5.365396f}, {1.212049f, 6.590963f}};
    for (auto& e : expected) {
        // The velocity is passed by reference and carried from call to call, so both x and v must
        // be fed back for the later rows to match.
        x = Mathf::SmoothDamp(x, 10, v, 1.0f, kInf, 0.1f);
        EXPECT_NEAR(x, e[0], 1e-5f);
        EXPECT_NEAR(v, e[1], 1e-4f);
    }
    // The velocity has to start from rest again. The speed cap limits the distance considered to 2
    // * 1 = 2 instead of 10, so both results are a fifth of the first row above: 0.172634 / 5 =
    // 0.034527 and 3.275789 / 5 = 0.655158.
    v = 0;
    EXPECT_NEAR(Mathf::SmoothDamp(0, 10, v, 1.0f, 2.0f, 0.1f), 0.034527f, 1e-5f)
        << "change capped at maxSpeed*time";
    EXPECT_NEAR(v, 0.655158f, 1e-5f);
}

TEST(MathfTest, SmoothDampNeverOvershootsAndSettles) {
    // Starts 0.01 short of the target at speed 50, so an unchecked step would shoot past it. The
    // result must be exactly the target with the velocity cleared, or the next step would leave it
    // again.
    float v = 50, x = 9.99f;
    EXPECT_EQ(Mathf::SmoothDamp(x, 10, v, 0.3f, kInf, 0.1f), 10.0f);
    EXPECT_EQ(v, 0.0f);
    v = 0;
    x = -5;
    // 500 steps of 0.02 make 10 time units, twenty times the smoothing time, which is ample to
    // settle. The assertion inside stops at the first overshoot.
    for (int i = 0; i < 500; ++i) {
        x = Mathf::SmoothDamp(x, 3, v, 0.5f, kInf, 0.02f);
        ASSERT_LE(x, 3.0f);
    }
    EXPECT_NEAR(x, 3.0f, 1e-3f);
    // A paused frame at the target keeps a usable velocity (0/0 would poison it).
    v = 0;
    EXPECT_EQ(Mathf::SmoothDamp(3, 3, v, 0.5f, kInf, 0.0f), 3.0f);
    EXPECT_FALSE(std::isnan(v));
    Vector3 vv{0};
    // Motion along a single axis must match the scalar version, so the numbers are those of the
    // first row in the formula test.
    Vector3 p = Vec3::SmoothDamp({0, 0, 0}, {10, 0, 0}, vv, 1.0f, kInf, 0.1f);
    EXPECT_NEAR(p.x, 0.172634f, 1e-5f);
    EXPECT_NEAR(vv.x, 3.275789f, 1e-4f);
}

// ---- Color ----

TEST(ColorTest, ToBytesClampsScalesAndTruncates) {
    // 1.2 and -0.1 are clamped to 255 and 0. The others are cut, not rounded: 0.5 * 255 = 127.5
    // gives 127, and 0.999 * 255 = 254.745 gives 254.
    Color32 c = Color32::FromColor({1.2f, -0.1f, 0.5f, 0.999f});
    EXPECT_EQ(c, (Color32{255, 0, 127, 254}));
    EXPECT_EQ(Color32::FromColor({kNaN, 0, 0, 1}).r, 0);
    // Red sits in the lowest byte and alpha in the highest.
    EXPECT_EQ((Color32{1, 2, 3, 4}).Packed(), 0x04030201u);
}

// Because the way back truncates, a product landing just below b would lose one. Trying all 256
// values shows that dividing by 255 and multiplying again does not do that.
TEST(ColorTest, EveryByteSurvivesARoundTrip) {
    for (int b = 0; b < 256; ++b) {
        auto u = static_cast<uint8_t>(b);
        Color c = Color32{u, u, u, u}.ToColor();
        EXPECT_EQ(c.r, static_cast<float>(b) / 255.0f);
        EXPECT_EQ(Color32::FromColor(c).r, u) << b;
    }
}

// ---- Quaternions ----

struct EulerCase {
    Vector3 in;
    Vector3 readBack;  // in [0, 360)
};

class EulerTest : public ::testing::TestWithParam<EulerCase> {};

// The read-back angles may differ from the input and still describe the same rotation, so the test
// compares both the expected triple and the rotation rebuilt from it. The range check is separate
// because the tolerance alone would accept -0.001 for 0.
TEST_P(EulerTest, RoundTripsThroughAQuaternion) {
    Quaternion q = Quat::Euler(GetParam().in);
    Vector3 back = Quat::EulerAngles(q);
    ExpectNear(back, GetParam().readBack, 2e-3f);
    for (float v : {back.x, back.y, back.z}) {
        EXPECT_GE(v, 0.0f);
        EXPECT_LT(v, 360.0f);
    }
    EXPECT_LT(Quat::Angle(Quat::Euler(back), q), 0.05f);
}

// Inputs may be negative or beyond a full turn: -10 reads back as 350, and 720.5 as 0.5. In the
// last case yaw 30 and roll 20 turn about the same line, which leaves 30 - 20 = 10 as yaw and a
// roll of 0.
INSTANTIATE_TEST_SUITE_P(
    Angles, EulerTest,
    ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{10, 20, 30}, {10, 20, 30}},
                      EulerCase{{-10, -20, -30}, {350, 340, 330}}, EulerCase{{45, 190, 300}, {45, 190, 300}},
                      EulerCase{{0, 720.5f, 0}, {0, 0.5f, 0}}, EulerCase{{89, 30, 0}, {89, 30, 0}},
                      EulerCase{{271, 0, 15}, {271, 0, 15}},
                      // Outside the pitch range the same rotation reads back the other way round.
                      EulerCase{{180, 0, 0}, {0, 180, 180}},
                      // Straight down: roll folds into yaw.
                      EulerCase{{90, 30, 20}, {90, 10, 0}}),
    testing_support::NameBy([](const EulerCase& c) {
        // All three angles go into the name, since single angles repeat between cases and the
        // names must be unique.
        return testing_support::NumberName(c.in.x) + "_" + testing_support::NumberName(c.in.y) + "_" +
               testing_support::NumberName(c.in.z);
    }));

TEST(QuatTest, EulerAppliesZThenXThenY) {
    ExpectNear(Quat::Euler(0, 90, 0) * Vec3::forward, Vec3::right);  // positive yaw turns +Z to +X
    ExpectNear(Quat::Euler(90, 0, 0) * Vec3::forward, Vec3::down);
    ExpectNear(Quat::Euler(0, 0, 90) * Vec3::up, Vec3::left);
    // Z first then Y: up -> left -> forward. The other order would give left.
    ExpectNear(Quat::Euler(0, 90, 90) * Vec3::up, Vec3::forward);
    // X first takes up to forward, then yaw takes forward to right. With yaw first, up would stay
    // put and end at forward.
    ExpectNear(Quat::Euler(90, 90, 0) * Vec3::up, Vec3::right);
}

TEST(QuatTest, LookRotationPointsForwardWithUpTowardTheHint) {
    struct Case {
        Vector3 forward, up;
    };
    // Some hints are not perpendicular to forward. For forward (0, -1, 2) and hint +Y, the part
    // along forward is removed, leaving (0, 0.8, 0.4), which is then perpendicular and still on
    // the hint's side.
    for (Case c : {Case{{1, 0, 0}, {0, 1, 0}}, Case{{0, 0, -1}, {0, 1, 0}}, Case{{1, 1, 1}, {0, 1, 0}},
                   Case{{0, 0, 1}, {1, 0, 0}}, Case{{0, -1, 2}, {0, 1, 0}}, Case{{3, 0, 0}, {0, 0, 1}}}) {
        Quaternion q = Quat::LookRotation(c.forward, c.up);
        ExpectNear(q * Vec3::forward, Vec3::Normalized(c.forward));
        Vector3 up = q * Vec3::up;
        EXPECT_NEAR(Vec3::Dot(up, Vec3::Normalized(c.forward)), 0, 1e-5f);
        EXPECT_GT(Vec3::Dot(up, c.up), 0);
        // The up hint, the forward and the rotated up lie in one plane.
        EXPECT_NEAR(Vec3::Dot(Vec3::Cross(c.forward, c.up), up), 0, 1e-4f);
    }
    ExpectNear(Quat::EulerAngles(Quat::LookRotation(Vec3::right)), {0, 90, 0});
    // Turning up towards +X is a roll of -90, which reads back as 270.
    ExpectNear(Quat::EulerAngles(Quat::LookRotation(Vec3::forward, Vec3::right)), {0, 0, 270});
    ExpectNear(Quat::LookRotation(Vec3::up) * Vec3::forward, Vec3::up);         // up parallel to forward
    ExpectNear(Quat::LookRotation(Vec3::zero) * Vec3::forward, Vec3::forward);  // zero: identity
}

TEST(QuatTest, AnglesAndInterpolation) {
    Quaternion a = Quat::identity(), b = Quat::Euler(0, 90, 0);
    EXPECT_NEAR(Quat::Angle(a, b), 90, 1e-3f);
    EXPECT_NEAR(Quat::Angle(b, -b), 0, 1e-3f) << "q and -q are the same rotation";
    ExpectNear(Quat::EulerAngles(Quat::Slerp(a, b, 0.5f)), {0, 45, 0});
    ExpectNear(Quat::EulerAngles(Quat::Slerp(a, b, 7)), {0, 90, 0});
    // -b is the same rotation as b but with opposite signs, so Lerp has to take the shorter arc.
    // Mixing the raw components would give a yaw of 225 instead of 45.
    ExpectNear(Quat::EulerAngles(Quat::Lerp(a, -b, 0.5f)), {0, 45, 0});
    EXPECT_NEAR(Quat::Angle(Quat::RotateTowards(a, b, 30), a), 30, 1e-3f);
    EXPECT_NEAR(Quat::Angle(Quat::RotateTowards(a, b, 300), b), 0, 1e-3f);
    ExpectNear(Quat::AngleAxis(90, {0, 2, 0}) * Vec3::forward, Vec3::right);
    // Opposite directions leave the turning axis open, so only the rotated vector is checked, not
    // the quaternion.
    ExpectNear(Quat::FromToRotation(Vec3::forward, Vec3::back) * Vec3::forward, Vec3::back);
    ExpectNear(Quat::FromToRotation({1, 0, 0}, {0, 3, 0}) * Vec3::right, Vec3::up);
    ExpectNear(Quat::Inverse(b) * (b * Vector3(1, 2, 3)), {1, 2, 3});
}

// ---- Vectors ----

TEST(Vec3Test, Helpers) {
    EXPECT_EQ(Vec3::Normalized({1e-7f, 0, 0}), Vec3::zero) << "tiny vectors normalise to zero, not NaN";
    EXPECT_NEAR(Vec3::Angle({1, 0, 0}, {0, 1, 0}), 90, 1e-4f);
    EXPECT_EQ(Vec3::Angle(Vec3::zero, {0, 1, 0}), 0);
    // The axis decides the sign: seen around up, right is +90 from forward, matching positive yaw.
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::forward, Vec3::right, Vec3::up), 90, 1e-4f);
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::forward, Vec3::left, Vec3::up), -90, 1e-4f);
    ExpectNear(Vec3::Cross(Vec3::up, Vec3::forward), Vec3::right);
    ExpectNear(Vec3::MoveTowards({0, 0, 0}, {10, 0, 0}, 4), {4, 0, 0});
    ExpectNear(Vec3::MoveTowards({0, 0, 0}, {1, 0, 0}, 4), {1, 0, 0});
    ExpectNear(Vec3::ClampMagnitude({3, 4, 0}, 1), {0.6f, 0.8f, 0});
    ExpectNear(Vec3::Reflect({1, -1, 0}, Vec3::up), {1, 1, 0});
    ExpectNear(Vec3::ProjectOnPlane({1, 2, 3}, Vec3::up), {1, 0, 3});
    ExpectNear(Vec3::Project({1, 2, 3}, Vec3::zero), Vec3::zero);
    // Length and direction are blended separately: the length goes halfway from 2 to 4, which is
    // 3, and the direction is at 45 degrees, so x and z are both 3 / sqrt(2) = sqrt(4.5).
    ExpectNear(Vec3::Slerp({2, 0, 0}, {0, 0, 4}, 0.5f), Vector3(std::sqrt(4.5f), 0, std::sqrt(4.5f)));
    Vector3 half = Vec3::Slerp({1, 0, 0}, {-1, 0, 0}, 0.5f);  // opposite vectors: some perpendicular, no NaN
    EXPECT_FALSE(std::isnan(half.x));
    EXPECT_NEAR(Vec3::Magnitude(half), 1, 1e-4f);
    EXPECT_NEAR(half.x, 0, 1e-4f);
    // Angle and length have their own limits. The angle limit is in radians, a quarter of PI out
    // of the 90 degree gap, and the length may grow by 0.5, from 1 to 1.5 rather than 2.
    Vector3 r = Vec3::RotateTowards({1, 0, 0}, {0, 0, 2}, Mathf::PI / 4, 0.5f);
    EXPECT_NEAR(Vec3::Magnitude(r), 1.5f, 1e-4f);
    EXPECT_NEAR(Vec3::Angle(r, {1, 0, 0}), 45, 1e-3f);
}

// ---- geometry ----

TEST(GeometryTest, BoundsRaysAndPlanes) {
    // The arguments are centre and full size, so the box spans -1 to 1 before the point stretches
    // it along x alone.
    Bounds b({0, 0, 0}, {2, 2, 2});
    b.Encapsulate(Vector3(3, 0, 0));
    ExpectNear(b.min(), {-1, -1, -1});
    ExpectNear(b.max(), {3, 1, 1});
    EXPECT_TRUE(b.Contains({3, 1, 1}));
    // This box spans x from 3 to 5 and shares just the face at x = 3; touching counts as
    // intersecting.
    EXPECT_TRUE(b.Intersects(Bounds({4, 0, 0}, {2, 2, 2})));
    EXPECT_FALSE(b.Intersects(Bounds({5, 0, 0}, {1, 1, 1})));

    // The direction is normalised, which makes ray distances world units: the hit below is at 5,
    // not at 0.5.
    Ray ray({0, 5, 0}, {0, -10, 0});
    ExpectNear(ray.direction, Vec3::down);
    Plane ground(Vec3::up, Vec3::zero);
    float enter = -1;
    EXPECT_TRUE(ground.Raycast(ray, enter));
    EXPECT_NEAR(enter, 5, 1e-5f);
    EXPECT_FALSE(ground.Raycast(Ray({0, 5, 0}, {1, 0, 0}), enter));
    EXPECT_EQ(enter, 0) << "parallel";
    // The distance is written even when the call returns false, so callers must look at the return
    // value before using it.
    EXPECT_FALSE(ground.Raycast(Ray({0, 5, 0}, {0, 1, 0}), enter));
    EXPECT_NEAR(enter, -5, 1e-5f) << "behind the origin";
    EXPECT_NEAR(ground.GetDistanceToPoint({0, -2, 0}), -2, 1e-6f);
    // The low edges belong to the rectangle and the high ones do not: x = 10 is already outside.
    Rect rect{0, 0, 10, 5};
    EXPECT_TRUE(rect.Contains({0, 0}));
    EXPECT_FALSE(rect.Contains({10, 2}));
}

// ---- matrices (no camera needed) ----

TEST(MatrixTest, PerspectiveMapsTheViewFrustumToGlClipSpace) {
    Matrix4x4 p = Mat4::Perspective(90, 2.0f, 1, 101);
    ExpectNear(Mat4::MultiplyPoint(p, {0, 0, 1}), {0, 0, -1});
    ExpectNear(Mat4::MultiplyPoint(p, {0, 0, 101}), {0, 0, 1});
    // At distance 1 a 90 degree vertical field spans y = +-1, and x = +-2 at aspect 2.
    ExpectNear(Mat4::MultiplyPoint(p, {2, 1, 1}), {1, 1, -1});
    // At distance 10 the half height is 10 and the half width 20, so this is a corner. Its depth
    // is taken from the point on the axis, since depth is not linear in distance but is the same
    // across a plane facing the viewer.
    ExpectNear(Mat4::MultiplyPoint(p, {-20, 10, 10}), {-1, 1, Mat4::MultiplyPoint(p, {0, 0, 10}).z});
    EXPECT_GT((p * Vector4(0, 0, 5, 1)).w, 0) << "points in front (+Z) have positive w";
}

TEST(MatrixTest, OrthoMapsTheBoxToClipSpace) {
    Matrix4x4 o = Mat4::Ortho(-4, 4, -2, 2, 0.5f, 10.5f);
    ExpectNear(Mat4::MultiplyPoint(o, {-4, -2, 0.5f}), {-1, -1, -1});
    ExpectNear(Mat4::MultiplyPoint(o, {4, 2, 10.5f}), {1, 1, 1});
    // Depth is linear here, so 5.5, halfway between 0.5 and 10.5, maps to 0.
    ExpectNear(Mat4::MultiplyPoint(o, {0, 0, 5.5f}), {0, 0, 0});
}

TEST(MatrixTest, TrsMatchesTheTransformOrder) {
    Matrix4x4 m = Mat4::TRS({1, 2, 3}, Quat::Euler(0, 90, 0), {2, 2, 2});
    // Scale comes first, then rotation, then translation: (0, 0, 1) becomes (0, 0, 2), then (2, 0,
    // 0), then (3, 2, 3). The vector version on the next line leaves out the translation.
    ExpectNear(Mat4::MultiplyPoint3x4(m, {0, 0, 1}), {3, 2, 3});
    ExpectNear(Mat4::MultiplyVector(m, {0, 0, 1}), {2, 0, 0});
    ExpectNear(Mat4::MultiplyPoint(glm::inverse(m), {3, 2, 3}), {0, 0, 1});
}

}  // namespace
