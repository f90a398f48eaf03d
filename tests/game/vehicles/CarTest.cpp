/*
 * Checks the Car's speed, steering and ground handling. The frame update turns throttle and steer
 * input into velocity and turn rate; the fixed update casts rays at the ground, sets height, tilt
 * and falling speed, and moves the body. Many tests switch the started car off and call DoUpdate
 * or DoFixedUpdate themselves, so that exactly the given time passes. Ground cases use either a
 * fake ray caster or real boxes, and a few tests run the whole chain through Step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "game/GameClasses.h"
#include "tests/game/vehicles/VehicleTestSupport.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/ToolkitClasses.h"

using engine::Vector3;
using Input = Car::ThrottleInput;
using vehicles_test::CarRig;
using vehicles_test::MakeCar;
using vehicles_test::StaticBox;

namespace {

class CarTest : public WorldTest {
protected:
    void SetUp() override {
        toolkit::RegisterToolkitClasses();
        RegisterGameClasses();
    }

    // A started car whose own callbacks are off, so that the test drives every step.
    CarRig StartedCar(float maxSpeed = 10.0f, float accel = 5.0f) {
        CarRig rig = MakeCar(Vector3(0), false);
        rig.car->maxSpeed = maxSpeed;
        rig.car->accel = accel;
        // The first frame starts the car, so the top speed and acceleration have to be set before
        // it.
        Step(1);
        rig.car->SetEnabled(false);
        return rig;
    }

    static void Run(Car* car, Input input, float seconds, float dt = 0.02f) {
        car->throttleFunction = [input] { return input; };
        // Rounded and not cut off, because a quotient such as 1.2 / 0.02 can come out just below
        // 60 in float and would lose a step.
        const int n = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < n; ++i) car->DoUpdate(dt);
    }
};

// One stretch of constant input on a started car, from a given speed to the speed expected at the
// end.
struct ThrottleCase {
    const char* name;
    float startVelocity;
    Input input;
    bool doubleSpeed;
    float maxSpeedAfterStart;  // the owner lowers or keeps the top speed
    float seconds;
    float expected;
};

// maxSpeed 10 at start, accel 5, braking 10 / 2 = 5 per second, coasting 10 / 6.
const ThrottleCase kThrottleCases[] = {
    {"ForwardAccelerates", 0.0f, Input::Forward, false, 10.0f, 1.0f, 5.0f},
    {"ForwardSettlesAtMaxSpeed", 0.0f, Input::Forward, false, 10.0f, 4.0f, 10.0f},
    {"ForwardDoubleSpeedSettlesAtTwice", 0.0f, Input::Forward, true, 10.0f, 6.0f, 20.0f},
    {"LoweredTopSpeedFallsAtAccelRate", 10.0f, Input::Forward, false, 4.0f, 0.5f, 7.5f},
    {"LoweredTopSpeedStopsAtTarget", 10.0f, Input::Forward, false, 4.0f, 3.0f, 4.0f},
    {"CoastingSlowsAtNormalRate", 10.0f, Input::None, false, 10.0f, 1.2f, 8.0f},
    {"CoastingStopsAtZero", 1.0f, Input::None, false, 10.0f, 2.0f, 0.0f},
    {"CoastingKeepsNegativeSpeed", -3.0f, Input::None, false, 10.0f, 2.0f, -3.0f},
    {"BrakeSlowsAtBrakeRate", 10.0f, Input::Brake, false, 10.0f, 1.0f, 5.0f},
    {"BrakeFromReverseStopsAtZero", -3.0f, Input::Brake, false, 10.0f, 1.0f, 0.0f},
};

class CarThrottleTest : public CarTest, public ::testing::WithParamInterface<ThrottleCase> {};

TEST_P(CarThrottleTest, SpeedOverTime) {
    const ThrottleCase& c = GetParam();
    CarRig rig = StartedCar();
    Car* car = rig.car;
    // Set after the start, so a lowered top speed is only a new target: going from 10 to 4 at 5
    // per second, the car is at 7.5 after 0.5 s and holds 4 from 1.2 s on.
    car->velocity = c.startVelocity;
    car->doubleSpeedInEditor = c.doubleSpeed;
    car->maxSpeed = c.maxSpeedAfterStart;
    Run(car, c.input, c.seconds);
    // Coasting for 1.2 s takes 1.2 * 10 / 6 = 2 off the speed of 10 and leaves 8. The tolerance
    // covers the rounding of many small steps.
    EXPECT_NEAR(car->velocity, c.expected, 1e-3f);
    EXPECT_EQ(car->GetLastUsedThrottleInput(), c.input);
}

INSTANTIATE_TEST_SUITE_P(Table, CarThrottleTest, ::testing::ValuesIn(kThrottleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A second call in a frame would matter with a bus, whose function hands out the lever's input
// once and then returns None.
TEST_F(CarTest, ThrottleFunctionIsAskedOncePerFrame) {
    CarRig rig = MakeCar();
    int asked = 0;
    rig.car->throttleFunction = [&asked] {
        ++asked;
        return Input::None;
    };
    Step(5);
    EXPECT_EQ(asked, 5);
}

// The turn rate is the input times velocity / origMaxSpeed times steerDegreeSecond. Half speed and
// half left give -0.5 * 0.5 * 2 = -0.5, and a negative velocity flips the sign.
struct SteerCase {
    const char* name;
    float velocity;
    float origMaxSpeed;
    float steerInput;
    float steerDegreeSecond;
    float expectedSteer;
    // The steerInput field after the update, as the car writes the clamped value back: 3 becomes 1
    // and -7 becomes -1.
    float expectedInput;
};

const SteerCase kSteerCases[] = {
    {"AtRestNoTurn", 0.0f, 10.0f, 1.0f, 1.0f, 0.0f, 1.0f},
    {"FullSpeedFullInput", 10.0f, 10.0f, 1.0f, 1.0f, 1.0f, 1.0f},
    {"HalfSpeedHalfLeft", 5.0f, 10.0f, -0.5f, 2.0f, -0.5f, -0.5f},
    {"ReversingTurnsTheOtherWay", -5.0f, 10.0f, 1.0f, 1.0f, -0.5f, 1.0f},
    {"InputClampedToOne", 10.0f, 10.0f, 3.0f, 1.0f, 1.0f, 1.0f},
    {"InputClampedToMinusOne", 10.0f, 10.0f, -7.0f, 1.0f, -1.0f, -1.0f},
    {"NoTopSpeedNoTurn", 5.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f},
};

class CarSteerTest : public CarTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(CarSteerTest, TurnRateFromInput) {
    const SteerCase& c = GetParam();
    CarRig rig = StartedCar();
    Car* car = rig.car;
    car->origMaxSpeed = c.origMaxSpeed;
    car->velocity = c.velocity;
    car->steerInput = c.steerInput;
    car->steerDegreeSecond = c.steerDegreeSecond;
    car->throttleFunction = [] { return Input::None; };
    // With no time passing the velocity stays as set, so the turn rate is worked out from exactly
    // the row's speed.
    car->DoUpdate(0.0f);
    // Guards the row without a top speed, where velocity / origMaxSpeed would divide by zero.
    EXPECT_TRUE(std::isfinite(car->GetSteerSpeed()));
    EXPECT_NEAR(car->GetSteerSpeed(), c.expectedSteer, 1e-6f);
    EXPECT_FLOAT_EQ(car->steerInput, c.expectedInput);
    EXPECT_FLOAT_EQ(car->GetLastUsedSteerInput(), c.expectedInput);
}

INSTANTIATE_TEST_SUITE_P(Table, CarSteerTest, ::testing::ValuesIn(kSteerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarTest, ImmediateSetSpeedLogsAndRaises) {
    CarRig rig = StartedCar();
    int raised = 0;
    // The event tells listeners that the speed jumped without any acceleration, which a car's body
    // relies on to stay level.
    rig.car->onImmediateSpeedSet.Add(this, "count", [&raised] { ++raised; });
    rig.car->ImmediateSetSpeed(-1.5f);
    EXPECT_FLOAT_EQ(rig.car->velocity, -1.5f);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(engine::Debug::Contains("ImmediateSetSpeed -1.5"));
}

// A rate of top speed / time is 0 / 0 here and would turn the velocity into NaN. Both coasting and
// braking must still come to a stop, each within a single step of 0.02 s.
TEST_F(CarTest, ZeroTimesWithZeroTopSpeedStillStopNotNaN) {
    CarRig rig = MakeCar(Vector3(0), false);
    rig.car->maxSpeed = 0.0f;
    rig.car->breakTimeFromMaxSpeedTo0 = 0.0f;
    rig.car->normalTimeFromMaxSpeedTo0 = 0.0f;
    Step(1);
    rig.car->SetEnabled(false);
    rig.car->velocity = 3.0f;
    Run(rig.car, Input::None, 0.02f);
    EXPECT_EQ(rig.car->velocity, 0.0f);
    // Braking also ends a backward roll at 0, while coasting leaves a negative speed alone, as the
    // table above shows.
    rig.car->velocity = -3.0f;
    Run(rig.car, Input::Brake, 0.02f);
    EXPECT_EQ(rig.car->velocity, 0.0f);
}

// Here the rate is 10 / 0, which is infinite, and the speed must be held at 0 instead of shooting
// past it.
TEST_F(CarTest, ZeroBrakeTimeStopsInOneStep) {
    CarRig rig = MakeCar(Vector3(0), false);
    rig.car->maxSpeed = 10.0f;
    rig.car->breakTimeFromMaxSpeedTo0 = 0.0f;
    Step(1);
    rig.car->SetEnabled(false);
    rig.car->velocity = 8.0f;
    Run(rig.car, Input::Brake, 0.02f);
    EXPECT_EQ(rig.car->velocity, 0.0f);
}

// Ground cases through a fake ray caster: the ground's height at (x, z), and which
// ground points see no ground at all.
class CarGroundTest : public CarTest {
protected:
    // Read at each ray, so a test may set it before or after building the car.
    std::function<float(float, float)> height = [](float, float) { return 0.0f; };
    // Gets the ray's origin, which lets a test drop a single ray by its position.
    std::function<bool(const Vector3&)> misses = [](const Vector3&) { return false; };

    CarRig GroundCar() {
        CarRig rig = StartedCar();
        // The fake stands in for the physics query, so no colliders are needed. It captures the
        // fixture and calls height and misses anew for each ray.
        rig.car->groundRaycast = [this](const Vector3& o, const Vector3& d, engine::RaycastHit& hit, float,
                                        int) {
            if (misses(o))
                return false;
            // The fake ground is met straight below the origin, along the car's down axis.
            const float t = (o.y - height(o.x, o.z)) / -d.y;
            // The distance is measured along the ray and so is longer than the drop when the car
            // is tilted. The height is looked up under the origin, which is exact only for a ray
            // going straight down.
            hit.point = o + d * t;
            hit.normal = engine::Vec3::up;
            hit.distance = t;
            return true;
        };
        return rig;
    }
};

TEST_F(CarGroundTest, FlatGroundKeepsTheCarLevelAndDoesNotFall) {
    CarRig rig = GroundCar();
    // A leftover falling speed, to show that touching the ground clears it.
    rig.car->gravity = 3.0f;
    rig.car->DoFixedUpdate(0.02f);
    EXPECT_EQ(rig.car->gravity, 0.0f);
    EXPECT_NEAR(rig.root->transform()->position().y, 0.0f, 1e-5f);
    EXPECT_NEAR(rig.root->transform()->forward().z, 1.0f, 1e-5f);
    EXPECT_TRUE(rig.car->IsAboveRoad());
}

TEST_F(CarGroundTest, SlopeTiltsTowardsTheFrontHitAndSlowsUphill) {
    height = [](float, float z) { return 0.025f * z; };
    CarRig rig = GroundCar();
    rig.car->velocity = 10.0f;
    rig.car->DoFixedUpdate(0.02f);
    const Vector3 f = rig.root->transform()->forward();
    // The slope rises 0.025 per unit, so over the 2 units to the front point it climbs 0.05.
    // Normalised, that makes forward.y about 0.025.
    const Vector3 expected = engine::Vec3::Normalized(Vector3(0, 0.05f, 2.0f));
    EXPECT_NEAR(f.y, expected.y, 1e-4f);
    EXPECT_NEAR(f.z, expected.z, 1e-4f);
    // Uphill the body gets (1 - f.y) of the speed along the forward axis.
    const Vector3 v = rig.body->velocity();
    // With forward.y at about 0.025 a speed of 10 becomes 0.975 * 10 = 9.75.
    EXPECT_NEAR(engine::Vec3::Magnitude(v), (1.0f - expected.y) * 10.0f, 1e-3f);
    EXPECT_GT(v.y, 0.0f);
}

TEST_F(CarGroundTest, OnlyRearTouchingRaisesTheNose) {
    // The ground drops away under the front point only.
    height = [](float, float z) { return z > 1.5f ? -1.0f : 0.0f; };
    CarRig rig = GroundCar();
    // One radian per second for 0.02 s turns the nose by 0.02 rad, whose sine is the expected
    // forward.y.
    rig.car->landingRotateSpeed = 1.0f;
    rig.car->gravity = 2.0f;
    rig.car->DoFixedUpdate(0.02f);
    EXPECT_EQ(rig.car->gravity, 0.0f);
    EXPECT_NEAR(rig.root->transform()->forward().y, std::sin(0.02f), 1e-4f);
    EXPECT_NEAR(rig.root->transform()->position().y, 0.0f, 1e-5f);
}

TEST_F(CarGroundTest, FloatingCarFallsWithGrowingSpeed) {
    height = [](float, float) { return -1.0f; };
    CarRig rig = GroundCar();
    rig.car->DoFixedUpdate(0.02f);
    const float g1 = 9.81f * 0.02f;
    EXPECT_NEAR(rig.car->gravity, g1, 1e-5f);
    EXPECT_NEAR(rig.root->transform()->position().y, -g1 * 0.02f, 1e-6f);
    rig.car->DoFixedUpdate(0.02f);
    EXPECT_NEAR(rig.car->gravity, 2.0f * g1, 1e-5f);
    EXPECT_NEAR(rig.root->transform()->position().y, -g1 * 0.02f - 2.0f * g1 * 0.02f, 1e-6f);
}

// If even one ray finds nothing, the step must leave height, pitch and falling speed as they were,
// and the car does not count as above the road.
TEST_F(CarGroundTest, OneRayWithoutHitKeepsHeightPitchAndGravity) {
    misses = [](const Vector3& o) { return o.x < -0.5f; };  // the left point is over the edge
    CarRig rig = GroundCar();
    // Raised and pitched away from the ground's pose, so that any correction would show.
    rig.root->transform()->SetPositionAndRotation(Vector3(0, 0.5f, 0), engine::Quat::Euler(-10, 0, 0));
    rig.car->gravity = 1.5f;
    rig.car->DoFixedUpdate(0.02f);
    EXPECT_NEAR(rig.root->transform()->position().y, 0.5f, 1e-5f);
    EXPECT_NEAR(engine::Quat::Angle(rig.root->transform()->rotation(), engine::Quat::Euler(-10, 0, 0)), 0.0f,
                1e-2f);
    EXPECT_EQ(rig.car->gravity, 1.5f);
    EXPECT_FALSE(rig.car->IsAboveRoad());
}

TEST_F(CarGroundTest, SteerTurnsRightInRadiansPerSecond) {
    CarRig rig = GroundCar();
    rig.car->steer = 1.0f;  // worked out by the frame update; here set for one step
    rig.car->DoFixedUpdate(0.5f);
    // Half a second at a steer of 1 turns by 0.5 rad: the turn rate is in radians per second,
    // despite the field name steerDegreeSecond. Forward becomes (sin 0.5, 0, cos 0.5), about
    // (0.48, 0, 0.88).
    const Vector3 f = rig.root->transform()->forward();
    EXPECT_NEAR(f.x, std::sin(0.5f), 1e-4f);
    EXPECT_NEAR(f.z, std::cos(0.5f), 1e-4f);
    EXPECT_FLOAT_EQ(rig.car->GetLastEffectiveSteer(), 1.0f);
}

TEST_F(CarTest, LockedCarHoldsStillWithSpeedAndSteer) {
    StaticBox("Ground", Vector3(0, -0.5f, 0), Vector3(50, 1, 50));
    CarRig rig = MakeCar();
    rig.car->maxSpeed = 10.0f;
    rig.car->accel = 10.0f;
    rig.car->throttleFunction = [] { return Input::Forward; };
    Step(20);
    // The car must really be moving before it is locked, or holding still would prove nothing.
    // After 20 frames at 10 per second it does about 4.
    ASSERT_GT(rig.car->velocity, 1.0f);
    rig.car->locked = true;
    rig.car->steerInput = 1.0f;
    // One frame passes before the pose is taken, so both poses compared belong to a car that is
    // already held.
    Step(1);
    const Vector3 p = rig.root->transform()->position();
    const engine::Quaternion q = rig.root->transform()->rotation();
    Step(20);
    EXPECT_NEAR(engine::Vec3::Distance(rig.root->transform()->position(), p), 0.0f, 1e-4f);
    EXPECT_NEAR(engine::Quat::Angle(rig.root->transform()->rotation(), q), 0.0f, 1e-3f);
    EXPECT_NEAR(engine::Vec3::Magnitude(rig.body->velocity()), 0.0f, 1e-5f);
    EXPECT_GT(rig.car->velocity, 1.0f);  // the speed is kept, only the body is held
}

// The whole chain on real colliders: speed to the body, the body carried by physics,
// the ground followed, the steering turning the heading.
TEST_F(CarTest, DrivesAlongTheGroundAndTurnsRight) {
    StaticBox("Ground", Vector3(0, -0.5f, 0), Vector3(200, 1, 200));
    CarRig rig = MakeCar(Vector3(0), false);
    rig.car->maxSpeed = 5.0f;
    // Gains 1 per frame and so reaches its 5 in 5 frames, a tenth of a second. That costs about a
    // quarter unit of the 5 a full second would give.
    rig.car->accel = 50.0f;
    rig.car->doubleSpeedInEditor = false;
    rig.car->throttleFunction = [] { return Input::Forward; };
    Step(50);  // one second
    Vector3 p = rig.root->transform()->position();
    EXPECT_NEAR(p.y, 0.0f, 0.02f);
    EXPECT_NEAR(p.x, 0.0f, 1e-3f);
    EXPECT_NEAR(p.z, 4.9f, 0.25f);
    rig.car->steerInput = 1.0f;
    Step(50);
    const Vector3 f = rig.root->transform()->forward();
    // A full steer at top speed turns 1 rad in the second; sin(1) is about 0.84, so 0.5 leaves
    // ample room.
    EXPECT_GT(f.x, 0.5f);  // about one radian to the right
    EXPECT_NEAR(rig.root->transform()->position().y, 0.0f, 0.02f);
    EXPECT_GT(rig.root->transform()->position().x, 0.5f);
}

// The ground rays on real colliders: the nearest ground along the whole ray counts,
// however far below, and trigger volumes and inside items on the way are not ground.
struct RealGroundCase {
    const char* name;
    float groundTop;      // top face of the ground under the car
    bool triggerOnTheWay;  // a trigger volume just under the car
    bool insideItemOnTheWay;
    bool sticks;  // the car stays at y 0 (else it falls)
};

class CarRealGroundTest : public CarTest, public ::testing::WithParamInterface<RealGroundCase> {};

TEST_P(CarRealGroundTest, NearestGroundAlongTheWholeRay) {
    const RealGroundCase& c = GetParam();
    // The box is 1 high, so its centre lies 0.5 below the wanted top face.
    StaticBox("Ground", Vector3(0, c.groundTop - 0.5f, 0), Vector3(50, 1, 50));
    // The volume fills y -0.5 to -0.1, between the car and the far ground, and reaches from z -2
    // to 4. The rays have to go on through it.
    if (c.triggerOnTheWay)
        StaticBox("Volume", Vector3(0, -0.3f, 1), Vector3(6, 0.4f, 6))->GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    // Same place as the trigger, but solid: only its layer keeps it from counting as ground.
    if (c.insideItemOnTheWay)
        StaticBox("Item", Vector3(0, -0.3f, 1), Vector3(6, 0.4f, 6))->SetLayer("insideitems");
    CarRig rig = StartedCar();
    // The start frame may already have dropped the car, so height and falling speed are put back
    // before the one step that counts.
    rig.root->transform()->SetPosition(Vector3(0));
    rig.car->gravity = 0.0f;
    rig.car->DoFixedUpdate(0.02f);
    // True for a falling car as well: ground 40 below is still ground under all the rays.
    EXPECT_TRUE(rig.car->IsAboveRoad());
    if (c.sticks) {
        // Sticking means being set onto the surface: ground at -0.05 pulls the car down to -0.05
        // in this one step, without any falling speed.
        EXPECT_NEAR(rig.root->transform()->position().y, c.groundTop, 1e-4f);
        EXPECT_EQ(rig.car->gravity, 0.0f);
    } else {
        EXPECT_LT(rig.root->transform()->position().y, 0.0f);
        EXPECT_GT(rig.car->gravity, 0.0f);
    }
}

const RealGroundCase kRealGroundCases[] = {
    {"GroundAtTheWheels", 0.0f, false, false, true},
    {"GroundJustWithinStickDistance", -0.05f, false, false, true},
    {"GroundAMetreBelow", -1.0f, false, false, false},
    {"GroundFarBelow", -40.0f, false, false, false},
    {"GroundFarBelowUnderATrigger", -40.0f, true, false, false},
    {"GroundFarBelowUnderAnInsideItem", -40.0f, false, true, false},
};

INSTANTIATE_TEST_SUITE_P(Table, CarRealGroundTest, ::testing::ValuesIn(kRealGroundCases),
                         [](const ::testing::TestParamInfo<RealGroundCase>& info) {
                             return std::string(info.param.name);
                         });

// The world holds no collider under the car, so the real rays all miss, unlike the far ground
// cases, where a fall still counts as above the road.
TEST_F(CarTest, NoGroundAtAllIsNotAboveTheRoad) {
    CarRig rig = StartedCar();
    rig.car->DoFixedUpdate(0.02f);
    EXPECT_FALSE(rig.car->IsAboveRoad());
}

}  // namespace
