/*
 * Checks a marker volume that plays a plank sound for each stretch of bridge the bus covers inside
 * it. The tests move the bus by hand and call the trigger handlers in place of the physics step;
 * the marker then decides during the next frame whether to ask the pool for a sound. Distance is
 * measured from the entry point at first, and from the place of the last sound after that.
 */
#include "game/scenery/BridgeMarker.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/GameClasses.h"
#include "game/vehicles/Bus.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/audio/AudioPool.h"

using namespace engine;

namespace {

class BridgeMarkerTest : public WorldTest {
protected:
    BridgeMarkerTest() {
        RegisterGameClasses();
        GameObject* busObject = GameObject::Create("Bus");
        busCollider = busObject->AddComponent<BoxCollider>();
        busObject->AddComponent<Bus>();
        bus = busObject->transform();
        pool = GameObject::Create("Pool")->AddComponent<AudioPool>();
        GameObject* m = CreatePrimitive(PrimitiveType::Cube, Color(1, 0, 0), "Planks");
        marker = m->AddComponent<BridgeMarker>();
        marker->pool = pool;
        marker->audioClip =
            AudioClip::Create("plank", 441000, 1, 44100);  // 10 s: a played plank stays playing
        Step();
    }
    // One frame with the bus at z, inside the volume (the physics step reports it).
    void InsideAt(float z) {
        bus->SetPosition(Vector3(0, 0, z));
        marker->OnTriggerStay(busCollider);
        Step();
    }
    // Since a clip lasts 10 s and the tests run for well under a second, the sources playing now
    // equal the sounds started so far. Empty entries in a pool list are skipped.
    int Plays() {
        int n = 0;
        for (auto& [clip, list] : pool->clip2list)
            for (auto& s : list) n += s && s->isPlaying() ? 1 : 0;
        return n;
    }

    Transform* bus = nullptr;
    BoxCollider* busCollider = nullptr;
    AudioPool* pool = nullptr;
    BridgeMarker* marker = nullptr;
};

TEST_F(BridgeMarkerTest, ItsOwnRendererIsHidden) {
    EXPECT_FALSE(marker->GetComponent<MeshRenderer>()->enabled());
}

TEST_F(BridgeMarkerTest, OnePlankSoundPerBeamOfTravelTheFirstOneBeamBeyondTheEntryPoint) {
    // Raised well above the six sounds expected, so that the pool's limit cannot hide one.
    pool->maxPlaying = 100;
    bus->SetPosition(Vector3(0, 0, 10));
    marker->OnTriggerEnter(busCollider);
    // 0.125 a frame: a beam (more than 0.5) is passed at every fifth frame.
    for (int i = 1; i <= 4; ++i) InsideAt(10 + 0.125f * static_cast<float>(i));
    EXPECT_EQ(Plays(), 0) << "exactly one beam from the entry point";
    InsideAt(10 + 0.625f);
    EXPECT_EQ(Plays(), 1);
    // Sounds come at frames 5, 10, 15, 20, 25 and 30, since 5 * 0.125 = 0.625 is the first step
    // beyond 0.5.
    for (int i = 6; i <= 30; ++i) InsideAt(10 + 0.125f * static_cast<float>(i));
    EXPECT_EQ(Plays(), 6);
}

TEST_F(BridgeMarkerTest, OnlyFramesWhoseContactStepFoundTheBusInsidePlay) {
    bus->SetPosition(Vector3(0, 0, 0));
    marker->OnTriggerEnter(busCollider);
    InsideAt(0.4f);
    EXPECT_EQ(Plays(), 0) << "0.4 is within a beam";
    bus->SetPosition(Vector3(0, 0, 1.0f));  // a beam on, but no physics step saw the bus inside
    Step();
    EXPECT_EQ(Plays(), 0);
    // The distance from the entry point is more than three beams, yet one frame gives one sound.
    // It is placed where the bus is, not at the marker.
    InsideAt(1.6f);
    EXPECT_EQ(Plays(), 1) << "1.6 beyond the entry point";
    EXPECT_EQ(pool->clip2list.begin()->second[0]->transform()->position(), Vector3(0, 0, 1.6f));
}

TEST_F(BridgeMarkerTest, AFullPoolPlaysNothing) {
    // A move of 2.0 is more than a beam, so only the limit of 0 can keep this silent.
    pool->maxPlaying = 0;
    bus->SetPosition(Vector3(0));
    marker->OnTriggerEnter(busCollider);
    InsideAt(2.0f);
    EXPECT_EQ(Plays(), 0);
}

}  // namespace
