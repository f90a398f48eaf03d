/*
 * Checks the bookkeeping of free animals, which are held in static lists, one for each group.
 * Start fills the preallocated groups with one animal per template; random picks and requests for
 * a given type and group can then append further groups. Handing an animal out does not take it
 * off its list: that happens when it is placed, through MakeUnAvailable, and MakeAvailable puts it
 * back.
 */
#include "game/passengers/DrivingGameAnimalPool.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/passengers/DrivingGameAnimal.h"
#include "tests/game/passengers/PassengerFixture.h"

namespace passenger_test {
namespace {

class DrivingGameAnimalPoolTest : public PassengerTest {
protected:
    static auto& Groups() { return DrivingGameAnimalPool::availableAnimals; }
    // Loops over a copy because MakeUnAvailable erases from the list itself, which would upset a
    // loop running over it.
    static void Empty(int group) {
        // Placed animals leave their free list (what every placing does).
        auto copy = Groups()[static_cast<size_t>(group)];
        for (auto& a : copy) DrivingGameAnimalPool::MakeUnAvailable(a.Get());
    }
};

TEST_F(DrivingGameAnimalPoolTest, StartMakesOneAnimalPerTemplateInEachGroup) {
    MakePool(3, 4);
    Start();
    ASSERT_EQ(Groups().size(), 4u);
    EXPECT_EQ(DrivingGameAnimal::GetAllAnimals().size(), 12u);
    for (int g = 0; g < 4; ++g) {
        ASSERT_EQ(Groups()[g].size(), 3u);
        for (int t = 0; t < 3; ++t) {
            EXPECT_EQ(Groups()[g][t]->typeId, t);
            EXPECT_EQ(Groups()[g][t]->poolGroup, g);
            // Free animals are parked far below the world.
            EXPECT_NEAR(Groups()[g][t]->transform()->position().y, -5000.0f, 1e-3f);
        }
    }
    EXPECT_EQ(pool->availableAnimalsCopy.size(), 3u);
    EXPECT_EQ(CountLog("created group 3"), 1);
}

TEST_F(DrivingGameAnimalPoolTest, RandomAnimalsComeFromTheLowestGroupWithOneAndGrowTheRest) {
    MakePool(3, 3);
    Start();
    // With group 0 empty, the picks must fall through to group 1 and go no further.
    Empty(0);
    std::set<DrivingGameAnimal*> seen;
    // Nothing is placed in between, so group 1 stays full and the 200 picks must show each of its
    // three animals at least once.
    for (int i = 0; i < 200; ++i) {
        DrivingGameAnimal* a = DrivingGameAnimalPool::GetAvailableAnimal();
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->poolGroup, 1);
        seen.insert(a);
    }
    EXPECT_EQ(seen.size(), 3u);
    // It stays free until placed: two calls may give the same animal.
    Empty(1);
    Empty(2);
    // Groups 0 to 2 are empty now, so a fourth group with index 3 is created to serve the call.
    DrivingGameAnimal* a = DrivingGameAnimalPool::GetAvailableAnimal();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->poolGroup, 3);
    EXPECT_EQ(Groups().size(), 4u);
}

TEST_F(DrivingGameAnimalPoolTest, AGivenAnimalGrowsTheGroupsUpToItsOwnWithinBounds) {
    MakePool(3, 4);
    Start();
    // Four groups exist, so asking for group 6 appends 4, 5 and 6, which makes seven.
    DrivingGameAnimal* a = DrivingGameAnimalPool::GetAnimal(2, 6);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->typeId, 2);
    EXPECT_EQ(a->poolGroup, 6);
    EXPECT_EQ(Groups().size(), 7u);
    EXPECT_EQ(CountLog("using group 6"), 1);
    // Placed, it is not handed out again.
    DrivingGameAnimalPool::MakeUnAvailable(a);
    // A group holds one animal of each type, so once that one is placed the answer is null and no
    // duplicate is made.
    EXPECT_EQ(DrivingGameAnimalPool::GetAnimal(2, 6), nullptr);
    // A stored group that no run would reach is bad data, not thousands of animals.
    const int errors = CountErrors();
    // Covers a negative index, the first index past the limit and a huge one. Each is refused with
    // one error and without adding a group.
    for (int group : {-1, DrivingGameAnimalPool::kMaxGroups, 1 << 30})
        EXPECT_EQ(DrivingGameAnimalPool::GetAnimal(0, group), nullptr) << group;
    EXPECT_EQ(CountErrors(), errors + 3);
    EXPECT_EQ(Groups().size(), 7u);
}

TEST_F(DrivingGameAnimalPoolTest, WithoutTemplatesThereIsNoAnimalAndNoEndlessGrowth) {
    MakePool(0, 2);
    Start();
    // New groups would be just as empty without templates, so both calls give up with one error
    // each and leave the two groups as they were.
    EXPECT_EQ(DrivingGameAnimalPool::GetAvailableAnimal(), nullptr);
    EXPECT_EQ(DrivingGameAnimalPool::GetAnimal(0, 5), nullptr);
    EXPECT_EQ(CountErrors(), 2);
    EXPECT_EQ(Groups().size(), 2u);
}

TEST_F(DrivingGameAnimalPoolTest, ReturningAFreeAnimalListsItTwiceAndOnePlacingRemovesOne) {
    MakePool(1, 1);
    Start();
    DrivingGameAnimal* a = Groups()[0][0].Get();
    // MakeAvailable does not look for an existing entry, so callers must return an animal once per
    // placing.
    DrivingGameAnimalPool::MakeAvailable(a);
    EXPECT_EQ(Groups()[0].size(), 2u);
    DrivingGameAnimalPool::MakeUnAvailable(a);
    EXPECT_EQ(Groups()[0].size(), 1u);
}

TEST_F(DrivingGameAnimalPoolTest, ASecondPoolIsRefusedAndTheNextScenesPoolStartsAfresh) {
    MakePool(1, 1);
    // MakePool overwrites the pool member, so the first pool has to be remembered here.
    DrivingGameAnimalPool* first = pool;
    MakePool(1, 1);
    EXPECT_EQ(CountLog("Other DrivingGameAnimalPool already present!"), 1);
    EXPECT_EQ(DrivingGameAnimalPool::instance.Get(), first);
    Start();
    // The old pool must be gone before the next is made, or the new one would be refused like the
    // second. Start has filled the lists by then, so finding them empty afterwards shows that they
    // were reset.
    engine::DestroyImmediate(first->gameObject());
    MakePool(1, 1);
    EXPECT_EQ(DrivingGameAnimalPool::instance.Get(), pool);
    EXPECT_TRUE(Groups().empty());
}

}  // namespace
}  // namespace passenger_test
