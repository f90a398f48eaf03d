/*
 * Checks the view inside the bus: its on/off switch and the look-back turn that a touch on the
 * mirror starts. The turn is played by an animation clip whose events mark the two ends, and
 * allowToggle is false while the view is moving. The lever is put out of sight for the whole trip
 * and comes back once the view faces forward. Touches arrive as messages, and Step moves the clip
 * on, so step counts have to be long enough to reach the 0.5 s and 1 s events.
 */
#include "game/controls/BusInsideCamera.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/FlareLayer.h"
#include "game/controls/BusMirror.h"
#include "game/controls/ControlClasses.h"
#include "game/controls/NewGearShifter.h"
#include "tests/game/controls/ControlsTestSupport.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/input/InputDetectorBehaviour.h"

using namespace engine;
using controls_test::TouchValue;

namespace {

// The look-back clip: forward, to the mirror at 0.5 s, forward again at 1 s.
AnimationClipPtr LookBackClip() {
    auto clip = AnimationClip::Create("lookback");
    // The empty path targets the animated object itself. Yaw changes by 300 degrees a second each
    // way: 75 at 0.25 s, 150 at 0.5 s, 75 again at 0.75 s.
    clip->SetCurve("", "localEulerAngles.y", AnimationCurve::Linear({{0, 0}, {0.5f, 150}, {1, 0}}));
    // Event names are the methods called on the camera object. One clip serves both directions, so
    // the first event has to fall exactly on the peak of the curve for the view to hold there.
    clip->AddEvent(0.5f, "OnAnimationAtBack");
    clip->AddEvent(1.0f, "OnAnimationAtForward");
    clip->wrapMode = WrapMode::Once;
    return clip;
}

class BusInsideCameraTest : public WorldTest {
protected:
    BusInsideCameraTest() {
        RegisterControlClasses();
        GameObject* leverObject = GameObject::Create("Lever");
        // A resting height of -2 gives the tests a known place to which the lever must return.
        leverObject->transform()->SetPosition(Vector3(3, -2, 0));
        lever = leverObject->AddComponent<NewGearShifter>();
        mirror = GameObject::Create("Mirror")->AddComponent<BusMirror>();

        GameObject* go = GameObject::Create("Inside Camera");
        camera = go->AddComponent<Camera>();
        flare = go->AddComponent<FlareLayer>();
        listener = go->AddComponent<AudioListener>();
        anim = go->AddComponent<Animation>();
        anim->SetClip(LookBackClip());
        anim->AddClip(anim->clip());
        // Without this the view would start turning by itself, before any mirror touch.
        anim->playAutomatically = false;
        inside = go->AddComponent<BusInsideCamera>();
        inside->ownCamera = camera;
        // Keeps the order of the on/off notices, so a test can also spot a missing or doubled one.
        inside->onToggleVisible.Add(this, "record", [this](bool on) { toggles.push_back(on); });
        Step();
    }
    float Yaw() const { return inside->transform()->localEulerAngles().y; }
    // A hidden lever is moved far up rather than disabled, so its height tells the state. Any
    // limit well above the resting -2 would do.
    bool LeverShown() const { return lever->transform()->position().y < 100; }
    void TouchAnywhere() { inside->SendMessage("OnTouchAnywhere", TouchValue(0, Vector2(0, 0))); }

    NewGearShifter* lever = nullptr;
    BusMirror* mirror = nullptr;
    Camera* camera = nullptr;
    FlareLayer* flare = nullptr;
    AudioListener* listener = nullptr;
    Animation* anim = nullptr;
    BusInsideCamera* inside = nullptr;
    std::vector<bool> toggles;
};

TEST_F(BusInsideCameraTest, StartTakesItsPartsAndCastsTouchesThroughItsCamera) {
    EXPECT_EQ(BusInsideCamera::GetInstance(), inside);
    EXPECT_EQ(inside->ownFlare, flare);
    EXPECT_EQ(inside->ownAudioListener, listener);
    EXPECT_EQ(inside->gear, lever);
    bool listed = false;
    for (const auto& c : InputDetectorBehaviour::exclusiveCameras())
        listed = listed || c == camera;
    EXPECT_TRUE(listed);
    DestroyImmediate(inside->gameObject());
    // After the camera is gone the list may be empty or hold entries that compare equal to null;
    // both pass. What must not remain is a live-looking camera for touches to be cast through.
    for (const auto& c : InputDetectorBehaviour::exclusiveCameras())
        EXPECT_TRUE(c == nullptr);
}

TEST_F(BusInsideCameraTest, ToggleSwitchesCameraFlareAndListenerAndShowsTheLeverWhenOff) {
    // Hidden beforehand so that the two toggles can be told apart: on must leave it hidden, off
    // must bring it back.
    lever->ToggleVisible(false);
    inside->Toggle(true);
    EXPECT_TRUE(inside->IsOn());
    EXPECT_TRUE(flare->enabled());
    EXPECT_TRUE(listener->enabled());
    EXPECT_FALSE(LeverShown()) << "switching on leaves the lever";
    inside->Toggle(false);
    EXPECT_FALSE(inside->IsOn());
    EXPECT_FALSE(flare->enabled());
    EXPECT_FALSE(listener->enabled());
    EXPECT_TRUE(LeverShown());
    EXPECT_EQ(toggles, (std::vector<bool>{true, false}));
}

TEST_F(BusInsideCameraTest, MirrorTouchLooksBackHoldsThereAndAnyTouchTurnsForwardAgain) {
    // The second round proves that the first left everything ready for another look back,
    // including the clip's position.
    for (int round = 0; round < 2; ++round) {
        mirror->SendMessage("OnTouch", TouchValue(0, Vector2(0, 0)));
        EXPECT_TRUE(inside->IsLookingBack()) << round;
        EXPECT_FALSE(inside->allowToggle) << round;
        EXPECT_FALSE(LeverShown()) << round;
        TouchAnywhere();  // while turning: ignored
        EXPECT_TRUE(inside->IsLookingBack()) << round;

        // Clears what the previous round logged; otherwise its event messages would satisfy the
        // Contains checks of this round.
        Debug::ClearCapture();
        Step(30);
        EXPECT_TRUE(inside->allowToggle) << round;
        EXPECT_TRUE(Debug::Contains("OnAnimationAtBack")) << round;
        const float held = Yaw();
        // At 300 degrees a second, one degree is about 1/300 s, so the view must stop almost
        // exactly at the event.
        EXPECT_NEAR(held, 150, 1.0f) << round;
        Step(30);
        EXPECT_FLOAT_EQ(Yaw(), held) << round << ": the view holds at the mirror";
        mirror->SendMessage("OnTouch", TouchValue(0, Vector2(0, 0)));  // ignored while back
        EXPECT_FLOAT_EQ(Yaw(), held);

        TouchAnywhere();
        EXPECT_FALSE(inside->IsLookingBack()) << round;
        EXPECT_FALSE(inside->allowToggle) << round;
        // Long enough for the yaw to fall below 150, too short to reach the forward event, so the
        // lever must still be hidden.
        Step(10);
        EXPECT_LT(Yaw(), held) << round;
        EXPECT_FALSE(LeverShown()) << round << ": hidden while turning forward";
        // Together with the ten steps above this covers the remaining 0.5 s of the clip.
        Step(30);
        EXPECT_TRUE(inside->allowToggle) << round;
        EXPECT_TRUE(Debug::Contains("OnAnimationAtForward")) << round;
        EXPECT_TRUE(LeverShown()) << round;
        EXPECT_NEAR(lever->transform()->position().y, -2.0f, 1e-5f);
    }
}

}  // namespace
