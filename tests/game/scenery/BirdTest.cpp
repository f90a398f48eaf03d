/*
 * Checks a bird that flies off when the bus touches its trigger volume or honks close by, and
 * returns to its perch once the bus is far away. The fixture builds bus, horn and bird with small
 * generated clips; the tests call the trigger handler or raise the horn event themselves and then
 * step frames. After a flight the bird waits with needReset set, and neither cause starts it again
 * until the reset.
 */
#include "game/scenery/Bird.h"

#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/GameClasses.h"
#include "game/controls/HornButton.h"
#include "game/vehicles/Bus.h"
#include "tests/testing/WorldFixture.h"

using namespace engine;

namespace {

class BirdTest : public WorldTest {
protected:
    // The collider sits on a child of the object that has the Bus, so the bird must recognise the
    // bus from a collider on another object.
    BirdTest() {
        RegisterGameClasses();
        GameObject* busObject = GameObject::Create("Bus");
        busCollider = GameObject::Create("Body", busObject->transform())->AddComponent<BoxCollider>();
        busObject->AddComponent<Bus>();
        bus = busObject->transform();
        horn = GameObject::Create("Horn")->AddComponent<HornButton>();

        GameObject* b = GameObject::Create("Bird");
        b->transform()->SetPosition(Vector3(0, 5, 50));
        // The flight: up and away in 2 s, the end event at 2 s.
        auto flight = AnimationClip::Create("Flight");
        // The curve starts at 5, the height at which the bird was placed, so the start of its path
        // and its perch are the same height.
        flight->SetCurve("", "localPosition.y", AnimationCurve::Linear(0, 5, 2, 30));
        flight->AddEvent(2.0f, "OnAnimationComplete");
        auto* anim = b->AddComponent<Animation>();
        anim->playAutomatically = false;
        anim->SetClip(flight);
        anim->AddClip(flight);
        b->AddComponent<SphereCollider>()->SetIsTrigger(true);
        GameObject* wingsObject = GameObject::Create("Wings", b->transform());
        auto flap = AnimationClip::Create("Flap");
        flap->SetCurve("", "localEulerAngles.z", AnimationCurve::Linear(0, -30, 0.2f, 30));
        flap->wrapMode = WrapMode::Loop;
        wings = wingsObject->AddComponent<Animation>();
        wings->playAutomatically = false;
        wings->SetClip(flap);
        wings->AddClip(flap);
        sound = b->AddComponent<AudioSource>();
        sound->SetClip(AudioClip::Create("flap", 4410, 1, 44100));
        bird = b->AddComponent<Bird>();
        bird->wingAnimation = wings;
        bird->flappingSound = sound;
        Step();
    }
    // Reads the bird's own flight animation; the wings have a separate player.
    bool Flying() const { return bird->GetComponent<Animation>()->isPlaying(); }
    void BusAt(float z) { bus->SetPosition(Vector3(0, 0, z)); }

    Transform* bus = nullptr;
    BoxCollider* busCollider = nullptr;
    HornButton* horn = nullptr;
    Animation* wings = nullptr;
    AudioSource* sound = nullptr;
    Bird* bird = nullptr;
};

TEST_F(BirdTest, TheBusEnteringItsVolumeMakesItFlyWithWingsAndSound) {
    bird->OnTriggerEnter(busCollider);
    EXPECT_TRUE(Flying());
    EXPECT_TRUE(wings->isPlaying());
    EXPECT_TRUE(sound->isPlaying());
    // 25 frames of 0.02 s are a quarter of the flight: 5 + 25 * 0.25 = 11.25.
    Step(25);
    EXPECT_GT(bird->transform()->position().y, 10.0f);
}

TEST_F(BirdTest, OtherCollidersLeaveItPerched) {
    auto* stone = GameObject::Create("Stone")->AddComponent<BoxCollider>();
    bird->OnTriggerEnter(stone);
    bird->OnTriggerEnter(nullptr);
    EXPECT_FALSE(Flying());
}

struct HornCase {
    const char* name;
    float busZ;
    bool flies;
};

class BirdHornTest : public BirdTest, public ::testing::WithParamInterface<HornCase> {};

TEST_P(BirdHornTest, AHonkMakesItFlyOnlyWithinHornFlyDistance) {
    BusAt(GetParam().busZ);
    horn->onHorn.Raise();
    EXPECT_EQ(Flying(), GetParam().flies);
}

// The bird is 5 up and 50 ahead: distance sqrt(25 + (50 - z)^2).
INSTANTIATE_TEST_SUITE_P(
    Distances, BirdHornTest,
    ::testing::Values(HornCase{"Near", 40.0f, true}, HornCase{"JustInside", 50.0f - 19.36f, true},
                      HornCase{"JustOutside", 50.0f - 19.4f, false}, HornCase{"Far", 0.0f, false}),
    [](const ::testing::TestParamInfo<HornCase>& i) { return std::string(i.param.name); });

TEST_F(BirdTest, AfterItsFlightItWaitsUntilTheBusIsFarThenSitsOnItsPerchAgain) {
    BusAt(45);
    bird->OnTriggerEnter(busCollider);
    Step(110);  // past the end event at 2 s
    EXPECT_TRUE(bird->needReset);
    EXPECT_FALSE(Flying());
    EXPECT_FALSE(wings->isPlaying());
    // No second flight while it waits.
    horn->onHorn.Raise();
    // With the bus 50 away this same call starts a flight in the first test, so here only the wait
    // can hold the bird down.
    bird->OnTriggerEnter(busCollider);
    EXPECT_FALSE(Flying());
    BusAt(50 - 150);
    Step();
    EXPECT_TRUE(bird->needReset) << "150 away is not far enough";
    BusAt(50 - 210);
    Step();
    EXPECT_FALSE(bird->needReset);
    EXPECT_NEAR(bird->transform()->position().y, 5.0f, 1e-3f) << "back at the start of its path";
    EXPECT_FALSE(Flying());
    BusAt(45);
    horn->onHorn.Raise();
    EXPECT_TRUE(Flying());
}

// The horn outlives the bird, so a listener left on the event would be called on a destroyed
// object.
TEST_F(BirdTest, ADestroyedBirdNoLongerHearsTheHorn) {
    Destroy(bird->gameObject());
    Step();
    EXPECT_EQ(horn->onHorn.Count(), 0);
    horn->onHorn.Raise();
}

}  // namespace
