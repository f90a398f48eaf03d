#pragma once
// The passenger world with one bus stop whose animal waits, and the steps of a visit.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/passengers/DrivingGameAnimal.h"
#include "game/passengers/DrivingGameAnimalPool.h"
#include "game/situations/BusStop.h"
#include "game/situations/BusStopAnimalSpot.h"
#include "game/situations/StopSituation.h"
#include "game/vehicles/Bus.h"
#include "minigames/seating/Minigame1Seating.h"
#include "minigames/seating/Seat.h"
#include "minigames/seating/SeatingCamera.h"
#include "minigames/seating/SeatingGameDrag.h"
#include "minigames/seating/SeatingGameWaitingSpot.h"
#include "tests/game/passengers/PassengerFixture.h"

namespace passenger_test {

class SeatingTest : public PassengerTest {
public:
    using State = DrivingGameAnimal::State;
    using GameObject = engine::GameObject;

    void Build(int seatCount = 3) {
        MakeBus(seatCount);
        MakeSeatingGame();
        MakePool(2, 3);
        stop = MakeStop(1);
        Start();
        Attach(stop, true);
        waiting = stop->GetAnimalSpots()[0]->GetAnimal();
    }
    // The bus has stopped at the stop: the game starts.
    void BusStops() {
        StopSituation* s = stop->situations[0].Get();
        s->DriveInBus();
        s->EndStoppingSequence();
    }
    // Runs frames until the animal is in the state (at most `seconds`).
    bool RunUntil(DrivingGameAnimal* a, State state, float seconds = 20.0f) {
        for (int i = 0; i < static_cast<int>(seconds / kFrameDt); ++i) {
            if (a->GetState() == state)
                return true;
            Step();
        }
        return a->GetState() == state;
    }
    SeatingGameDrag* Drag(DrivingGameAnimal* a) const {
        return a->gameObject()->GetComponent<SeatingGameDrag>();
    }
    engine::Vector2 Screen(const engine::Vector3& world) const {
        const engine::Vector3 s = bus->seatingCamera->GetCamera()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    BusStop* stop = nullptr;
    DrivingGameAnimal* waiting = nullptr;
};

}  // namespace passenger_test
