/*
 * Drives one pooled animal through its states and checks what its graphic shows: the clip that
 * plays, the curious voice and the flag that turns the in-bus light collection on. SetUp builds
 * the bus, seating game, pool and stop, steps them into life and then takes the animal, so the
 * tests work on started objects. The later tests check how a cheer gives way to the pose beneath
 * it, and what happens when handlers edit the state event while it is being raised.
 */
#include "game/passengers/DrivingGameAnimalGraphic.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "game/passengers/DrivingGameAnimal.h"
#include "game/passengers/DrivingGameAnimalAudio.h"
#include "game/passengers/DrivingGameAnimalAudioSet.h"
#include "game/passengers/DrivingGameAnimalPool.h"
#include "game/situations/BusStop.h"
#include "game/situations/BusStopAnimalSpot.h"
#include "game/vehicles/Bus.h"
#include "minigames/seating/Minigame1Seating.h"
#include "minigames/seating/Seat.h"
#include "minigames/seating/SeatingGameWaitingSpot.h"
#include "tests/game/passengers/PassengerFixture.h"

namespace passenger_test {
namespace {

using State = DrivingGameAnimal::State;
using engine::Vector3;

class DrivingGameAnimalGraphicTest : public PassengerTest {
public:
    void SetUp() override {
        MakeBus();
        MakeSeatingGame();
        // Two groups are made up front, so the request for group 1 below finds its animal without
        // growing the pool.
        MakePool(1, 2);
        stop = MakeStop(2);
        Start();
        animal = DrivingGameAnimalPool::GetAnimal(0, 1);
        ASSERT_NE(animal, nullptr);
        graphic = animal->GetComponent<DrivingGameAnimalGraphic>();
        set = animal->GetComponent<DrivingGameAnimalAudioSet>();
    }
    bool Playing(const char* clip) const { return graphic->GetAnimation()->IsPlaying(clip); }

    BusStop* stop = nullptr;
    DrivingGameAnimal* animal = nullptr;
    DrivingGameAnimalGraphic* graphic = nullptr;
    DrivingGameAnimalAudioSet* set = nullptr;
};

TEST_F(DrivingGameAnimalGraphicTest, EachStateHasItsClipItsVoiceAndItsLook) {
    struct Case {
        const char* name;
        std::function<void(DrivingGameAnimalGraphicTest&)> op;
        const char* clip;
        const char* voice;  // the audio set's source that plays, or none
        bool inBusLook;
    };
    // The cases run in order on the same animal and build on each other: the walk in comes before
    // the wait for a seat, and the last case has to switch the in-bus look off again.
    const Case cases[] = {
        {"waiting at the stop", [](auto& t) { t.animal->WaitForBusAt(t.stop->GetAnimalSpots()[0], true); },
         "stand", nullptr, false},
        {"walking in",
         [](auto& t) {
             t.animal->WalkIntoBusAndWait(Vector3(1, 0, 0), t.bus->GetSeatingGameWaitSpots()[0].Get());
         },
         "stand", nullptr, true},
        {"waiting for a seat", [](auto& t) { t.animal->OnWalkedIntoBus(); }, "stand", "curious", true},
        {"held", [](auto& t) { t.animal->FloatAt(Vector3(0, 1, 0)); }, "hold", nullptr, true},
        {"dropped", [](auto& t) { t.animal->SitInBus(t.seats[0], false); }, "sit", nullptr, true},
        {"seated, no game", [](auto& t) { t.animal->SetSitState(); }, "sitting", nullptr, true},
        {"back at a stop", [](auto& t) { t.animal->WaitForBusAt(t.stop->GetAnimalSpots()[1], true); },
         "stand", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Silence what the previous case left sounding, so that the check sees only what this
        // operation starts.
        for (auto* s :
             {set->happy.Get(), set->walk.Get(), set->curious.Get(), set->cheer.Get(), set->bye.Get()})
            s->Stop();
        c.op(*this);
        // The voice is checked before any stepping, because the fixture's tones last 0.2 s and
        // would be over after the 0.3 s run below.
        if (c.voice) {
            EXPECT_TRUE(set->curious->isPlaying());
        } else {
            EXPECT_FALSE(set->curious->isPlaying());
        }
        Step(15);  // past the 0.2 s fades
        EXPECT_TRUE(Playing(c.clip)) << c.clip;
        EXPECT_EQ(graphic->updateLightCollector, c.inBusLook);
    }
}

TEST_F(DrivingGameAnimalGraphicTest, ACheerReturnsToTheStandingOrSeatedPose) {
    animal->WaitForBusAt(stop->GetAnimalSpots()[0], true);
    graphic->Cheer(true);
    Step(5);
    EXPECT_TRUE(Playing("cheerStand"));
    // With the 5 frames above this makes 45 frames, or 0.9 s. The return starts at 0.6 s and its
    // 0.2 s fade ends at 0.8 s, so the cheer has gone completely.
    Step(40);  // 0.8 s cheer, back 0.2 s before its end
    EXPECT_TRUE(Playing("stand"));
    EXPECT_FALSE(Playing("cheerStand"));
    // A state change in between cancels the return.
    graphic->Cheer(false);
    animal->FloatAt(Vector3(0, 1, 0));
    // Two seconds is well past the length of either cheer clip, so a return that was still pending
    // would have replaced the hold by now.
    Step(100);
    EXPECT_TRUE(Playing("hold"));
}

// Handlers that change the subscriptions while the animal raises its event.
TEST_F(DrivingGameAnimalGraphicTest, HandlersAddedOrRemovedDuringAStateChangeWaitForTheNextOne) {
    int first = 0, second = 0, late = 0;
    engine::GameObject* a = engine::GameObject::Create("a");
    engine::GameObject* b = engine::GameObject::Create("b");
    animal->onAnimalStateChanged.Add(a, "first", [&](DrivingGameAnimal*) {
        ++first;
        // The removal counts at once, within the running raise, so "second" stays at 0. The
        // handler added next has to wait for another raise.
        animal->onAnimalStateChanged.Remove(b, "second");
        animal->onAnimalStateChanged.Add(a, "late", [&](DrivingGameAnimal*) { ++late; });
    });
    animal->onAnimalStateChanged.Add(b, "second", [&](DrivingGameAnimal*) { ++second; });
    animal->FloatAt(Vector3(0, 1, 0));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(late, 0);
    // Floating again raises the event although the state stays the same. The "late" handler added
    // in the first raise runs now, while the one added during this raise does not, which gives 1.
    animal->FloatAt(Vector3(0, 1, 0));
    EXPECT_EQ(late, 1);
}

}  // namespace
}  // namespace passenger_test
