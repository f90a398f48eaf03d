/*
 * Tests a bag that hands out the elements of a source list in random order and refills itself once
 * a draw has emptied it. Besides the remaining elements it remembers the last value returned, and
 * by default it avoids giving that value twice running, also across a refill. The tests drive it
 * through draws and through direct edits of the remaining list, then compare the source, the
 * remaining list and the log. Error lines are counted from a capture that is cleared before each
 * test.
 */
#include "toolkit/RandomList.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "tests/testing/WorldFixture.h"

namespace {

// Shaped like the game's minigame types: the default value is Washing4.
enum class Minigame { Washing4 = 0, Gas5 = 5, Painting6 = 6 };

// Gives the names expected in the bag's debug lines; the final return is reached only for a value
// outside the enumerators.
std::string ToString(Minigame m) {
    switch (m) {
        case Minigame::Washing4:
            return "Washing4";
        case Minigame::Gas5:
            return "Gas5";
        case Minigame::Painting6:
            return "Painting6";
    }
    return "?";
}

class RandomListTest : public WorldTest {
protected:
    void SetUp() override { engine::Debug::ClearCapture(); }
};

TEST_F(RandomListTest, MinigameCyclesCoverAllThreeWithoutRepeats) {
    // The properties must hold for whatever order comes up, so they are tried with several seeds.
    for (uint32_t seed : {1u, 2u, 3u, 99u, 123456u}) {
        engine::Random::InitState(seed);
        RandomList<Minigame> bag({Minigame::Gas5, Minigame::Washing4, Minigame::Painting6});
        // The remembered last value starts out as the type's default, here Washing4, so repeat
        // prevention already applies to the first draw.
        Minigame previous = bag.GetAny();
        EXPECT_NE(previous, Minigame::Washing4)
            << "the very first draw avoids the default value, seed " << seed;
        std::set<Minigame> cycle{previous};
        for (int draw = 1; draw < 300; ++draw) {
            Minigame m = bag.GetAny();
            // This also covers the step from one cycle to the next, where the refilled bag
            // contains the previous value again.
            ASSERT_NE(m, previous) << "seed " << seed << " draw " << draw;
            cycle.insert(m);
            // The draw before the loop counts as number 0, so draws 2, 5, 8 and so on complete a
            // cycle of three.
            if (draw % 3 == 2) {
                ASSERT_EQ(cycle.size(), 3u) << "seed " << seed << " draw " << draw;
                cycle.clear();
            }
            previous = m;
        }
        EXPECT_EQ(bag.GetSource(),
                  (std::vector<Minigame>{Minigame::Gas5, Minigame::Washing4, Minigame::Painting6}));
    }
    EXPECT_EQ(engine::Debug::Count(engine::LogType::Error), 0);
}

TEST_F(RandomListTest, OneElementComesEveryTime) {
    RandomList<int> single({0});  // equal to the default last value too
    for (int i = 0; i < 20; ++i) ASSERT_EQ(single.GetAny(), 0);
    RandomList<std::string> word({"bus"});
    for (int i = 0; i < 5; ++i) ASSERT_EQ(word.GetAny(), "bus");
}

TEST_F(RandomListTest, AllRemainingEqualToTheLastReturnedEndsWithARepeat) {
    // Two equal elements: after the first draw, the refilled list holds only values equal to it.
    RandomList<int> twins({7, 7});
    // Avoiding a repeat is only a preference: when no different value is left, the draw must still
    // end and return 7.
    for (int i = 0; i < 10; ++i) ASSERT_EQ(twins.GetAny(), 7);

    // A value put back into a bag whose only other entries equal the last draw.
    RandomList<Minigame> bag({Minigame::Gas5, Minigame::Painting6});
    Minigame first = bag.GetAny();
    // The first draw leaves only the other value. Removing it and adding first twice makes the
    // remaining list hold nothing but the last draw.
    bag.RemoveFromRemaining(first == Minigame::Gas5 ? Minigame::Painting6 : Minigame::Gas5);
    bag.AddToRemaining(first);
    bag.AddToRemaining(first);
    EXPECT_EQ(bag.GetAny(), first);
    EXPECT_EQ(engine::Debug::Count(engine::LogType::Error), 0);
}

TEST_F(RandomListTest, EmptyListLogsAnErrorAndGivesTheDefaultValue) {
    RandomList<Minigame> empty(std::vector<Minigame>{});
    EXPECT_EQ(empty.GetAny(), Minigame::Washing4);
    EXPECT_EQ(engine::Debug::Count(engine::LogType::Error), 1);

    // Emptied by RemoveFromRemaining: no refill until a draw empties it.
    RandomList<int> bag({4, 5});
    bag.RemoveFromRemaining(4);
    bag.RemoveFromRemaining(5);
    // The bag gives int's default of 0 and logs the second error of this test; the draw does not
    // refill it.
    EXPECT_EQ(bag.GetAny(), 0);
    EXPECT_TRUE(bag.GetRemaining().empty());
    EXPECT_EQ(engine::Debug::Count(engine::LogType::Error), 2);
    // Reset is what brings such a bag back, by restoring the remaining list from the source.
    bag.Reset();
    EXPECT_EQ(bag.GetRemaining(), (std::vector<int>{4, 5}));
}

TEST_F(RandomListTest, RemoveTakesTheFirstEqualAndAddAppends) {
    RandomList<int> bag({1, 2, 1, 3});
    bag.RemoveFromRemaining(1);
    EXPECT_EQ(bag.GetRemaining(), (std::vector<int>{2, 1, 3}));
    // Removing a value that is not in the list changes nothing and is no error.
    bag.RemoveFromRemaining(9);
    bag.AddToRemaining(9);
    EXPECT_EQ(bag.GetRemaining(), (std::vector<int>{2, 1, 3, 9}));
    // Edits touch only the remaining list, so the source keeps its order and its duplicates for
    // the next refill.
    EXPECT_EQ(bag.GetSource(), (std::vector<int>{1, 2, 1, 3}));
}

TEST_F(RandomListTest, DebugLogsDrawsAndRefills) {
    engine::Random::InitState(5u);
    RandomList<Minigame> bag({Minigame::Gas5, Minigame::Painting6});
    bag.debug = true;
    Minigame a = bag.GetAny();
    Minigame b = bag.GetAny();
    const auto& log = engine::Debug::Captured();
    // The second draw empties the bag and refills it within the same call, so the reset line
    // follows its value without waiting for a third draw.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].message, "randomlist ret " + ToString(a));
    EXPECT_EQ(log[1].message, "randomlist ret " + ToString(b));
    EXPECT_EQ(log[2].message, "randomlist reset");
}

TEST_F(RandomListTest, RepeatsAllowedWhenPreventionIsOff) {
    engine::Random::InitState(11u);
    RandomList<int> bag({1, 2});
    // With prevention on, a bag of two distinct values could only alternate. With it off, a cycle
    // 1, 2 may be followed by 2, 1, which repeats the 2.
    bag.tryPreventRepeat = false;
    int repeats = 0, previous = bag.GetAny();
    for (int i = 0; i < 200; ++i) {
        int v = bag.GetAny();
        repeats += v == previous;
        previous = v;
    }
    EXPECT_GT(repeats, 0);
}

}  // namespace
