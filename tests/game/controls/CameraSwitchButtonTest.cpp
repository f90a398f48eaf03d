/*
 * Checks the button that swaps the inside view and the rear view. The fixture builds both cameras
 * under one bus, runs a frame so that they can set themselves up, and then selects the rear view
 * as a known start. Each tap must leave exactly one camera on and keep the button's own idea of
 * the selection in line with it. A tap also clears the static flag by which a stop would change
 * the driving camera on release, and a hidden button must do neither.
 */
#include "game/controls/CameraSwitchButton.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/controls/BusInsideCamera.h"
#include "game/controls/BusRearCamera.h"
#include "game/controls/ControlClasses.h"
#include "game/situations/StopSituation.h"
#include "tests/game/controls/ControlsTestSupport.h"
#include "tests/testing/WorldFixture.h"

using namespace engine;
using controls_test::TouchValue;

namespace {

class CameraSwitchButtonTest : public WorldTest {
protected:
    CameraSwitchButtonTest() {
        RegisterControlClasses();
        GameObject* bus = GameObject::Create("Bus");
        GameObject* insideObject = GameObject::Create("Inside", bus->transform());
        insideCam = insideObject->AddComponent<Camera>();
        inside = insideObject->AddComponent<BusInsideCamera>();
        inside->ownCamera = insideCam;
        GameObject* rig = GameObject::Create("Rear", bus->transform());
        // The rear lens is on a child of its rig, so the test watches this camera while the button
        // holds only the rig's component.
        rearCam = GameObject::Create("Lens", rig->transform())->AddComponent<Camera>();
        rear = rig->AddComponent<BusRearCamera>();

        GameObject* go = GameObject::Create("Camera Button");
        collider = go->AddComponent<BoxCollider>();
        auto* click = go->AddComponent<AudioSource>();
        // 4000 samples at 8000 a second last 0.5 s, so the click is still sounding when it is
        // checked with no frame stepped in between.
        click->SetClip(AudioClip::Create("click", 4000, 1, 8000));
        button = go->AddComponent<CameraSwitchButton>();
        button->buttonRenderer = GameObject::Create("Face", go->transform())->AddComponent<MeshRenderer>();
        button->insideCamera = inside;
        button->rearCamera = rear;
        button->clickSound = click;
        Step();
        // Comes after the frame because the rear camera first has to find its lens and detach from
        // the bus.
        button->ChangeCamera(false);
    }
    void Tap() { button->SendMessage("OnTouch", TouchValue(0, Vector2(0, 0))); }

    Camera* insideCam = nullptr;
    Camera* rearCam = nullptr;
    BusInsideCamera* inside = nullptr;
    BusRearCamera* rear = nullptr;
    BoxCollider* collider = nullptr;
    CameraSwitchButton* button = nullptr;
};

TEST_F(CameraSwitchButtonTest, EachTapSwitchesToTheOtherViewWithExactlyOneOn) {
    ASSERT_TRUE(rearCam->enabled());
    ASSERT_FALSE(insideCam->enabled());
    // Raised by hand so that the check after the loop can see the tap lower it.
    StopSituation::switchDrivingCameraOnRelease = true;
    bool expectInside = true;
    // Four taps go through both directions twice, so a switch that works only the first time would
    // fail.
    for (int i = 0; i < 4; ++i) {
        Tap();
        EXPECT_EQ(insideCam->enabled(), expectInside) << i;
        EXPECT_EQ(rearCam->enabled(), !expectInside) << i;
        // The component's own state has to follow its lens, or the rear view could go on steering
        // while it is not shown.
        EXPECT_EQ(rear->on, !expectInside) << i;
        EXPECT_EQ(button->IsInsideSelected(), expectInside) << i;
        expectInside = !expectInside;
    }
    EXPECT_FALSE(StopSituation::switchDrivingCameraOnRelease) << "the player has chosen a view";
    EXPECT_TRUE(button->clickSound->isPlaying());
}

TEST_F(CameraSwitchButtonTest, HiddenButtonIgnoresTapsAndShowsAgain) {
    button->Toggle(false);
    EXPECT_FALSE(collider->enabled());
    EXPECT_FALSE(button->buttonRenderer->enabled());
    // Raised again because a tap that gets through would clear it, even if the cameras ended up
    // unchanged.
    StopSituation::switchDrivingCameraOnRelease = true;
    // The message goes to the button directly and bypasses the disabled collider, so the button
    // itself has to refuse it.
    Tap();
    EXPECT_TRUE(rearCam->enabled());
    EXPECT_FALSE(insideCam->enabled());
    EXPECT_TRUE(StopSituation::switchDrivingCameraOnRelease);
    button->Toggle(true);
    EXPECT_TRUE(collider->enabled());
    EXPECT_TRUE(button->buttonRenderer->enabled());
    // The selection was left at the rear view, so the first accepted tap must go inside.
    Tap();
    EXPECT_TRUE(insideCam->enabled());
}

}  // namespace
