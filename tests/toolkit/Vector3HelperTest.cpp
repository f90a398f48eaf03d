/*
 * Tests helpers that replace single vector components in a copy and measure distance by x and y
 * alone.
 */
#include "toolkit/Vector3Helper.h"

#include <gtest/gtest.h>

namespace {

using engine::Vector3;

TEST(Vector3HelperTest, ModifyReplacesOnlyTheNamedComponents) {
    const Vector3 v(1, 2, 3);
    struct Case {
        Vector3 got, expected;
    };
    for (const Case& c :
         {Case{Vector3Helper::ModifyX(v, 9), {9, 2, 3}}, Case{Vector3Helper::ModifyY(v, 9), {1, 9, 3}},
          Case{Vector3Helper::ModifyZ(v, 9), {1, 2, 9}}, Case{Vector3Helper::ModifyXY(v, 8, 9), {8, 9, 3}}})
        EXPECT_EQ(c.got, c.expected);
    // The input must stay as it was, since the helpers return a new vector.
    EXPECT_EQ(v, Vector3(1, 2, 3));
}

TEST(Vector3HelperTest, DistanceInXYPlaneIgnoresZ) {
    // A 3-4-5 triangle: the z difference of 12 would otherwise give 13.
    EXPECT_FLOAT_EQ(Vector3Helper::DistanceInXYPlane({0, 0, 5}, {3, 4, -7}), 5.0f);
    EXPECT_FLOAT_EQ(Vector3Helper::DistanceInXYPlane({1, 1, 0}, {1, 1, 100}), 0.0f);
}

}  // namespace
