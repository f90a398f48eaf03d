// The wiper button, the lens flare and the driver figure.
#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/LensFlare.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/controls/BusDrivingTovik.h"
#include "game/controls/BusInsideCamera.h"
#include "game/controls/ControlClasses.h"
#include "game/controls/DrivingGameFlare.h"
#include "game/controls/WiperButton.h"
#include "game/road/TunnelMarker.h"
#include "tests/game/controls/ControlsTestSupport.h"
#include "tests/testing/WorldFixture.h"

using namespace engine;
using controls_test::TouchValue;

namespace {

// Builds a wiper with a one second stroke and a shorter sound, and two cubes for the on and off
// looks. The clip plays once per stroke, so it is the button that must start the next one while it
// is on; switching off merely stops new strokes from starting.
class WiperButtonTest : public WorldTest {
protected:
    WiperButtonTest() {
        RegisterControlClasses();
        GameObject* wipers = GameObject::Create("Wipers");
        // The curve finds its target by this child's name; under another name the blade would not
        // move.
        GameObject* blade = GameObject::Create("Blade", wipers->transform());
        (void)blade;
        auto clip = AnimationClip::Create("wipe");
        // Out to 90 degrees and back, so a stroke ends where it began and the next can follow
        // without a jump.
        clip->SetCurve("Blade", "localEulerAngles.z", AnimationCurve::Linear({{0, 0}, {0.5f, 90}, {1, 0}}));
        clip->wrapMode = WrapMode::Once;
        anim = wipers->AddComponent<Animation>();
        // The wipers must rest until the first tap.
        anim->playAutomatically = false;
        anim->SetClip(clip);
        anim->AddClip(clip);
        sound = wipers->AddComponent<AudioSource>();
        sound->playOnAwake = false;
        sound->SetClip(AudioClip::Create("wipe", 4000, 1, 8000));  // 0.5 s

        GameObject* go = GameObject::Create("WiperButton");
        wiper = go->AddComponent<WiperButton>();
        wiper->onRenderer = CreatePrimitive(PrimitiveType::Cube)->GetComponent<MeshRenderer>();
        wiper->offRenderer = CreatePrimitive(PrimitiveType::Cube)->GetComponent<MeshRenderer>();
        wiper->wiperAnimation = anim;
        wiper->audioSource = sound;
        Step();
    }
    void Tap() { wiper->SendMessage("OnTouch", TouchValue(0, Vector2(0, 0))); }
    float BladeZ() const { return anim->transform()->Find("Blade")->localEulerAngles().z; }

    Animation* anim = nullptr;
    AudioSource* sound = nullptr;
    WiperButton* wiper = nullptr;
};

TEST_F(WiperButtonTest, StartsAtRestWithTheOffLook) {
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_NEAR(BladeZ(), 0, 1e-3f);
    EXPECT_FALSE(wiper->onRenderer->enabled());
    EXPECT_TRUE(wiper->offRenderer->enabled());
}

TEST_F(WiperButtonTest, OnStrokesAgainAndAgainAndOffLetsTheStrokeFinish) {
    Tap();
    EXPECT_TRUE(wiper->on);
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_TRUE(wiper->onRenderer->enabled());
    EXPECT_FALSE(wiper->offRenderer->enabled());
    Step(55);  // past the 1 s stroke: a new one began
    EXPECT_TRUE(anim->isPlaying());
    // The sound lasts only 0.5 s, so hearing it after the 1 s stroke means it was started again
    // with the new one.
    EXPECT_TRUE(sound->isPlaying()) << "each stroke sounds";
    Step(10);
    // This tap lands in the middle of the second stroke, which is what makes the next checks
    // meaningful.
    Tap();
    EXPECT_FALSE(wiper->on);
    EXPECT_TRUE(anim->isPlaying()) << "the stroke goes on";
    EXPECT_FALSE(wiper->onRenderer->enabled());
    EXPECT_TRUE(wiper->offRenderer->enabled());
    // Longer than what is left of the stroke. If the button still repeated, the animation would be
    // playing here.
    Step(60);
    EXPECT_FALSE(anim->isPlaying());
    // The blade must finish at rest, not stop at the angle it had when the button was switched
    // off.
    EXPECT_NEAR(BladeZ(), 0, 0.5f);
}

// Puts a flare under a bus that is not at the origin, so that the local offset (10, 20, 30)
// differs from the world position (11, 20, 32). The first frame detaches the flare and leaves the
// bus as its target.
class FlareTest : public WorldTest {
protected:
    FlareTest() {
        RegisterControlClasses();
        bus = GameObject::Create("Bus")->transform();
        bus->SetPosition(Vector3(1, 0, 2));
        GameObject* go = GameObject::Create("Flare", bus);
        go->transform()->SetLocalPosition(Vector3(10, 20, 30));
        lensFlare = go->AddComponent<LensFlare>();
        flare = go->AddComponent<DrivingGameFlare>();
        Step();
    }
    Transform* bus = nullptr;
    LensFlare* lensFlare = nullptr;
    DrivingGameFlare* flare = nullptr;
};

TEST_F(FlareTest, FollowsThePositionButNotTheRotationOfItsTarget) {
    EXPECT_EQ(flare->transform()->parent(), nullptr);
    EXPECT_EQ(flare->offset, Vector3(10, 20, 30));
    // Expected is (-5 + 10, 1 + 20, 7 + 30) = (5, 21, 37). Had the offset turned with the bus, it
    // would have become (30, 20, -10).
    bus->SetPositionAndRotation(Vector3(-5, 1, 7), Quat::Euler(0, 90, 0));
    Step();
    EXPECT_EQ(flare->transform()->position(), Vector3(5, 21, 37));
}

TEST_F(FlareTest, GoesOutInTunnelsAndStopsListeningWhenDestroyed) {
    TunnelMarker::onTunnelEnter.Raise(nullptr);
    EXPECT_FALSE(lensFlare->enabled());
    TunnelMarker::onTunnelExit.Raise(nullptr);
    EXPECT_TRUE(lensFlare->enabled());
    // Counted relative to the present number, since other listeners may be registered too.
    const int before = TunnelMarker::onTunnelEnter.Count();
    DestroyImmediate(flare->gameObject());
    EXPECT_EQ(TunnelMarker::onTunnelEnter.Count(), before - 1);
    // Must not reach the destroyed flare; a listener left behind would touch a dead object here.
    TunnelMarker::onTunnelEnter.Raise(nullptr);
}

class BusDrivingTovikTest : public WorldTest {};

TEST_F(BusDrivingTovikTest, HiddenExactlyWhileTheInsideCameraIsOn) {
    RegisterControlClasses();
    GameObject* camObject = GameObject::Create("Inside");
    auto* inside = camObject->AddComponent<BusInsideCamera>();
    // The inside view needs its camera before the first frame runs, since its on state is that
    // camera's.
    inside->ownCamera = camObject->AddComponent<Camera>();
    GameObject* figure = GameObject::Create("Driver");
    GameObject* body = CreatePrimitive(PrimitiveType::Capsule);
    body->transform()->SetParent(figure->transform());
    GameObject* head = CreatePrimitive(PrimitiveType::Sphere);
    // Nested one level deeper than the body, so the driver has to search the whole tree and not
    // just its direct children.
    head->transform()->SetParent(body->transform());
    // Disabled beforehand for two reasons: the search must find disabled renderers as well, and
    // the start must set each one from the camera's state instead of trusting what it finds.
    head->GetComponent<MeshRenderer>()->SetEnabled(false);
    auto* driver = figure->AddComponent<BusDrivingTovik>();
    Step();
    ASSERT_EQ(driver->renderers.size(), 2u);
    for (auto& r : driver->renderers)
        EXPECT_TRUE(r->enabled()) << "shown from the start";
    // No frame is stepped after the toggle, so the driver has to react to the camera's notice at
    // once.
    inside->Toggle(true);
    for (auto& r : driver->renderers)
        EXPECT_FALSE(r->enabled());
    inside->Toggle(false);
    for (auto& r : driver->renderers)
        EXPECT_TRUE(r->enabled());
}

}  // namespace
