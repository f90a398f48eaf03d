/*
 * Drives a draggable rigid body with injected fingers, mouse input and direct messages, then reads
 * back its state, target point, gravity and velocity. The fixture builds the camera, the body and
 * one separate listener; Grab brings a test to the held state, and the test then moves or releases
 * the finger and steps frames. Input reaches the component after the physics steps of its frame,
 * so the effect of a move or release on the body shows one frame later. That is why many checks
 * follow a step of two frames or more.
 */
#include "toolkit/drag/PhysDrag.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Application.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/testing/WorldFixture.h"
#include "tests/toolkit/drag/DragTestSupport.h"
#include "toolkit/drag/ToolkitDragClasses.h"
#include "toolkit/input/InputDetectorBehaviour.h"

using namespace engine;
using drag_test::ScreenOf;
using drag_test::TouchRecord;
using toolkit_test::MakeProbeObject;
using toolkit_test::Probe;

namespace {

// Rejects infinities as well as NaN, the values a division by a zero slope between ray and plane
// would leave in a position.
bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

class PhysDragTest : public WorldTest {
protected:
    // The camera stands at z = -10 and distanceFromCamera is 10, so the drag plane passes through
    // z = 0, where the body is. A finger over world point (x, y, 0) therefore gives that same
    // point as target. No frame runs here, so a test can still set fields before Start.
    PhysDragTest() {
        Application::SetPlatform(Application::Platform::Desktop);
        RegisterToolkitDragClasses();
        toolkit_test::RegisterProbe();
        camera = drag_test::MakeMainCamera(false);
        self = MakeProbeObject("Junk");
        GameObject* go = self->gameObject();
        go->AddComponent<SphereCollider>();
        body = go->AddComponent<Rigidbody>();
        go->AddComponent<InputDetectorBehaviour>();
        drag = go->AddComponent<PhysDrag>();
        drag->distanceFromCamera = 10;
        // The listener sits on its own object, so a test can tell what listeners hear from what
        // the dragged object hears itself.
        listener = MakeProbeObject("L");
        drag->AddEventListener(listener->gameObject());
    }

    // Presses finger 2 on the body in the first frame; the body is then held still.
    void Grab() {
        // Finger 2 differs from finger 0, which the held mouse becomes on a desktop. The helper
        // must return void, because the ASSERT macros leave it with a plain return.
        InputInjector::PressFinger(2, ScreenOf(camera, Vector3(0, 0, 0)));
        Step(2);
        ASSERT_EQ(drag->state, DraggableState::dragged);
        ASSERT_EQ(drag->fingerid, 2);
    }

    Camera* camera = nullptr;
    Probe* self = nullptr;
    Rigidbody* body = nullptr;
    PhysDrag* drag = nullptr;
    Probe* listener = nullptr;
};

TEST_F(PhysDragTest, StartSwitchesGravityOnAndTouchSwitchesItOff) {
    // Gravity is switched off first, so finding it on after the step proves that Start set it.
    body->SetUseGravity(false);
    Step();
    EXPECT_EQ(drag->state, DraggableState::none);
    EXPECT_TRUE(body->useGravity());
    // The message goes straight to the component without any injected finger, so the id 4 can come
    // only from the record.
    drag->gameObject()->SendMessage("OnTouch", TouchRecord(4));
    EXPECT_EQ(drag->state, DraggableState::dragged);
    EXPECT_FALSE(body->useGravity());
    EXPECT_FALSE(body->isKinematic());
    EXPECT_EQ(drag->fingerid, 4);
}

TEST_F(PhysDragTest, FastFingerMovesAtMaxSpeedWithOneMessagePerCappedStepThenStopsDead) {
    Grab();
    InputInjector::MoveFinger(2, ScreenOf(camera, Vector3(5, 0, 0)));
    int capped = 0;
    int uncapped = 0;
    for (int frame = 0; frame < 40; ++frame) {
        int before = listener->Count("OnMaxSpeedReached");
        // The difference between two counts gives the messages of this one frame, so two messages
        // in a single step would fail the zero check below.
        Step();  // one physics step per frame
        int messages = listener->Count("OnMaxSpeedReached") - before;
        float speed = Vec3::Magnitude(body->velocity());
        if (messages == 1) {
            EXPECT_NEAR(speed, 12.0f, 1e-3f) << frame;
            ++capped;
        } else {
            EXPECT_EQ(messages, 0) << frame;
            // Slow frames count only after the first capped one. The opening frame, which merely
            // takes in the move, cannot pass for a body at rest.
            EXPECT_LT(speed, 12.0f - 1e-3f) << frame;
            if (capped > 0)
                ++uncapped;
        }
    }
    // 5 / 0.24 is about 20.8, so some 20 steps run at full speed and a shorter one covers the
    // rest; the bounds allow one step either way.
    EXPECT_GE(capped, 19);  // 5 units at 0.24 per step
    EXPECT_LE(capped, 21);
    EXPECT_GT(uncapped, 10);
    EXPECT_NEAR(drag->targetPosition.x, 5.0f, 1e-3f);
    EXPECT_NEAR(body->transform()->position().x, 5.0f, 0.05f);
    // The comparison is exact, so a velocity that merely fades toward zero would fail.
    EXPECT_EQ(Vec3::Magnitude(body->velocity()), 0.0f) << "stopped dead at the target";
    EXPECT_TRUE(listener->received.front().second.IsNone()) << "sent without argument";
    EXPECT_EQ(self->Count("OnMaxSpeedReached"), 0) << "only the listeners hear it";
}

TEST_F(PhysDragTest, DetectFingerMovementAimsOnlyInAFrameTheFingerMoved) {
    Grab();
    // This is a copy, so it keeps the old target if the call below writes a new one.
    const Vector3 held = drag->targetPosition;
    drag->DetectFingerMovement();  // the finger rests: nothing changes
    EXPECT_EQ(drag->targetPosition, held);
    // Input comes after the frame's physics steps: the next frame's step sees the move.
    InputInjector::MoveFinger(2, ScreenOf(camera, Vector3(3, 0, 0)));
    Step(2);
    EXPECT_NEAR(drag->targetPosition.x, 3.0f, 1e-3f);
}

TEST_F(PhysDragTest, SetMaxDragSpeedChangesTheCap) {
    drag->SetMaxDragSpeed(8);
    Grab();
    InputInjector::MoveFinger(2, ScreenOf(camera, Vector3(0, 4, 0)));
    // At 8 units per second a step covers 0.16, so four frames move at most 0.64 of the 4 units
    // and the body is still at the cap when checked.
    Step(4);
    EXPECT_NEAR(body->velocity().y, 8.0f, 1e-3f);
    EXPECT_GT(listener->Count("OnMaxSpeedReached"), 0);
}

TEST_F(PhysDragTest, ReleaseTurnsGravityBackOnNextStepAndKeepsVelocity) {
    Grab();
    InputInjector::MoveFinger(2, ScreenOf(camera, Vector3(5, 0, 0)));
    // Four frames cover at most 0.96 of the 5 units, so the body is still at full speed when the
    // finger lifts.
    Step(4);
    ASSERT_NEAR(body->velocity().x, 12.0f, 1e-3f);
    InputInjector::ReleaseFinger(2);
    Step();  // the release arrives in this frame's update
    EXPECT_EQ(drag->state, DraggableState::released);
    EXPECT_EQ(drag->fingerid, -1);
    // The release only marked the state; this frame's physics step restores gravity and ends at
    // none. The sideways speed must survive it while the fall begins.
    Step();
    EXPECT_EQ(drag->state, DraggableState::none);
    EXPECT_TRUE(body->useGravity());
    EXPECT_NEAR(body->velocity().x, 12.0f, 1e-3f) << "coasts on";
    EXPECT_LT(body->velocity().y, 0.0f) << "falls";
}

TEST_F(PhysDragTest, SecondFingerTakesOverAndOnlyTheHoldingFingerReleases) {
    Step();
    self->gameObject()->SendMessage("OnTouch", TouchRecord(1));
    // A new touch replaces the stored finger without a release in between, so finger 1 no longer
    // counts when it lifts.
    self->gameObject()->SendMessage("OnTouch", TouchRecord(3));
    EXPECT_EQ(drag->fingerid, 3);
    self->gameObject()->SendMessage("OnTouchReleaseAnywhere", TouchRecord(1));
    EXPECT_EQ(drag->state, DraggableState::dragged);
    self->gameObject()->SendMessage("OnTouchReleaseAnywhere", TouchRecord(3));
    EXPECT_EQ(drag->state, DraggableState::released);
}

TEST_F(PhysDragTest, TouchWorksWhileDisabledAndDeactivateReleasesAtOnce) {
    Step();
    drag->Deactivate();
    EXPECT_FALSE(drag->enabled());
    self->gameObject()->SendMessage("OnTouch", TouchRecord(0));
    EXPECT_EQ(drag->state, DraggableState::dragged);
    EXPECT_FALSE(body->useGravity());
    // No frame runs after this call, so Deactivate must itself clear the finger, restore gravity
    // and reach none, skipping the released state.
    drag->Deactivate();
    EXPECT_EQ(drag->state, DraggableState::none);
    EXPECT_EQ(drag->fingerid, -1);
    EXPECT_TRUE(body->useGravity());
    drag->Activate();
    EXPECT_TRUE(drag->enabled());
}

TEST_F(PhysDragTest, GetTargetMeetsThePlaneOrKeepsTheTargetForAParallelRay) {
    Step();  // Start: the plane faces the camera, 10 units ahead
    // This value differs from each computed hit, so finding it again shows that the target was
    // left alone.
    const Vector3 kept(7, 7, 7);
    struct Case {
        const char* name;
        Vector3 planeRotation;
        Vector3 dir;
        Vector3 expected;
    } cases[] = {
        {"straight ahead", {0, 0, 0}, {0, 0, 1}, {0, 0, 0}},
        {"45 degrees", {0, 0, 0}, Vec3::Normalized({1, 0, 1}), {10, 0, 0}},
        {"along the plane", {0, 0, 0}, {1, 0, 0}, kept},
        {"plane turned to contain the ray", {90, 0, 0}, {0, 0, 1}, kept},
        {"away from the plane: the mirrored distance", {0, 0, 0}, {0, 0, -1}, {0, 0, -20}},
    };
    for (const Case& c : cases) {
        // Each case replaces the plane through the origin and resets the target, so no result
        // carries over from the case before.
        drag->matrix = Mat4::TRS(Vector3(0), Quat::Euler(c.planeRotation), Vector3(1));
        drag->targetPosition = kept;
        Vector3 t = drag->GetTarget(c.dir);
        ASSERT_TRUE(Finite(t)) << c.name;
        EXPECT_NEAR(Vec3::Distance(t, c.expected), 0.0f, 1e-3f) << c.name;
    }
}

TEST_F(PhysDragTest, FingerMovingAlongTheRotatedPlaneKeepsTheBodyFinite) {
    drag->relativePlaneRotationToCamera = Vector3(90, 0, 0);  // the plane holds the view axis
    Grab();
    InputInjector::MoveFinger(2, Vector2(512, 384));  // the ray straight ahead runs along the plane
    Step(5);
    EXPECT_TRUE(Finite(body->transform()->position()));
    EXPECT_TRUE(Finite(body->velocity()));
    EXPECT_TRUE(Finite(drag->targetPosition));
}

}  // namespace

namespace {

// Presses the mouse on the body (the touch detector makes it finger 0 on a desktop).
void MouseGrab(Camera* camera, Rigidbody* body) {
    // The pointer is placed before the button goes down, so that the press lands on the body.
    InputInjector::MouseMove(ScreenOf(camera, body->transform()->position()));
    InputInjector::MouseButton(0, true);
}

}  // namespace

TEST_F(PhysDragTest, OnADesktopTheHeldMouseDragsTheBody) {
    MouseGrab(camera, body);
    Step(2);
    ASSERT_EQ(drag->state, DraggableState::dragged);
    ASSERT_EQ(drag->fingerid, 0);
    InputInjector::MouseMove(ScreenOf(camera, Vector3(3, 0, 0)));
    // 3 / 0.24 is 12.5 steps, which leaves more than half of the frames for the body to rest at
    // the target.
    Step(30);
    EXPECT_NEAR(drag->targetPosition.x, 3.0f, 1e-3f);
    EXPECT_NEAR(body->transform()->position().x, 3.0f, 0.05f);
    EXPECT_GT(listener->Count("OnMaxSpeedReached"), 0);
    InputInjector::MouseButton(0, false);
    Step(2);
    EXPECT_EQ(drag->state, DraggableState::none);
    EXPECT_TRUE(body->useGravity());
}

TEST_F(PhysDragTest, WhereTouchesMakeTheDragTheMouseIsNotReadAgain) {
    // On a touch device the mouse follows the first touch: only the touch moves the body.
    Application::SetPlatform(Application::Platform::Android);
    // The platform is changed before the first frame, so Start already runs under it.
    Step();
    // Finger 0 is the id the mouse has on a desktop, so a matching id alone must not let the mouse
    // steer the drag.
    self->gameObject()->SendMessage("OnTouch", TouchRecord(0));
    InputInjector::MouseMove(ScreenOf(camera, Vector3(3, 0, 0)));
    InputInjector::MouseButton(0, true);
    Step(10);
    EXPECT_NEAR(drag->targetPosition.x, 0.0f, 1e-3f) << "a mouse with no touch moved nothing";
    InputInjector::MouseButton(0, false);
    // The platform is static state that outlives the fixture, so it is put back for later tests.
    Application::SetPlatform(Application::Platform::Desktop);
}
