/*
 * Checks that a held brake button overrules a lever set to full throttle. The fixture puts Car and
 * Bus on one object, adds lever and button, and runs one frame before setting the lever. Touches
 * are sent straight to the button as messages, so no ray cast or collider takes part. Each test
 * then steps frames and reads from the car which throttle input was used last.
 */
#include "game/controls/BrakeButton.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/controls/ControlClasses.h"
#include "game/controls/NewGearShifter.h"
#include "game/vehicles/Bus.h"
#include "game/vehicles/Car.h"
#include "tests/game/controls/ControlsTestSupport.h"
#include "tests/testing/WorldFixture.h"

using namespace engine;
using controls_test::TouchValue;

namespace {

class BrakeButtonTest : public WorldTest {
protected:
    BrakeButtonTest() {
        RegisterControlClasses();
        GameObject* busObject = GameObject::Create("Bus");
        car = busObject->AddComponent<Car>();
        car->maxSpeed = 10;
        bus = busObject->AddComponent<Bus>();
        // Created in the scene's order: the bus, the lever, then the brake button.
        lever = GameObject::Create("Lever")->AddComponent<NewGearShifter>();
        GameObject* go = GameObject::Create("Brake");
        go->AddComponent<MeshRenderer>();
        brake = go->AddComponent<BrakeButton>();
        Step();
        lever->SetPercentage(1.0f);  // full throttle, every frame
    }
    void StepWithThrottle(int n = 1) { Step(n); }
    void Press(int finger) { brake->SendMessage("OnTouch", TouchValue(finger, Vector2(0, 0))); }
    void Lift(int finger) { brake->SendMessage("OnTouchReleaseAnywhere", TouchValue(finger, Vector2(0, 0))); }

    Car* car = nullptr;
    Bus* bus = nullptr;
    NewGearShifter* lever = nullptr;
    BrakeButton* brake = nullptr;
};

TEST_F(BrakeButtonTest, BrakesEveryFrameWhileHeldByItsFinger) {
    // The fixture does not assign this field, so the button must have found the bus by itself
    // during the first frame.
    EXPECT_EQ(brake->bus, bus);
    EXPECT_EQ(BrakeButton::GetInstance(), brake);
    StepWithThrottle(2);
    // Shows that the lever really drives the car, so the Brake seen later can only come from the
    // press.
    ASSERT_EQ(car->GetLastUsedThrottleInput(), Car::ThrottleInput::Forward);
    Press(4);
    StepWithThrottle(3);
    EXPECT_EQ(car->GetLastUsedThrottleInput(), Car::ThrottleInput::Brake);
    Press(5);  // a second finger changes nothing
    // Finger 5 was not the one that took the button, so its release must leave finger 4 braking.
    Lift(5);
    StepWithThrottle(2);
    EXPECT_EQ(car->GetLastUsedThrottleInput(), Car::ThrottleInput::Brake);
    Lift(4);
    StepWithThrottle(2);
    EXPECT_EQ(car->GetLastUsedThrottleInput(), Car::ThrottleInput::Forward);
}

TEST_F(BrakeButtonTest, SwitchedOffItHidesAndTakesNoFingerButAHeldOneBrakesOn) {
    Press(1);
    brake->Toggle(false);
    EXPECT_FALSE(brake->GetComponent<MeshRenderer>()->enabled());
    StepWithThrottle(3);
    EXPECT_EQ(car->GetLastUsedThrottleInput(), Car::ThrottleInput::Brake);
    // Finger 1 has to go first: with the button free again, a refused finger 2 shows that being
    // switched off is the cause, not a finger already held.
    Lift(1);
    Press(2);
    EXPECT_EQ(brake->fingerId, -1);
    StepWithThrottle(2);
    EXPECT_EQ(car->GetLastUsedThrottleInput(), Car::ThrottleInput::Forward);
    brake->Toggle(true);
    EXPECT_TRUE(brake->GetComponent<MeshRenderer>()->enabled());
}

}  // namespace
