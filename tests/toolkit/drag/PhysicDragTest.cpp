/*
 * Drags a box body under an orthographic camera and checks both its motion and the messages sent
 * along the way. Two listeners and the dragged object itself each hold a probe, so one message
 * leaves three journal lines, the newest listener first and the object last. Taking the journal
 * empties it, including lines the filter drops, so tests take it just before the part they want to
 * count. Mouse input goes through whole frames, while direct touch messages act without one.
 */
#include "toolkit/drag/PhysicDrag.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Application.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/testing/WorldFixture.h"
#include "tests/toolkit/drag/DragTestSupport.h"
#include "toolkit/drag/ToolkitDragClasses.h"
#include "toolkit/input/InputDetectorBehaviour.h"

using namespace engine;
using drag_test::ScreenOf;
using drag_test::TakeOnly;
using drag_test::TouchRecord;
using toolkit_test::MakeProbeObject;
using toolkit_test::Probe;
using Lines = std::vector<std::string>;

namespace {

class PhysicDragTest : public WorldTest {
protected:
    PhysicDragTest() {
        Application::SetPlatform(Application::Platform::Desktop);
        RegisterToolkitDragClasses();
        toolkit_test::RegisterProbe();
        // The journal does not belong to the fixture, so lines left by an earlier test are thrown
        // away here.
        toolkit_test::TakeJournal();
        camera = drag_test::MakeMainCamera(true);
        self = MakeProbeObject("Self");
        GameObject* go = self->gameObject();
        go->AddComponent<BoxCollider>();
        body = go->AddComponent<Rigidbody>();
        // Without this the body would fall, and the checks on its height and resting place would
        // fail.
        body->SetUseGravity(false);
        go->AddComponent<InputDetectorBehaviour>();
        drag = go->AddComponent<PhysicDrag>();
        l1 = MakeProbeObject("L1");
        l2 = MakeProbeObject("L2");
        drag->AddEventListener(l1->gameObject());
        drag->AddEventListener(l2->gameObject());
    }

    // Places the pointer, sets the button and runs one frame to deliver both. The button stays as
    // set until the next call, so a drag lasts over plain steps.
    void Mouse(const Vector3& world, bool down) {
        InputInjector::MouseMove(ScreenOf(camera, world));
        InputInjector::MouseButton(0, down);
        Step();
    }

    Camera* camera = nullptr;
    Probe* self = nullptr;
    Rigidbody* body = nullptr;
    PhysicDrag* drag = nullptr;
    Probe* l1 = nullptr;
    Probe* l2 = nullptr;
};

TEST_F(PhysicDragTest, BodyFollowsThePointerAtMostMaxPowerPerSecond) {
    Mouse(Vector3(0.2f, 0.1f, 0), true);
    ASSERT_TRUE(drag->dragging);
    EXPECT_EQ(TakeOnly({"OnDragStart"}), (Lines{"L2:OnDragStart", "L1:OnDragStart", "Self:OnDragStart"}));
    EXPECT_EQ(l1->received.back().second.As<PhysicDrag>(), drag);
    // The offset is the body position minus the grab point, 0 - 0.2 = -0.2. Adding it to a pointer
    // at 3.2 gives the target x = 3.
    EXPECT_NEAR(drag->offset.x, -0.2f, 1e-4f);

    InputInjector::MouseMove(ScreenOf(camera, Vector3(3.2f, 0.1f, 0)));  // target x = 3
    Step();
    // The frame that takes in the move may already send drag messages, so they are dropped before
    // the ten counted steps.
    TakeOnly({});
    float last = body->transform()->position().x;
    for (int i = 0; i < 10; ++i) {
        Step();  // one physics step per frame
        float x = body->transform()->position().x;
        // Ten steps of 0.06 cover 0.6 units, well short of the target, so each measured step is
        // limited by the speed and not by the distance left.
        EXPECT_NEAR(x - last, 3.0f * 0.02f, 1e-4f) << i;
        last = x;
    }
    // The filter matches the whole name after the colon, so start and end messages do not count
    // here: 10 steps for 3 receivers give 30.
    EXPECT_EQ(TakeOnly({"OnDrag"}).size(), 30u) << "three receivers, one message per step";
    EXPECT_NEAR(body->transform()->position().y, 0.0f, 1e-4f);

    Mouse(Vector3(3.2f, 0.1f, 0), false);
    EXPECT_FALSE(drag->dragging);
    EXPECT_EQ(TakeOnly({"OnDragEnd"}), Lines{}) << "a release sends no end message";
}

TEST_F(PhysicDragTest, PointerOnTheGrabPointLeavesTheBodyWhereItIs) {
    struct Case {
        bool useOffset;
        // Both rows put the target exactly on the body: the first through the offset, the second
        // by grabbing the centre. The direction to the target then has zero length, and
        // normalising it by plain division would give NaN.
        Vector3 grab;
    } cases[] = {{true, {0.3f, -0.2f, 0}}, {false, {0, 0, 0}}};
    for (const Case& c : cases) {
        drag->useOffset = c.useOffset;
        body->transform()->SetPosition(Vector3(0));
        Mouse(c.grab, true);
        ASSERT_TRUE(drag->dragging);
        TakeOnly({});
        Step(5);
        Vector3 p = body->transform()->position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << c.useOffset;
        EXPECT_NEAR(Vec3::Magnitude(p), 0.0f, 1e-5f) << c.useOffset;
        EXPECT_EQ(TakeOnly({"OnDrag"}).size(), 15u) << "still a drag step every physics step";
        // Releasing here lets the next case begin with a fresh press.
        Mouse(c.grab, false);
    }
}

TEST_F(PhysicDragTest, LockOnReleaseMakesTheBodyKinematicWhenNotDragged) {
    struct Case {
        bool lock;
        bool kinematicAfterRelease;
    } cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        drag->lockOnRelease = c.lock;
        body->SetIsKinematic(false);
        // The lock follows the release message even when no drag has begun. With lock set the body
        // goes kinematic here, free on the touch, and kinematic again on StopDragging.
        self->gameObject()->SendMessage("OnTouchReleaseAnywhere", TouchRecord(4));  // no drag running
        EXPECT_EQ(body->isKinematic(), c.kinematicAfterRelease) << c.lock;
        self->gameObject()->SendMessage("OnTouch", TouchRecord(4));
        EXPECT_TRUE(drag->dragging);
        EXPECT_FALSE(body->isKinematic()) << c.lock;
        TakeOnly({});
        drag->StopDragging();
        EXPECT_EQ(body->isKinematic(), c.lock) << c.lock;
        EXPECT_EQ(TakeOnly({"OnDragEnd"}), (Lines{"L2:OnDragEnd", "L1:OnDragEnd", "Self:OnDragEnd"}));
        drag->StopDragging();
        EXPECT_EQ(TakeOnly({"OnDragEnd"}), Lines{}) << "only while dragging";
    }
}

TEST_F(PhysicDragTest, EnablingClearsTheDragWithoutAMessage) {
    self->gameObject()->SendMessage("OnTouch", TouchRecord(0));
    ASSERT_TRUE(drag->dragging);
    drag->SetEnabled(false);
    // The flag is still true from the first touch, so it takes the enabling below to clear it.
    self->gameObject()->SendMessage("OnTouch", TouchRecord(0));
    TakeOnly({});
    drag->SetEnabled(true);
    EXPECT_FALSE(drag->dragging);
    EXPECT_EQ(TakeOnly({"OnDragEnd"}), Lines{});
    drag->SetEnabled(false);
    // The flag is cleared by hand after disabling, so the final check depends on nothing but how
    // the touch is handled.
    drag->dragging = false;
    self->gameObject()->SendMessage("OnTouch", TouchRecord(0));
    EXPECT_FALSE(drag->dragging) << "a disabled component ignores touches";
}

}  // namespace
