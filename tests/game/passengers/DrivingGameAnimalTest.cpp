/*
 * Tests the passenger's state machine: each operation puts the animal into a state, sets its
 * scale, claims or gives up a place and raises the state event, and some states move on by
 * themselves after a time. SetUp lets the stop put out its own animal first, then takes a second
 * animal and the free place for the tests. The claims are two-sided, since the animal remembers
 * its place and the place remembers its animal, and several tests check that both sides stay in
 * step when animals move, share a place or return to the pool.
 */
#include "game/passengers/DrivingGameAnimal.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/passengers/DrivingGameAnimalPool.h"
#include "game/situations/BusStop.h"
#include "game/situations/BusStopAnimalSpot.h"
#include "game/vehicles/Bus.h"
#include "minigames/seating/Seat.h"
#include "minigames/seating/SeatingGameWaitingSpot.h"
#include "tests/game/passengers/PassengerFixture.h"

namespace passenger_test {
namespace {

using State = DrivingGameAnimal::State;
using engine::Vector3;

class DrivingGameAnimalTest : public PassengerTest {
public:  // the case table's operations reach in
    void SetUp() override {
        MakeBus();
        MakeSeatingGame();
        MakePool(1, 1);
        stop = MakeStop(2);
        Start();
        // Comes after Start because the stop reacts to its patch becoming active by placing an
        // animal, which needs the pool's groups to be filled.
        Attach(stop, true);
        // The stop put out one animal; take the other place for these tests.
        spot = stop->GetAnimalSpots()[0]->GetAnimal() ? stop->GetAnimalSpots()[1] : stop->GetAnimalSpots()[0];
        // Only group 0 is preallocated and the stop may have taken its animal, so this request
        // grows the pool by group 1.
        animal = DrivingGameAnimalPool::GetAnimal(0, 1);
        ASSERT_NE(animal, nullptr);
        // Counts each raise, including those that come later from timed changes of state.
        animal->onAnimalStateChanged.Add(animal, "count", [this](DrivingGameAnimal*) { ++events; });
    }
    SeatingGameWaitingSpot* WaitSpot(int i) const { return bus->GetSeatingGameWaitSpots()[i].Get(); }
    float Scale() const { return animal->transform()->localScale().x; }

    BusStop* stop = nullptr;
    BusStopAnimalSpot* spot = nullptr;
    DrivingGameAnimal* animal = nullptr;
    int events = 0;
};

TEST_F(DrivingGameAnimalTest, EachOperationSetsStateScaleClaimsAndRaisesItsEvents) {
    struct Case {
        const char* name;
        std::function<void(DrivingGameAnimalTest&)> op;
        // Zero checks the result straight after the call, before any frame has run.
        float seconds;  // run afterwards
        State state;
        float scale;
        // The claims expected afterwards. An animal holds at most one of the three in these cases,
        // as taking a new place gives up the old one.
        bool seat, stopSpot, busSpot;
        int events;
    };
    // The scale is 1.8 at the stop and 1.0 elsewhere. Operations that start a fall appear twice,
    // once right after the call and once after landing, where the second state has added a second
    // event.
    const Case cases[] = {
        {"wait at the stop", [](auto& t) { t.animal->WaitForBusAt(t.spot, true); }, 0, State::WaitingForBus,
         1.8f, false, true, false, 1},
        {"fall onto the stop", [](auto& t) { t.animal->WaitForBusAt(t.spot, false); }, 0,
         State::FallingToWait, 1.8f, false, true, false, 1},
        {"fall, then wait", [](auto& t) { t.animal->WaitForBusAt(t.spot, false); }, 1.2f,
         State::WaitingForBus, 1.8f, false, true, false, 2},
        {"walk in", [](auto& t) { t.animal->WalkIntoBusAndWait(Vector3(1, 0, 0), t.WaitSpot(1)); }, 0,
         State::WalkingIntoBus, 1.0f, false, false, true, 1},
        {"sit at once", [](auto& t) { t.animal->SitInBus(t.seats[1], true); }, 0, State::InBus, 1.0f, true,
         false, false, 1},
        {"drop on a seat", [](auto& t) { t.animal->SitInBus(t.seats[1], false); }, 0, State::FallingToSeat,
         1.0f, true, false, false, 1},
        {"drop, then seated", [](auto& t) { t.animal->SitInBus(t.seats[1], false); }, 0.6f, State::InBus,
         1.0f, true, false, false, 2},
        {"float twice",
         [](auto& t) {
             // Each call counts, even when the animal is already floating, so two calls raise two
             // events.
             t.animal->FloatAt(Vector3(0, 1, 0));
             t.animal->FloatAt(Vector3(0, 1, 1));
         },
         0, State::Floating, 1.0f, false, false, false, 2},
        {"back to the pool", [](auto& t) { t.animal->MakeAvailable(); }, 0, State::None, 1.0f, false, false,
         false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        animal->WaitForBusAt(spot, true);  // a known start: waiting, holding the place
        animal->MakeAvailable();
        // Reset only now, because the wait that set up the known start has raised an event of its
        // own.
        events = 0;
        c.op(*this);
        // The division is cut to whole frames: 0.6 s at 0.02 s a frame comes to about 30.
        if (c.seconds > 0)
            Step(static_cast<int>(c.seconds / kFrameDt));
        EXPECT_EQ(animal->GetState(), c.state) << ToString(animal->GetState());
        EXPECT_NEAR(Scale(), c.scale, 1e-5f);
        EXPECT_EQ(animal->GetClaimedSeat() != nullptr, c.seat);
        EXPECT_EQ(animal->GetClaimedBusStopSpot() != nullptr, c.stopSpot);
        EXPECT_EQ(animal->GetClaimedBusWaitingSpot() != nullptr, c.busSpot);
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(DrivingGameAnimalTest, TheBusDrivingIntoItsStopShrinksAWaitingAnimalToTheSituationScale) {
    animal->WaitForBusAt(spot, true);
    // Raised by hand in place of a moving bus. The waiting animal listens to its stop, so its
    // scale goes from 1.8 to 1.4.
    stop->onBusDrivingIn.Raise(stop);
    EXPECT_NEAR(Scale(), 1.4f, 1e-5f);
}

TEST_F(DrivingGameAnimalTest, WalksTakeThreeTimesTheDistanceOverTheWalkingSpeed) {
    // 6 units at speed 2: 9 s, plus the second's wait before walking in.
    const struct {
        bool in;
        float arriveAfter;
        State walking, arrived;
    } cases[] = {{true, 10.0f, State::WalkingIntoBus, State::WaitingForSeat},
                 {false, 9.0f, State::WalkingOutOfBus, State::None}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in ? "in" : "out");
        Seat* seat = seats[2];
        // Starts from a seat so that the walk has a claim to give up.
        animal->SitInBus(seat, true);
        const Vector3 end = WaitSpot(0)->GetTransform()->position();
        // The two points lie 6 units apart, and 6 * 3 / 2 gives the 9 s of walking. The way out
        // uses the same points in reverse.
        const Vector3 start = end + Vector3(6, 0, 0);
        if (c.in)
            animal->WalkIntoBusAndWait(start, WaitSpot(0));
        else
            animal->WalkOutOfBusAndDisappear(end, start);
        // The seat is free as soon as the walk begins, not when it ends.
        EXPECT_EQ(seat->GetAnimal(), nullptr);
        // Brackets the arrival: the first check comes 0.2 s before it and the second 0.2 s after
        // it, so for the walk in they fall at about 9.8 s and 10.2 s.
        Step(static_cast<int>((c.arriveAfter - 0.2f) / kFrameDt));
        EXPECT_EQ(animal->GetState(), c.walking);
        Step(static_cast<int>(0.4f / kFrameDt));
        EXPECT_EQ(animal->GetState(), c.arrived);
        if (!c.in) {
            // Having walked out, the animal has gone back to the pool's parking depth.
            EXPECT_NEAR(animal->transform()->position().y, -5000.0f, 1e-3f);
        }
    }
}

// A place that another animal has taken over since keeps it when the first animal moves on.
TEST_F(DrivingGameAnimalTest, GivingUpAPlaceLeavesItToTheAnimalThatHoldsItNow) {
    DrivingGameAnimal* other = DrivingGameAnimalPool::GetAnimal(0, 0);
    if (!other)  // the stop took group 0's animal
        other = DrivingGameAnimalPool::GetAnimal(0, 2);
    ASSERT_NE(other, nullptr);
    Seat* seat = seats[0];
    animal->SitInBus(seat, true);
    // Both animals now claim the seat, but the seat itself names the later one.
    other->SitInBus(seat, true);  // no check that the seat is free
    // Moving on drops the first animal's claim. It may clear the seat only if the seat still names
    // it, or the other animal would be sitting on a seat that counts as free.
    animal->WalkIntoBusAndWait(Vector3(1, 0, 0), WaitSpot(1));
    EXPECT_EQ(seat->GetAnimal(), other);

    animal->WaitForBusAt(spot, true);
    other->WaitForBusAt(spot, true);
    // The same rule for a place at the stop, left this time for a seat.
    animal->SitInBus(seats[1], true);
    EXPECT_EQ(spot->GetAnimal(), other);
}

TEST_F(DrivingGameAnimalTest, BackInThePoolItHoldsNothingAndHearsNoStop) {
    animal->WaitForBusAt(spot, true);
    animal->MakeAvailable();
    EXPECT_EQ(spot->GetAnimal(), nullptr);
    EXPECT_EQ(animal->GetClaimedBusStopSpot(), nullptr);
    // If the animal were still subscribed, this would set its scale to 1.4 although it is in the
    // pool.
    stop->onBusDrivingIn.Raise(stop);
    EXPECT_NEAR(Scale(), 1.0f, 1e-5f);
    EXPECT_NEAR(animal->transform()->position().y, -5000.0f, 1e-3f);

    // A seated animal goes back without its seat and off the bus.
    animal->SitInBus(seats[0], true);
    // Without a parent it no longer moves with the bus or depends on the bus's lifetime.
    animal->MakeAvailable();
    EXPECT_EQ(seats[0]->GetAnimal(), nullptr);
    EXPECT_EQ(animal->transform()->parent(), nullptr);
}

TEST_F(DrivingGameAnimalTest, HeldTheBodyRisesHalfAUnitOverHalfASecond) {
    animal->FloatAt(Vector3(0, 1, 0));
    Step(10);  // 0.2 s
    animal->FloatAt(Vector3(0, 1, 0));
    const float mid = animal->floatingHeight;
    EXPECT_GT(mid, 0.0f);
    EXPECT_LT(mid, 0.5f);
    // Makes 0.6 s in all, past the half second, so the height has stopped at 0.5. The last 0.4 s
    // alone would not be enough, which shows that repeated FloatAt calls carry the rise on and do
    // not restart it.
    Step(20);
    animal->FloatAt(Vector3(0, 1, 0));
    EXPECT_NEAR(animal->floatingHeight, 0.5f, 1e-4f);
    EXPECT_NEAR(animal->transform()->Find("Body")->localPosition().y, 0.5f, 1e-4f);
}

TEST_F(DrivingGameAnimalTest, DestroyedItLeavesTheAnimalListAndItsFreeList) {
    const size_t before = DrivingGameAnimal::GetAllAnimals().size();
    // Read before the destroy, since the animal must not be touched afterwards.
    const int group = animal->poolGroup;
    engine::DestroyImmediate(animal->gameObject());
    EXPECT_EQ(DrivingGameAnimal::GetAllAnimals().size(), before - 1);
    // An entry left behind would now refer to a destroyed object and test as false.
    for (auto& a : DrivingGameAnimalPool::availableAnimals[static_cast<size_t>(group)]) EXPECT_TRUE(a);
    // An animal outside every group goes without a word.
    DrivingGameAnimal* stray = DrivingGameAnimalPool::GetAnimal(0, 2);
    ASSERT_NE(stray, nullptr);
    // The pool has only groups 0 to 2 here, so there is no list to remove this animal from.
    stray->poolGroup = 99;
    engine::DestroyImmediate(stray->gameObject());
    EXPECT_EQ(CountErrors(), 0);
    // Prints the text of any error, as the count alone would not say what went wrong.
    for (const auto& e : engine::Debug::Captured())
        if (e.type == engine::LogType::Error)
            ADD_FAILURE() << e.message;
}

}  // namespace
}  // namespace passenger_test
