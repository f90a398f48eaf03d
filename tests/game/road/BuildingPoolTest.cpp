/*
 * Checks how buildings are lent out and given back, on pools made by the fixture and read through
 * BuildingPool's static lists of free buildings. Each list holds one inner list per group, so its
 * outer size counts groups and an inner size counts what is still free there. Direct requests come
 * first, then a Patch that takes buildings for its placeholders and returns them, then requests
 * that must yield nothing. Step has to run after MakePool, since the groups are made when the pool
 * starts.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/game/road/RoadTestSupport.h"

namespace road_test {
namespace {

using Size = Building::BuildingSize;

class BuildingPoolTest : public RoadTest {
protected:
    // Gives type and group as one text, so "0/3" is type 0 of group 3. A null building gives
    // "none", which lets a failed request show up in a comparison instead of crashing.
    static std::string Id(const Building* b) {
        return b ? std::to_string(b->typeId) + "/" + std::to_string(b->poolGroup) : "none";
    }
};

TEST_F(BuildingPoolTest, StartMakesGroupsOfEveryTemplate) {
    // The arguments are the number of groups, of large templates and of small templates, as the
    // sizes checked below show.
    MakePool(3, 2, 3);
    Step();
    ASSERT_EQ(BuildingPool::availableBuildingsLarge.size(), 3u);
    ASSERT_EQ(BuildingPool::availableBuildingsSmall.size(), 3u);
    for (int g = 0; g < 3; ++g) {
        const auto& large = BuildingPool::availableBuildingsLarge[g];
        const auto& small = BuildingPool::availableBuildingsSmall[g];
        ASSERT_EQ(large.size(), 2u);
        ASSERT_EQ(small.size(), 3u);
        for (int t = 0; t < 3; ++t) {
            EXPECT_EQ(small[t]->typeId, t);
            EXPECT_EQ(small[t]->poolGroup, g);
            // Finding the text at position 0 means the name starts with it; whatever follows the
            // template's name is left open.
            EXPECT_EQ(small[t]->name().rfind("Small" + std::to_string(t), 0), 0u);
            EXPECT_TRUE(Near(small[t]->transform()->position(), {0, 5000, 0}));
        }
        EXPECT_EQ(large[1]->typeId, 1);
    }
}

TEST_F(BuildingPoolTest, RequestsTakeTheLowestGroupAndMakeANewGroupWhenAllAreTaken) {
    MakePool(3, 2, 3);
    Step();
    std::vector<std::string> taken;
    for (int i = 0; i < 6; ++i) taken.push_back(Id(BuildingPool::GetAvailableBuilding(Size::Large)));
    // A group is used up before the next one is touched, and within a group the types come in
    // template order.
    EXPECT_EQ(taken, (std::vector<std::string>{"0/0", "1/0", "0/1", "1/1", "0/2", "1/2"}));
    EXPECT_EQ(CountLines("old count"), 0);

    // Three groups of two are used up by now, so the seventh request has to make group 3. It takes
    // 0/3 from it at once, which leaves one large building there, and the small groups don't grow
    // along.
    Building* next = BuildingPool::GetAvailableBuilding(Size::Large);
    EXPECT_EQ(Id(next), "0/3");
    EXPECT_EQ(CountLines("old count 3"), 1);
    EXPECT_EQ(CountLines("new count 4"), 1);
    EXPECT_EQ(BuildingPool::availableBuildingsLarge[3].size(), 1u);
    EXPECT_EQ(BuildingPool::availableBuildingsSmall.size(), 3u);
}

TEST_F(BuildingPoolTest, AFreedBuildingGoesToTheEndOfItsGroup) {
    MakePool(2, 2, 3);
    Step();
    Building* first = BuildingPool::GetAvailableBuilding(Size::Large);  // 0/0
    // Group 0 held only 1/0 at this point. Detaching appends 0/0 behind it, so the next requests
    // give 1/0, then 0/0, and only then move on to group 1.
    first->Detach();
    EXPECT_EQ(Id(BuildingPool::GetAvailableBuilding(Size::Large)), "1/0");
    EXPECT_EQ(Id(BuildingPool::GetAvailableBuilding(Size::Large)), "0/0");
    EXPECT_EQ(Id(BuildingPool::GetAvailableBuilding(Size::Large)), "0/1");
}

TEST_F(BuildingPoolTest, GetBuildingLeavesItFreeAndMakesMissingGroups) {
    MakePool(1, 2, 3);
    Step();
    // The arguments are type, group and size, where 0 is large and 1 is small. Only group 0
    // exists, so asking for group 3 makes groups 1 to 3 as well, for small buildings alone.
    Building* b = BuildingPool::GetBuilding(2, 3, 1);
    EXPECT_EQ(Id(b), "2/3");
    EXPECT_EQ(BuildingPool::availableBuildingsSmall.size(), 4u);
    EXPECT_EQ(BuildingPool::availableBuildingsLarge.size(), 1u);
    EXPECT_EQ(BuildingPool::GetBuilding(2, 3, 1), b);  // still free

    // Looking a building up does not take it; this call does. The same triple then finds nothing,
    // although the building still exists.
    BuildingPool::MakeUnAvailable(b);
    EXPECT_EQ(BuildingPool::GetBuilding(2, 3, 1), nullptr);
    EXPECT_EQ(BuildingPool::GetBuilding(7, 0, 0), nullptr);  // no such template
}

TEST_F(BuildingPoolTest, PatchSetsBuildingsOnItsPlaceholdersAndGivesThemBack) {
    MakeBus();
    MakePool(1, 2, 3);
    Patch* patch = Straight("S", {Size::Large, Size::Small, Size::Large});
    Step();
    // Attaching along +X turns the patch, so the rotation check below shows that buildings follow
    // their placeholders' world pose.
    patch->AttachAndActivate({0, 0, 0}, {1, 0, 0}, 0);

    ASSERT_EQ(patch->buildings.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        Building* b = patch->buildings[k].Get();
        Placeholder* spot = patch->placeHolders[k].Get();
        EXPECT_EQ(b->GetSize(), spot->GetSize());
        EXPECT_TRUE(Near(b->transform()->position(), spot->transform()->position()));
        EXPECT_LT(engine::Quat::Angle(b->transform()->rotation(), spot->transform()->rotation()), 0.1f);
    }
    EXPECT_EQ(Id(patch->buildings[0].Get()), "0/0");
    EXPECT_EQ(Id(patch->buildings[1].Get()), "0/0");
    EXPECT_EQ(Id(patch->buildings[2].Get()), "1/0");
    EXPECT_TRUE(BuildingPool::availableBuildingsLarge[0].empty());

    patch->DeActivate();
    EXPECT_TRUE(patch->buildings.empty());
    EXPECT_EQ(BuildingPool::availableBuildingsLarge[0].size(), 2u);
    EXPECT_EQ(BuildingPool::availableBuildingsSmall[0].size(), 3u);
    // Going back into the free list is not enough: a returned building must also leave the road
    // for its hidden position.
    for (auto& b : BuildingPool::availableBuildingsLarge[0])
        EXPECT_TRUE(Near(b->transform()->position(), b->hiddenPosition));
}

TEST_F(BuildingPoolTest, ASecondPoolReplacesTheFirstWithAnError) {
    BuildingPool* first = MakePool(1, 1, 1);
    BuildingPool* second = MakePool(1, 1, 1);
    // No Step has run yet, so the error and the change of instance come with the making of the
    // second pool.
    EXPECT_EQ(CountErrors("BuildingPool instance already present!"), 1);
    EXPECT_EQ(BuildingPool::instance, second);
    EXPECT_NE(first, second);
}

// --- faults -----------------------------------------------------------------------

TEST_F(BuildingPoolTest, NoTemplatesOfASizeGiveNoBuildingAndNoEmptyGroups) {
    // Both groups exist for small buildings but are empty. A request that made a new group
    // whenever it found none free would grow the list for nothing, so the count must stay at 2
    // after two requests.
    MakePool(2, 2, 0);
    Step();
    EXPECT_EQ(BuildingPool::GetAvailableBuilding(Size::Small), nullptr);
    EXPECT_EQ(BuildingPool::GetAvailableBuilding(Size::Small), nullptr);
    EXPECT_EQ(BuildingPool::availableBuildingsSmall.size(), 2u);
    EXPECT_EQ(CountErrors("no Small building templates"), 2);
}

TEST_F(BuildingPoolTest, WithoutAPoolThereAreNoBuildings) {
    MakeBus();
    Patch* patch = Straight("S", {Size::Large});
    Step();
    // Lacking a pool costs the patch its buildings, not its place on the road: it still returns
    // the entry it was attached by.
    EXPECT_NE(patch->AttachAndActivate({0, 0, 0}, {0, 0, 1}, 0), nullptr);
    EXPECT_TRUE(patch->buildings.empty());
    EXPECT_EQ(CountErrors("no pool"), 1);
}

struct BadTriple {
    const char* name;
    // Valid sizes are 0 and 1, so 2 and -1 lie just outside the range on either side.
    int typeId, groupId, size;
};

class BuildingPoolBadTripleTest : public BuildingPoolTest, public ::testing::WithParamInterface<BadTriple> {};

TEST_P(BuildingPoolBadTripleTest, NamesNoBuilding) {
    MakePool(1, 2, 3);
    Step();
    EXPECT_EQ(BuildingPool::GetBuilding(GetParam().typeId, GetParam().groupId, GetParam().size), nullptr);
    // With one group of each size to begin with, a count of 1 shows that a bad triple made no
    // group on its way to null.
    EXPECT_EQ(BuildingPool::availableBuildingsLarge.size(), 1u);
    EXPECT_EQ(BuildingPool::availableBuildingsSmall.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, BuildingPoolBadTripleTest,
                         ::testing::Values(BadTriple{"UnknownSize", 0, 0, 2},
                                           BadTriple{"NegativeSize", 0, 0, -1},
                                           BadTriple{"NegativeGroup", 0, -1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace road_test
