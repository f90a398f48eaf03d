/*
 * Checks what AnimationCurve returns between, at and beyond its keys for linear, tangent and
 * stepped segments, and that its keys stay in time order.
 */
#include "engine/animation/AnimationCurve.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(AnimationCurve, LinearSegmentsAndClampedEnds) {
    const AnimationCurve c = AnimationCurve::Linear({{0, 0}, {1, 10}, {3, 0}});
    EXPECT_EQ(c.Evaluate(-1), 0);
    EXPECT_NEAR(c.Evaluate(0.25f), 2.5f, 1e-5f);
    // Halfway through the second segment, which falls from 10 to 0 between 1 and 3.
    EXPECT_NEAR(c.Evaluate(2), 5, 1e-5f);
    EXPECT_EQ(c.Evaluate(3), 0);
    EXPECT_EQ(c.Evaluate(9), 0);
}

TEST(AnimationCurve, HermiteUsesTheTangents) {
    // Flat tangents: a smooth step, exactly half way in the middle, slow at the ends.
    const AnimationCurve c({{0, 0, 0, 0}, {2, 4, 0, 0}});
    EXPECT_NEAR(c.Evaluate(1), 2, 1e-5f);
    // A quarter of the way: 3 * 0.0625 - 2 * 0.015625 = 0.15625 of the rise.
    EXPECT_NEAR(c.Evaluate(0.5f), 4 * 0.15625f, 1e-5f);
    // A steep out tangent overshoots early.
    const AnimationCurve steep({{0, 0, 0, 20}, {1, 1, 0, 0}});
    EXPECT_GT(steep.Evaluate(0.25f), 1.0f);
}

TEST(AnimationCurve, StepsHoldUntilTheNextKey) {
    const AnimationCurve c = AnimationCurve::Steps({{0, 0}, {0.5f, 1}, {1, 0}});
    EXPECT_EQ(c.Evaluate(0.49f), 0);
    // The new value already holds at the key's own time.
    EXPECT_EQ(c.Evaluate(0.5f), 1);
    EXPECT_EQ(c.Evaluate(0.99f), 1);
    EXPECT_EQ(c.Evaluate(1.0f), 0);
}

TEST(AnimationCurve, KeysStaySorted) {
    AnimationCurve c;
    // A curve without keys gives 0.
    EXPECT_EQ(c.Evaluate(1), 0);
    c.AddKey(2, 20);
    // Added last but earlier in time, so it must become the first key.
    c.AddKey(0, 0);
    ASSERT_EQ(c.length(), 2);
    EXPECT_EQ(c.keys()[0].time, 0);
    EXPECT_EQ(c.endTime(), 2);
}

}  // namespace
