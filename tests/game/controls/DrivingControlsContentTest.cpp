// The controls and cameras as the driving scene builds them, with a bus, driven through
// the real touch path (the overlay camera first, then the driving cameras).
#include "content/controls/DrivingControls.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/controls/BrakeButton.h"
#include "game/controls/BusInsideCamera.h"
#include "game/controls/BusMirror.h"
#include "game/controls/BusRearCamera.h"
#include "game/controls/CameraSwitchButton.h"
#include "game/controls/ControlClasses.h"
#include "game/controls/HornButton.h"
#include "game/controls/NewGearShifter.h"
#include "game/controls/SteeringWheel.h"
#include "game/controls/WiperButton.h"
#include "game/flow/DrivingGame.h"
#include "game/situations/StopSituation.h"
#include "game/vehicles/Bus.h"
#include "game/vehicles/Car.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/input/InputDetectorBehaviour.h"
#include "toolkit/input/ToolkitInputClasses.h"

using namespace engine;

namespace {

// Runs the real scene controls from mouse input to the car. The helpers turn world points into
// screen points, the injector moves the mouse there, and a stepped frame lets the touch detector
// cast and send its messages. The detector's static settings are made in the constructor and
// undone in the destructor.
class DrivingControlsContentTest : public WorldTest {
protected:
    DrivingControlsContentTest() {
        Application::SetPlatform(Application::Platform::Desktop);
        // Fixes the projection and the drag scale, on which the screen positions used below
        // depend.
        Screen::SetResolution(1024, 768);
        RegisterToolkitInputClasses();
        RegisterControlClasses();
        DrivingGame::steeringMode = DrivingGame::SteeringMode::Drag;

        GameObject* busObject = GameObject::Create("Bus");
        car = busObject->AddComponent<Car>();
        car->maxSpeed = 10;
        bus = busObject->AddComponent<Bus>();
        // The cameras come first because the overlay controls are built from them; the camera
        // button, for one, has to switch them.
        cameras = content::CreateDrivingCameras(busObject->transform(), car, bus);
        overlay = content::CreateOverlayControls(cameras);

        // What the driving controller sets on its first frame.
        InputDetectorBehaviour::considerOnlyColliderWithScriptAttached = true;
        // Limits the touch casts to one layer, so the bus and other scenery cannot swallow a
        // press.
        InputDetectorBehaviour::mask = 1 << LayerMask::NameToLayer("DrivingTouchables");
        InputDetectorBehaviour::AddExclusiveCamera(overlay.guiCamera);
        Step();
    }
    ~DrivingControlsContentTest() override {
        // These are class-wide settings; left as they are they would change how later tests detect
        // touches.
        InputDetectorBehaviour::considerOnlyColliderWithScriptAttached = false;
        InputDetectorBehaviour::mask = -1;
    }

    // Drops the depth, which a mouse position has no use for.
    Vector2 OnOverlay(const Vector3& world) const {
        const Vector3 s = overlay.guiCamera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // Finds the lever's knob for a given throttle. The percentage is mapped linearly onto the
    // angle range, and the knob lies 1.25 units from the stick's pivot, opposite to the direction
    // of that angle: at 0 degrees it is to the left of the pivot, at 90 degrees below it.
    Vector2 LeverKnobAt(float percentage) const {
        const NewGearShifter* lever = overlay.lever;
        const float a = (lever->minAngle + percentage * (lever->maxAngle - lever->minAngle)) * Mathf::Deg2Rad;
        return OnOverlay(lever->stickTransform->position() - Vector3(std::cos(a), std::sin(a), 0) * 1.25f);
    }
    void MouseDown(const Vector2& p) {
        // The pointer has to be in place before the button goes down, or the press would be cast
        // at the old position.
        InputInjector::MouseMove(p);
        InputInjector::MouseButton(0, true);
        Step();
    }
    void MouseTo(const Vector2& p) {
        InputInjector::MouseMove(p);
        Step();
    }
    void MouseUp() {
        InputInjector::MouseButton(0, false);
        Step();
    }

    Car* car = nullptr;
    Bus* bus = nullptr;
    content::DrivingCameras cameras;
    content::OverlayControls overlay;
};

// Checks the links and settings that the scene builder makes and that nothing else would report if
// one were forgotten: singletons, references between bus and controls, the touch layer and the
// detector on each part.
TEST_F(DrivingControlsContentTest, EveryPartIsWiredAndOnTheTouchLayer) {
    const int layer = LayerMask::NameToLayer("DrivingTouchables");
    // An unknown layer name yields a negative number, which would make the shift used for the mask
    // meaningless.
    ASSERT_GE(layer, 0);
    EXPECT_EQ(NewGearShifter::GetInstance(), overlay.lever);
    EXPECT_EQ(BusInsideCamera::GetInstance(), cameras.inside);
    EXPECT_EQ(BusRearCamera::GetInstance(), cameras.rear);
    EXPECT_EQ(bus->insideCamera, cameras.inside);
    EXPECT_EQ(bus->rearCamera, cameras.rear);
    EXPECT_EQ(bus->steeringWheel, cameras.wheel);
    EXPECT_EQ(overlay.lever->bus, bus);
    EXPECT_EQ(overlay.lever->guiCamera, overlay.guiCamera);
    EXPECT_EQ(overlay.brake->bus, bus);
    for (Component* c : std::initializer_list<Component*>{overlay.lever, overlay.brake, overlay.horn,
                                                          overlay.cameraButton, overlay.wiper, cameras.wheel,
                                                          cameras.mirror, cameras.rear}) {
        EXPECT_EQ(c->gameObject()->layer(), layer) << c->ToString();
        EXPECT_NE(c->GetComponent<InputDetectorBehaviour>(), nullptr) << c->ToString();
    }
    // The wheel is turned by moving the finger on it, so its detector has to report moves as well
    // as presses.
    EXPECT_TRUE(cameras.wheel->GetComponent<InputDetectorBehaviour>()->detectMove);
    // Covers all 32 layers, its own included: the colliders are there for touch casts and must not
    // push anything.
    for (int other = 0; other < 32; ++other)
        EXPECT_TRUE(Physics::GetIgnoreLayerCollision(layer, other)) << other;
    // The rear view is on first; the inside one off.
    EXPECT_TRUE(cameras.rear->GetCamera()->enabled());
    EXPECT_FALSE(cameras.inside->IsOn());
}

TEST_F(DrivingControlsContentTest, DraggingTheLeverKnobUpDrivesTheBus) {
    MouseDown(LeverKnobAt(0.0f));
    EXPECT_EQ(overlay.lever->fingerId, 0) << "the mouse is finger 0";
    EXPECT_EQ(cameras.rear->fingerId, -1) << "the overlay is cast before the rear view";
    // Follows the arc in tenths, as a hand would, so that each frame's move stays close to the
    // knob.
    for (int i = 1; i <= 10; ++i)
        MouseTo(LeverKnobAt(0.1f * static_cast<float>(i)));
    EXPECT_NEAR(overlay.lever->GetPercentage(), 1.0f, 1e-3f);
    // One more frame, so that the bus surely gets the final lever position.
    Step();
    EXPECT_FLOAT_EQ(bus->lastThrottlePercentage, 1.0f);
    EXPECT_EQ(car->GetLastUsedThrottleInput(), Car::ThrottleInput::Forward);
    // Every frame, not only when the finger moves.
    bus->lastThrottlePercentage = -1;
    // The mouse has not moved, so only a lever that reports each frame can replace the -1 put in
    // just before.
    Step();
    EXPECT_FLOAT_EQ(bus->lastThrottlePercentage, 1.0f);
    MouseUp();
    EXPECT_EQ(overlay.lever->fingerId, -1);
    Step(10);
    EXPECT_FLOAT_EQ(bus->lastThrottlePercentage, 1.0f) << "released, the lever stays where it was";
}

TEST_F(DrivingControlsContentTest, HeldBrakeButtonBrakesEveryFrameUntilTheFingerLifts) {
    // Set directly, without a finger, so that the one mouse finger is free for the brake.
    overlay.lever->SetPercentage(1.0f);
    Step(3);
    ASSERT_EQ(car->GetLastUsedThrottleInput(), Car::ThrottleInput::Forward);
    const Vector3 at = overlay.brake->transform()->position();
    MouseDown(OnOverlay(at));
    EXPECT_EQ(overlay.brake->fingerId, 0);
    // The mouse does not move during these frames; the press alone has to keep braking against the
    // full throttle.
    Step(5);
    EXPECT_EQ(car->GetLastUsedThrottleInput(), Car::ThrottleInput::Brake);
    MouseUp();
    Step(2);
    EXPECT_EQ(overlay.brake->fingerId, -1);
    EXPECT_EQ(car->GetLastUsedThrottleInput(), Car::ThrottleInput::Forward);
}

TEST_F(DrivingControlsContentTest, HornPressSoundsAndTellsTheListeners) {
    int horns = 0;
    // The callback refers to a local variable, which is fine as long as the horn is used only
    // within this test body.
    overlay.horn->onHorn.Add(this, "count", [&] { horns++; });
    MouseDown(OnOverlay(overlay.horn->transform()->position()));
    EXPECT_EQ(horns, 1);
    EXPECT_TRUE(overlay.horn->audioSource->isPlaying());
    MouseUp();
    // Long enough for the sound to run out or be stopped after the release.
    Step(30);
    EXPECT_FALSE(overlay.horn->audioSource->isPlaying());
}

TEST_F(DrivingControlsContentTest, RearViewDragSteersAndTheSwitchButtonGoesInside) {
    // A point that no overlay control covers, so the touch falls through to the rear view.
    MouseDown(Vector2(512, 500));
    EXPECT_EQ(cameras.rear->fingerId, 0);
    MouseTo(Vector2(768, 500));
    // 256 of 1024 pixels is a quarter of the width, and 0.25 * 2.2 = 0.55. The y stays the same
    // and plays no part.
    EXPECT_NEAR(car->steerInput, 0.55f, 1e-3f);
    MouseUp();
    Step();
    EXPECT_FLOAT_EQ(car->steerInput, 0.0f);

    // The overlay is cast first, so this press has to reach the button without also starting a
    // drag in the rear view.
    MouseDown(OnOverlay(overlay.cameraButton->transform()->position()));
    MouseUp();
    EXPECT_TRUE(cameras.inside->IsOn());
    EXPECT_FALSE(cameras.rear->GetCamera()->enabled());
    EXPECT_TRUE(overlay.cameraButton->IsInsideSelected());
}

TEST_F(DrivingControlsContentTest, InsideViewWheelSteersAndTheMirrorMakesTheBusBrake) {
    // Chosen through the button, not the cameras, so that its selection stays in line with what is
    // shown.
    overlay.cameraButton->ChangeCamera(true);
    Step();
    Camera* insideCam = cameras.inside->GetCamera();
    Transform* wheel = cameras.wheel->transform();
    // The wheel and the mirror are seen by the inside camera, so the overlay's projection would
    // give wrong points for them.
    auto screenOf = [&](const Vector3& world) {
        const Vector3 s = insideCam->WorldToScreenPoint(world);
        return Vector2(s.x, s.y);
    };
    // Grab the wheel near its top (its local units are scaled) and turn it a quarter towards the right.
    const float r = 0.25f;
    MouseDown(screenOf(wheel->TransformPoint(Vector3(0, 1, 0.4f))));
    ASSERT_TRUE(cameras.wheel->dragging);
    // Equal parts of forward and right lie 45 degrees from the top of the wheel; 0.7 stands in for
    // 0.707, which keeps the point close to the radius r.
    MouseTo(screenOf(wheel->position() + (wheel->forward() * 0.7f + wheel->right() * 0.7f) * r));
    EXPECT_NEAR(car->steerInput, 1.0f, 0.02f) << "45 degrees is the wheel's limit";
    MouseUp();
    Step();
    // Letting go must straighten the wheel, or the bus would keep turning with no finger on it.
    EXPECT_FLOAT_EQ(car->steerInput, 0.0f);

    // The lever stays at full from here to the end of the test, so both the braking and the later
    // driving are decided by the view alone.
    overlay.lever->SetPercentage(1.0f);
    Step(3);
    ASSERT_EQ(car->GetLastUsedThrottleInput(), Car::ThrottleInput::Forward);
    MouseDown(screenOf(cameras.mirror->transform()->position()));
    MouseUp();
    EXPECT_TRUE(cameras.inside->IsLookingBack());
    // Hiding moves the lever far up, out of the overlay's sight, so its height tells whether it is
    // shown.
    EXPECT_GT(overlay.lever->transform()->position().y, 5000.0f) << "the lever hides while looking back";
    Step(3);
    EXPECT_EQ(car->GetLastUsedThrottleInput(), Car::ThrottleInput::Brake);
    Step(60);  // at the mirror
    // A touch during the turn is ignored, so the next press would be lost if the view had not
    // arrived yet.
    ASSERT_TRUE(cameras.inside->allowToggle);
    // Nothing has to be hit here: while looking back, a touch anywhere turns the view forward.
    MouseDown(Vector2(100, 700));
    MouseUp();
    EXPECT_FALSE(cameras.inside->IsLookingBack());
    // Covers the second half of the turn, after which the lever returns and the braking ends.
    Step(60);
    EXPECT_LT(overlay.lever->transform()->position().y, 0.0f) << "shown again when the view is forward";
    EXPECT_EQ(car->GetLastUsedThrottleInput(), Car::ThrottleInput::Forward);
}

// Follows a stop from pull-in to release. The stop takes over the view and the controls, and must
// hand them back with one driving camera on and the lever reset.
TEST_F(DrivingControlsContentTest, PullInSwitchesBothDrivingCamerasOffAndReleaseTurnsOneOn) {
    MouseDown(LeverKnobAt(0.0f));
    // The finger is kept down on purpose, so the pull-in meets a lever in mid-drag at 60 percent.
    MouseTo(LeverKnobAt(0.6f));
    GameObject* stopObject = GameObject::Create("Stop");
    auto* stop = stopObject->AddComponent<StopSituation>();
    Step();
    stop->DriveInBus();
    EXPECT_FALSE(cameras.rear->GetCamera()->enabled());
    EXPECT_FALSE(cameras.inside->IsOn());
    EXPECT_FALSE(overlay.cameraButton->on);
    EXPECT_GT(overlay.lever->transform()->position().y, 5000.0f);
    EXPECT_EQ(overlay.lever->fingerId, -1) << "a pull-in frees the lever";
    // The throttle must not survive the stop, or the bus would move off by itself at the release.
    EXPECT_FLOAT_EQ(overlay.lever->GetPercentage(), 0.0f);
    // Lifted only after the pull-in, so the lever gets a release for a finger it has already let
    // go.
    MouseUp();

    stop->Release();
    // Which of the two comes on is left open; comparing the two flags with != demands one and
    // rules out both or none.
    EXPECT_TRUE(cameras.rear->GetCamera()->enabled() != cameras.inside->IsOn()) << "exactly one on";
    EXPECT_TRUE(overlay.cameraButton->on);
    EXPECT_LT(overlay.lever->transform()->position().y, 0.0f);
    EXPECT_TRUE(overlay.lever->highLighted) << "the hint starts again at the release";
}

}  // namespace
