/*
 * Plays the seating game at a bus stop: an animal boards, is dragged or tapped onto a free seat,
 * and the bus is given back. A test calls Build first, then seats passengers or adds listeners if
 * it needs them, and BusStops starts the game. Passengers placed by hand need
 * SeatingGameDrag::inBus set to match, because that count is static and the game carries on from
 * it. RunUntil and Step then move time on to the state that a test wants to see.
 */
#include "minigames/seating/Minigame1Seating.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "tests/minigames/seating/SeatingFixture.h"
#include "toolkit/input/InputDetectorBehaviour.h"

namespace passenger_test {
namespace {

class Minigame1SeatingTest : public SeatingTest {
public:
    int released = 0;
    // Call it after Build, which provides the stop. A game that ends must raise the event exactly
    // once.
    void CountReleases() {
        stop->situations[0]->onBusRelease.Add(stop, "count", [this] { ++released; });
    }
};

TEST_F(Minigame1SeatingTest, TheWaitingAnimalBoardsIsDraggedOntoASeatAndTheBusIsGivenBack) {
    Build();
    CountReleases();
    ASSERT_NE(waiting, nullptr);
    BusStops();
    EXPECT_TRUE(game->IsPlaying());
    EXPECT_FALSE(engine::Input::multiTouchEnabled());
    // To the last free waiting place, in through the door.
    EXPECT_EQ(waiting->GetState(), State::WalkingIntoBus);
    EXPECT_EQ(waiting->GetClaimedBusWaitingSpot(), bus->GetSeatingGameWaitSpots()[1].Get());
    // The animal counts as being in the bus from its first step towards it, not only once it sits.
    EXPECT_EQ(SeatingGameDrag::inBus, 1);
    ASSERT_TRUE(RunUntil(waiting, State::WaitingForSeat));
    EXPECT_TRUE(Drag(waiting)->seatingGameActive);

    // Take it a little above its feet and drag it over seat 1.
    SeatingGameDrag* drag = Drag(waiting);
    const engine::Vector3 grip = waiting->transform()->position() + engine::Vector3(0, 0.3f, 0);
    drag->TakeAt(0, grip);
    const engine::Vector3 seatAt = seats[1]->transform()->position();
    // Keeps the height of the grip, so the pointer moves level and the animal ends up above the
    // seat, with the same x and z.
    const engine::Vector3 over(seatAt.x, grip.y, seatAt.z);
    // The steps of the drag without frames in between: a frame drags to the pointer,
    // which no test input moves.
    for (int i = 1; i <= 10; ++i) {
        const engine::Vector3 p = grip + (over - grip) * (i / 10.0f);
        drag->DragTo(Screen(p));
        EXPECT_EQ(waiting->GetState(), State::Floating);
    }
    EXPECT_NEAR(waiting->transform()->position().x, seatAt.x, 0.05f);
    EXPECT_NEAR(waiting->transform()->position().z, seatAt.z, 0.05f);
    // Letting go claims the seat at once, before the animal has landed. The fall is over within
    // 0.55 s, and the game stays on for about another second before it ends.
    drag->LetGo();
    EXPECT_EQ(seats[1]->GetAnimal(), waiting);
    EXPECT_EQ(waiting->GetState(), State::FallingToSeat);
    Step(static_cast<int>(0.55f / kFrameDt));
    EXPECT_EQ(waiting->GetState(), State::InBus);
    EXPECT_TRUE(game->IsPlaying());
    Step(static_cast<int>(1.05f / kFrameDt));
    EXPECT_FALSE(game->IsPlaying());
    // Multi-touch was switched off when the game began and must come back with its end.
    EXPECT_TRUE(engine::Input::multiTouchEnabled());
    EXPECT_EQ(released, 1);
    EXPECT_EQ(CountLog("Minigame1Seating.End"), 1);
    EXPECT_EQ(CountErrors(), 0);
}

TEST_F(Minigame1SeatingTest, ATapOnAFreeSeatSeatsTheAnimalAndATapOnATakenOneDoesNothing) {
    Build();
    CountReleases();
    DrivingGameAnimal* seated = DrivingGameAnimalPool::GetAnimal(1, 2);
    ASSERT_NE(seated, nullptr);
    seated->SitInBus(seats[0], true);
    SeatingGameDrag::inBus = 1;
    // No passenger gets off in this run of the draw.
    BusStops();
    ASSERT_TRUE(RunUntil(waiting, State::WaitingForSeat));
    // The taken seat is tapped only if its passenger is still there, since the draw may send one
    // out when the bus stops.
    if (seats[0]->GetAnimal() == seated) {
        Seat::onAnySeatClick.Raise(seats[0]);
        EXPECT_EQ(waiting->GetState(), State::WaitingForSeat);
    }
    Seat::onAnySeatClick.Raise(seats[2]);
    EXPECT_EQ(seats[2]->GetAnimal(), waiting);
    // 1.6 s covers both the fall to the seat and the pause before the game ends.
    Step(static_cast<int>(1.6f / kFrameDt));
    EXPECT_FALSE(game->IsPlaying());
    EXPECT_EQ(released, 1);
}

TEST_F(Minigame1SeatingTest, AFullBusLetsExactlyOnePassengerOffAndTheNewOneSits) {
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        // A seed for each round varies who gets off from round to round, yet gives the same rounds
        // on every run.
        engine::Random::InitState(100 + round);
        Build(3);
        std::vector<DrivingGameAnimal*> passengers;
        for (int k = 0; k < 3; ++k) {
            // Asks for (0, 1), (1, 1) and (0, 2) as k goes from 0 to 2, so no pair is requested
            // twice.
            DrivingGameAnimal* a = DrivingGameAnimalPool::GetAnimal(k % 2, 1 + k / 2);
            ASSERT_NE(a, nullptr);
            a->SitInBus(seats[static_cast<size_t>(k)], true);
            passengers.push_back(a);
        }
        SeatingGameDrag::inBus = 3;
        BusStops();
        int leaving = 0;
        // The comparison gives 0 or 1, so the sum is the number of animals walking out.
        for (DrivingGameAnimal* a : passengers) leaving += a->GetState() == State::WalkingOutOfBus;
        EXPECT_EQ(leaving, 1);
        EXPECT_EQ(SeatingGameDrag::inBus, 3);  // one off, one on
        ASSERT_TRUE(RunUntil(waiting, State::WaitingForSeat));
        Seat* free = nullptr;
        for (Seat* s : seats)
            if (!s->GetAnimal())
                free = s;
        // All three seats were taken, so the free one is that of the passenger who left; it must
        // be empty by the time the new animal waits for a seat.
        ASSERT_NE(free, nullptr);
        Seat::onAnySeatClick.Raise(free);
        EXPECT_EQ(free->GetAnimal(), waiting);
        // Removing the root objects takes their children along. The frame after it comes before
        // the next Build, so that one round does not run into the next.
        for (GameObject* g : world.AllGameObjects())
            if (!g->transform()->parent())
                engine::Destroy(g);
        Step();
    }
}

TEST_F(Minigame1SeatingTest, WithFreeSeatsAtMostOnePassengerLeavesPerGame) {
    int games = 0, withExit = 0;
    for (int round = 0; round < 40; ++round) {
        engine::Random::InitState(500 + round);
        Build(5);
        for (int k = 0; k < 2; ++k)
            DrivingGameAnimalPool::GetAnimal(k, 2)->SitInBus(seats[static_cast<size_t>(k)], true);
        SeatingGameDrag::inBus = 2;
        BusStops();
        int leaving = 0;
        for (auto& a : DrivingGameAnimal::GetAllAnimals()) leaving += a->GetState() == State::WalkingOutOfBus;
        EXPECT_LE(leaving, 1);
        ++games;
        // At most one passenger leaves, so this counts games with an exit.
        withExit += leaving;
        for (GameObject* g : world.AllGameObjects())
            if (!g->transform()->parent())
                engine::Destroy(g);
        Step();
    }
    // 1 - 0.5^2 of the games, roughly.
    EXPECT_GT(withExit, games / 2);
    EXPECT_LT(withExit, games);
}

TEST_F(Minigame1SeatingTest, AtAStopWhereNobodyBoardsTheGameStillEnds) {
    Build();
    CountReleases();
    waiting->MakeAvailable();  // trimmed away, say
    BusStops();
    EXPECT_TRUE(game->IsPlaying());
    // With nobody to seat, the game ends by itself after about a second and still gives the bus
    // back.
    Step(static_cast<int>(1.1f / kFrameDt));
    EXPECT_FALSE(game->IsPlaying());
    EXPECT_EQ(released, 1);
}

TEST_F(Minigame1SeatingTest, ABusWithoutAFreeWaitingPlaceSaysSo) {
    Build();
    // With all the places claimed, the animal has nowhere to go in the bus and must stay at the
    // stop.
    for (auto& w : bus->GetSeatingGameWaitSpots()) w->Claim(DrivingGameAnimalPool::GetAnimal(1, 2));
    BusStops();
    EXPECT_EQ(CountLog("no free waiting place"), 1);
    EXPECT_EQ(waiting->GetState(), State::WaitingForBus);
}

TEST_F(Minigame1SeatingTest, SeatsListenForTapsAnywhereOnlyWhileTheGameIsOn) {
    Build();
    // Counts the entries instead of looking for one, so a seat that was added twice would show up
    // as 2.
    auto listening = [this](Seat* seat) {
        const auto& table = seat->clickArea->listenerTable();
        return std::count(table.begin(), table.end(), engine::Ref<engine::GameObject>(seat->gameObject()));
    };
    EXPECT_EQ(listening(seats[1]), 0);
    BusStops();
    EXPECT_EQ(listening(seats[1]), 1);
    game->End();
    EXPECT_EQ(listening(seats[1]), 0);
}

TEST_F(Minigame1SeatingTest, EndRunsOncePerGame) {
    Build();
    int ended = 0;
    game->onSeatingGameEnded.Add(game, "count", [&] { ++ended; });
    BusStops();
    game->End();
    // The game is already over here, so this call must not raise the event again.
    game->End();
    EXPECT_EQ(ended, 1);
}

}  // namespace
}  // namespace passenger_test
