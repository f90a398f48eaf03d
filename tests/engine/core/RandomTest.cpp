/*
 * Checks that random numbers repeat for a given seed and stay inside their bounds. Each test sets
 * a fixed seed first, so a failure shows up again on the next run.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/testing/WorldFixture.h"

using namespace engine;

namespace {

class RandomTest : public WorldTest {};

TEST_F(RandomTest, TheSameSeedGivesTheSameSequence) {
    Random::InitState(42);
    std::vector<float> a;
    for (int i = 0; i < 10; ++i) a.push_back(Random::value());
    Random::InitState(42);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Random::value(), a[i]);
    Random::InitState(43);
    EXPECT_NE(Random::value(), a[0]);
}

TEST_F(RandomTest, IntRangeExcludesTheTopAndCoversTheRest) {
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(-2, 3);
        EXPECT_GE(v, -2);
        EXPECT_LT(v, 3);
        seen.insert(v);
    }
    // The range -2 to 3 without its top holds five values: -2, -1, 0, 1 and 2.
    EXPECT_EQ(seen.size(), 5u);
    // An empty or reversed range returns its first argument.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 1), 5);
    // The width of this range does not fit in an int, so a plain int subtraction would overflow.
    int wide = Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(wide, std::numeric_limits<int>::max());
}

TEST_F(RandomTest, FloatsStayInsideTheirInclusiveRanges) {
    Random::InitState(1);
    for (int i = 0; i < 5000; ++i) {
        float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        float r = Random::Range(2.0f, 3.0f);
        ASSERT_GE(r, 2.0f);
        ASSERT_LE(r, 3.0f);
        // The small margin allows for float rounding in the length.
        ASSERT_LE(Vec3::Magnitude(Random::insideUnitSphere()), 1.0f + 1e-6f);
        ASSERT_NEAR(Vec3::Magnitude(Random::onUnitSphere()), 1.0f, 1e-5f);
    }
    EXPECT_EQ(Random::Range(4.0f, 4.0f), 4.0f);
}

}  // namespace
