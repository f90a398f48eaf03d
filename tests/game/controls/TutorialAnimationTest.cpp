/*
 * Checks a tutorial hint that waits hidden at scale 0 until the lever's event reports a rise,
 * shows itself two seconds later, plays its clip and then destroys its object. Switching to the
 * inside view or a bus pulling in can remove it earlier, depending on whether it is already armed.
 * A static flag remembers that a hint was armed, so later hints remove themselves at their start.
 * The tests raise the events directly and hold hints by Ref, because the object may vanish during
 * a frame.
 */
#include "game/controls/TutorialAnimation.h"

#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/controls/BusInsideCamera.h"
#include "game/controls/ControlClasses.h"
#include "game/controls/NewGearShifter.h"
#include "game/flow/DrivingGame.h"
#include "game/situations/StopSituation.h"
#include "tests/testing/WorldFixture.h"

using namespace engine;

namespace {

constexpr float kClip = 1.0f;  // the hint clip's length

class TutorialAnimationTest : public WorldTest {
protected:
    TutorialAnimationTest() {
        RegisterControlClasses();
        // The steering mode is static and one suite changes it, so each test begins by setting it
        // to the mode the drag hint needs.
        DrivingGame::steeringMode = DrivingGame::SteeringMode::Drag;
        GameObject* leverObject = GameObject::Create("Lever");
        GameObject::Create("Stick", leverObject->transform());
        lever = leverObject->AddComponent<NewGearShifter>();
        lever->stickTransform = leverObject->transform()->Find("Stick");
        inside = GameObject::Create("Inside")->AddComponent<BusInsideCamera>();
    }

    TutorialAnimation* MakeHint(bool tilt, int loops = 2) {
        GameObject* o = GameObject::Create(tilt ? "TiltHint" : "DragHint");
        // A scale other than 1 shows that the hint brings back its own size and not just a
        // default.
        o->transform()->SetLocalScale(Vector3(2));
        auto clip = AnimationClip::Create("Hint");
        clip->SetCurve("", "localPosition.x", AnimationCurve::Linear(0, 0, kClip, 1));
        auto* anim = o->AddComponent<Animation>();
        // The hint has to start the animation itself after its delay; automatic play would hide a
        // missing start.
        anim->playAutomatically = false;
        anim->SetClip(clip);
        anim->AddClip(clip);
        auto* hint = o->AddComponent<TutorialAnimation>();
        hint->isTiltTutorial = tilt;
        hint->numLoops = loops;
        return hint;
    }
    // Get gives null once the object is destroyed, so this can be asked after the hint has gone,
    // where a raw pointer would dangle.
    static bool Alive(const Ref<TutorialAnimation>& h) { return h.Get() != nullptr; }
    // Adding a half rounds to the nearest frame, so 1.9 s gives 95 frames even if the division
    // lands slightly below.
    void Seconds(float s) { Step(static_cast<int>(s / kFrameDt + 0.5f)); }

    NewGearShifter* lever = nullptr;
    BusInsideCamera* inside = nullptr;
};

// Counted from the rise, the hint is hidden at 1.9 s and visible at 2.1 s. Two loops of 1 s then
// end at about 4 s, so it still exists at 3.9 s and is gone at 4.3 s.
TEST_F(TutorialAnimationTest, FirstRiseArmsItShowsTwoSecondsLaterPlaysTwoClipLengthsAndGoes) {
    Ref<TutorialAnimation> hint = MakeHint(false);
    Step();
    ASSERT_TRUE(Alive(hint));
    EXPECT_EQ(hint->transform()->localScale(), Vector3(0)) << "hidden until it plays";
    EXPECT_EQ(TutorialAnimation::instance.Get(), hint.Get());

    lever->onThrottleButtonToggle.Raise(true);
    EXPECT_TRUE(TutorialAnimation::alreadyShown);
    Seconds(1.9f);
    EXPECT_EQ(hint->transform()->localScale(), Vector3(0));
    Seconds(0.2f);
    EXPECT_EQ(hint->transform()->localScale(), Vector3(2));
    EXPECT_TRUE(hint->GetComponent<Animation>()->isPlaying());
    lever->onThrottleButtonToggle.Raise(true);  // no longer heard
    Seconds(2 * kClip - 0.2f);
    EXPECT_TRUE(Alive(hint));
    Seconds(0.4f);
    EXPECT_FALSE(Alive(hint));
    // The hint must have taken its handler off the lever, or a later push would call into a
    // destroyed object.
    EXPECT_EQ(lever->onThrottleButtonToggle.Count(), 0);
}

TEST_F(TutorialAnimationTest, FallingLeverNeverArms) {
    Ref<TutorialAnimation> hint = MakeHint(false);
    Step();
    lever->onThrottleButtonToggle.Raise(false);
    // Longer than the two second delay, so a hint armed by mistake would be visible by now.
    Seconds(3);
    EXPECT_FALSE(TutorialAnimation::alreadyShown);
    EXPECT_TRUE(Alive(hint));
    EXPECT_EQ(hint->transform()->localScale(), Vector3(0));
}

// Only the change to the inside view counts, and only before the lever is pushed does it leave the
// flag unset, which is why the next hint may stay.
TEST_F(TutorialAnimationTest, InsideViewBeforeThePushRemovesItWithoutCountingItShown) {
    Ref<TutorialAnimation> hint = MakeHint(false);
    Step();
    inside->onToggleVisible.Raise(false);
    Step();
    EXPECT_TRUE(Alive(hint)) << "switching the inside view off changes nothing";
    inside->onToggleVisible.Raise(true);
    Step();
    EXPECT_FALSE(Alive(hint));
    EXPECT_FALSE(TutorialAnimation::alreadyShown);
    // The next driving scene shows its own hint.
    Ref<TutorialAnimation> next = MakeHint(false);
    Step();
    EXPECT_TRUE(Alive(next));
}

TEST_F(TutorialAnimationTest, PullInAfterArmingCancelsItAndItStaysShownForTheRun) {
    Ref<TutorialAnimation> hint = MakeHint(false);
    Step();
    lever->onThrottleButtonToggle.Raise(true);
    // Half of the two second delay, so the pull-in hits a hint that is armed but not yet visible.
    // The flag is set on arming, so it stays set although nobody saw the hint.
    Seconds(1);
    StopSituation::onBusDrivingInAny.Raise(nullptr);
    Step();
    EXPECT_FALSE(Alive(hint));
    EXPECT_TRUE(TutorialAnimation::alreadyShown);
    // A hint of a later driving scene of this run removes itself at start.
    Ref<TutorialAnimation> later = MakeHint(false);
    Step();
    EXPECT_FALSE(Alive(later));
    StopSituation::onBusDrivingInAny.Raise(nullptr);  // nothing of the hints is left subscribed
}

// Unlike the armed case above, a hint that still waits for the first push survives a pull-in.
TEST_F(TutorialAnimationTest, PullInBeforeArmingDoesNothing) {
    Ref<TutorialAnimation> hint = MakeHint(false);
    Step();
    StopSituation::onBusDrivingInAny.Raise(nullptr);
    Step();
    EXPECT_TRUE(Alive(hint));
}

// One pairing of steering mode and hint kind. The name becomes part of the test's name, so it may
// hold only letters, digits and underscores.
struct ModeCase {
    const char* name;
    DrivingGame::SteeringMode mode;
    bool tiltHint;
    bool stays;
};

class TutorialModeTest : public TutorialAnimationTest, public ::testing::WithParamInterface<ModeCase> {};

// No lever event is raised: a hint of the wrong kind removes itself from its start alone.
TEST_P(TutorialModeTest, OnlyTheHintOfTheSteeringModeStays) {
    DrivingGame::steeringMode = GetParam().mode;
    Ref<TutorialAnimation> hint = MakeHint(GetParam().tiltHint);
    Step(2);
    EXPECT_EQ(Alive(hint), GetParam().stays);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, TutorialModeTest,
    ::testing::Values(ModeCase{"DragHintInDragMode", DrivingGame::SteeringMode::Drag, false, true},
                      ModeCase{"TiltHintInDragMode", DrivingGame::SteeringMode::Drag, true, false},
                      ModeCase{"TiltHintInTiltMode", DrivingGame::SteeringMode::Tilt, true, true},
                      ModeCase{"DragHintInTiltMode", DrivingGame::SteeringMode::Tilt, false, false}),
    [](const ::testing::TestParamInfo<ModeCase>& i) { return std::string(i.param.name); });

class TutorialLoopsTest : public TutorialAnimationTest, public ::testing::WithParamInterface<int> {};

// Loop counts below 1 are treated as 1. The clip starts at 2 s and ends at about 3 s, so the hint
// is there at 2.9 s and gone at 3.1 s.
TEST_P(TutorialLoopsTest, OneLoopOrLessPlaysOneClipLength) {
    Ref<TutorialAnimation> hint = MakeHint(false, GetParam());
    Step();
    lever->onThrottleButtonToggle.Raise(true);
    Seconds(2.0f + kClip - 0.1f);
    EXPECT_TRUE(Alive(hint));
    Seconds(0.2f);
    EXPECT_FALSE(Alive(hint));
}

INSTANTIATE_TEST_SUITE_P(Loops, TutorialLoopsTest, ::testing::Values(1, 0, -3),
                         [](const ::testing::TestParamInfo<int>& i) {
                             // A minus sign is not allowed in a test name, so -3 becomes "Minus3".
                             return i.param < 0 ? "Minus" + std::to_string(-i.param)
                                                : std::to_string(i.param);
                         });

}  // namespace
