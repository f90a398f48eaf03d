/*
 * Checks dragging an object with the mouse or finger 0. A press on the object starts the drag,
 * stores the offset between object and pointer and sends OnDragStart; later frames put the object
 * at pointer plus offset and send OnDrag; the release sends OnDragEnd. Messages go to the
 * listeners, latest first, and then to the object itself. Probe objects note what they receive in
 * a shared journal as "name:message" lines, which the tests take out and compare. Injected input
 * needs a Step before its effect can be seen.
 */
#include "toolkit/drag/Drag.h"

#include <gtest/gtest.h>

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
using drag_test::TakeOnly;
using toolkit_test::MakeProbeObject;
using toolkit_test::Probe;
using Lines = std::vector<std::string>;

namespace {

class DragTest : public WorldTest {
protected:
    DragTest() {
        Application::SetPlatform(Application::Platform::Desktop);
        RegisterToolkitDragClasses();
        toolkit_test::RegisterProbe();
        toolkit_test::TakeJournal();
        camera = drag_test::MakeMainCamera(true);
        self = MakeProbeObject("Self");
        self->transform()->SetPosition(Vector3(1, 1, 2));
        self->gameObject()->AddComponent<BoxCollider>();
        self->gameObject()->AddComponent<InputDetectorBehaviour>();
        drag = self->gameObject()->AddComponent<Drag>();
        l1 = MakeProbeObject("L1");
        l2 = MakeProbeObject("L2");
        drag->AddEventListener(l1->gameObject());
        drag->AddEventListener(l2->gameObject());
    }
    // The platform is a global setting and two tests switch it to Android. The destructor puts it
    // back even when an assertion ends a test early.
    ~DragTest() override { Application::SetPlatform(Application::Platform::Desktop); }

    void Mouse(const Vector3& world, bool down) {
        InputInjector::MouseMove(ScreenOf(camera, world));
        InputInjector::MouseButton(0, down);
        Step();
    }
    // Taking removes the lines from the journal, so a bare call also serves to discard what has
    // come in so far.
    static Lines DragLines() { return TakeOnly({"OnDragStart", "OnDrag", "OnDragEnd"}); }

    Camera* camera = nullptr;
    Probe* self = nullptr;
    Drag* drag = nullptr;
    Probe* l1 = nullptr;
    Probe* l2 = nullptr;
};

TEST_F(DragTest, StartDragEndGoToListenersNewestFirstThenTheObject) {
    Debug::ClearCapture();
    Mouse(Vector3(1.2f, 1.0f, 0), true);
    EXPECT_TRUE(drag->dragging);
    EXPECT_TRUE(Debug::Contains("dispatching OnDragStart"));
    Lines start = DragLines();
    // The same frame may add OnDrag lines, so just the first three are compared.
    ASSERT_GE(start.size(), 3u);
    EXPECT_EQ(Lines(start.begin(), start.begin() + 3),
              (Lines{"L2:OnDragStart", "L1:OnDragStart", "Self:OnDragStart"}));
    ASSERT_FALSE(l1->received.empty());
    EXPECT_EQ(l1->received[0].second.As<Drag>(), drag);
    // The offset is object minus pointer: 1 - 1.2 = -0.2. With the pointer at x 3.2 the object
    // therefore lands at 3.
    EXPECT_NEAR(drag->offset.x, -0.2f, 1e-4f);
    EXPECT_NEAR(drag->offset.y, 0.0f, 1e-4f);
    EXPECT_EQ(drag->offset.z, 0.0f);

    InputInjector::MouseMove(ScreenOf(camera, Vector3(3.2f, 2.0f, 0)));
    Step();
    EXPECT_EQ(DragLines(), (Lines{"L2:OnDrag", "L1:OnDrag", "Self:OnDrag"}));
    Vector3 p = self->transform()->position();
    EXPECT_NEAR(p.x, 3.0f, 1e-3f) << "the grab offset is kept";
    EXPECT_NEAR(p.y, 2.0f, 1e-3f);
    EXPECT_EQ(p.z, 2.0f) << "a drag never changes z";

    Destroy(l1->gameObject());
    Step();
    // The button is still held, so OnDrag lines came in during that Step; they are discarded
    // before the release.
    DragLines();
    Mouse(Vector3(3.2f, 2.0f, 0), false);
    EXPECT_FALSE(drag->dragging);
    EXPECT_EQ(DragLines(), (Lines{"L2:OnDragEnd", "Self:OnDragEnd"}));
    EXPECT_EQ(drag->listeners.size(), 1u) << "the destroyed listener is dropped";
    Step();
    EXPECT_EQ(DragLines(), Lines{});
}

TEST_F(DragTest, OtherFingersNeitherStartNorEndADrag) {
    InputInjector::PressFinger(1, ScreenOf(camera, Vector3(1, 1, 0)));
    Step();
    EXPECT_FALSE(drag->dragging);
    InputInjector::ReleaseFinger(1);
    Step();
    Mouse(Vector3(1, 1, 0), true);  // the mouse is finger 0
    ASSERT_TRUE(drag->dragging);
    // Pressed away from the object, so this tests that the release of a second finger, wherever it
    // is, leaves the drag alone.
    InputInjector::PressFinger(1, ScreenOf(camera, Vector3(-3, -3, 0)));
    Step();
    InputInjector::ReleaseFinger(1);
    Step();
    EXPECT_TRUE(drag->dragging);
    EXPECT_EQ(TakeOnly({"OnDragEnd"}), Lines{});
}

TEST_F(DragTest, DisabledIgnoresTouchesButReleaseStillEnds) {
    drag->SetEnabled(false);
    Mouse(Vector3(1, 1, 0), true);
    EXPECT_FALSE(drag->dragging);
    // Released before enabling, because a drag starts on a press and the next Mouse call has to
    // deliver a new one.
    Mouse(Vector3(1, 1, 0), false);
    drag->SetEnabled(true);
    Mouse(Vector3(1, 1, 0), true);
    ASSERT_TRUE(drag->dragging);
    drag->SetEnabled(false);
    Mouse(Vector3(1, 1, 0), false);
    EXPECT_FALSE(drag->dragging);
    // A single set of lines means that neither the first release, with no drag running, nor the
    // enabling sent an end.
    EXPECT_EQ(TakeOnly({"OnDragEnd"}), (Lines{"L2:OnDragEnd", "L1:OnDragEnd", "Self:OnDragEnd"}));
}

TEST_F(DragTest, EnablingEndsARunningDrag) {
    Mouse(Vector3(1, 1, 0), true);
    drag->SetEnabled(false);
    EXPECT_TRUE(drag->dragging) << "disabling leaves the flag";
    DragLines();
    drag->SetEnabled(true);
    EXPECT_FALSE(drag->dragging);
    EXPECT_EQ(DragLines(), (Lines{"L2:OnDragEnd", "L1:OnDragEnd", "Self:OnDragEnd"}));
}

TEST_F(DragTest, OffscreenPreventionPullsTheObjectIntoView) {
    // The right edge of the view lies at 5 x 1024 / 768, about 6.67: half the view height times
    // the aspect ratio. The object starts at x 20 with the pointer at the screen centre. Without
    // prevention the grab offset keeps it at 20; with it, the object is pulled back to the edge
    // and y stays as it was.
    struct Case {
        bool prevent;
        float x;
    } cases[] = {{true, 5.0f * 1024.0f / 768.0f}, {false, 20.0f}};
    for (const Case& c : cases) {
        // The previous case leaves its drag running; it is cleared so that the Step below does not
        // drag the object from its new position.
        drag->dragging = false;
        drag->offscreenPrevention = c.prevent;
        self->transform()->SetPosition(Vector3(20, 1, 2));
        InputInjector::MouseMove(Vector2(512, 384));
        Step();
        drag->StartDragging();
        Step();
        EXPECT_NEAR(self->transform()->position().x, c.x, 1e-3f) << c.prevent;
        EXPECT_NEAR(self->transform()->position().y, 1.0f, 1e-3f) << c.prevent;
    }
}

TEST_F(DragTest, PerspectiveDragConvertsAtTheObjectsDepthAndKeepsZ) {
    camera->orthographic = false;
    self->transform()->SetPosition(Vector3(1, 1, 5));
    Vector2 grab = ScreenOf(camera, Vector3(1, 1, 5)) + Vector2(5, 0);
    InputInjector::MouseMove(grab);
    InputInjector::MouseButton(0, true);
    Step();
    ASSERT_TRUE(drag->dragging);
    // screen.z is the object's depth in front of the camera. Converting the pointer at that depth
    // makes 100 pixels of pointer travel move the projected object by 100 pixels.
    EXPECT_NEAR(drag->screen.z, 15.0f, 1e-3f);
    Vector2 before = ScreenOf(camera, self->transform()->position());
    InputInjector::MouseMove(grab + Vector2(100, -40));
    Step();
    Vector2 after = ScreenOf(camera, self->transform()->position());
    EXPECT_NEAR(after.x - before.x, 100.0f, 0.01f);
    EXPECT_NEAR(after.y - before.y, -40.0f, 0.01f);
    EXPECT_EQ(self->transform()->position().z, 5.0f);
}

TEST_F(DragTest, OnATouchDeviceNoCurrentTouchKeepsTheLastPoint) {
    Application::SetPlatform(Application::Platform::Android);
    InputInjector::PressFinger(0, ScreenOf(camera, Vector3(1, 1, 0)));
    Step();
    ASSERT_TRUE(drag->dragging);
    InputInjector::MoveFinger(0, ScreenOf(camera, Vector3(2, -1, 0)));
    Step();
    Vector3 moved = self->transform()->position();
    EXPECT_NEAR(moved.x, 2.0f, 1e-3f);
    EXPECT_NEAR(moved.y, -1.0f, 1e-3f);
    InputInjector::CancelFinger(0);  // no release is sent: the drag goes on without a finger
    // OnDrag is still sent in these frames, with the last known point, so the object rests at (2,
    // -1) instead of jumping.
    Step(3);
    EXPECT_TRUE(drag->dragging);
    EXPECT_NEAR(self->transform()->position().x, 2.0f, 1e-3f);
    EXPECT_NEAR(self->transform()->position().y, -1.0f, 1e-3f);
    EXPECT_EQ(Debug::Count(LogType::Error), 0);
    EXPECT_FALSE(TakeOnly({"OnDrag"}).empty());
}

TEST_F(DragTest, StartWithoutAnyTouchDoesNotMoveTheObject) {
    Application::SetPlatform(Application::Platform::Android);
    Debug::ClearCapture();
    // Begins a drag with no finger down and no earlier point to fall back on. The object has to
    // stay at (1, 1) while the drag counts as running.
    drag->StartDragging();
    Step(2);
    EXPECT_TRUE(drag->dragging);
    EXPECT_EQ(Debug::Count(LogType::Error), 0) << "no touch is asked for";
    EXPECT_NEAR(self->transform()->position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(self->transform()->position().y, 1.0f, 1e-3f);
}

}  // namespace
