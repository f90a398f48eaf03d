/*
 * Exercises dragging an animal by finger in the seating game and storing who sits where. The
 * storage tests seat animals directly or write records by hand, then go through Save and Load; the
 * drag tests board the waiting animal and feed TakeAt, DragTo and LetGo, with drag targets
 * projected to the screen by the seating camera. Passengers are compared as plain tuples because
 * the objects themselves do not outlive a scene change.
 */
#include "minigames/seating/SeatingGameDrag.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "game/flow/SaveGame.h"
#include "game/passengers/DrivingGameAnimalPool.h"
#include "tests/minigames/seating/SeatingFixture.h"

namespace passenger_test {
namespace {

class SeatingGameDragTest : public SeatingTest {
public:
    // Calls Destroy on parentless objects alone, then runs a frame so that the old world is gone
    // before a test builds the next one.
    void TearDownWorld() {
        for (GameObject* g : world.AllGameObjects())
            if (!g->transform()->parent())
                engine::Destroy(g);
        Step();
    }
    // Boards the stop's animal and returns its drag, taken a little above its feet.
    SeatingGameDrag* Board() {
        BusStops();
        EXPECT_TRUE(RunUntil(waiting, State::WaitingForSeat));
        SeatingGameDrag* drag = Drag(waiting);
        // The grip is kept because the tests place their drag targets relative to it, at the same
        // height.
        grip = waiting->transform()->position() + engine::Vector3(0, 0.3f, 0);
        drag->TakeAt(0, grip);
        return drag;
    }
    engine::Vector3 grip{0};
};

using Passenger = std::tuple<int, int, int>;  // seat, type, group

// Skips empty handles and animals without a claimed seat, so GetId() has a seat to be called on.
// Sorting makes the result independent of the order in which the animals are listed.
std::vector<Passenger> Seated() {
    std::vector<Passenger> out;
    for (auto& a : DrivingGameAnimal::GetAllAnimals())
        if (a && a->GetState() == DrivingGameAnimal::State::InBus && a->GetClaimedSeat())
            out.emplace_back(a->GetClaimedSeat()->GetId(), a->typeId, a->poolGroup);
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(SeatingGameDragTest, SeatedPassengersComeBackInTheirSeatsAfterASceneChange) {
    Build(4);
    DrivingGameAnimalPool::GetAnimal(0, 1)->SitInBus(seats[3], true);
    DrivingGameAnimalPool::GetAnimal(1, 2)->SitInBus(seats[1], true);
    DrivingGameAnimalPool::GetAnimal(1, 1)->SitInBus(seats[0], true);
    SeatingGameDrag::Save();
    const auto before = Seated();
    // Three passengers fill the records animal0 to animal2, so the next line looks for the last of
    // them.
    ASSERT_EQ(before.size(), 3u);
    EXPECT_TRUE(SaveGame::Contains("animal2"));

    // One got off: the next save holds exactly the two left.
    DrivingGameAnimalPool::GetAnimal(0, 1);  // (still seated, not free)
    seats[1]->GetAnimal()->MakeAvailable();
    SeatingGameDrag::Save();
    EXPECT_TRUE(SaveGame::Contains("animal1"));
    // A leftover animal2 would still describe a passenger who has got off.
    EXPECT_FALSE(SaveGame::Contains("animal2"));
    const auto kept = Seated();
    ASSERT_EQ(kept.size(), 2u);

    TearDownWorld();
    Build(4);
    SeatingGameDrag::Load();
    // The new world starts with nobody seated by this test, so a match can only come from the two
    // stored records.
    EXPECT_EQ(Seated(), kept);
    EXPECT_EQ(SeatingGameDrag::inBus, 2);
    EXPECT_EQ(CountErrors(), 0);
}

TEST_F(SeatingGameDragTest, LoadingFromAnEmptyOrBadStoreSeatsNobodyAndSaysWhatIsWrong) {
    Build();
    // A stale count of 4 shows that Load sets the count afresh instead of adding to it.
    SeatingGameDrag::inBus = 4;
    SeatingGameDrag::Load();
    EXPECT_EQ(SeatingGameDrag::inBus, 0);
    EXPECT_TRUE(Seated().empty());

    // This record has all three values, but the bus was built with three seats and none has id 42.
    auto unknownSeat = SaveTable::Create();
    unknownSeat->SetInt("seat", 42);
    unknownSeat->SetInt("type", 0);
    unknownSeat->SetInt("group", 0);
    SaveGame::Save("animal0", unknownSeat);
    // This one names a seat but lacks the type and group, so it fails for a different reason and
    // logs a different message.
    auto incomplete = SaveTable::Create();
    incomplete->SetInt("seat", 1);
    SaveGame::Save("animal1", incomplete);
    SeatingGameDrag::Load();
    EXPECT_EQ(SeatingGameDrag::inBus, 0);
    EXPECT_EQ(CountLog("no seat with id 42"), 1);
    EXPECT_EQ(CountLog("is incomplete"), 1);
}

TEST_F(SeatingGameDragTest, DragPointsAreClampedToTheDragAreaAndFarPointsIgnored) {
    Build();
    SeatingGameDrag* drag = Board();
    engine::BoxCollider* area = drag->seatingGameDragArea.Get();
    ASSERT_NE(area, nullptr);
    engine::Transform* at = area->transform();
    // Far to the side: held at the area's x bound.
    drag->DragTo(Screen(at->TransformPoint(engine::Vector3(0.9f, grip.y - at->position().y, 0))));
    const float firstX = waiting->transform()->position().x;
    drag->DragTo(Screen(grip + engine::Vector3(5, 0, 0)));
    EXPECT_EQ(waiting->GetState(), State::Floating);
    // The area's right edge: its position plus the offset of its centre plus half its width. A
    // target 5 units to the side overshoots this, so the animal must end between firstX and the
    // edge.
    const float bound = at->position().x + area->center().x + area->size().x * 0.5f;
    EXPECT_LE(waiting->transform()->position().x, bound + 1e-3f);
    EXPECT_GE(waiting->transform()->position().x, firstX - 1e-3f);
    // 5.2 or more along the seating camera's view: skipped.
    engine::Transform* cam = bus->seatingCamera->GetTransform();
    const engine::Vector3 before = waiting->transform()->position();
    engine::Vector3 far = cam->position() + cam->forward() * 6.0f;
    far.y = grip.y;
    drag->DragTo(Screen(far));
    // A far point leaves the animal where it was; it is not clamped to the nearest allowed place.
    EXPECT_NEAR(glm::length(waiting->transform()->position() - before), 0.0f, 1e-4f);
}

TEST_F(SeatingGameDragTest, LetGoAwayFromASeatItFloatsAndCanBeTakenAgain) {
    Build();
    SeatingGameDrag* drag = Board();
    drag->DragTo(Screen(grip + engine::Vector3(-0.3f, 0, -0.6f)));
    drag->LetGo();
    EXPECT_EQ(waiting->GetState(), State::Floating);
    // -1 means that no finger holds the animal. The game stays active for it, which is what lets
    // TakeAt succeed again below.
    EXPECT_EQ(drag->fingerId, -1);
    EXPECT_TRUE(drag->seatingGameActive);
    drag->TakeAt(0, waiting->transform()->position());
    EXPECT_EQ(drag->fingerId, 0);
    // Held, its collider reaches up high so that the finger keeps it.
    EXPECT_NEAR(drag->ownCollider->size().y, 2.0f * 999.0f, 1e-3f);
}

}  // namespace
}  // namespace passenger_test
