/*
 * Drives a throttle lever with simulated fingers, touch messages and bus events, and checks its
 * percentage, the drawn stick, its on/off event and its blinking hint. A touch message makes the
 * lever take a finger; after that it reads the finger's position from the injected input frame by
 * frame. Hold therefore feeds both, while a few tests write the finger id directly to skip the
 * grab. Helpers turn an angle or a percentage into a screen point through the orthographic camera.
 */
#include "game/controls/NewGearShifter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "game/controls/ControlClasses.h"
#include "game/controls/GUICamera.h"
#include "game/situations/StopSituation.h"
#include "tests/game/controls/ControlsTestSupport.h"
#include "tests/testing/WorldFixture.h"

using namespace engine;
using controls_test::TouchValue;

namespace {

// Distance from the stick's pivot to the knob, and also the default finger radius, so a finger at
// the stick's own angle lands on the knob's centre.
constexpr float kStickLength = 2.0f;

class NewGearShifterTest : public WorldTest {
protected:
    NewGearShifterTest() {
        Application::SetPlatform(Application::Platform::Desktop);
        Screen::SetResolution(800, 600);
        RegisterControlClasses();

        GameObject* camObject = GameObject::Create("GUI Camera");
        camObject->transform()->SetPosition(Vector3(0, 0, -10));
        guiCamera = camObject->AddComponent<Camera>();
        guiCamera->orthographic = true;
        guiCamera->orthographicSize = 5;
        camObject->AddComponent<GUICamera>();
    }

    // The stick's long axis is its forward axis; with yaw 270 it turns in the screen plane.
    NewGearShifter* MakeLever(float minAngle, float maxAngle, const Vector3& at = Vector3(1, -1, 0)) {
        GameObject* go = GameObject::Create("Lever");
        go->transform()->SetPosition(at);
        GameObject* stick = GameObject::Create("Stick", go->transform());
        // The stick starts at minAngle, which is percentage 0, so the knob's place agrees with a
        // lever that has not been moved.
        stick->transform()->SetLocalEulerAngles(Vector3(minAngle, 270, 0));
        GameObject* knob = GameObject::Create("Knob", stick->transform());
        knob->transform()->SetLocalPosition(Vector3(0, 0, kStickLength));
        auto* knobCollider = knob->AddComponent<BoxCollider>();
        knobCollider->SetSize(Vector3(0.8f, 0.8f, 0.8f));
        // The collider starts off because the lever switches it on only while it tests whether a
        // touch hit the knob.
        knobCollider->SetEnabled(false);

        auto* lever = go->AddComponent<NewGearShifter>();
        lever->minAngle = minAngle;
        lever->maxAngle = maxAngle;
        lever->stickTransform = stick->transform();
        lever->knobCollider = knobCollider;
        lever->material = Material::Create("Unlit/Color");
        lever->blinkColor = Color(1, 1, 0, 1);
        // Some tests build several levers in a loop and share this list, so events of the previous
        // lever must go before the new one records.
        events.clear();
        lever->onThrottleButtonToggle.Add(this, "record", [this](bool on) { events.push_back(on); });
        return lever;
    }

    // The screen point whose finger angle (from the world -X axis, as the lever measures
    // it) is `angle` degrees around the lever's stick.
    Vector2 ScreenAtAngle(const NewGearShifter* lever, float angle, float radius = kStickLength) const {
        // Angle 0 points from the pivot towards -X and positive angles turn downwards. With the
        // pivot at (1, -1), 50 degrees and radius 2 give an offset of about (-1.29, -1.53), so the
        // world point is about (-0.29, -2.53).
        const float r = angle * Mathf::Deg2Rad;
        const Vector3 world = lever->stickTransform->position() - Vector3(std::cos(r), std::sin(r), 0) * radius;
        const Vector3 s = guiCamera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    Vector2 ScreenAtPercentage(const NewGearShifter* lever, float p) const {
        // The range may run downwards: from 50 to -50, p = 0.2 gives 50 + 0.2 * -100 = 30 degrees.
        return ScreenAtAngle(lever, lever->minAngle + p * (lever->maxAngle - lever->minAngle));
    }

    // Finger 1 down on the lever at percentage p (the press frame runs).
    void Hold(NewGearShifter* lever, float p, int finger = 1) {
        // A finger well away from the knob is taken with no offset, so the lever reads p itself
        // after the frame. At p = 0 on a fresh lever the finger hits the knob's centre, which
        // gives the same result.
        const Vector2 at = ScreenAtPercentage(lever, p);
        InputInjector::PressFinger(finger, at);
        lever->SendMessage("OnTouch", TouchValue(finger, at));
        Step();
    }
    // Sends no message: a lever that holds this finger follows the injected position, and one that
    // does not hold it stays where it is.
    void MoveTo(NewGearShifter* lever, float p, int finger = 1) {
        InputInjector::MoveFinger(finger, ScreenAtPercentage(lever, p));
        Step();
    }

    Camera* guiCamera = nullptr;
    // Values of the toggle event in the order raised: true for a rise above the threshold, false
    // for a fall to it or below.
    std::vector<bool> events;
};

// The event depends on the side of 0.1 before and after the frame, not on the size of the move:
// 0.5 to 0.3 stays above and 0.05 to 0.08 stays below, so neither raises anything.
TEST_F(NewGearShifterTest, CrossingTheThresholdWhileHeldRaisesTheEvent) {
    struct Case {
        float from, to;
        std::vector<bool> expected;
    } cases[] = {
        {0.2f, 0.1f, {false}},  // 0.1 counts as at or below
        {0.1f, 0.2f, {true}},   {0.05f, 0.08f, {}}, {0.08f, 0.1f, {}}, {0.9f, 0.0f, {false}},
        {0.0f, 1.0f, {true}},   {0.5f, 0.3f, {}},   {0.1f, 0.1f, {}},
    };
    for (const Case& c : cases) {
        NewGearShifter* lever = MakeLever(50, -50);
        Step();
        // Writing the previous value and the finger id by hand lets one frame make the whole jump,
        // with no grab and no earlier event to mix in.
        lever->lastPercentage = c.from;
        lever->fingerId = 1;
        InputInjector::PressFinger(1, ScreenAtPercentage(lever, c.to));
        Step();
        EXPECT_NEAR(lever->GetPercentage(), c.to, 1e-4f) << c.from << " -> " << c.to;
        EXPECT_EQ(events, c.expected) << c.from << " -> " << c.to;
        // Finger 1 must be up and the old lever gone before the next case, which presses the same
        // finger on a new lever.
        InputInjector::ReleaseAll();
        Step();
        DestroyImmediate(lever->gameObject());
    }
}

// The result is (angle - min) / (max - min) after clamping. For 50..-50 a finger at 25 gives -25 /
// -100 = 0.25; for -30..60 a finger at -70 is held at -30 and gives 0.
TEST_F(NewGearShifterTest, FingerAngleIsClampedAndMappedFromMinToMaxEitherWay) {
    struct Case {
        float minAngle, maxAngle, fingerAngle, expected;
    } cases[] = {
        {50, -50, 50, 0.0f},  {50, -50, -50, 1.0f},  {50, -50, 0, 0.5f},   {50, -50, 25, 0.25f},
        {50, -50, 80, 0.0f},  {50, -50, -80, 1.0f},  {-30, 60, -30, 0.0f}, {-30, 60, 60, 1.0f},
        {-30, 60, 15, 0.5f},  {-30, 60, -70, 0.0f},  {-30, 60, 89, 1.0f},
    };
    for (const Case& c : cases) {
        NewGearShifter* lever = MakeLever(c.minAngle, c.maxAngle);
        Step();
        lever->fingerId = 1;
        InputInjector::PressFinger(1, ScreenAtAngle(lever, c.fingerAngle));
        Step();
        EXPECT_NEAR(lever->GetPercentage(), c.expected, 1e-3f)
            << c.minAngle << ".." << c.maxAngle << " at " << c.fingerAngle;
        InputInjector::ReleaseAll();
        Step();
        DestroyImmediate(lever->gameObject());
    }
}

// The percentage jumps to the finger at once while actualPercentage, which places the stick, moves
// by about 0.0157 a frame. Full travel takes about 64 frames, so 100 more are enough, and the
// value must stop at 1 instead of running past it.
TEST_F(NewGearShifterTest, DrawnStickEasesAtMaxAngleSecondAndEndsOnTheFinger) {
    NewGearShifter* lever = MakeLever(50, -50);
    Step();
    Hold(lever, 0.0f);
    MoveTo(lever, 1.0f);
    EXPECT_FLOAT_EQ(lever->GetPercentage(), 1.0f);
    // 45 "degrees" per second of the full travel: pi/4 per second.
    EXPECT_NEAR(lever->actualPercentage, 45.0f * 0.02f * Mathf::Deg2Rad, 1e-5f);
    Step(100);
    EXPECT_FLOAT_EQ(lever->actualPercentage, 1.0f);
    // The stick now points at the finger.
    const Vector3 toFinger = Vec3::Normalized(Vector3(-std::cos(-50 * Mathf::Deg2Rad), -std::sin(-50 * Mathf::Deg2Rad), 0));
    EXPECT_NEAR(Vec3::Angle(lever->stickTransform->forward(), toFinger), 0.0f, 0.05f);
}

TEST_F(NewGearShifterTest, GrabbingTheKnobOffItsAxisKeepsThePercentage) {
    NewGearShifter* lever = MakeLever(50, -50);
    Step();
    lever->SetPercentage(0.5f);
    // The grab is tested against the drawn knob, so the stick must have finished easing to the
    // middle before the finger goes down.
    Step(100);
    ASSERT_FLOAT_EQ(lever->actualPercentage, 0.5f);
    // On the knob but 0.3 to the side of the stick's axis.
    const float a = lever->minAngle + 0.5f * (lever->maxAngle - lever->minAngle);
    Vector3 tip = lever->stickTransform->position() + lever->stickTransform->forward() * kStickLength;
    // The knob's box reaches 0.4 from its centre, so a finger 0.3 to the side still hits it. Seen
    // from the pivot that is about 8.5 degrees off the axis, enough to shift the percentage by
    // about 0.085 if no offset were kept.
    Vector3 side = Vec3::Cross(lever->stickTransform->forward(), Vec3::forward) * 0.3f;
    Vector3 s = guiCamera->WorldToScreenPoint(tip + side);
    InputInjector::PressFinger(1, Vector2(s.x, s.y));
    lever->SendMessage("OnTouch", TouchValue(1, Vector2(s.x, s.y)));
    EXPECT_GT(std::fabs(lever->angleOffset), 1.0f) << "finger angle " << a;
    EXPECT_FALSE(lever->knobCollider->enabled()) << "the knob is only on for the cast";
    Step();
    // The first frame after the grab must already apply the offset, otherwise the lever would jump
    // towards the finger.
    EXPECT_NEAR(lever->GetPercentage(), 0.5f, 1e-3f);
}

TEST_F(NewGearShifterTest, TouchMissingTheKnobTakesTheFingerWithNoOffset) {
    NewGearShifter* lever = MakeLever(50, -50);
    Step();
    // A leftover offset is planted here to show that a miss sets it to zero and does not merely
    // leave it alone.
    lever->angleOffset = 7.0f;
    const Vector2 at = ScreenAtAngle(lever, 0.0f, 0.5f);  // on the stick, far from the knob
    InputInjector::PressFinger(3, at);
    lever->SendMessage("OnTouch", TouchValue(3, at));
    EXPECT_EQ(lever->fingerId, 3);
    EXPECT_FLOAT_EQ(lever->angleOffset, 0.0f);
    EXPECT_TRUE(Debug::Contains("newGearShifter received touch 3"));
}

// The lever follows one finger at a time and compares ids on release, so lifting finger 2 must not
// drop finger 1's hold. The freed lever has the id -1.
TEST_F(NewGearShifterTest, SecondFingerIsIgnoredAndOnlyTheHoldingFingerFreesTheLever) {
    NewGearShifter* lever = MakeLever(50, -50);
    Step();
    Hold(lever, 0.6f, 1);
    const Vector2 other = ScreenAtPercentage(lever, 0.2f);
    InputInjector::PressFinger(2, other);
    lever->SendMessage("OnTouch", TouchValue(2, other));
    Step();
    EXPECT_EQ(lever->fingerId, 1);
    EXPECT_NEAR(lever->GetPercentage(), 0.6f, 1e-3f);
    lever->SendMessage("OnTouchReleaseAnywhere", TouchValue(2, other));
    EXPECT_EQ(lever->fingerId, 1);
    lever->SendMessage("OnTouchReleaseAnywhere", TouchValue(1, other));
    EXPECT_EQ(lever->fingerId, -1);
}

// Setting 0.7 from code crosses the threshold but stays silent, because the event belongs to moves
// made by a finger.
TEST_F(NewGearShifterTest, SetPercentageLastsOnlyWhileNoFingerHoldsTheLever) {
    NewGearShifter* lever = MakeLever(50, -50);
    Step();
    lever->SetPercentage(0.7f);
    Step(3);
    EXPECT_FLOAT_EQ(lever->GetPercentage(), 0.7f);
    EXPECT_TRUE(events.empty()) << "no finger, no event";

    Hold(lever, 0.3f);
    // With a finger, the step takes the finger's value again and compares it with 0.05.
    lever->SetPercentage(0.05f);
    EXPECT_NEAR(lever->GetPercentage(), 0.3f, 1e-3f);
    // Going from 0.7 to 0.3 stays above the threshold and records nothing, so the single true
    // comes from 0.05 to 0.3.
    EXPECT_EQ(events, (std::vector<bool>{true}));
}

TEST_F(NewGearShifterTest, PullInFreesTheLeverWithoutAnEventAndLaterMovesDoNothing) {
    NewGearShifter* lever = MakeLever(50, -50);
    Step();
    Hold(lever, 0.8f);
    // The grab itself rose from 0 to 0.8 and recorded true, so the list is emptied to leave only
    // what the pull-in might raise.
    events.clear();
    StopSituation::onBusDrivingInAny.Raise(nullptr);
    EXPECT_EQ(lever->fingerId, -1);
    EXPECT_FLOAT_EQ(lever->GetPercentage(), 0.0f);
    EXPECT_FLOAT_EQ(lever->angleOffset, 0.0f);
    // Finger 1 is still down in the injected input, yet the lever has let go of it and needs a new
    // touch message to follow it again.
    MoveTo(lever, 0.9f);
    EXPECT_FLOAT_EQ(lever->GetPercentage(), 0.0f);
    EXPECT_TRUE(events.empty());
}

// Hiding changes only the height: the lever keeps the x of 4 it was moved to, and does not return
// to the 2 it started with.
TEST_F(NewGearShifterTest, ToggleVisibleParksAtHeight10000AndRestoresTheStartHeight) {
    NewGearShifter* lever = MakeLever(50, -50, Vector3(2, -3, 1));
    Step();
    lever->transform()->SetPosition(Vector3(4, -3, 1));
    lever->ToggleVisible(false);
    EXPECT_EQ(lever->transform()->position(), Vector3(4, 10000, 1));
    EXPECT_FALSE(lever->on);
    lever->ToggleVisible(true);
    EXPECT_EQ(lever->transform()->position(), Vector3(4, -3, 1));
    EXPECT_TRUE(lever->on);
}

TEST_F(NewGearShifterTest, ShownBeforeItStartsItKeepsItsPlace) {
    // The driving scene may show the lever (through a camera toggle) before the lever's Start.
    NewGearShifter* lever = MakeLever(50, -50, Vector3(2, -3, 1));
    lever->ToggleVisible(true);
    EXPECT_EQ(lever->transform()->position(), Vector3(2, -3, 1));
    Step();
    // Hiding and showing again after the start proves that the early show did not spoil the height
    // the lever restores.
    lever->ToggleVisible(false);
    lever->ToggleVisible(true);
    EXPECT_EQ(lever->transform()->position(), Vector3(2, -3, 1));
}

// With both angles at 20 the range is zero and the plain formula would be 0 / 0, which is NaN. The
// drawn value is checked too, since a NaN there would reach the stick's rotation.
TEST_F(NewGearShifterTest, EqualAnglesGiveZeroInsteadOfDividingByZero) {
    NewGearShifter* lever = MakeLever(20, 20);
    Step();
    Hold(lever, 0.0f);
    MoveTo(lever, 0.0f);
    EXPECT_FLOAT_EQ(lever->GetPercentage(), 0.0f);
    EXPECT_FALSE(std::isnan(lever->actualPercentage));
}

// Flash flips of the highlight, sampled every frame.
class BlinkTest : public NewGearShifterTest {
protected:
    // Times (from now) at which the highlight turned on, over `seconds`.
    std::vector<float> OnTimes(NewGearShifter* lever, float seconds) {
        std::vector<float> times;
        // Starting from the current state means a highlight that is already on is not counted,
        // only later changes from off to on.
        bool was = lever->highLighted;
        // Rounding keeps the frame count right when the float division falls just short of a whole
        // number, as 8 s must give 400 frames.
        const int frames = static_cast<int>(std::lround(seconds / kFrameDt));
        for (int i = 1; i <= frames; ++i) {
            Step();
            if (lever->highLighted && !was)
                times.push_back(i * kFrameDt);
            was = lever->highLighted;
        }
        return times;
    }
};

// Each flip takes 0.3 s and two flips make one flash, so the highlight comes on every 0.6 s. The
// first window ends at 8.0 s, inside the rest, where the material must be black.
TEST_F(BlinkTest, FourFlashesAtPointThreeSecondsThenThreeSecondsRestFromThreeSecondsAfterStart) {
    NewGearShifter* lever = MakeLever(50, -50);
    Step();  // start
    std::vector<float> on = OnTimes(lever, 8.0f);
    // Bursts at 3 s and, after 8 flips (2.1 s) and 3 s of rest, at about 8.1 s.
    ASSERT_EQ(on.size(), 4u);
    const float expected[] = {3.0f, 3.6f, 4.2f, 4.8f};
    for (size_t i = 0; i < on.size(); ++i)
        EXPECT_NEAR(on[i], expected[i], 0.05f) << i;
    EXPECT_FALSE(lever->highLighted);
    EXPECT_EQ(lever->material->color(), Color::black());
    std::vector<float> next = OnTimes(lever, 0.2f);
    ASSERT_FALSE(next.empty());
    EXPECT_NEAR(next[0], 0.1f, 0.05f) << "second burst at 8.1 s";
    EXPECT_EQ(lever->material->color(), lever->blinkColor);
}

TEST_F(BlinkTest, TouchStopsTheHintAndAReleaseOfTheBusStartsItAtOnce) {
    NewGearShifter* lever = MakeLever(50, -50);
    Step();
    // 160 frames are 3.2 s, between the first flip on at 3.0 s and the flip off at 3.3 s, so the
    // touch has a lit highlight to clear.
    Step(160);  // into the first burst
    Hold(lever, 0.5f);
    EXPECT_FALSE(lever->highLighted);
    // Ten seconds is longer than a whole burst and its rest, so a hint that was only paused would
    // show up.
    EXPECT_TRUE(OnTimes(lever, 10.0f).empty());

    StopSituation::onBusReleaseAny.Raise(nullptr);
    EXPECT_TRUE(lever->highLighted) << "the first flip comes at once";
    // The flash lit by the event is on before the window opens and is not counted; the other three
    // come about 0.6, 1.2 and 1.8 s later.
    std::vector<float> on = OnTimes(lever, 2.0f);
    EXPECT_EQ(on.size(), 3u);
}

}  // namespace
