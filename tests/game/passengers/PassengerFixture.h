#pragma once
// A small driving world for the passenger tests: a bus with seats, waiting spots, door
// points, a drag area and a seating camera; the seating game's controller; a pool of
// plain animal templates; bus stops on bare patches.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "tests/testing/WorldFixture.h"

class Bus;
class BusStop;
class DrivingGameAnimal;
class DrivingGameAnimalPool;
class Minigame1Seating;
class Patch;
class Seat;
class StopSituation;

namespace passenger_test {

class PassengerTest : public WorldTest {
public:
    PassengerTest();

    // Seats 0..seats-1 in a row along the bus (x = 0.6, z = 1 - 1.2 k, at height 0.9),
    // waiting spots along x = 0, the door at x = 1.5.
    Bus* MakeBus(int seats = 3, int waitingSpots = 2);
    Minigame1Seating* MakeSeatingGame();
    // `templates` plain animal templates ("TestAnimal0", ...).
    DrivingGameAnimalPool* MakePool(int templates = 2, int preAllocate = 4);
    // A stop on its own patch with `spots` waiting places and `situations` situations.
    BusStop* MakeStop(int spots = 1, int situations = 1);
    // Builds what the builders made and starts it.
    void Start() { Step(2); }
    static void Attach(BusStop* stop, bool active);

    static int CountLog(const std::string& text);
    static int CountErrors();

    Bus* bus = nullptr;
    Minigame1Seating* game = nullptr;
    DrivingGameAnimalPool* pool = nullptr;
    std::vector<Seat*> seats;
};

}  // namespace passenger_test
