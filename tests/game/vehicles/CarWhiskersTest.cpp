/*
 * Checks how a car senses obstacles and steers itself away from them, from the first look to the
 * final turn. The tests share one rig, which is stepped once and then disabled, so the car changes
 * only when a test calls it. Boxes placed around it are seen through GetEvadingDirection, the two
 * percentage functions grade an obstacle point by distance, GetEvadeDegreeSecond gives a signed
 * turn rate, and DoFixedUpdate adds that rate to the steering. Negative rates turn left and
 * positive ones right.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/GameClasses.h"
#include "tests/game/vehicles/VehicleTestSupport.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/ToolkitClasses.h"

using engine::Vector3;
using Dir = CarWhiskers::EvadeDirection;
using vehicles_test::CarRig;
using vehicles_test::MakeCar;
using vehicles_test::StaticBox;

namespace {

// The rig's whiskers: centre (0, 0.5, 2.5), front 4 long, sides 3 * sqrt(2) long at 45
// degrees to each side.
class CarWhiskersTest : public WorldTest {
protected:
    // The order matters: classes are registered before the car is built, and its speed is set
    // before the one step in which the whiskers are measured. Disabling comes last, because a car
    // disabled earlier would not get that step.
    void SetUp() override {
        toolkit::RegisterToolkitClasses();
        RegisterGameClasses();
        rig = MakeCar();
        rig.car->maxSpeed = 10.0f;
        Step(1);
        rig.car->SetEnabled(false);
    }
    CarRig rig;
};

TEST_F(CarWhiskersTest, StartMeasuresTheWhiskers) {
    EXPECT_NEAR(rig.whiskers->GetFrontWhiskerDistance(), 4.0f, 1e-5f);
    EXPECT_NEAR(rig.whiskers->GetSideWhiskerDistance(), 3.0f * std::sqrt(2.0f), 1e-5f);
}

struct WhiskerCase {
    // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    Vector3 boxCenter;
    Vector3 boxSize;
    float yawDegrees;  // the box's turn
    float pitchDegrees;
    Dir expected;
};

// Seen from above, the left whisker runs from x 0, z 2.5 to x -3, z 5.5 and so passes through -2,
// 4.5, the middle of the left box. The 6 wide box also crosses the front whisker at z 4.3, yet
// Both is expected: side hits outrank a front hit. Boxes at z 5.5 and 1 wide meet the front
// whisker alone, where the turn of the face decides. The ramp's high end rises to about 1, above
// the whiskers' 0.5, so its None comes from the tilt, not from a miss.
const WhiskerCase kWhiskerCases[] = {
    {"NothingAround", {0, 0, 50}, {1, 1, 1}, 0, 0, Dir::None},
    {"LeftSideHitEvadesRightUrgently", {-2.0f, 0.5f, 4.5f}, {0.6f, 2, 0.6f}, 0, 0, Dir::RightUrgent},
    {"RightSideHitEvadesLeftUrgently", {2.0f, 0.5f, 4.5f}, {0.6f, 2, 0.6f}, 0, 0, Dir::LeftUrgent},
    {"BothSidesHitGivesBoth", {0.0f, 0.5f, 4.5f}, {6.0f, 2, 0.4f}, 0, 0, Dir::Both},
    {"StraightWallEvadesRight", {0.0f, 0.5f, 5.5f}, {1.0f, 2, 0.2f}, 0, 0, Dir::Right},
    {"WallFacingLeftEvadesLeft", {0.0f, 0.5f, 5.5f}, {1.0f, 2, 0.2f}, 40, 0, Dir::Left},
    {"WallFacingRightEvadesRight", {0.0f, 0.5f, 5.5f}, {1.0f, 2, 0.2f}, -40, 0, Dir::Right},
    {"RampIsNoObstacle", {0.0f, 0.0f, 5.5f}, {1.0f, 0.2f, 4.0f}, 0, -30, Dir::None},
};

class WhiskerDirectionTest : public CarWhiskersTest, public ::testing::WithParamInterface<WhiskerCase> {};

TEST_P(WhiskerDirectionTest, ReportsTheEvadeDirection) {
    const WhiskerCase& c = GetParam();
    StaticBox("Obstacle", c.boxCenter, c.boxSize, engine::Quat::Euler(c.pitchDegrees, c.yawDegrees, 0));
    // Filled with 9 so that a zero afterwards proves the call cleared them and did not just leave
    // them alone.
    Vector3 normal(9), point(9);
    EXPECT_EQ(rig.whiskers->GetEvadingDirection(normal, point), c.expected);
    if (c.expected == Dir::None || c.expected == Dir::Both) {
        EXPECT_EQ(normal, engine::Vec3::zero);
        EXPECT_EQ(point, engine::Vec3::zero);
    } else {
        EXPECT_NE(normal, engine::Vec3::zero);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, WhiskerDirectionTest, ::testing::ValuesIn(kWhiskerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The same box as in the straight wall case, which answers Right when solid, so the trigger flag
// alone makes the difference.
TEST_F(CarWhiskersTest, TriggerVolumesAreNoObstacles) {
    auto* o = StaticBox("Trigger", Vector3(0, 0.5f, 5.5f), Vector3(1, 2, 0.2f));
    o->GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    Vector3 n, p;
    EXPECT_EQ(rig.whiskers->GetEvadingDirection(n, p), Dir::None);
}

// This box gives RightUrgent while the whiskers are on. The normal starts at 1 to show that
// switched-off whiskers still clear it.
TEST_F(CarWhiskersTest, OffReportsNothing) {
    StaticBox("Obstacle", Vector3(-2.0f, 0.5f, 4.5f), Vector3(0.6f, 2, 0.6f));
    rig.whiskers->Toggle(false);
    Vector3 n(1), p(1);
    EXPECT_EQ(rig.whiskers->GetEvadingDirection(n, p), Dir::None);
    EXPECT_EQ(n, engine::Vec3::zero);
}

// Strength of an evade from an obstacle point at distance c from the centre.
struct StrengthCase {
    const char* name;
    // Picks the function under test: urgent strength is measured against the side whisker's
    // length, normal strength against the front one's.
    bool urgent;
    float c;
    // Share of origMaxSpeed the car drives at; negative means reversing.
    float speedFraction;
    float expected;
};

// Front whisker 4 long with minimum 1; sides 3 * sqrt(2) = 4.243 with minimum 2.
const StrengthCase kStrengthCases[] = {
    {"NormalNearerThanMinimum", false, 0.5f, 1.0f, 1.0f},
    {"NormalAtMinimum", false, 1.0f, 1.0f, 1.0f},
    {"NormalHalfway", false, 2.5f, 1.0f, 0.5f},
    {"NormalAtWhiskerEnd", false, 4.0f, 1.0f, 0.0f},
    {"NormalBeyondWhisker", false, 6.0f, 1.0f, 0.0f},
    {"NormalScaledBySpeed", false, 2.5f, 0.5f, 0.25f},
    {"NormalReversingIsNegative", false, 1.0f, -0.5f, -0.5f},
    {"UrgentNearerThanMinimum", true, 1.0f, 1.0f, 1.0f},
    {"UrgentHalfway", true, 2.0f + 0.5f * (4.2426407f - 2.0f), 0.0f, 0.5f},
    {"UrgentIgnoresSpeed", true, 2.0f, 0.0f, 1.0f},
};

class EvadeStrengthTest : public CarWhiskersTest, public ::testing::WithParamInterface<StrengthCase> {};

// Strength is (length - c) / (length - minimum), held between 0 and 1. For the front whisker at c
// 2.5 that is (4 - 2.5) / (4 - 1) = 0.5, and at half speed 0.25. The speed factor keeps its sign,
// so reversing at half speed at the minimum gives -0.5. Urgent strength leaves speed out, so it is
// still 1 at a standstill.
TEST_P(EvadeStrengthTest, FallsLinearlyToTheWhiskerEnd) {
    const StrengthCase& c = GetParam();
    rig.car->minNormalEvadeDistance = 1.0f;
    rig.car->minEmenrgencyEvadeDistance = 2.0f;
    rig.car->velocity = c.speedFraction * rig.car->origMaxSpeed;
    const Vector3 point = rig.whiskers->GetCenterWhiskerPosition() + Vector3(0, 0, c.c);
    const float got =
        c.urgent ? rig.car->GetPercentageForUrgent(point) : rig.car->GetPercentageForNormalEvade(point);
    EXPECT_NEAR(got, c.expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Table, EvadeStrengthTest, ::testing::ValuesIn(kStrengthCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With length and minimum equal, the falloff range is zero and a plain division by it would give
// infinity or NaN. Full strength is expected instead, even at 4.243, which lies past the front
// whisker's 4.
TEST_F(CarWhiskersTest, WhiskerAsLongAsItsMinimumGivesFullFiniteStrength) {
    rig.car->velocity = rig.car->origMaxSpeed;
    rig.car->minNormalEvadeDistance = rig.whiskers->GetFrontWhiskerDistance();
    rig.car->minEmenrgencyEvadeDistance = rig.whiskers->GetSideWhiskerDistance();
    for (float c : {0.5f, 4.0f, 4.2426407f}) {
        const Vector3 point = rig.whiskers->GetCenterWhiskerPosition() + Vector3(c, 0, 0);
        EXPECT_FLOAT_EQ(rig.car->GetPercentageForNormalEvade(point), 1.0f) << c;
        EXPECT_FLOAT_EQ(rig.car->GetPercentageForUrgent(point), 1.0f) << c;
    }
}

// The point at the centre would give full strength, but the speed share would be 3 / 0. The result
// must be exactly 0 rather than infinite.
TEST_F(CarWhiskersTest, CarWithoutTopSpeedHasNoNormalEvade) {
    rig.car->origMaxSpeed = 0.0f;
    rig.car->velocity = 3.0f;
    const float p = rig.car->GetPercentageForNormalEvade(rig.whiskers->GetCenterWhiskerPosition());
    EXPECT_EQ(p, 0.0f);
}

// The evade turn rate by situation.
struct RateCase {
    const char* name;
    Vector3 boxCenter;
    Vector3 boxSize;
    float yawDegrees;
    // A non-zero value means the player is steering, which silences a normal evade but not an
    // urgent one.
    float lastSteerInput;
    // Replaces the side of a normal evade only: the urgent left case sets Right here and still
    // expects a negative rate.
    Car::SteerDirection overrideDirection;
    bool ignore;
    float sign;  // of the expected rate; 0 for none
};

const RateCase kRateCases[] = {
    {"NormalLeftIsNegative", {0, 0.5f, 5.5f}, {1, 2, 0.2f}, 40, 0.0f, Car::SteerDirection::None, false, -1},
    {"NormalRightIsPositive", {0, 0.5f, 5.5f}, {1, 2, 0.2f}, -40, 0.0f, Car::SteerDirection::None, false, 1},
    {"NormalWhilePlayerSteersIsZero",
     {0, 0.5f, 5.5f},
     {1, 2, 0.2f},
     40,
     0.3f,
     Car::SteerDirection::None,
     false,
     0},
    {"OverrideForcesTheSign", {0, 0.5f, 5.5f}, {1, 2, 0.2f}, 40, 0.0f, Car::SteerDirection::Right, false, 1},
    {"UrgentActsWhileSteering",
     {-2.0f, 0.5f, 4.5f},
     {0.6f, 2, 0.6f},
     0,
     0.8f,
     Car::SteerDirection::None,
     false,
     1},
    {"UrgentLeftIsNegative",
     {2.0f, 0.5f, 4.5f},
     {0.6f, 2, 0.6f},
     0,
     0.0f,
     Car::SteerDirection::Right,
     false,
     -1},
    {"BothIsZero", {0.0f, 0.5f, 4.5f}, {6.0f, 2, 0.4f}, 0, 0.0f, Car::SteerDirection::None, false, 0},
    {"IgnoredWhiskersAreZero",
     {-2.0f, 0.5f, 4.5f},
     {0.6f, 2, 0.6f},
     0,
     0.0f,
     Car::SteerDirection::None,
     true,
     0},
};

class EvadeRateTest : public CarWhiskersTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(EvadeRateTest, SignAndSize) {
    const RateCase& c = GetParam();
    StaticBox("Obstacle", c.boxCenter, c.boxSize, engine::Quat::Euler(0, c.yawDegrees, 0));
    // Full speed, because a normal evade scales with speed and would be zero for a standing car.
    rig.car->velocity = rig.car->origMaxSpeed;
    rig.car->lastUsedSteerInput = c.lastSteerInput;
    rig.car->normalEvadeDirectionOverride = c.overrideDirection;
    rig.car->ignoreWhiskers = c.ignore;
    Vector3 normal(5);
    const float rate = rig.car->GetEvadeDegreeSecond(normal);
    if (c.sign == 0) {
        EXPECT_EQ(rate, 0.0f);
    } else {
        EXPECT_GT(rate * c.sign, 0.0f);
        // The box width tells the two kinds apart: urgent cases use 0.6 wide boxes, normal ones 1
        // wide. The 6 wide box expects zero and does not get here.
        const float limit =
            c.boxSize.x < 1.0f ? rig.car->evadeDegreeSecondUrgent : rig.car->evadeDegreeSecondNormal;
        EXPECT_LE(std::fabs(rate), limit + 1e-4f);
    }
    if (c.ignore) {
        EXPECT_EQ(normal, engine::Vec3::zero);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, EvadeRateTest, ::testing::ValuesIn(kRateCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Speed and steering are both zero, so any turn must come from the whiskers; an urgent evade works
// at a standstill.
TEST_F(CarWhiskersTest, PhysicsStepAddsTheEvadeToTheTurn) {
    StaticBox("Obstacle", Vector3(-2.0f, 0.5f, 4.5f), Vector3(0.6f, 2, 0.6f));
    rig.car->velocity = 0.0f;
    rig.car->steer = 0.0f;
    rig.car->DoFixedUpdate(0.02f);
    EXPECT_GT(rig.car->GetLastEffectiveSteer(), 0.0f);  // away from the left obstacle
    EXPECT_GT(rig.root->transform()->forward().x, 0.0f);
}

// The step looks through the whiskers once and turns by exactly the rate the car
// reports for the same view; ignored whiskers add nothing.
TEST_F(CarWhiskersTest, PhysicsStepTurnsByTheReportedEvadeRate) {
    StaticBox("Obstacle", Vector3(2.0f, 0.5f, 4.5f), Vector3(0.6f, 2, 0.6f));
    rig.car->velocity = rig.car->origMaxSpeed;
    rig.car->steer = 0.25f;
    Vector3 normal;
    // Asked before the step, since the step turns the car and with it the whiskers' view of the
    // box.
    const float expected = rig.car->GetEvadeDegreeSecond(normal);
    ASSERT_LT(expected, 0.0f);  // away from the right obstacle
    rig.car->DoFixedUpdate(0.02f);
    EXPECT_FLOAT_EQ(rig.car->GetLastEffectiveSteer(), 0.25f + expected);

    // The first step turned the car, so it is set straight again before the run that ignores the
    // whiskers.
    rig.root->transform()->SetRotation(engine::Quat::identity());
    rig.car->ignoreWhiskers = true;
    rig.car->DoFixedUpdate(0.02f);
    EXPECT_FLOAT_EQ(rig.car->GetLastEffectiveSteer(), 0.25f);
}

}  // namespace
