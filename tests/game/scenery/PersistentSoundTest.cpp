/*
 * Moves a bus along the z axis and checks that a sound runs only while the bus is within the
 * source's maximum distance. The source stands at z = 100 with a range of 30, so the bus is in
 * range from z = 70 on. BusAt sets the position and then steps once, because the sound reacts
 * during a frame.
 */
#include "game/scenery/PersistentSound.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/GameClasses.h"
#include "game/vehicles/Bus.h"
#include "tests/testing/WorldFixture.h"

using namespace engine;

namespace {

class PersistentSoundTest : public WorldTest {
protected:
    PersistentSoundTest() {
        RegisterGameClasses();
        bus = GameObject::Create("Bus");
        bus->AddComponent<Bus>();
        GameObject* o = GameObject::Create("River");
        o->transform()->SetPosition(Vector3(0, 0, 100));
        source = o->AddComponent<AudioSource>();
        source->SetClip(AudioClip::Create("water", 44100 * 10, 1, 44100));
        // Set so that the silence in the first check is the component's doing and not just a
        // source nobody started.
        source->playOnAwake = true;
        source->maxDistance = 30;
        o->AddComponent<PersistentSound>()->sound = source;
    }
    void BusAt(float z) {
        bus->transform()->SetPosition(Vector3(0, 0, z));
        Step();
    }
    GameObject* bus = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(PersistentSoundTest, PlaysWithinItsMaximumDistanceAndRestartsFromTheBeginning) {
    BusAt(0);
    EXPECT_FALSE(source->isPlaying()) << "stopped at start, the bus is 100 away";
    BusAt(70);
    EXPECT_TRUE(source->isPlaying()) << "exactly at the maximum distance";
    // 50 steps are one second, a tenth of the clip.
    Step(50);
    EXPECT_GT(source->time(), 0.5f);
    const float played = source->time();
    BusAt(80);
    EXPECT_GT(source->time(), played) << "plays on while the bus stays near";
    BusAt(40);
    EXPECT_FALSE(source->isPlaying()) << "60 away";
    BusAt(90);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_LT(source->time(), 0.1f) << "from its start again";
}

}  // namespace
