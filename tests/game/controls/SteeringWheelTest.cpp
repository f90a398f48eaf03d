/*
 * Checks a steering wheel that is dragged by touch messages and writes its turn into the car's
 * steerInput. A camera straight above the wheel turns an angle on it into a screen point, and the
 * messages carry that point, so a drag needs no injected input and no frame. Frames matter only
 * after the release, when the wheel eases back to the middle. The tests read both the wheel's
 * stored angle and the rotation that is drawn.
 */
#include "game/controls/SteeringWheel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/controls/BusInsideCamera.h"
#include "game/controls/ControlClasses.h"
#include "game/vehicles/Car.h"
#include "tests/game/controls/ControlsTestSupport.h"
#include "tests/testing/WorldFixture.h"

using namespace engine;
using controls_test::TouchValue;

namespace {

class SteeringWheelTest : public WorldTest {
protected:
    SteeringWheelTest() {
        Application::SetPlatform(Application::Platform::Desktop);
        Screen::SetResolution(800, 600);
        RegisterControlClasses();

        // The inside camera looks straight down at the wheel, whose up axis faces it.
        GameObject* camObject = GameObject::Create("Inside Camera");
        // The camera sits on the wheel's own axis, so a point's height changes only its distance
        // from the centre on screen and not its angle.
        camObject->transform()->SetPosition(Vector3(0, 6, 0));
        camObject->transform()->SetEulerAngles(Vector3(90, 0, 0));
        camera = camObject->AddComponent<Camera>();
        inside = camObject->AddComponent<BusInsideCamera>();
        // The inside view counts as off when this camera is disabled, which one of the tests
        // relies on.
        inside->ownCamera = camera;

        car = GameObject::Create("Bus")->AddComponent<Car>();

        GameObject* wheelObject = GameObject::Create("Wheel");
        wheelObject->AddComponent<BoxCollider>()->SetSize(Vector3(4, 0.1f, 4));
        wheel = wheelObject->AddComponent<SteeringWheel>();
        wheel->car = car;
        wheel->insideCamera = inside;
        Step();
    }

    // The screen point on the wheel at a signed angle from its forward axis (+ towards +X).
    Vector2 AtAngle(float degrees) const {
        // Angle 0 is +Z and 90 is +X. The radius of 1.5 stays within the wheel's box, which
        // reaches 2 from the centre.
        const float r = degrees * Mathf::Deg2Rad;
        const Vector3 s = camera->WorldToScreenPoint(Vector3(std::sin(r), 0.05f, std::cos(r)) * 1.5f);
        return {s.x, s.y};
    }
    void Touch(float degrees, int finger = 1) { wheel->SendMessage("OnTouch", TouchValue(finger, AtAngle(degrees))); }
    void Move(float degrees, int finger = 1) {
        wheel->SendMessage("OnTouchMove", TouchValue(finger, AtAngle(degrees)));
    }
    void Release(int finger = 1) { wheel->SendMessage("OnTouchReleaseAnywhere", TouchValue(finger, AtAngle(0))); }
    // Read from the transform and not from the wheel's angle field, so a turn that is stored but
    // never drawn is noticed. The sign matches AtAngle.
    float DrawnAngle() const {
        return Vec3::SignedAngle(Vec3::forward, wheel->transform()->localRotation() * Vec3::forward, Vec3::up);
    }

    Camera* camera = nullptr;
    BusInsideCamera* inside = nullptr;
    Car* car = nullptr;
    SteeringWheel* wheel = nullptr;
};

// The input is the move minus the start, limited to 45 either way and divided by 45. From -10 to
// 25 is 35 / 45, and from 20 to 65 is exactly 1 although the finger is at 65.
TEST_F(SteeringWheelTest, InputFollowsTheTurnRelativeToWhereTheFingerLandedWithinTheLimits) {
    struct Case {
        float start, move, expected;
    } cases[] = {
        {0, 30, 30.0f / 45}, {0, 45, 1},   {0, -45, -1}, {0, 60, 1},  {0, -100, -1},
        {20, 20, 0},         {20, 65, 1},  {-10, 25, 35.0f / 45},    {30, -15, -1},
    };
    for (const Case& c : cases) {
        Touch(c.start);
        Move(c.move);
        EXPECT_NEAR(car->steerInput, c.expected, 1e-3f) << c.start << " -> " << c.move;
        EXPECT_NEAR(DrawnAngle(), c.expected * wheel->maxAngle, 0.05f) << c.start << " -> " << c.move;
        Release();
        // No frame runs in this loop, so the wheel cannot ease back by itself. The turn and the
        // rotation are reset by hand to start the next case from straight ahead.
        wheel->angle = wheel->lastAngle = 0;
        wheel->transform()->SetLocalRotation(Quat::identity());
    }
}

// The car stops steering at once, but the wheel loses less than 10 degrees in the first frame, is
// still turned after 26 frames and has settled only after some 5 s.
TEST_F(SteeringWheelTest, ReleaseZeroesTheInputAtOnceWhileTheWheelEasesBack) {
    Touch(0);
    Move(40);
    ASSERT_NEAR(car->steerInput, 40.0f / 45, 1e-3f);
    Release();
    Step();
    EXPECT_FLOAT_EQ(car->steerInput, 0.0f);
    const float first = wheel->angle;
    EXPECT_GT(first, 30.0f);
    EXPECT_LT(first, 40.0f);
    Step(25);  // half a second
    EXPECT_GT(wheel->angle, 0.0f);
    EXPECT_LT(wheel->angle, first);
    Step(250);
    EXPECT_NEAR(wheel->angle, 0.0f, 0.05f);
    EXPECT_NEAR(DrawnAngle(), 0.0f, 0.05f);
}

TEST_F(SteeringWheelTest, SecondFingerIsRefusedAndItsReleaseChangesNothing) {
    Touch(0, 1);
    // Clears what the first touch logged, so the checks below see only messages from here on.
    Debug::ClearCapture();
    Touch(10, 2);
    EXPECT_TRUE(Debug::Contains("SteeringWheel already dragging 2"));
    EXPECT_EQ(wheel->fingerId, 1);
    Release(2);
    EXPECT_TRUE(Debug::Contains("SteeringWheel refuse release 2"));
    EXPECT_TRUE(wheel->dragging);
    Release(1);
    EXPECT_TRUE(Debug::Contains("SteeringWheel stop 1"));
    EXPECT_FALSE(wheel->dragging);
    EXPECT_EQ(wheel->fingerId, -1);
}

// Both ways of switching off must freeze the wheel: moves are ignored, the release does not zero
// the input and nothing eases back.
TEST_F(SteeringWheelTest, OffOrWithTheInsideViewOffTheWheelNeitherTurnsNorSpringsBack) {
    struct Case {
        const char* name;
        bool wheelOn, cameraOn;
    } cases[] = {{"wheel off", false, true}, {"inside view off", true, false}};
    for (const Case& c : cases) {
        Touch(0);
        Move(30);
        const float held = wheel->angle;
        wheel->Toggle(c.wheelOn);
        camera->SetEnabled(c.cameraOn);
        // A value that neither the 30 degree turn (about 0.67) nor a reset to 0 would give, so a
        // write by the wheel while off would show.
        car->steerInput = 0.25f;
        Move(-20);
        EXPECT_FLOAT_EQ(wheel->angle, held) << c.name;
        EXPECT_TRUE(wheel->dragging) << c.name << ": dragging until the finger lifts";
        Release();
        Step(20);
        EXPECT_FLOAT_EQ(wheel->angle, held) << c.name;
        EXPECT_FLOAT_EQ(car->steerInput, 0.25f) << c.name;
        wheel->Toggle(true);
        camera->SetEnabled(true);
        // The return to the middle shows that the release was noticed while off, since a wheel
        // that is still dragged does not spring back.
        Step(400);
        EXPECT_NEAR(wheel->angle, 0.0f, 0.05f) << c.name;
    }
}

}  // namespace
