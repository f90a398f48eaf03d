/*
 * Checks how a bus stop puts out an animal, selects one of its stop situations and lets the bus go
 * again. Attaching the patch brings the stop down to it and puts one animal from the pool on a
 * random place; detaching sends back an animal that still waits. For the bus, driving in makes one
 * situation current, the end of stopping starts the seating game, and the end of that game
 * releases the bus. Stops in a test share the pool and the game, so one must not react to what
 * belongs to another.
 */
#include "game/situations/BusStop.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/passengers/DrivingGameAnimal.h"
#include "game/passengers/DrivingGameAnimalPool.h"
#include "game/road/Patch.h"
#include "game/situations/BusStopAnimalSpot.h"
#include "game/situations/StopSituation.h"
#include "minigames/seating/Minigame1Seating.h"
#include "minigames/seating/Seat.h"
#include "tests/game/passengers/PassengerFixture.h"

namespace passenger_test {
namespace {

using State = DrivingGameAnimal::State;
using engine::Vector3;

class BusStopTest : public PassengerTest {
public:
    void SetUp() override {
        MakeBus();
        MakeSeatingGame();
        MakePool(2, 2);
    }
    // Counts animals in the waiting state and not just occupied places; an empty place returns
    // null.
    static int Waiting(BusStop* stop) {
        int n = 0;
        for (BusStopAnimalSpot* s : stop->GetAnimalSpots())
            if (DrivingGameAnimal* a = s->GetAnimal(); a && a->GetState() == State::WaitingForBus)
                ++n;
        return n;
    }
    StopSituation* Situation(BusStop* stop, int i) { return stop->situations[static_cast<size_t>(i)].Get(); }
};

TEST_F(BusStopTest, HiddenUntilItsPatchIsAttachedThenOneAnimalWaits) {
    BusStop* stop = MakeStop(3);
    Start();
    const Vector3 patchAt = stop->GetPatch()->transform()->position();
    // Until it is attached the stop stands 5000 units above its patch; attaching takes that offset
    // away.
    EXPECT_NEAR(stop->transform()->position().y - patchAt.y, 5000.0f, 1e-2f);
    EXPECT_EQ(Waiting(stop), 0);
    Attach(stop, true);
    EXPECT_NEAR(stop->transform()->position().y - patchAt.y, 0.0f, 1e-3f);
    EXPECT_TRUE(stop->activated);
    EXPECT_EQ(Waiting(stop), 1);
    for (BusStopAnimalSpot* s : stop->GetAnimalSpots()) {
        if (DrivingGameAnimal* a = s->GetAnimal()) {
            EXPECT_NEAR(a->transform()->localScale().x, 1.8f, 1e-5f);
        }
    }
    EXPECT_EQ(CountErrors(), 0);
}

TEST_F(BusStopTest, EveryPlaceIsChosenAboutEquallyOftenAndNeverMoreThanOneAnimal) {
    BusStop* stop = MakeStop(3);
    Start();
    std::map<BusStopAnimalSpot*, int> chosen;
    // With three places, 300 of 900 rounds are expected for one of them. The standard deviation is
    // about 14, so the tolerance of 60 is more than four of them and an even draw very rarely
    // falls outside.
    const int rounds = 900;
    for (int i = 0; i < rounds; ++i) {
        Attach(stop, true);
        ASSERT_EQ(Waiting(stop), 1);
        for (BusStopAnimalSpot* s : stop->GetAnimalSpots())
            if (s->GetAnimal())
                ++chosen[s];
        Attach(stop, false);
        ASSERT_EQ(Waiting(stop), 0);
    }
    ASSERT_EQ(chosen.size(), 3u);
    for (auto& [spot, n] : chosen) EXPECT_NEAR(n, rounds / 3, 60) << spot->gameObject()->name();
    // Parking returned every animal: nothing was made beyond the first two groups.
    EXPECT_EQ(DrivingGameAnimalPool::availableAnimals.size(), 2u);
}

TEST_F(BusStopTest, ParkingSendsBackOnlyTheAnimalThatStillWaitsThere) {
    BusStop* stop = MakeStop(1);
    Start();
    Attach(stop, true);
    BusStopAnimalSpot* spot = stop->GetAnimalSpots()[0];
    DrivingGameAnimal* waiting = spot->GetAnimal();
    ASSERT_NE(waiting, nullptr);
    // It boarded the bus since: the parked stop must not pull it out of its seat.
    waiting->SitInBus(seats[0], true);
    Attach(stop, false);
    EXPECT_EQ(waiting->GetState(), State::InBus);
    EXPECT_EQ(seats[0]->GetAnimal(), waiting);
    EXPECT_EQ(spot->GetAnimal(), nullptr);
    // A later attachment puts out another animal, never the seated one.
    Attach(stop, true);
    ASSERT_NE(spot->GetAnimal(), nullptr);
    EXPECT_NE(spot->GetAnimal(), waiting);
}

TEST_F(BusStopTest, TouchingOrPullingIntoOneSituationSwitchesTheOthersOff) {
    BusStop* stop = MakeStop(1, 3);
    Start();
    Attach(stop, true);
    Situation(stop, 1)->onBusTouch.Raise(Situation(stop, 1));
    EXPECT_FALSE(Situation(stop, 0)->on);
    EXPECT_TRUE(Situation(stop, 1)->on);
    EXPECT_FALSE(Situation(stop, 2)->on);
    int drivingIn = 0;
    stop->onBusDrivingIn.Add(stop, "count", [&](BusStop* s) {
        EXPECT_EQ(s, stop);
        ++drivingIn;
    });
    // Situation 2 is off since the touch, yet pulling in there makes it the current one and
    // switches 1 off.
    Situation(stop, 2)->DriveInBus();
    EXPECT_EQ(drivingIn, 1);
    EXPECT_EQ(stop->stopSituation.Get(), Situation(stop, 2));
    EXPECT_FALSE(Situation(stop, 1)->on);
}

TEST_F(BusStopTest, OnlyTheStopWhereTheBusStandsReleasesItAndOnlyOnce) {
    BusStop* here = MakeStop(1);
    BusStop* there = MakeStop(1);
    Start();
    Attach(here, true);
    Attach(there, true);
    int releasedHere = 0, releasedThere = 0;
    Situation(here, 0)->onBusRelease.Add(here, "count", [&] { ++releasedHere; });
    Situation(there, 0)->onBusRelease.Add(there, "count", [&] { ++releasedThere; });
    // DriveInBus makes this the stop where the bus is; the end of the seating game concerns only
    // that stop, although both are attached.
    Situation(here, 0)->DriveInBus();
    Situation(here, 0)->EndStoppingSequence();  // the bus stands: the seating game starts
    EXPECT_TRUE(here->IsInSituation());
    EXPECT_FALSE(there->IsInSituation());
    ASSERT_TRUE(game->IsPlaying());
    // The end is reported three times, but only the first report may release the bus, since the
    // stop is no longer in its situation afterwards.
    game->End();
    game->End();
    game->onSeatingGameEnded.Raise();
    EXPECT_EQ(releasedHere, 1);
    EXPECT_EQ(releasedThere, 0);
    EXPECT_FALSE(here->IsInSituation());
}

TEST_F(BusStopTest, AFreshDriveChoosesASituationWithTheRoundingDrawsWeights) {
    // Rounding an even draw from 0 to n - 1 gives the end values half the share of an inner one.
    // For three situations, 0 to 0.5 becomes 0, 0.5 to 1.5 becomes 1 and 1.5 to 2 becomes 2, hence
    // 0.25, 0.5 and 0.25.
    const struct {
        int situations;
        std::vector<double> share;
    } cases[] = {{2, {0.5, 0.5}}, {3, {0.25, 0.5, 0.25}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.situations);
        BusStop* stop = MakeStop(1, c.situations);
        Start();
        std::vector<int> count(static_cast<size_t>(c.situations), 0);
        // i is captured by value because the listener runs after this loop variable is gone; count
        // outlives the draws and is taken by reference.
        for (int i = 0; i < c.situations; ++i)
            Situation(stop, i)->onBusDrivingIn.Add(
                stop, "count" + std::to_string(i),
                [&count, i](StopSituation*) { ++count[static_cast<size_t>(i)]; });
        const int rounds = 800;
        for (int r = 0; r < rounds; ++r) stop->ImmediateDriveIn();
        for (int i = 0; i < c.situations; ++i)
            EXPECT_NEAR(count[static_cast<size_t>(i)], c.share[static_cast<size_t>(i)] * rounds, 60) << i;
    }
}

TEST_F(BusStopTest, AStopWithoutPlacesOrSituationsSaysSoAndStaysEmpty) {
    BusStop* noPlaces = MakeStop(0, 1);
    BusStop* noSituations = MakeStop(1, 0);
    Start();
    // Missing places are already reported by the start, before the patch is attached.
    EXPECT_EQ(CountLog("has no waiting place"), 1);
    Attach(noPlaces, true);
    EXPECT_EQ(Waiting(noPlaces), 0);
    noSituations->ImmediateDriveIn();
    EXPECT_EQ(CountLog("has no stop situation"), 1);
}

TEST_F(BusStopTest, ItsListOfPlacesIsACopy) {
    BusStop* stop = MakeStop(2);
    Start();
    auto spots = stop->GetAnimalSpots();
    spots.clear();
    EXPECT_EQ(stop->GetAnimalSpots().size(), 2u);
}

}  // namespace
}  // namespace passenger_test
