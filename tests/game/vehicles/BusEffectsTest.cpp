/*
 * Checks the parts that make the bus look and sound alive: blinkers, brake lamp, graphic, pollen,
 * engine and event sounds, and the swipe-driven nitro. The fixture supplies a bus rig, and each
 * test adds the effect under test, then changes the bus state or raises an event and looks at the
 * result. Lamps are judged by the alpha of their plane, 0 dark and 1 lit, and sounds by whether
 * they play and at what pitch. Static state, such as touched tunnel markers and the AI car's
 * transform, is reset inside the tests that set it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/GameClasses.h"
#include "game/road/TunnelMarker.h"
#include "game/situations/StopSituation.h"
#include "game/vehicles/BusBlinker.h"
#include "game/vehicles/BusBrakeLight.h"
#include "game/vehicles/BusGraphic.h"
#include "game/vehicles/BusNitro.h"
#include "game/vehicles/BusSounds.h"
#include "game/vehicles/PollenParticles.h"
#include "minigames/painting/TexturePlane.h"
#include "tests/game/vehicles/BusTestSupport.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/ToolkitClasses.h"
#include "toolkit/audio/AudioVolumeControl.h"
#include "toolkit/input/InputDetectorBehaviour.h"
#include "toolkit/input/InputDetectorTouch.h"

using engine::Vector3;
using vehicles_test::BusRig;

namespace {

class BusEffectsTest : public WorldTest {
protected:
    void SetUp() override {
        toolkit::RegisterToolkitClasses();
        RegisterGameClasses();
        rig = vehicles_test::MakeBus("Bus", true);
    }
    // Adds the plane last, so the mesh filter and renderer are already on the object when it
    // arrives.
    TexturePlane* LampOn(engine::GameObject* o) {
        o->AddComponent<engine::MeshFilter>();
        o->AddComponent<engine::MeshRenderer>();
        return o->AddComponent<TexturePlane>();
    }
    static engine::AudioSource* Source(engine::GameObject* o, bool loop = false) {
        auto* s = o->AddComponent<engine::AudioSource>();
        // Silent until told to play, so a playing source proves that the code under test started
        // it.
        s->playOnAwake = false;
        s->loop = loop;
        // 44100 * 4 samples at 44100 Hz make a 4 s clip, long enough that a one-shot sound is
        // still playing when it is checked.
        s->SetClip(engine::AudioClip::Create("tone", 44100 * 4, 1, 44100));
        return s;
    }
    BusRig rig;
};

// One row of the blinker table: which side the lamp is on, the steering input, and whether it
// should blink.
struct BlinkCase {
    const char* name;
    bool isLeft;
    float steer;
    bool blinks;
};

// Negative steering is left. The rows at exactly 0.2 and -0.2 fix the comparison as strict: the
// threshold itself does not blink.
const BlinkCase kBlinkCases[] = {
    {"RightBlinksOnRightSteer", false, 0.5f, true},
    {"LeftBlinksOnLeftSteer", true, -0.5f, true},
    {"RightIgnoresLeftSteer", false, -0.5f, false},
    {"ExactlyThresholdDoesNotBlink", false, 0.2f, false},
    {"ExactlyMinusThresholdDoesNotBlink", true, -0.2f, false},
};

class BlinkerTest : public BusEffectsTest, public ::testing::WithParamInterface<BlinkCase> {};

TEST_P(BlinkerTest, BlinksEveryHalfSecondWhileSteering) {
    const BlinkCase& c = GetParam();
    auto* lampObject = engine::GameObject::Create("Lamp");
    TexturePlane* lamp = LampOn(lampObject);
    auto* blinker = lampObject->AddComponent<BusBlinker>();
    blinker->isLeft = c.isLeft;
    Step(1);
    EXPECT_EQ(lamp->color.a, 0.0f);
    rig.car->steerInput = c.steer;
    Step(1);
    if (!c.blinks) {
        // 60 frames are 1.2 s. A lamp blinking by mistake would be in its second lit phase by
        // then, so the dark reading means something.
        Step(60);
        EXPECT_FALSE(blinker->blinking);
        EXPECT_EQ(lamp->color.a, 0.0f);
        return;
    }
    EXPECT_TRUE(blinker->blinking);
    EXPECT_EQ(lamp->color.a, 1.0f);  // starts lit
    // 26 frames are 0.52 s, just past the first half-second change, so the lamp is dark. Another
    // 25 frames pass the second change and light it again.
    Step(26);
    EXPECT_EQ(lamp->color.a, 0.0f);
    Step(25);
    EXPECT_EQ(lamp->color.a, 1.0f);
    rig.car->steerInput = 0.0f;
    Step(2);
    EXPECT_FALSE(blinker->blinking);
    EXPECT_EQ(lamp->color.a, 0.0f);
    // Darkening the lamp is not enough: a repeating call left scheduled would light it again. The
    // second stepped below confirms that it stays dark.
    EXPECT_FALSE(blinker->IsInvoking("Blink"));
    Step(50);
    EXPECT_EQ(lamp->color.a, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, BlinkerTest, ::testing::ValuesIn(kBlinkCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BusEffectsTest, BrakeLampLitOnlyInFramesWhereTheTopSpeedFell) {
    auto* lampObject = engine::GameObject::Create("BrakeLamp");
    TexturePlane* lamp = LampOn(lampObject);
    lampObject->AddComponent<BusBrakeLight>();
    Step(2);
    rig.bus->Throttle(1.0f);
    Step(1);
    EXPECT_EQ(lamp->color.a, 0.0f);
    // Throttle sets the top speed, and the lamp reacts to a fall since the last frame. Going from
    // 1.0 to 0.4 lights it; 0.4 again is no change, so it goes dark.
    rig.bus->Throttle(0.4f);
    Step(1);
    EXPECT_EQ(lamp->color.a, 1.0f);
    rig.bus->Throttle(0.4f);
    Step(1);
    EXPECT_EQ(lamp->color.a, 0.0f);
    rig.bus->Throttle(0.0f);  // braking keeps the top speed: dark
    Step(1);
    EXPECT_EQ(lamp->color.a, 0.0f);
}

TEST_F(BusEffectsTest, GraphicRisesWithTheCockpitView) {
    auto* o = engine::GameObject::Create("Graphic");
    // Nonzero x and z values reveal a handler that overwrites the whole position instead of
    // raising y by 1.3.
    o->transform()->SetLocalPosition(Vector3(2, 0, 3));
    auto* graphic = o->AddComponent<BusGraphic>();
    graphic->insideCamera = rig.inside;
    Step(1);
    // No frame is stepped after the event, so the handler has to move the graphic at once.
    rig.inside->onToggleVisible.Raise(true);
    EXPECT_EQ(o->transform()->localPosition(), Vector3(2, 1.3f, 3));
    rig.inside->onToggleVisible.Raise(false);
    EXPECT_EQ(o->transform()->localPosition(), Vector3(2, 0, 3));
}

TEST_F(BusEffectsTest, PollenAtSpeedButNotInTunnels) {
    auto* o = engine::GameObject::Create("Pollen");
    auto* particles = o->AddComponent<engine::ParticleSystem>();
    particles->playOnAwake = false;
    o->AddComponent<PollenParticles>();
    Step(1);
    rig.car->velocity = 6.0f;  // above half of 10
    Step(1);
    EXPECT_TRUE(particles->isPlaying());
    auto* marker = engine::GameObject::Create("Tunnel")->AddComponent<TunnelMarker>();
    // Puts the marker into the static list directly instead of driving into a tunnel. The speed is
    // raised to 10 at the same time, so the tunnel alone can be what stops the pollen.
    TunnelMarker::touchingMarkers.push_back(marker);
    rig.car->velocity = 10.0f;
    Step(1);
    EXPECT_FALSE(particles->isPlaying());
    // Empties the static list so that the last check rests on the low speed, and no marker is left
    // behind for later tests.
    TunnelMarker::touchingMarkers.clear();
    rig.car->velocity = 4.0f;
    Step(1);
    EXPECT_FALSE(particles->isPlaying());
}

TEST_F(BusEffectsTest, EngineSoundFollowsTheSpeedAndEventsPlayTheirSounds) {
    auto* o = engine::GameObject::Create("Sounds");
    auto* sounds = o->AddComponent<BusSounds>();
    auto* stationary = engine::GameObject::Create("Stationary");
    sounds->stationarySound = Source(stationary, true);
    // The volume control shares an object with the stationary sound, whose volume it scales.
    auto* control = stationary->AddComponent<AudioVolumeControl>();
    sounds->drivingSound = Source(engine::GameObject::Create("Driving"), true);
    sounds->crashSound = Source(engine::GameObject::Create("Crash"));
    sounds->doorSound = Source(engine::GameObject::Create("Door"));
    sounds->bumpSound = Source(engine::GameObject::Create("Bump"));
    Step(2);
    // Stops the car's own update from changing the velocity that the test sets by hand.
    rig.car->SetEnabled(false);
    EXPECT_TRUE(sounds->stationarySound->isPlaying());
    EXPECT_FLOAT_EQ(sounds->stationarySound->pitch, 0.8f);
    EXPECT_FLOAT_EQ(control->GetRelativeVolume(), 0.3f);
    rig.car->velocity = 10.0f;
    Step(1);
    // Between standstill and a velocity of 10 the pitch climbs from 0.8 to 1.5 while the relative
    // volume drops from 0.3 to 0.2.
    EXPECT_FLOAT_EQ(sounds->stationarySound->pitch, 1.5f);
    EXPECT_FLOAT_EQ(control->GetRelativeVolume(), 0.2f);

    rig.bus->onCrash.Raise();
    EXPECT_TRUE(sounds->crashSound->isPlaying());
    rig.bus->ShakeFromBump();
    EXPECT_TRUE(sounds->bumpSound->isPlaying());

    auto* situation = engine::GameObject::Create("Stop")->AddComponent<StopSituation>();
    // Stopping at a normal situation must keep the door silent. The same object is then turned
    // into a bus stop, so the type is the only difference.
    situation->situationType = StopSituation::SituationType::Normal;
    StopSituation::onBusStoppedAny.Raise(situation);
    EXPECT_FALSE(sounds->doorSound->isPlaying());
    situation->situationType = StopSituation::SituationType::BusStop;
    StopSituation::onBusStoppedAny.Raise(situation);
    EXPECT_TRUE(sounds->doorSound->isPlaying());
}

// Adds a nitro with its own camera and a looping sound to the bus rig. The base SetUp has to run
// first, because it registers the classes and builds the bus.
class NitroTest : public BusEffectsTest {
protected:
    void SetUp() override {
        BusEffectsTest::SetUp();
        auto* camObject = engine::GameObject::Create("RearCam");
        camera = camObject->AddComponent<engine::Camera>();
        auto* o = engine::GameObject::Create("Nitro");
        nitro = o->AddComponent<BusNitro>();
        nitro->ownCamera = camera;
        nitro->sound = Source(o, true);
        volume = o->AddComponent<AudioVolumeControl>();
        Step(1);
    }
    // A swipe of `length` at `degrees` from straight up, begun `elapsed` seconds ago.
    bool Swipe(float degrees, float length, float elapsed) {
        nitro->swipeStartPosition = Vector3(0, 0, 1);
        // Puts the start in the past instead of stepping frames, so a case can use any duration
        // without moving the bus.
        nitro->swipeStartTime = engine::Time::time() - elapsed;
        // The angle runs clockwise from up, so sine gives x and cosine gives y: 0 degrees ends at
        // (0, length) and 180 degrees at (0, -length).
        const float a = degrees * engine::Mathf::Deg2Rad;
        return nitro->TryBoost(Vector3(std::sin(a) * length, std::cos(a) * length, 1));
    }
    engine::Camera* camera = nullptr;
    BusNitro* nitro = nullptr;
    AudioVolumeControl* volume = nullptr;
};

struct SwipeCase {
    const char* name;
    float degrees;
    float length;
    float elapsed;
    float aiDistance;  // 0: no AI car
    bool cameraOn;
    bool boosts;
};

// Apart from the camera row, each condition has a case on both sides of its limit while the rest
// stay valid: 19.5 and 21 degrees, 0.29 and 0.31 s, lengths 0.2 and 0.05, and an AI car at 20 and
// 40 units.
const SwipeCase kSwipeCases[] = {
    {"StraightUpQuick", 0, 0.2f, 0.1f, 0, true, true},
    {"JustInsideTheAngle", 19.5f, 0.2f, 0.1f, 0, true, true},
    {"TooSlanted", 21, 0.2f, 0.1f, 0, true, false},
    {"Downwards", 180, 0.2f, 0.1f, 0, true, false},
    {"JustInTime", 0, 0.2f, 0.29f, 0, true, true},
    {"TooSlow", 0, 0.2f, 0.31f, 0, true, false},
    {"TooShort", 0, 0.05f, 0.1f, 0, true, false},
    {"AICarNear", 0, 0.2f, 0.1f, 20, true, false},
    {"AICarFar", 0, 0.2f, 0.1f, 40, true, true},
    {"CameraOff", 0, 0.2f, 0.1f, 0, false, false},
};

class SwipeTest : public NitroTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(SwipeTest, BoostsOnlyOnAQuickUpwardSwipe) {
    const SwipeCase& c = GetParam();
    if (c.aiDistance > 0) {
        auto* ai = engine::GameObject::Create("AICar");
        // Placed relative to the bus, so the gap is exactly the distance in the table.
        ai->transform()->SetPosition(rig.root->transform()->position() + Vector3(0, 0, c.aiDistance));
        BusNitro::aiCarTransform = ai->transform();
    }
    camera->SetEnabled(c.cameraOn);
    EXPECT_EQ(Swipe(c.degrees, c.length, c.elapsed), c.boosts);
    EXPECT_EQ(rig.bus->boosting, c.boosts);
    EXPECT_EQ(nitro->sound->isPlaying(), c.boosts);
    // The transform is static and would carry over to the next case. The checks above do not abort
    // the test, so this reset is reached even when one fails.
    BusNitro::aiCarTransform = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Table, SwipeTest, ::testing::ValuesIn(kSwipeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NitroTest, SwipeBegunOnAnotherTouchableNeverBoosts) {
    auto* other = engine::GameObject::Create("Button")->AddComponent<InputDetectorBehaviour>();
    auto record = std::make_shared<InputDetectorTouch>();
    record->source = other;
    record->position = engine::Vector2(100, 100);
    nitro->OnTouchAnywhere(engine::Value::FromRecord(record));
    // A start time of minus infinity makes the elapsed time infinite, so no time limit can be met.
    EXPECT_EQ(nitro->swipeStartTime, -std::numeric_limits<float>::infinity());
    nitro->swipeStartPosition = Vector3(0, 0, 1);
    // Straight up and long enough to boost otherwise, so the refusal comes from where the touch
    // began.
    EXPECT_FALSE(nitro->TryBoost(Vector3(0, 1, 1)));
    EXPECT_FALSE(rig.bus->boosting);
}

TEST_F(NitroTest, PitchRisesUntilTwoSecondsAfterTheLastBoostThenFades) {
    nitro->pitchPerSecond = 0.5f;
    ASSERT_TRUE(Swipe(0, 0.2f, 0.0f));
    // One second passes before the second boost, which has to restart the two-second period.
    Step(50);
    ASSERT_TRUE(Swipe(0, 0.2f, 0.0f));
    // This is 2.9 s after the first boost but 1.9 s after the second. The pitch can still be
    // rising only if the later boost counts.
    Step(95);  // 1.9 s after the second boost
    const float p1 = nitro->sound->pitch;
    // Three more frames reach 1.96 s, still inside the period, so the pitch must have gone up.
    Step(3);
    const float p2 = nitro->sound->pitch;
    EXPECT_GT(p2, p1);
    // Now 2.16 s after the last boost: pitch and volume have both begun to fall.
    Step(10);
    EXPECT_LT(nitro->sound->pitch, p2);
    EXPECT_LT(volume->GetRelativeVolume(), 1.0f);
    Step(150);  // faded out
    EXPECT_FALSE(nitro->sound->isPlaying());
}

}  // namespace
