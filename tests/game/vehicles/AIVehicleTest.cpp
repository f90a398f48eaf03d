/*
 * Checks the computer-driven car that runs ahead of the player's bus, from hidden, through waiting
 * and driving, to crossing a junction and hiding again. The fixture builds flat ground, a bus and
 * one car rig, and lets a frame pass so the car starts hidden and locked. Tests then place the
 * car, move the bus by hand, and either call a single update directly to test an exact limit or
 * step frames to let the physics drive. Road patches and stop situations reach the car through
 * static events that the tests raise themselves.
 */
#include "game/vehicles/AIVehicle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/GameClasses.h"
#include "game/situations/StopSituation.h"
#include "game/vehicles/BusNitro.h"
#include "tests/game/road/RoadTestSupport.h"
#include "tests/game/vehicles/VehicleTestSupport.h"
#include "toolkit/ToolkitClasses.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using State = AIVehicle::State;
using road_test::CountErrors;
using road_test::Near;

class AIVehicleTest : public road_test::RoadTest {
protected:
    AIVehicleTest() {
        toolkit::RegisterToolkitClasses();
        RegisterGameClasses();
        // Flat ground for the cars' rays.
        vehicles_test::StaticBox("Ground", {0, -0.5f, 0}, {2000, 1, 2000});
        // Starts the bus 100 units behind the origin, well outside the 30 units at which a waiting
        // car sets off.
        bus = MakeBus({0, 0, -100});
        vehicles_test::CarRig rig = vehicles_test::MakeCar({0, 0, 0}, true);
        car = rig.car;
        // Lies between the AI's minimum of 4 and maximum of 12, so a test can tell a raised top
        // speed from an untouched one.
        car->maxSpeed = 5.0f;
        car->accel = 5.0f;
        car->steerDegreeSecond = 1.5f;
        ai = rig.root->AddComponent<AIVehicle>();
        ai->minSpeed = 4.0f;
        ai->maxSpeed = 12.0f;
        // The order matters: index 0 is the car and index 1 the jeep, and LookShown uses these
        // indices.
        for (const char* look : {"Car", "Jeep"}) {
            GameObject* g = engine::CreatePrimitive(engine::PrimitiveType::Cube, engine::Color(1, 0, 0), look);
            g->transform()->SetParent(rig.root->transform(), false);
            ai->graphics.emplace_back(g->GetComponent<engine::MeshRenderer>());
        }
        // One frame lets the components start, after which the car is hidden, locked and braking.
        // The tests rely on that state.
        Step();
    }

    void PutBus(const Vector3& p) { bus->transform()->SetPosition(p); }
    Vector3 Pos() const { return ai->transform()->position(); }
    bool LookShown(size_t i) const { return ai->graphics[i]->enabled(); }

    // Builds a situation whose stop point and drive-in point are the same transform. The owning
    // object stays at the origin; only the child is moved to the stop position.
    StopSituation* Situation(const std::string& name, const Vector3& stop, StopSituation::SituationType type) {
        GameObject* o = GameObject::Create(name);
        auto* s = o->AddComponent<StopSituation>();
        s->situationType = type;
        GameObject* p = GameObject::Create("StopPoint", o->transform());
        p->transform()->SetPosition(stop);
        s->stopPoint = p->transform();
        s->driveInPoint = p->transform();
        return s;
    }

    Bus* bus = nullptr;
    Car* car = nullptr;
    AIVehicle* ai = nullptr;
};

TEST_F(AIVehicleTest, StartsHiddenAndLockedAndIsTheNitrosCar) {
    EXPECT_EQ(AIVehicle::GetInstance(), ai);
    EXPECT_EQ(ai->GetState(), State::None);
    // Hidden means parked at a fixed height, not deactivated, so the tests recognise it by the y
    // position.
    EXPECT_NEAR(Pos().y, AIVehicle::kHideHeight, 1e-3f);
    EXPECT_TRUE(car->locked);
    EXPECT_EQ(ai->ThrottleFunction(), Car::ThrottleInput::Brake);
    EXPECT_EQ(BusNitro::aiCarTransform.Get(), ai->transform());
    // Hiding a hidden car leaves it where it is.
    ai->Hide();
    EXPECT_NEAR(Pos().y, AIVehicle::kHideHeight, 1e-3f);
}

TEST_F(AIVehicleTest, ThePatchEntryPlacesTheCarAtAnotherEntryFacingOut) {
    Patch* patch = Straight("P");
    Step();
    // Moving the patch after its first frame checks that the entries are read at their current
    // world position. The far entry lies 20 beyond the centre, hence 100 + 20 = 120 below.
    patch->transform()->SetPosition({0, 0, 100});  // as attached
    std::vector<EntryMarker*> entries = patch->GetAllEntries();
    ASSERT_EQ(entries.size(), 2u);
    Patch::onBusEnterAny.Raise(patch, entries[0]);  // entered from the south
    EXPECT_EQ(ai->GetState(), State::WaitingForBus);
    EXPECT_TRUE(Near(Pos(), {0, 0, 120})) << Pos().x << " " << Pos().y << " " << Pos().z;
    EXPECT_TRUE(Near(ai->transform()->forward(), {0, 0, 1}));
    EXPECT_FALSE(car->locked);
    EXPECT_EQ(ai->ThrottleFunction(), Car::ThrottleInput::Brake);
}

TEST_F(AIVehicleTest, ADeadEndPatchLeavesTheCarAndTheRoadAlone) {
    Patch* patch = DeadEnd("End");
    Step();
    // With nowhere to place the car, the event must leave it hidden and must not log an error.
    Patch::onBusEnterAny.Raise(patch, patch->GetAllEntries()[0]);
    EXPECT_EQ(ai->GetState(), State::None);
    EXPECT_NEAR(Pos().y, AIVehicle::kHideHeight, 1e-3f);
    EXPECT_EQ(CountErrors(""), 0);
}

TEST_F(AIVehicleTest, TheBusEnteringAPatchDoesNotMoveADrivingOrCrossingCar) {
    Patch* patch = Straight("P");
    Step();
    for (State s : {State::Normal, State::Crossing, State::WaitingAtCrossing}) {
        ai->StartDrivingAt({50, 0, 0}, {1, 0, 0});
        // Set after the placement, because StartDrivingAt chooses a state of its own. The car
        // stands at x 50, off the patch, so being placed at an entry would be noticed.
        ai->state = s;
        Patch::onBusEnterAny.Raise(patch, patch->GetAllEntries()[0]);
        EXPECT_TRUE(Near(Pos(), {50, 0, 0})) << static_cast<int>(s);
        EXPECT_EQ(ai->GetState(), s);
    }
}

TEST_F(AIVehicleTest, TheWaitingCarStartsWhenTheBusIsExactlyAtTheStartDistance) {
    ai->WaitForBus({0, 0, 0}, {0, 0, 1});
    PutBus({0, 0, -30.5f});
    // Calling the update directly leaves no frame in which the bus or car could move, so the
    // distance is exact: 30.5 still waits and 30.0 starts. The limit itself counts as near enough.
    ai->WaitingForBusUpdate();
    EXPECT_EQ(ai->GetState(), State::WaitingForBus);
    PutBus({0, 0, -30.0f});
    ai->WaitingForBusUpdate();
    EXPECT_EQ(ai->GetState(), State::Normal);
    EXPECT_EQ(ai->ThrottleFunction(), Car::ThrottleInput::Forward);
}

// One row of the speed table: the distances where the ramp starts and ends, the bus distance, and
// the speed expected for it.
struct SpeedCase {
    const char* name;
    float start, full, distance, expected;
};

// Makes a failing case print its name instead of the raw bytes of the struct.
void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.name; }

class AIVehicleSpeedTest : public AIVehicleTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(AIVehicleSpeedTest, TargetSpeedFollowsTheBusDistance) {
    const SpeedCase& c = GetParam();
    ai->busDistanceBeforeStartAccel = c.start;
    ai->busDistanceBeforeFullAccel = c.full;
    // The speed is the minimum up to the start distance, the maximum from the full distance on,
    // and linear between. For 30, 50 and 40 that is 4 + (40 - 30) / (50 - 30) * (12 - 4) = 8.
    const float s = ai->TargetSpeed(c.distance);
    // Equal start and full distances leave a ramp of zero length, where a plain division would
    // give infinity or NaN. Such a range has to jump from 4 to 12 instead.
    EXPECT_TRUE(std::isfinite(s));
    EXPECT_NEAR(s, c.expected, 1e-4f);
}

// minSpeed 4, maxSpeed 12.
INSTANTIATE_TEST_SUITE_P(Distances, AIVehicleSpeedTest,
                         ::testing::Values(SpeedCase{"Near", 30, 50, 10, 4}, SpeedCase{"AtStart", 30, 50, 30, 4},
                                           SpeedCase{"Halfway", 30, 50, 40, 8}, SpeedCase{"AtFull", 30, 50, 50, 12},
                                           SpeedCase{"Beyond", 30, 50, 90, 12},
                                           SpeedCase{"NoRampBelow", 30, 30, 29, 4},
                                           SpeedCase{"NoRampAt", 30, 30, 30, 12},
                                           SpeedCase{"SwappedRange", 50, 30, 40, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AIVehicleTest, TheTopSpeedOnlyRisesWhileDriving) {
    ai->StartDrivingAt({0, 0, 0}, {0, 0, 1});
    PutBus({0, 0, -40});
    // At 40 units the target is 8, above the car's 5, so the top speed rises. At 31 the target is
    // just 4 + 1 / 20 * 8 = 4.4, and the 8 already reached has to stay.
    ai->NormalDriveUpdate();
    EXPECT_NEAR(car->maxSpeed, 8.0f, 1e-4f);
    PutBus({0, 0, -31});
    ai->NormalDriveUpdate();
    EXPECT_NEAR(car->maxSpeed, 8.0f, 1e-4f);
}

TEST_F(AIVehicleTest, DrivesStraightAheadOfTheBus) {
    ai->WaitForBus({0, 0, 0}, {0, 0, 1});
    // 25 units is inside the start distance, so the waiting car sets off without further help.
    PutBus({0, 0, -25});
    Step(100);  // 2 s
    EXPECT_EQ(ai->GetState(), State::Normal);
    EXPECT_GT(Pos().z, 3.0f);
    EXPECT_NEAR(Pos().x, 0.0f, 0.05f);
    EXPECT_NEAR(Pos().y, 0.0f, 0.05f);
    EXPECT_TRUE(Near(ai->transform()->forward(), {0, 0, 1}, 0.01f));
}

TEST_F(AIVehicleTest, TheFarAwayCarHides) {
    ai->StartDrivingAt({0, 0, 0}, {0, 0, 1});
    // A bus this far behind makes one update hide the car, which also locks it again.
    PutBus({0, 0, -301});
    ai->NormalDriveUpdate();
    EXPECT_EQ(ai->GetState(), State::None);
    EXPECT_NEAR(Pos().y, AIVehicle::kHideHeight, 1e-3f);
    EXPECT_TRUE(car->locked);
}

TEST_F(AIVehicleTest, ACarOffTheRoadHidesAfterItsTime) {
    ai->StartDrivingAt({0, 0, 0}, {0, 0, 1});
    PutBus({0, 0, -20});
    car->SetEnabled(false);  // the test sets the above-road flag
    // With both components disabled, Step moves the clock on but does not run their updates. The
    // flag keeps the value set here, and the calls below are the only driving updates.
    ai->SetEnabled(false);
    car->isAboveRoad = false;
    ai->NormalDriveUpdate();  // notices the change, resets the timer
    EXPECT_EQ(ai->GetState(), State::Normal);
    // Time counts from the update that noticed the change. At 1.8 s the car still drives; 15 more
    // frames make 2.1 s, and the next update hides it.
    Step(90);  // 1.8 s
    ai->NormalDriveUpdate();
    EXPECT_EQ(ai->GetState(), State::Normal);
    Step(15);
    ai->NormalDriveUpdate();
    EXPECT_EQ(ai->GetState(), State::None);
}

TEST_F(AIVehicleTest, PullingIntoAnyStopButACarCrossingHidesTheCar) {
    using Type = StopSituation::SituationType;
    for (Type type : {Type::BusStop, Type::ServiceBuilding, Type::TrainCrossing, Type::CarCrossing}) {
        // Drives the car afresh for each type, since the pass before may have hidden it.
        ai->StartDrivingAt({0, 0, 0}, {0, 0, 1});
        StopSituation* s = Situation("S", {0, 0, 10}, type);
        StopSituation::onBusDrivingInAny.Raise(s);
        // Compares two truth values: the car is hidden exactly when the type is not a car
        // crossing.
        EXPECT_EQ(ai->GetState() == State::None, type != Type::CarCrossing) << static_cast<int>(type);
    }
}

TEST_F(AIVehicleTest, PlacementsShowTheTwoLooksInTurn) {
    // The shown look advances with each placement, so the first one moves from index 0 to 1 and
    // the second wraps back to 0.
    ai->WaitForBus({0, 0, 0}, {0, 0, 1});
    EXPECT_FALSE(LookShown(0));
    EXPECT_TRUE(LookShown(1));
    ai->WaitForBus({0, 0, 0}, {0, 0, 1});
    EXPECT_TRUE(LookShown(0));
    EXPECT_FALSE(LookShown(1));
}

TEST_F(AIVehicleTest, StartCrossingNeedsAPlacementAtTheCrossing) {
    // Without a target from WaitForCrossing the call logs an error and leaves the state alone.
    ai->StartCrossing();
    EXPECT_EQ(CountErrors("Need to placed using WaitForCrossing() first"), 1);
    EXPECT_EQ(ai->GetState(), State::None);
}

TEST_F(AIVehicleTest, TheCrossingCarSteersRoundToItsTargetAndReportsArriving) {
    // Equally far left and ahead, so the car has to turn about 45 degrees from its +Z heading.
    StopSituation* target = Situation("Target", {-12, 0, 12}, StopSituation::SituationType::CarCrossing);
    int crossed = 0;
    ai->onAIVehicleCrossed.Add(ai, "t", std::function<void(AIVehicle*)>([&](AIVehicle* v) {
                                   EXPECT_EQ(v, ai);
                                   ++crossed;
                               }));
    ai->WaitForCrossing({0, 0, 0}, {0, 0, 1}, target);
    // 15 units would start a car waiting for the bus. A car waiting at a crossing must stand still
    // until StartCrossing is called.
    PutBus({0, 0, -15});
    Step(20);
    EXPECT_EQ(ai->GetState(), State::WaitingAtCrossing);
    EXPECT_TRUE(Near(Pos(), {0, 0, 0}, 0.01f));  // waits standing
    ai->StartCrossing();
    EXPECT_EQ(ai->GetState(), State::Crossing);
    // Keeps the smallest distance seen and stops as soon as it is 2 or less, so a car that passes
    // the target still counts. The limit of 400 frames, or 8 s, ends the loop if it never gets
    // there.
    float best = 1e9f;
    for (int i = 0; i < 400 && best > 2.0f; ++i) {
        Step();
        best = std::min(best, engine::Vec3::Distance(Pos(), target->GetStopPosition()));
    }
    EXPECT_LT(best, 2.0f) << "the car never came near its target";
    EXPECT_LT(ai->transform()->forward().x, -0.3f);  // turned left, towards the target
    // Another situation's contact is not the target.
    StopSituation* other = Situation("Other", {30, 0, 0}, StopSituation::SituationType::CarCrossing);
    ai->OnEnterStopSituation(other);
    EXPECT_EQ(ai->GetState(), State::Crossing);
    // The contact is raised by hand, so arriving does not depend on colliders. It has to end the
    // crossing, return the car to normal driving and call the listener once.
    target->onAICarTouch.Raise(target);
    EXPECT_EQ(ai->GetState(), State::Normal);
    EXPECT_EQ(crossed, 1);
    // The subscription is gone: a second contact raises nothing.
    target->onAICarTouch.Raise(target);
    EXPECT_EQ(crossed, 1);
}

}  // namespace
