/*
 * Checks how injected keys, mouse actions and fingers appear to game code that polls once per
 * frame. A test feeds events through the injector, steps the world to make them current, then
 * reads the input state; a phase or a down or up flag lasts for a single frame. Events that would
 * hide each other within one frame are spread over later frames in their original order. Mouse and
 * touch can also stand in for each other, depending on the platform and the chosen mode.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputInjector.h"
#include "tests/testing/ParamNames.h"

namespace engine {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class InputTest : public testing::Test {
protected:
    // The platform is not part of the world, so a test that changes it would affect later ones; it
    // is set here and restored in TearDown. The world is a member and so already exists by now,
    // and clearing the capture starts the error counts at zero.
    void SetUp() override {
        Application::SetPlatform(Application::Platform::Desktop);
        Debug::SetStderr(false);
        Debug::ClearCapture();
    }
    void TearDown() override { Application::SetPlatform(Application::Platform::Desktop); }
    void Frame() { world.Step(kDt); }

    World world;
};

// One row of a touch script: what is injected before a frame, and what the touch must look like
// after it.
struct PhaseStep {
    enum Action { None, Press, Move, Release, Cancel } action;
    Vector2 position;
    int expectedCount;
    TouchPhase expectedPhase;
    Vector2 expectedDelta;
};

// Each row runs one frame, and the delta is measured from the previous frame: {15, 18} - {10, 20}
// = {5, -2}. Moving to the same place again must not count as movement.
TEST_F(InputTest, TouchPhasesFollowTheFinger) {
    const std::vector<PhaseStep> steps = {
        {PhaseStep::Press, {10, 20}, 1, TouchPhase::Began, {0, 0}},
        {PhaseStep::None, {}, 1, TouchPhase::Stationary, {0, 0}},
        {PhaseStep::Move, {15, 18}, 1, TouchPhase::Moved, {5, -2}},
        {PhaseStep::Move, {15, 18}, 1, TouchPhase::Stationary, {0, 0}},  // same place: no movement
        {PhaseStep::None, {}, 1, TouchPhase::Stationary, {0, 0}},
        {PhaseStep::Release, {}, 1, TouchPhase::Ended, {0, 0}},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        const PhaseStep& s = steps[i];
        if (s.action == PhaseStep::Press)
            InputInjector::PressFinger(4, s.position);
        if (s.action == PhaseStep::Move)
            InputInjector::MoveFinger(4, s.position);
        if (s.action == PhaseStep::Release)
            InputInjector::ReleaseFinger(4);
        Frame();
        SCOPED_TRACE(i);
        // Fatal, because with no touch present the reads below would examine the placeholder for a
        // missing finger.
        ASSERT_EQ(Input::touchCount(), s.expectedCount);
        Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.fingerId, 4);
        EXPECT_EQ(t.phase, s.expectedPhase);
        EXPECT_EQ(t.deltaPosition, s.expectedDelta);
    }
    // A release without a position keeps the last known one. The ended touch can still be read
    // until the next frame removes it.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(15, 18));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ReleaseWithPositionReportsTheLastMove) {
    InputInjector::PressFinger(1, {0, 0});
    Frame();
    // The movement and the end share one frame: the phase is Ended, not Moved, yet the delta still
    // covers the whole way from {0, 0}.
    InputInjector::ReleaseFinger(1, {30, 40});
    Frame();
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Ended);
    EXPECT_EQ(t.position, Vector2(30, 40));
    EXPECT_EQ(t.deltaPosition, Vector2(30, 40));
}

TEST_F(InputTest, CanceledFingerIsReportedOnceThenGone) {
    InputInjector::PressFinger(2, {5, 5});
    Frame();
    InputInjector::CancelFinger(2);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

// A tap shorter than a frame must still show its Began and its Ended.
TEST_F(InputTest, PressAndReleaseBetweenTwoFramesAreBothSeen) {
    // All four events are queued before any frame runs. Each changes the phase of the same finger,
    // so they take one frame each and nothing is merged or lost.
    InputInjector::PressFinger(0, {100, 100});
    InputInjector::ReleaseFinger(0);
    InputInjector::PressFinger(0, {100, 100});
    InputInjector::ReleaseFinger(0);
    const std::vector<TouchPhase> expected = {TouchPhase::Began, TouchPhase::Ended, TouchPhase::Began,
                                              TouchPhase::Ended};
    for (size_t i = 0; i < expected.size(); ++i) {
        Frame();
        SCOPED_TRACE(i);
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).phase, expected[i]);
    }
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, QuickSecondTapCountsTwo) {
    InputInjector::PressFinger(0, {50, 50});
    Frame();
    InputInjector::ReleaseFinger(0);
    Frame();
    Frame();
    // This press comes two frames after the release was seen and a few pixels from the first tap,
    // so it continues the series.
    InputInjector::PressFinger(0, {52, 49});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).tapCount, 2);
    InputInjector::ReleaseFinger(0);
    Frame();
    // After a full second the series has ended, so a press at the very same place counts as one
    // again.
    world.StepSeconds(1.0f, kDt);
    InputInjector::PressFinger(0, {52, 49});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
}

TEST_F(InputTest, TwoFingersAreReportedInPressOrder) {
    InputInjector::PressFinger(7, {1, 1});
    Frame();
    InputInjector::PressFinger(3, {2, 2});
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    // Finger 7 comes first although its id is larger: the order is that of pressing, not of ids.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
}

TEST_F(InputTest, MultiTouchOffReportsOnlyTheFirstFinger) {
    Input::SetMultiTouchEnabled(false);
    InputInjector::PressFinger(1, {10, 10});
    Frame();
    InputInjector::PressFinger(2, {20, 20});
    // The ignored finger moves as well, to show that later events do not bring it into the list.
    InputInjector::MoveFinger(2, {25, 20});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    InputInjector::ReleaseFinger(1);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // Finger 2 is still down, but it was pressed while finger 1 was: it never appears mid-stroke.
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    InputInjector::ReleaseFinger(2);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    // A new press, made with no other finger down, is what makes finger 2 visible, and it starts
    // with Began.
    InputInjector::PressFinger(2, {30, 30});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
}

TEST_F(InputTest, SwitchingMultiTouchOffKeepsTheEarliestFinger) {
    // Both fingers go down before the same frame, so the order of injection decides which one
    // counts as the earliest.
    InputInjector::PressFinger(5, {10, 10});
    InputInjector::PressFinger(6, {20, 20});
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    Input::SetMultiTouchEnabled(false);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 5);
    Input::SetMultiTouchEnabled(true);
    Frame();
    EXPECT_EQ(Input::touchCount(), 1);  // finger 6 stays unreported until pressed again
}

// With no touches even index 0 is out of range. The result is a placeholder with id -1 and phase
// Canceled, and one error is logged.
TEST_F(InputTest, GetTouchOutOfRangeLogsAndGivesNoFinger) {
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, -1);
    EXPECT_EQ(t.phase, TouchPhase::Canceled);
    EXPECT_EQ(Debug::Count(LogType::Error), 1);
}

struct KeyFrame {
    bool held, down, up;
};

TEST_F(InputTest, KeyDownAndUpLastOneFrame) {
    InputInjector::Key(KeyCode::Escape, true);
    Frame();
    std::vector<KeyFrame> seen;
    // Takes all three flags after a frame, so the list shows how they change: down appears only in
    // the first held frame, and up only in the first frame after the release.
    auto record = [&] {
        seen.push_back({Input::GetKey(KeyCode::Escape), Input::GetKeyDown(KeyCode::Escape),
                        Input::GetKeyUp(KeyCode::Escape)});
    };
    record();
    Frame();
    record();
    InputInjector::Key(KeyCode::Escape, false);
    Frame();
    record();
    Frame();
    record();
    const std::vector<KeyFrame> expected = {
        {true, true, false}, {true, false, false}, {false, false, true}, {false, false, false}};
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].held, expected[i].held);
        EXPECT_EQ(seen[i].down, expected[i].down);
        EXPECT_EQ(seen[i].up, expected[i].up);
    }
}

TEST_F(InputTest, KeyTappedBetweenFramesIsDownThenUp) {
    // Applied in one frame, the two events would cancel out and the tap would be missed. The
    // release is held back a frame, so the key reads as down first and as up afterwards.
    InputInjector::Key(KeyCode::Space, true);
    InputInjector::Key(KeyCode::Space, false);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown("space"));
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
    Frame();
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    // The frame that reports the release no longer counts the key as held.
    EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputTest, EventsFedAfterAWaitingOneWaitToo) {
    InputInjector::Key(KeyCode::A, true);
    InputInjector::Key(KeyCode::A, false);  // must wait a frame...
    InputInjector::Key(KeyCode::B, true);   // ...and so must this, to keep the order
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    // B has no conflict of its own, but it was fed after the waiting release and may not overtake
    // it.
    EXPECT_FALSE(Input::GetKey(KeyCode::B));
    Frame();
    // Different keys can share a frame, so A's release and B's press arrive together.
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::B));
}

TEST_F(InputTest, ScrollWheelAxisIsPerFrame) {
    InputInjector::MouseScroll({0, 2});
    InputInjector::MouseScroll({0, 1});
    Frame();
    // Scrolling within a frame adds up and is scaled by a tenth: (2 + 1) * 0.1 = 0.3. With no new
    // scrolling the axis falls back to zero.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.3f);
    Frame();
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
}

TEST_F(InputTest, KeysByNameAndOtherKeysUntouched) {
    // The form that takes a name reports whether the name was known.
    ASSERT_TRUE(InputInjector::Key("q", true));
    InputInjector::Key(KeyCode::LeftShift, true);
    Frame();
    EXPECT_TRUE(Input::GetKey("q"));
    EXPECT_TRUE(Input::GetKey(KeyCode::Q));
    EXPECT_TRUE(Input::GetKey("left shift"));
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(Input::anyKey());
    // Checked before the bad name is tried, so that the one error counted below can only come from
    // that lookup.
    EXPECT_EQ(Debug::Count(LogType::Error), 0);
    EXPECT_FALSE(Input::GetKey("no such key"));
    EXPECT_EQ(Debug::Count(LogType::Error), 1);
}

TEST_F(InputTest, MouseAxesArePixelsTimesATenth) {
    // The first move only sets a starting point for the next one. From there X gives (130 - 100) *
    // 0.1 = 3 and Y gives (90 - 100) * 0.1 = -1.
    InputInjector::MouseMove({100, 100});
    Frame();
    InputInjector::MouseMove({130, 90});
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse Y"), -1.0f);
    EXPECT_EQ(Input::mousePosition(), Vector3(130, 90, 0));
    Frame();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Mouse Y"), 0.0f);
}

TEST_F(InputTest, UnknownAxisLogsAndReadsZero) {
    EXPECT_EQ(Input::GetAxis("Jump Height"), 0.0f);
    EXPECT_EQ(Debug::Count(LogType::Error), 1);
}

TEST_F(InputTest, MouseButtonsDownHeldUp) {
    InputInjector::MouseMove({10, 10});
    InputInjector::MouseButton(1, true);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButton(1));
    // Mouse buttons can also be read as keys: button 1 and Mouse1 share one state.
    EXPECT_TRUE(Input::GetKey(KeyCode::Mouse1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButton(1));
    InputInjector::MouseButton(1, false);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::GetMouseButton(1));
}

struct PlatformCase {
    Application::Platform platform;
    MouseTouchMode mode;
    bool mouseMakesTouches;
};

// Reuses the input fixture, whose TearDown restores the platform that each case changes.
class MouseTouchTest : public InputTest, public testing::WithParamInterface<PlatformCase> {};

TEST_P(MouseTouchTest, LeftButtonMakesFingerZeroWhereTheModeSays) {
    const PlatformCase& c = GetParam();
    Application::SetPlatform(c.platform);
    Input::SetMouseTouchMode(c.mode);
    EXPECT_EQ(Input::mouseSimulatesTouch(), c.mouseMakesTouches);
    InputInjector::MouseMove({40, 50});
    InputInjector::MouseButton(0, true);
    Frame();
    ASSERT_EQ(Input::touchCount(), c.mouseMakesTouches ? 1 : 0);
    // The button itself must work in every case; making a touch adds to the mouse input and does
    // not replace it.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // The remaining checks read the touch, which does not exist in these cases.
    if (!c.mouseMakesTouches)
        return;
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    InputInjector::MouseMove({45, 50});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(45, 50));
    InputInjector::MouseButton(0, false);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

// Auto makes touches on the two phone platforms and not on the desktop or in the editor. Always
// and Never are each tried on a platform where Auto would decide the opposite.
INSTANTIATE_TEST_SUITE_P(
    Platforms, MouseTouchTest,
    testing::Values(PlatformCase{Application::Platform::Desktop, MouseTouchMode::Auto, false},
                    PlatformCase{Application::Platform::Editor, MouseTouchMode::Auto, false},
                    PlatformCase{Application::Platform::Android, MouseTouchMode::Auto, true},
                    PlatformCase{Application::Platform::IPhone, MouseTouchMode::Auto, true},
                    PlatformCase{Application::Platform::Desktop, MouseTouchMode::Always, true},
                    PlatformCase{Application::Platform::Android, MouseTouchMode::Never, false}),
    testing_support::NameBy([](const PlatformCase& c) {
        // Both arrays are indexed by the numeric values of the enums, so their order must match
        // the enums' order. The result is a test name such as Android_Never.
        const char* platforms[] = {"Desktop", "Android", "IPhone", "Editor"};
        const char* modes[] = {"Auto", "Always", "Never"};
        return std::string(platforms[static_cast<int>(c.platform)]) + "_" + modes[static_cast<int>(c.mode)];
    }));

TEST_F(InputTest, OnATouchDeviceTheMouseFollowsTheFirstTouch) {
    Application::SetPlatform(Application::Platform::Android);
    // Finger 3 drives the mouse here, so being the first touch matters and not having id 0.
    InputInjector::PressFinger(3, {50, 60});
    Frame();
    EXPECT_EQ(Input::mousePosition(), Vector3(50, 60, 0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);  // the jump to the finger is no movement
    InputInjector::MoveFinger(3, {70, 60});
    Frame();
    // Measured from the finger's previous position: (70 - 50) * 0.1 = 2.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2.0f);
    EXPECT_TRUE(Input::GetMouseButton(0));
    InputInjector::ReleaseFinger(3);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frame();
    EXPECT_EQ(Input::mousePosition(), Vector3(70, 60, 0));  // stays where the finger left
    EXPECT_FALSE(Input::GetMouseButton(0));
}

// The touch is still reported on a desktop, but it moves no pointer and presses no button.
TEST_F(InputTest, OnADesktopFingersLeaveTheMouseAlone) {
    InputInjector::MouseMove({5, 5});
    InputInjector::PressFinger(1, {50, 60});
    Frame();
    EXPECT_EQ(Input::mousePosition(), Vector3(5, 5, 0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(InputTest, DeviceMotionAndSupportFacts) {
    EXPECT_EQ(Input::acceleration(), Vector3(0, 0, 0));
    EXPECT_EQ(Input::deviceOrientation(), DeviceOrientation::Unknown);
    EXPECT_FALSE(Input::touchSupported());
    // No frame is stepped in this test: motion, orientation and touch support take effect at once,
    // unlike the queued key and finger events.
    InputInjector::SetAcceleration({0.25f, 0, -1});
    InputInjector::SetOrientation(DeviceOrientation::LandscapeLeft);
    EXPECT_EQ(Input::acceleration(), Vector3(0.25f, 0, -1));
    EXPECT_EQ(Input::deviceOrientation(), DeviceOrientation::LandscapeLeft);
    Application::SetPlatform(Application::Platform::IPhone);
    EXPECT_TRUE(Input::touchSupported());
    // An explicit setting wins over what the platform would say.
    InputInjector::SetTouchSupported(false);
    EXPECT_FALSE(Input::touchSupported());
}

TEST_F(InputTest, ReleaseAllLetsGoOfEverything) {
    InputInjector::Key(KeyCode::W, true);
    InputInjector::MouseButton(0, true);
    InputInjector::PressFinger(2, {1, 1});
    Frame();
    InputInjector::ReleaseAll();
    // The releases are events too and need a frame to show. Keys and buttons report a normal up,
    // while the finger ends as Canceled, so game code can tell this from a real lift.
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
}

}  // namespace
}  // namespace engine
