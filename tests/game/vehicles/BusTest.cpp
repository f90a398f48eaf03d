/*
 * Checks how a Bus steers the Car it sits on: lever and boost, auto-drive, reactions to
 * collisions, the stored pose, seats and platform input. A test builds a rig with MakeBus and
 * moves the world with Step, whose frames last 0.02 s, so frame counts stand for times. StartedBus
 * adds the one frame in which the bus starts; tests that must prepare something before that moment
 * call MakeBus and step themselves. Collisions are mostly provoked by calling OnContactBegin with
 * a chosen normal, and one test drives into a real wall. Three table tests run one body over rows
 * of cases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/Physics.h"
#include "game/GameClasses.h"
#include "game/flow/DrivingGame.h"
#include "game/flow/SaveGame.h"
#include "minigames/seating/Seat.h"
#include "tests/game/vehicles/BusTestSupport.h"
#include "tests/game/vehicles/VehicleTestSupport.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/ToolkitClasses.h"

using engine::Vector3;
using Input = Car::ThrottleInput;
using vehicles_test::BusRig;
using vehicles_test::MakeBus;

namespace {

class BusTest : public WorldTest {
protected:
    // Runs before each test body, so the classes are registered before the first object of a test
    // is built.
    void SetUp() override {
        toolkit::RegisterToolkitClasses();
        RegisterGameClasses();
    }

    // Steps one frame after building, since the bus takes the car's values and hands over its
    // throttle function when it starts. Whatever has to be in place at the start must be set
    // between MakeBus and the first Step, which this helper leaves no room for.
    BusRig StartedBus(bool withInsideCamera = false) {
        BusRig rig = MakeBus("Bus", withInsideCamera);
        Step(1);
        return rig;
    }
};

// The expected 10 and 5 are what MakeBus writes to the car. The last check goes through the car's
// own function object, which shows that it is bound to this bus and reads throttleInput at the
// moment of the call.
TEST_F(BusTest, StartTakesTheCarsValuesAndGivesItTheThrottleFunction) {
    BusRig rig = StartedBus();
    EXPECT_EQ(Bus::GetInstance(), rig.bus);
    EXPECT_FLOAT_EQ(rig.bus->origMaxSpeed, 10.0f);
    EXPECT_FLOAT_EQ(rig.bus->origAccel, 5.0f);
    ASSERT_TRUE(rig.car->throttleFunction);
    rig.bus->throttleInput = Input::Brake;
    EXPECT_EQ(rig.car->throttleFunction(), Input::Brake);
}

struct ThrottleCase {
    const char* name;
    float percentage;
    bool boosting;
    // Result of the first ThrottleFunction call only; the second result follows from boosting and
    // is worked out in the test.
    Input firstCall;
    float maxSpeed;  // the car's after the call (origMaxSpeed 10)
};

// Without a boost a positive lever sets the top speed to its share of 10, so 0.5 gives 5. Zero or
// less brakes and leaves the 10 alone. A boost outranks the lever: both boosted rows end at 12,
// with the lever at 0 as well as at 0.5.
const ThrottleCase kThrottleCases[] = {
    {"HalfLever", 0.5f, false, Input::Forward, 5.0f},
    {"FullLever", 1.0f, false, Input::Forward, 10.0f},
    {"ZeroBrakesKeepingTopSpeed", 0.0f, false, Input::Brake, 10.0f},
    {"NegativeBrakes", -0.3f, false, Input::Brake, 10.0f},
    {"BoostingZeroStillDrives", 0.0f, true, Input::Forward, 12.0f},
    {"BoostingHalfDrivesAtBoostSpeed", 0.5f, true, Input::Forward, 12.0f},
};

class BusThrottleTest : public BusTest, public ::testing::WithParamInterface<ThrottleCase> {};

TEST_P(BusThrottleTest, InputIsConsumedOnce) {
    const ThrottleCase& c = GetParam();
    BusRig rig = StartedBus();
    rig.car->SetEnabled(false);
    if (c.boosting)
        rig.bus->Boost();
    EXPECT_TRUE(rig.bus->Throttle(c.percentage));
    // The raw lever value is kept even when it is negative: -0.3 stays -0.3 and is not cut to 0.
    EXPECT_FLOAT_EQ(rig.bus->lastThrottlePercentage, c.percentage);
    EXPECT_FLOAT_EQ(rig.car->maxSpeed, c.maxSpeed);
    // This call uses up the lever's input. A lever that is no longer moved must not go on driving
    // the bus, which the second call checks.
    EXPECT_EQ(rig.bus->ThrottleFunction(), c.firstCall);
    // Without a new lever call the car coasts, unless a boost drives it.
    EXPECT_EQ(rig.bus->ThrottleFunction(), c.boosting ? Input::Forward : Input::None);
}

// The row's name becomes the end of the test's name, so names must be unique within the table and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, BusThrottleTest, ::testing::ValuesIn(kThrottleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The steps bracket the length of a boost: it is still on 1.8 s after the second call and over
// after 2.2 s. By the first of these checks 3.6 s have passed since the first call, so a boost
// that was not restarted would already have ended.
TEST_F(BusTest, BoostEndsAfterItsDurationAndRestoresAccel) {
    BusRig rig = StartedBus();
    rig.bus->Boost();
    // Up from the car's own 5, which has to come back when the boost runs out.
    EXPECT_FLOAT_EQ(rig.car->accel, 20.0f);
    Step(90);          // 1.8 s
    rig.bus->Boost();  // a new boost restarts the time
    Step(90);
    EXPECT_TRUE(rig.bus->boosting);
    Step(20);
    EXPECT_FALSE(rig.bus->boosting);
    EXPECT_FLOAT_EQ(rig.car->accel, 5.0f);
}

TEST_F(BusTest, LookingBackBrakesAndIgnoresTheLever) {
    BusRig rig = StartedBus(true);
    rig.inside->isLookingBack = true;
    // A full lever would set the top speed to 10, so a 7 that survives the call proves that the
    // lever was ignored.
    rig.car->maxSpeed = 7.0f;
    rig.bus->Throttle(1.0f);
    EXPECT_FLOAT_EQ(rig.car->maxSpeed, 7.0f);
    rig.car->velocity = 5.0f;
    Step(2);  // the bus asks after the car's update of the frame
    EXPECT_EQ(rig.car->GetLastUsedThrottleInput(), Input::Brake);
    EXPECT_LT(rig.car->velocity, 5.0f);
}

TEST_F(BusTest, InsideCameraHalvesTheSteering) {
    BusRig rig = StartedBus(true);
    // The event is raised by hand, without switching a camera. Raising false must undo the halving
    // exactly, or each look from inside would leave the steering weaker.
    rig.inside->onToggleVisible.Raise(true);
    EXPECT_FLOAT_EQ(rig.car->steerDegreeSecond, 0.5f);
    rig.inside->onToggleVisible.Raise(false);
    EXPECT_FLOAT_EQ(rig.car->steerDegreeSecond, 1.0f);
}

// Auto-drive: 5 units per second (half of 10), braking at 10 / 2 per second.
struct AutoDriveCase {
    const char* name;
    float targetZ;
    // Where the root comes to rest. It differs from the target when the bus is ordered to a point
    // it cannot stop at in time.
    float expectedStopZ;
    float tolerance;
};

const AutoDriveCase kAutoDriveCases[] = {
    {"TargetAhead", 20.0f, 20.0f, 0.15f},
    // Braking starts in the next frame and takes 5 * 5 / (2 * 5) = 2.5; the frames until
    // the car brakes add 0.25.
    {"TargetWithinBrakingDistance", 1.0f, 2.75f, 0.05f},
    {"TargetBehind", -10.0f, 2.75f, 0.05f},
};

class BusAutoDriveTest : public BusTest, public ::testing::WithParamInterface<AutoDriveCase> {};

// Follows one drive from the order to the return of control: speed is set at once, the bus brakes
// near the target, reports completion once and stays locked.
TEST_P(BusAutoDriveTest, StopsOnceNearTheTarget) {
    const AutoDriveCase& c = GetParam();
    BusRig rig = StartedBus();
    int completed = 0;
    rig.bus->onAutoDriveComplete.Add(this, "count", [&completed] { ++completed; });
    rig.bus->TogglePlayerControl(false);
    EXPECT_TRUE(rig.bus->AutoDriveTo(Vector3(0, 0, c.targetZ)));
    // No frame has passed since the order, so the speed was set directly and not reached by
    // accelerating.
    EXPECT_FLOAT_EQ(rig.car->velocity, 5.0f);
    // Stopping from 5 at 5 per second takes 1 s at an average of half the speed, which is 5 * 0.5
    // * 1 = 2.5. The added frame time covers one more frame: with 0.02 s the distance becomes
    // 2.55.
    EXPECT_NEAR(rig.bus->breakingDistance, 5.0f * 0.5f * (5.0f / 5.0f + engine::Time::deltaTime()), 1e-5f);
    EXPECT_FALSE(rig.collider->enabled());
    EXPECT_TRUE(rig.car->ignoreWhiskers);
    // The limit of 400 frames is 8 s. The farthest target, at 20, needs about 4.5 s, so a drive
    // that does not finish fails at the next check instead of looping forever.
    for (int i = 0; i < 400 && completed == 0; ++i) Step(1);
    ASSERT_EQ(completed, 1);
    EXPECT_FALSE(rig.bus->IsAutoDriving());
    EXPECT_EQ(rig.bus->autoDriveState, Bus::AutoDriveState::None);
    EXPECT_TRUE(rig.car->locked);
    EXPECT_EQ(rig.car->velocity, 0.0f);
    // The drive ran at half speed, so the top speed must be back at 10 for the player afterwards.
    EXPECT_FLOAT_EQ(rig.car->maxSpeed, 10.0f);
    EXPECT_NEAR(rig.root->transform()->position().z, c.expectedStopZ, c.tolerance);
    const float z = rig.root->transform()->position().z;
    // One more second at rest shows that completion is not raised again and that the bus does not
    // creep.
    Step(50);
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(rig.root->transform()->position().z, z, 1e-4f);  // locked until control returns
    // The car logs each speed it is given through ImmediateSetSpeed, so the log tells that the
    // start at 5 and the final stop at 0 both went that way.
    EXPECT_TRUE(engine::Debug::Contains("ImmediateSetSpeed 5"));
    EXPECT_TRUE(engine::Debug::Contains("ImmediateSetSpeed 0"));
    // Handing control back lifts the lock that the completed drive left on and makes the bus solid
    // again.
    rig.bus->TogglePlayerControl(true);
    EXPECT_FALSE(rig.car->locked);
    EXPECT_TRUE(rig.collider->enabled());
}

INSTANTIATE_TEST_SUITE_P(Table, BusAutoDriveTest, ::testing::ValuesIn(kAutoDriveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Auto-drive has to cancel the delayed calls as well as reset the states. A CollisionSlide or
// EndBoost still pending could otherwise fire in the middle of the drive.
TEST_F(BusTest, AutoDriveEndsABoostAndPendingCollisionSteps) {
    BusRig rig = StartedBus();
    rig.bus->Throttle(1.0f);
    // The normal points back at the bus, as from a wall straight ahead, so this contact halts.
    rig.bus->OnContactBegin(Vector3(0, 0, -1));
    ASSERT_EQ(rig.bus->GetCollisionState(), Bus::CollisionState::Halting);
    rig.bus->Boost();
    rig.bus->AutoDriveTo(Vector3(0, 0, 50));
    EXPECT_FALSE(rig.bus->boosting);
    EXPECT_EQ(rig.bus->GetCollisionState(), Bus::CollisionState::None);
    EXPECT_FALSE(rig.bus->IsInvoking("CollisionSlide"));
    EXPECT_FALSE(rig.bus->IsInvoking("EndBoost"));
}

struct ContactCase {
    const char* name;
    // At 0 the normal lies along the bus's forward axis, as when something hits the rear; at 180
    // it points back at the bus, as from an obstacle ahead.
    float degreesFromForward;  // of the contact normal, turned about the up axis
    // How far the normal may lie from the forward axis, counted from its nearer end, and still
    // halt the bus.
    float bumpAngle;
    bool insideCameraOn;
    Bus::CollisionState expected;
};

// The front and the rear are treated alike. A normal at 151 degrees is 180 - 151 = 29 from
// straight back and halts under a limit of 30, while 149 is 31 away and slides.
const ContactCase kContactCases[] = {
    {"HeadOn", 180.0f, 30.0f, false, Bus::CollisionState::Halting},
    {"FromBehind", 0.0f, 30.0f, false, Bus::CollisionState::Halting},
    {"Within29", 29.0f, 30.0f, false, Bus::CollisionState::Halting},
    {"At31Slides", 31.0f, 30.0f, false, Bus::CollisionState::Sliding},
    {"SideSlides", 90.0f, 30.0f, false, Bus::CollisionState::Sliding},
    {"At149Slides", 149.0f, 30.0f, false, Bus::CollisionState::Sliding},
    {"At151Halts", 151.0f, 30.0f, false, Bus::CollisionState::Halting},
    // The limit itself halts: with a 90-degree limit a side contact is exactly on it.
    {"ExactlyOnTheLimitHalts", 90.0f, 90.0f, false, Bus::CollisionState::Halting},
    {"InsideCameraAlwaysSlides", 180.0f, 30.0f, true, Bus::CollisionState::Sliding},
};

class BusContactTest : public BusTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(BusContactTest, HaltsOrSlides) {
    const ContactCase& c = GetParam();
    BusRig rig = StartedBus(true);
    rig.car->SetEnabled(false);
    // An enabled inside camera overrides the angle, so even a head-on contact only slides.
    rig.inside->GetCamera()->SetEnabled(c.insideCameraOn);
    rig.bus->bumpCollisionAngle = c.bumpAngle;
    int crashes = 0;
    rig.bus->onCrash.Add(this, "count", [&crashes] { ++crashes; });
    rig.bus->Throttle(0.5f);  // top speed 5
    // Turning forward about the up axis keeps the normal level, so the angle in the row is the
    // only thing that varies.
    const Vector3 normal =
        engine::Quat::AngleAxis(c.degreesFromForward, engine::Vec3::up) * engine::Vec3::forward;
    rig.bus->OnContactBegin(normal);
    EXPECT_EQ(rig.bus->GetCollisionState(), c.expected);
    const bool halted = c.expected == Bus::CollisionState::Halting;
    EXPECT_EQ(crashes, halted ? 1 : 0);
    if (halted) {
        // The bounce is worked out from the lever and the top speed, not from the current speed,
        // as the car has not driven here: 0.3 * 0.5 * 5 = 0.75, negative because it goes
        // backwards.
        EXPECT_FLOAT_EQ(rig.car->velocity, -(0.3f * 0.5f * 5.0f));
    }
    // A second contact is ignored in every state but None.
    rig.bus->OnContactBegin(-normal);
    EXPECT_EQ(rig.bus->GetCollisionState(), c.expected);
    EXPECT_EQ(crashes, halted ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, BusContactTest, ::testing::ValuesIn(kContactCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The halt has two phases of about 3 s. After 149 frames (2.98 s) the bus is still Halting, after
// 151 (3.02 s) it is Correcting, and after 306 (6.12 s) it reacts to contacts again.
TEST_F(BusTest, HaltBlocksReactionsForSixSeconds) {
    BusRig rig = StartedBus();
    rig.bus->Throttle(1.0f);
    rig.bus->OnContactBegin(Vector3(0, 0, -1));
    Step(149);
    EXPECT_EQ(rig.bus->GetCollisionState(), Bus::CollisionState::Halting);
    Step(2);
    EXPECT_EQ(rig.bus->GetCollisionState(), Bus::CollisionState::Correcting);
    rig.bus->OnContactEnd();  // only a slide ends with the contact
    EXPECT_EQ(rig.bus->GetCollisionState(), Bus::CollisionState::Correcting);
    Step(155);
    EXPECT_EQ(rig.bus->GetCollisionState(), Bus::CollisionState::None);
}

TEST_F(BusTest, SlideEndsWithTheContact) {
    BusRig rig = StartedBus();
    // This normal is 90 degrees from forward, a contact from the side, so the bus slides.
    rig.bus->OnContactBegin(Vector3(1, 0, 0));
    EXPECT_EQ(rig.bus->GetCollisionState(), Bus::CollisionState::Sliding);
    rig.bus->OnContactEnd();
    EXPECT_EQ(rig.bus->GetCollisionState(), Bus::CollisionState::None);
}

TEST_F(BusTest, DrivingIntoAWallHaltsAndBouncesBack) {
    // The wall's near face is at z = 8 - 0.5 = 7.5 and the front of the bus's box at 3, which
    // leaves 4.5 to drive.
    vehicles_test::StaticBox("Wall", Vector3(0, 1.5f, 8.0f), Vector3(10, 3, 1));
    BusRig rig = StartedBus();
    // Adds 2 per frame, so the car has its top speed of 10 after 5 frames and meets the wall in
    // about half a second, well inside the 100 frames of the loop.
    rig.car->accel = 100.0f;
    int crashes = 0;
    rig.bus->onCrash.Add(this, "count", [&crashes] { ++crashes; });
    for (int i = 0; i < 100 && crashes == 0; ++i) {
        // The lever has to be set anew for every frame because the car uses its input up.
        rig.bus->Throttle(1.0f);
        Step(1);
    }
    ASSERT_EQ(crashes, 1);
    EXPECT_EQ(rig.bus->GetCollisionState(), Bus::CollisionState::Halting);
    EXPECT_LT(rig.car->velocity, 0.0f);
}

// The first bus is placed and destroyed, then a second one of the same name has to start where the
// first one stood.
TEST_F(BusTest, PoseRoundTripsThroughTheStore) {
    {
        BusRig rig = StartedBus();
        rig.bus->SetPosition(Vector3(3, 0, 7), Vector3(1, 0, 1));
        // Takes the first bus out of the world at once, so the pose can reach the second one only
        // through the store.
        engine::DestroyImmediate(rig.root);
    }
    SaveTablePtr table = SaveGame::Load("Bus");
    ASSERT_TRUE(table);
    // The value may be absent, so this must hold before it is dereferenced below.
    ASSERT_TRUE(table->GetVector3("position"));
    EXPECT_NEAR(engine::Vec3::Distance(*table->GetVector3("position"), Vector3(3, 0, 7)), 0.0f, 1e-4f);

    BusRig again = MakeBus("Bus");
    int setPositions = 0;
    // Added before the first step, because the start itself applies the stored pose and raises the
    // event.
    again.bus->onSetPosition.Add(this, "count", [&setPositions] { ++setPositions; });
    Step(1);
    EXPECT_EQ(setPositions, 1);
    const Vector3 f = again.root->transform()->forward();
    EXPECT_NEAR(engine::Vec3::Distance(again.root->transform()->position(), Vector3(3, 0, 7)), 0.0f, 1e-3f);
    // The stored direction (1, 0, 1) comes back with length 1, so each part is sqrt(0.5), about
    // 0.707.
    EXPECT_NEAR(f.x, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(f.z, std::sqrt(0.5f), 1e-4f);
}

TEST_F(BusTest, NoStoredPoseStartsAtTheOriginFacingForward) {
    BusRig rig = MakeBus("Bus");
    // Moved and turned away before the start, so that the checks show the start putting the bus at
    // the origin and not merely leaving it there.
    rig.root->transform()->SetPositionAndRotation(Vector3(5, 1, 5), engine::Quat::Euler(0, 90, 0));
    Step(1);
    EXPECT_NEAR(engine::Vec3::Magnitude(rig.root->transform()->position()), 0.0f, 1e-5f);
    EXPECT_NEAR(rig.root->transform()->forward().z, 1.0f, 1e-5f);
}

// A zero vector gives no direction to face, so only the position may change. The turn of 90
// degrees beforehand makes forward point along +x, which a reset heading would not.
TEST_F(BusTest, SetPositionWithZeroDirectionKeepsTheHeading) {
    BusRig rig = StartedBus();
    rig.root->transform()->SetRotation(engine::Quat::Euler(0, 90, 0));
    rig.bus->SetPosition(Vector3(1, 0, 0), Vector3(0));
    EXPECT_NEAR(rig.root->transform()->forward().x, 1.0f, 1e-5f);
    EXPECT_NEAR(rig.root->transform()->position().x, 1.0f, 1e-5f);
}

// A teleport of a bus that rested for a while is seen by the very next query: its box
// and the trigger of a part that rides on it, at the new place and no longer at the old.
TEST_F(BusTest, QueriesRightAfterATeleportSeeTheBusAndItsPartsThere) {
    BusRig rig = MakeBus();
    auto* part = engine::GameObject::Create("Part", rig.root->transform());
    // The part's box reaches up to 3 + 0.5 = 3.5 and the bus's box to 2.5. A ray from above at z =
    // 2 therefore meets the part first, and one at z = -2 meets the bus.
    part->transform()->SetLocalPosition(Vector3(0, 3, 2));
    auto* trigger = part->AddComponent<engine::BoxCollider>();
    trigger->SetSize(Vector3(1));
    trigger->SetIsTrigger(true);
    Step(10);
    auto firstHit = [](const Vector3& from) -> std::string {
        engine::RaycastHit hit;
        // Triggers have to be asked for in the query, or the part would be passed over and the ray
        // would report the bus below it.
        if (!engine::Physics::Raycast(engine::Ray(from, engine::Vec3::down), hit, 100.0f,
                                      engine::Physics::AllLayers, engine::QueryTriggerInteraction::Collide))
            return "none";
        return hit.collider()->gameObject()->name();
    };
    ASSERT_EQ(firstHit(Vector3(0, 10, 2)), "Part");
    ASSERT_EQ(firstHit(Vector3(0, 10, -2)), "Bus");

    // No Step follows before the queries: the teleport itself must bring the physics shapes along.
    rig.bus->SetPosition(Vector3(40, 0, 0), Vector3(0, 0, 1));
    EXPECT_EQ(firstHit(Vector3(40, 10, 2)), "Part");
    EXPECT_EQ(firstHit(Vector3(40, 10, -2)), "Bus");
    EXPECT_EQ(firstHit(Vector3(0, 10, 2)), "none");
    EXPECT_EQ(firstHit(Vector3(0, 10, -2)), "none");
    // Turned about: the part is now behind the bus's centre.
    rig.bus->SetPosition(Vector3(40, 0, 0), Vector3(0, 0, -1));
    // Facing -z, the part's local offset of +2 along z lands at -2 in the world.
    EXPECT_EQ(firstHit(Vector3(40, 10, -2)), "Part");
}

TEST_F(BusTest, StartCollectsSeatsAndHoldsPartCollidersAsKinematicBodies) {
    BusRig rig = MakeBus();
    auto* a = engine::GameObject::Create("SeatA", rig.root->transform());
    auto* seatA = a->AddComponent<Seat>();
    auto* b = engine::GameObject::Create("SeatB", rig.root->transform());
    auto* seatB = b->AddComponent<Seat>();
    auto* hidden = engine::GameObject::Create("Hidden", rig.root->transform());
    hidden->AddComponent<Seat>();
    // An inactive seat must not be collected, which is why two seats are expected out of three.
    hidden->SetActive(false);
    auto* part = engine::GameObject::Create("Part", rig.root->transform());
    part->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    Step(1);
    auto seats = rig.bus->GetSeats();
    // Ends the test on a wrong count, before the elements are indexed.
    ASSERT_EQ(seats.size(), 2u);
    EXPECT_EQ(seats[0].Get(), seatA);
    EXPECT_EQ(seats[1].Get(), seatB);
    auto* body = part->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isKinematic());
    // The root already has its body from MakeBus, and the bus must not add a second one while it
    // equips the parts.
    EXPECT_EQ(rig.root->GetComponents<engine::Rigidbody>().size(), 1u);
}

TEST_F(BusTest, EditorKeysDriveOnlyInTheEditor) {
    engine::Application::SetPlatform(engine::Application::Platform::Editor);
    BusRig rig = StartedBus();
    engine::InputInjector::Key(engine::KeyCode::W, true);
    // The bus passes the key on after the car's update, so the car sees it one frame later.
    Step(2);
    EXPECT_EQ(rig.car->GetLastUsedThrottleInput(), Input::Forward);
    engine::InputInjector::Key(engine::KeyCode::W, false);
    engine::InputInjector::Key(engine::KeyCode::Q, true);
    Step(1);
    EXPECT_TRUE(rig.car->doubleSpeedInEditor);
    engine::InputInjector::Key(engine::KeyCode::Q, false);
    // The same key is pressed again outside the editor, where it must give no throttle, and the
    // double speed must be off as well.
    engine::Application::SetPlatform(engine::Application::Platform::Desktop);
    engine::InputInjector::Key(engine::KeyCode::W, true);
    Step(2);
    EXPECT_EQ(rig.car->GetLastUsedThrottleInput(), Input::None);
    EXPECT_FALSE(rig.car->doubleSpeedInEditor);
    engine::InputInjector::Key(engine::KeyCode::W, false);
}

TEST_F(BusTest, TiltSteersOnDevicesAndFlipsInLandscapeRight) {
    engine::Application::SetPlatform(engine::Application::Platform::Android);
    // The mode is static and outlives this test, so it is kept here and put back at the end.
    const auto previousMode = DrivingGame::steeringMode;
    DrivingGame::steeringMode = DrivingGame::SteeringMode::Tilt;
    BusRig rig = StartedBus();
    engine::InputInjector::SetAcceleration(Vector3(0.3f, 0, 0));
    engine::InputInjector::SetOrientation(engine::DeviceOrientation::LandscapeLeft);
    Step(1);
    // The tilt counts double: 0.3 * 2 = 0.6. In LandscapeRight the same reading gives -0.6.
    EXPECT_NEAR(rig.car->steerInput, 0.6f, 1e-5f);
    engine::InputInjector::SetOrientation(engine::DeviceOrientation::LandscapeRight);
    Step(1);
    EXPECT_NEAR(rig.car->steerInput, -0.6f, 1e-5f);
    // Lying flat keeps the last upright orientation.
    engine::InputInjector::SetOrientation(engine::DeviceOrientation::FaceUp);
    engine::InputInjector::SetAcceleration(Vector3(0.8f, 0, 0));
    Step(1);
    // 0.8 * 2 = 1.6 is held to 1, and the sign is still that of LandscapeRight, since FaceUp did
    // not replace it.
    EXPECT_NEAR(rig.car->steerInput, -1.0f, 1e-5f);
    EXPECT_TRUE(engine::Debug::Contains("tilt steer "));
    DrivingGame::steeringMode = previousMode;
    engine::Application::SetPlatform(engine::Application::Platform::Desktop);
}

}  // namespace
