/*
 * Checks the camera behind the bus, which both follows its target and steers the car by a
 * horizontal drag. On its first frame it leaves its parent, keeping that parent as target and its
 * local position as offset. It then follows smoothly, or jumps when the bus is placed anew, and
 * halves the offset in tunnels. For steering, a message tells which finger landed and the injected
 * input supplies that finger's later positions, so the helpers keep the two in step.
 */
#include "game/controls/BusRearCamera.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputInjector.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/controls/ControlClasses.h"
#include "game/flow/DrivingGame.h"
#include "game/road/TunnelMarker.h"
#include "game/vehicles/Car.h"
#include "tests/game/controls/ControlsTestSupport.h"
#include "tests/testing/WorldFixture.h"

using namespace engine;
using controls_test::TouchValue;

namespace {

// Three units above the bus and eight behind it, in the bus's own space.
const Vector3 kOffset(0, 3, -8);

class BusRearCameraTest : public WorldTest {
protected:
    BusRearCameraTest() {
        Application::SetPlatform(Application::Platform::Desktop);
        // The drag is measured against the screen width, so the expected steering values below
        // hold for 800 pixels.
        Screen::SetResolution(800, 600);
        RegisterControlClasses();
        // A static setting shared by all tests; the destructor sets it again because one test
        // changes it to Tilt.
        DrivingGame::steeringMode = DrivingGame::SteeringMode::Drag;

        busObject = GameObject::Create("Bus");
        car = GameObject::Create("Car model")->AddComponent<Car>();
        GameObject* rig = GameObject::Create("Rear Camera", busObject->transform());
        rig->transform()->SetLocalPosition(kOffset);
        rig->transform()->SetLocalEulerAngles(Vector3(12, 0, 0));
        camera = GameObject::Create("Lens", rig->transform())->AddComponent<Camera>();
        rear = rig->AddComponent<BusRearCamera>();
        // The car is a separate object from the followed bus, so steering and following are tested
        // independently.
        rear->car = car;
        Step();
    }
    ~BusRearCameraTest() override { DrivingGame::steeringMode = DrivingGame::SteeringMode::Drag; }

    void Press(int finger, float x) {
        // Both halves are needed: the injector makes the finger exist for the frames that follow,
        // the message makes the camera take it.
        InputInjector::PressFinger(finger, Vector2(x, 300));
        rear->SendMessage("OnTouch", TouchValue(finger, Vector2(x, 300)));
    }
    void MoveFinger(int finger, float x) {
        InputInjector::MoveFinger(finger, Vector2(x, 300));
        Step();
    }
    void Lift(int finger) {
        InputInjector::ReleaseFinger(finger);
        // Only the finger id matters for a release; the x of 0 must not turn into a last bit of
        // steering.
        rear->SendMessage("OnTouchReleaseAnywhere", TouchValue(finger, Vector2(0, 300)));
        Step();
    }

    GameObject* busObject = nullptr;
    Car* car = nullptr;
    Camera* camera = nullptr;
    BusRearCamera* rear = nullptr;
};

TEST_F(BusRearCameraTest, StartDetachesFromTheBusAndKeepsItsOffsetAndRotation) {
    EXPECT_EQ(rear->transform()->parent(), nullptr);
    EXPECT_EQ(rear->target, busObject->transform());
    EXPECT_EQ(rear->origOffset, kOffset);
    EXPECT_EQ(rear->offset, kOffset);
    // The lens sits on a child of the rig, and the camera has to find it there.
    EXPECT_EQ(rear->GetCamera(), camera);
    EXPECT_EQ(BusRearCamera::GetInstance(), rear);
}

TEST_F(BusRearCameraTest, HorizontalDragFromWhereTheFingerLandedSteers) {
    // Steering is the dragged share of the width times 2.2, clamped to -1..1. From 400 to 600 is
    // 200/800 = 0.25, giving 0.55; from 400 to 800 is 0.5, giving 1.1 and so 1. The last case
    // starts elsewhere to show that the distance counts, not the position.
    struct Case {
        float start, x, expected;
    } cases[] = {
        {400, 800, 1.0f},  // 1.1 clamped
        {400, 600, 0.55f}, {400, 400, 0.0f}, {400, 200, -0.55f}, {400, 0, -1.0f}, {100, 300, 0.55f},
    };
    for (const Case& c : cases) {
        Press(1, c.start);
        Step();
        MoveFinger(1, c.x);
        EXPECT_NEAR(car->steerInput, c.expected, 1e-4f) << c.start << " -> " << c.x;
        Lift(1);
        EXPECT_FLOAT_EQ(car->steerInput, 0.0f) << "no finger and the camera on: straight";
    }
}

TEST_F(BusRearCameraTest, SecondFingerIsIgnoredAndItsReleaseDoesNotEndTheDrag) {
    Press(1, 400);
    Step();
    // Had this finger taken over, the start would be 100 or the followed finger 2, and moving
    // finger 1 to 600 would not give 0.55.
    Press(2, 100);
    MoveFinger(1, 600);
    EXPECT_NEAR(car->steerInput, 0.55f, 1e-4f);
    Lift(2);
    EXPECT_EQ(rear->fingerId, 1);
    EXPECT_NEAR(car->steerInput, 0.55f, 1e-4f);
}

TEST_F(BusRearCameraTest, SwitchingOffForgetsTheFingerAndTheNextTouchStartsFromItsOwnX) {
    Press(1, 400);
    MoveFinger(1, 600);
    rear->Toggle(false);
    EXPECT_EQ(rear->fingerId, -1);
    EXPECT_FALSE(camera->enabled());
    // A value no drag here produces, so any write by the switched-off camera would show.
    car->steerInput = 0.3f;
    Step();
    EXPECT_FLOAT_EQ(car->steerInput, 0.3f) << "off and not steering: the input is someone else's";
    rear->Toggle(true);
    // Finger 1 is still down at 600 in the injector, so only the message is sent. Measured from
    // the old start at 400 the result would be 0.55 instead of 0.
    rear->SendMessage("OnTouch", TouchValue(1, Vector2(600, 300)));
    Step();
    EXPECT_FLOAT_EQ(car->steerInput, 0.0f);
    EXPECT_FLOAT_EQ(rear->dragStartX, 600.0f);
}

TEST_F(BusRearCameraTest, TiltModeLeavesTheSteeringAlone) {
    DrivingGame::steeringMode = DrivingGame::SteeringMode::Tilt;
    car->steerInput = 0.4f;
    Press(1, 400);
    MoveFinger(1, 800);
    EXPECT_FLOAT_EQ(car->steerInput, 0.4f);
}

TEST_F(BusRearCameraTest, FollowsTheBusSmoothlyAndLooksTenUnitsAheadOfIt) {
    // Turned by 90 degrees the bus faces +x, so eight units behind it means x = 10 - 8 = 2.
    busObject->transform()->SetPositionAndRotation(Vector3(10, 0, 0), Quat::Euler(0, 90, 0));
    const Vector3 desired = busObject->transform()->TransformPoint(kOffset);  // (2, 3, 0)
    float lastDistance = Vec3::Distance(rear->transform()->position(), desired);
    for (int i = 0; i < 10; ++i) {
        Step();
        const float d = Vec3::Distance(rear->transform()->position(), desired);
        // Each single frame must bring the camera nearer, which rules out overshooting or circling
        // around the goal.
        EXPECT_LT(d, lastDistance) << i;
        lastDistance = d;
    }
    Step(100);
    EXPECT_NEAR(Vec3::Distance(rear->transform()->position(), desired), 0.0f, 1e-3f);
    // The bus stands at x = 10 and faces +x, so the point ten units ahead is (20, 0, 0).
    const Vector3 look = Vec3::Normalized(Vector3(20, 0, 0) - rear->transform()->position());
    EXPECT_NEAR(Vec3::Angle(rear->transform()->forward(), look), 0.0f, 0.01f);
}

TEST_F(BusRearCameraTest, SetPositionJumpsWithoutSmoothing) {
    busObject->transform()->SetPositionAndRotation(Vector3(-50, 1, 20), Quat::Euler(0, -90, 0));
    // No frame is stepped afterwards, so the call itself has to place the camera. The bus faces -x
    // here, which makes the goal (-42, 4, 20).
    rear->OnBusSetPosition();
    EXPECT_NEAR(Vec3::Distance(rear->transform()->position(), busObject->transform()->TransformPoint(kOffset)), 0,
                1e-4f);
    // The rig's own 12 degree tilt is applied inside the heading of the bus, so the order of the
    // two factors matters.
    EXPECT_NEAR(Quat::Angle(rear->transform()->rotation(), Quat::Euler(0, -90, 0) * Quat::Euler(12, 0, 0)), 0,
                0.01f);
}

TEST_F(BusRearCameraTest, TunnelsHalveTheOffsetOnceAndTheExitRestoresIt) {
    TunnelMarker::onTunnelEnter.Raise(nullptr);
    // The second entry must not halve again: the offset stays at (0, 1.5, -4) and does not become
    // (0, 0.75, -2).
    TunnelMarker::onTunnelEnter.Raise(nullptr);
    EXPECT_EQ(rear->offset, kOffset * 0.5f);
    // One exit is enough, even after two entries; entries are not counted.
    TunnelMarker::onTunnelExit.Raise(nullptr);
    EXPECT_EQ(rear->offset, kOffset);
}

}  // namespace
