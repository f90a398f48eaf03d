/*
 * Checks turning an object by dragging a pointer around its centre. A frame of dragging adds the
 * signed angle swept by the pointer to currentAngle, holds the result between minAngle and
 * maxAngle and turns the object about z to match. When no drag runs and rollOnIdle is set, the
 * angle returns to 0 at 3 degrees per second. Mouse input goes through InputInjector and needs a
 * Step to arrive, while messages sent to the object act at once.
 */
#include "toolkit/drag/DragRotate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/BoxCollider.h"
#include "tests/testing/WorldFixture.h"
#include "tests/toolkit/drag/DragTestSupport.h"
#include "toolkit/drag/ToolkitDragClasses.h"
#include "toolkit/input/InputDetectorBehaviour.h"

using namespace engine;
using drag_test::ScreenOf;
using drag_test::TouchRecord;

namespace {

class DragRotateTest : public WorldTest {
protected:
    DragRotateTest() {
        Application::SetPlatform(Application::Platform::Desktop);
        RegisterToolkitDragClasses();
        camera = drag_test::MakeMainCamera(true);
        knob = GameObject::Create("Knob");
        // The half width of 2.25 keeps the pointer circle of radius 2 inside the collider.
        knob->AddComponent<BoxCollider>()->SetSize(Vector3(4.5f, 4.5f, 1));
        knob->AddComponent<InputDetectorBehaviour>();
        rotate = knob->AddComponent<DragRotate>();
    }

    Vector2 OnCircle(float degrees) const {
        float r = degrees * Mathf::Deg2Rad;
        return ScreenOf(camera, Vector3(2 * std::cos(r), 2 * std::sin(r), 0));
    }

    Camera* camera = nullptr;
    GameObject* knob = nullptr;
    DragRotate* rotate = nullptr;
};

TEST_F(DragRotateTest, FullCircleEndsAtALimitThenRollsBack) {
    struct Case {
        float step;  // degrees per frame of the sweep; + is counter-clockwise seen from the camera
        float end;
    } cases[] = {{10, 90}, {-10, 0}};
    for (const Case& c : cases) {
        // Angle and rotation are reset together, since a touch can read the angle back from the
        // rotation.
        rotate->currentAngle = 0;
        knob->transform()->SetRotation(Quat::identity());
        InputInjector::MouseMove(OnCircle(0));
        InputInjector::MouseButton(0, true);
        Step();
        ASSERT_TRUE(rotate->dragging);
        // 36 frames of 10 degrees make a full turn. The upward sweep reaches 90 in frame 9 and
        // stays there; had the turn been measured from the first pointer direction, the full
        // circle would end at 0 again. The downward sweep is held at 0.
        for (int i = 1; i <= 36; ++i) {
            InputInjector::MouseMove(OnCircle(c.step * static_cast<float>(i)));
            Step();
        }
        EXPECT_NEAR(rotate->currentAngle, c.end, 1e-3f) << c.step;
        EXPECT_NEAR(rotate->GetPercentageRotated(), c.end / 90.0f, 1e-5f);
        // Euler angles wrap at 360, so an end near 0 may read as 359.99; DeltaAngle compares
        // across the wrap.
        EXPECT_NEAR(Mathf::DeltaAngle(knob->transform()->eulerAngles().z, c.end), 0.0f, 1e-2f);
        InputInjector::MouseButton(0, false);
        Step();
        EXPECT_FALSE(rotate->dragging);
    }
    // Released at 0 above; from 90 it rolls back at 3 degrees per second.
    rotate->currentAngle = 90;
    Step(50);  // one second
    EXPECT_NEAR(rotate->currentAngle, 87.0f, 1e-3f);
    EXPECT_NEAR(knob->transform()->eulerAngles().z, 87.0f, 1e-2f);
    // The remaining 87 degrees take 29 s, or 1450 frames of 0.02 s; the last 50 frames show that
    // the angle stays at 0.
    Step(1500);
    EXPECT_EQ(rotate->currentAngle, 0.0f) << "no overshoot";
}

TEST_F(DragRotateTest, DragLogsTheAngles) {
    InputInjector::MouseMove(OnCircle(0));
    InputInjector::MouseButton(0, true);
    Step();
    // Drops what the press logged, so the two lines below belong to one frame of turning.
    Debug::ClearCapture();
    InputInjector::MouseMove(OnCircle(30));
    Step();
    std::vector<std::string> lines;
    for (const LogEntry& e : Debug::Captured()) lines.push_back(e.message);
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[0].rfind("angle ", 0), 0u);
    EXPECT_NEAR(std::stof(lines[0].substr(6)), 30.0f, 1e-3f) << "the signed sweep of this frame";
    EXPECT_EQ(lines[1], "currentAngle 0") << "the angle before this frame's sweep";
    EXPECT_NEAR(rotate->currentAngle, 30.0f, 1e-3f);
}

// OnTouch can set currentAngle from the z rotation, which reads from 0 to 360. With minAngle 0 it
// takes the reading as it is, 30. With a negative minAngle the current angle decides: at -30, a
// reading of 330 becomes 330 - 360 = -30, while at 10 the angle is left at 10.
TEST_F(DragRotateTest, TouchReReadsTheAngleFromTheRotation) {
    struct Case {
        float minAngle;
        float rotationZ;
        float before;
        float after;
    } cases[] = {
        {0, 30, 0, 30},
        {-45, 30, 30, 30},     // stays
        {-45, 330, -30, -30},  // read as -30
        {-45, 330, 10, 10},    // current not negative: stays
    };
    for (const Case& c : cases) {
        rotate->minAngle = c.minAngle;
        rotate->maxAngle = 45;
        rotate->currentAngle = c.before;
        knob->transform()->SetRotation(Quat::Euler(0, 0, c.rotationZ));
        // No Step runs before the release, so an idle roll cannot change the angle in between.
        knob->SendMessage("OnTouch", TouchRecord(2));
        EXPECT_NEAR(rotate->currentAngle, c.after, 1e-3f)
            << c.minAngle << " " << c.rotationZ << " " << c.before;
        EXPECT_TRUE(rotate->dragging);
        knob->SendMessage("OnTouchReleaseAnywhere", TouchRecord(5));
        EXPECT_FALSE(rotate->dragging) << "any finger ends the turn";
    }
}

TEST_F(DragRotateTest, WithoutRollOnIdleTheRotationIsLeftAlone) {
    rotate->rollOnIdle = false;
    rotate->currentAngle = 40;
    // Angle and rotation disagree on purpose: had idle frames written the rotation, it would have
    // left 10 degrees.
    knob->transform()->SetRotation(Quat::Euler(0, 0, 10));
    Step(10);
    EXPECT_EQ(rotate->currentAngle, 40.0f);
    EXPECT_NEAR(knob->transform()->eulerAngles().z, 10.0f, 1e-3f);
}

TEST_F(DragRotateTest, PointerAtTheCentreTurnsNothing) {
    // Pointer and centre coincide, so the direction has zero length and no angle; the turn must
    // come out as 0 and not as NaN.
    InputInjector::MouseMove(ScreenOf(camera, Vector3(0, 0, 0)));
    InputInjector::MouseButton(0, true);
    rotate->currentAngle = 20;
    knob->transform()->SetRotation(Quat::Euler(0, 0, 20));
    Step(3);
    EXPECT_TRUE(rotate->dragging);
    EXPECT_NEAR(rotate->currentAngle, 20.0f, 1e-3f);
    EXPECT_FALSE(std::isnan(knob->transform()->rotation().w));
}

}  // namespace
