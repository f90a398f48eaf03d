/*
 * Covers the numeric helpers: random integers, range tests, number lists, spline points and random
 * points in a rectangle. The random functions draw from the engine's shared generator, which the
 * fixture seeds before each test so that the statistical checks repeat exactly. Helpers that run
 * into impossible input report it as an error line, so the fixture also clears the log capture and
 * tests count lines from zero. One test goes further and replays the generator's stream to predict
 * each result.
 */
#include "toolkit/Mathf2.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "tests/testing/WorldFixture.h"

namespace {

using engine::Vector2;
using engine::Vector3;

class Mathf2Test : public WorldTest {
protected:
    void SetUp() override {
        engine::Random::InitState(20240611u);
        engine::Debug::ClearCapture();
    }
};

TEST_F(Mathf2Test, BetterRandomIntStaysWithinBothEndsAndReachesThem) {
    struct Case {
        int min, max;
    };
    // Case{5, 2} passes the ends in reverse, which must behave like 2..5.
    for (const Case& c : {Case{0, 2}, Case{-5, 5}, Case{-3, -1}, Case{5, 2}, Case{10, 11}, Case{0, 100}}) {
        int lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
        std::set<int> seen;
        // The rarest values are the ends of 0..100, each with a chance of about 1 in 200, so 20000
        // draws hit them around 100 times.
        for (int i = 0; i < 20000; ++i) {
            int v = Mathf2::BetterRandomInt(c.min, c.max);
            ASSERT_GE(v, lo) << c.min << ".." << c.max;
            ASSERT_LE(v, hi) << c.min << ".." << c.max;
            seen.insert(v);
        }
        // The values are already known to lie in lo..hi, so a set of this size means that each
        // integer in the range came up.
        EXPECT_EQ(static_cast<int>(seen.size()), hi - lo + 1) << c.min << ".." << c.max;
    }
}

TEST_F(Mathf2Test, BetterRandomIntOfOneValueIsThatValue) {
    for (int v : {3, 0, -7, INT_MAX, INT_MIN})
        for (int i = 0; i < 200; ++i) ASSERT_EQ(Mathf2::BetterRandomInt(v, v), v);
}

TEST_F(Mathf2Test, BetterRandomIntOverTheWholeIntRangeDoesNotOverflow) {
    bool negative = false, positive = false;
    for (int i = 0; i < 2000; ++i) {
        // The span INT_MAX - INT_MIN is 4294967295, too large for an int, so computing it in int
        // arithmetic would overflow. Seeing both signs shows that the draws do not collapse onto
        // one side.
        int v = Mathf2::BetterRandomInt(INT_MIN, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
        v = Mathf2::BetterRandomInt(INT_MAX, INT_MIN);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative);
    EXPECT_TRUE(positive);
}

// Ends come half as often as inner values: rounding to nearest, not truncation.
TEST_F(Mathf2Test, BetterRandomIntDistribution) {
    struct Case {
        int min, max;
        std::map<int, double> share;
    };
    // At this many draws a share has a standard deviation of at most about 0.0016, so the
    // tolerance of 0.01 leaves ample room.
    const int draws = 100000;
    for (const Case& c : {Case{0, 2, {{0, 0.25}, {1, 0.5}, {2, 0.25}}}, Case{0, 1, {{0, 0.5}, {1, 0.5}}},
                          Case{2, 0, {{0, 0.25}, {1, 0.5}, {2, 0.25}}}}) {
        std::map<int, int> counts;
        for (int i = 0; i < draws; ++i) ++counts[Mathf2::BetterRandomInt(c.min, c.max)];
        for (const auto& [value, share] : c.share)
            EXPECT_NEAR(counts[value] / double(draws), share, 0.01)
                << c.min << ".." << c.max << " value " << value;
    }
}

// Replays the random stream: the result must be min + the nearest integer of
// span * r / 1000 in single precision, with exact halves going to the even side.
TEST_F(Mathf2Test, BetterRandomIntRoundsHalvesToEven) {
    const int span = 2000;  // 2 * r: every r with a quarter fraction lands on a half
    const int draws = 400000;
    std::vector<float> r(draws);
    // The stream is recorded first and the generator reseeded, so that r[i] is the number behind
    // draw i. This works only while BetterRandomInt takes exactly one Range(0, 1000) value per
    // call.
    engine::Random::InitState(77u);
    for (float& x : r) x = engine::Random::Range(0.0f, 1000.0f);
    engine::Random::InitState(77u);
    int halves = 0;
    for (int i = 0; i < draws; ++i) {
        int v = Mathf2::BetterRandomInt(0, span);
        // Multiply first, then divide, all in float: another order or a wider type could round
        // differently and turn a half into a near miss.
        float scaled = static_cast<float>(span) * r[i] / 1000.0f;
        float floorPart = std::floor(scaled);
        if (scaled - floorPart == 0.5f) {
            ++halves;
            int lower = static_cast<int>(floorPart);
            // For example 2.5 has lower 2 and must give 2, while 3.5 has lower 3 and must give 4.
            ASSERT_EQ(v, lower % 2 == 0 ? lower : lower + 1) << "scaled " << scaled;
        } else {
            // lround takes halves away from zero, but halves went to the branch above, so here it
            // simply means the nearest integer.
            ASSERT_EQ(v, static_cast<int>(std::lround(scaled))) << "scaled " << scaled;
        }
    }
    // Without a single half the even-side branch would never run and the test would pass without
    // proving its point.
    EXPECT_GT(halves, 0) << "the random stream gave no exact half to check";
}

TEST_F(Mathf2Test, BetweenIncludesBothEnds) {
    EXPECT_TRUE(Mathf2::Between(1.0f, 1.0f, 2.0f));
    EXPECT_TRUE(Mathf2::Between(2.0f, 1.0f, 2.0f));
    EXPECT_FALSE(Mathf2::Between(2.0001f, 1.0f, 2.0f));
    // Reversed limits are not swapped: 1.5 lies between 1 and 2, yet it is not at least 2.
    EXPECT_FALSE(Mathf2::Between(1.5f, 2.0f, 1.0f));
}

TEST_F(Mathf2Test, CreateNumberList) {
    EXPECT_TRUE(Mathf2::createNumberList(0).empty());
    EXPECT_TRUE(Mathf2::createNumberList(-4).empty());
    EXPECT_EQ(Mathf2::createNumberList(4), (std::vector<int>{0, 1, 2, 3}));
}

// The curve runs from the second point at t = 0 to the third at t = 1; the first and last only
// shape how it bends between them.
TEST_F(Mathf2Test, SplinePassesThroughItsInnerPoints) {
    Vector2 p0(-1, 3), p1(0, 0), p2(2, 1), p3(5, -2);
    EXPECT_EQ(Mathf2::GetSplinePoint(p0, p1, p2, p3, 0.0f), p1);
    EXPECT_EQ(Mathf2::GetSplinePoint(p0, p1, p2, p3, 1.0f), p2);
    // Evenly spaced points on a line: the segment is that line at uniform speed.
    Vector2 mid = Mathf2::GetSplinePoint({0, 0}, {1, 2}, {2, 4}, {3, 6}, 0.5f);
    EXPECT_FLOAT_EQ(mid.x, 1.5f);
    EXPECT_FLOAT_EQ(mid.y, 3.0f);
    // 0.5 * (2p1 + (p2-p0)t + (2p0-5p1+4p2-p3)t^2 + (3p1-p0-3p2+p3)t^3) at t = 0.5, x only.
    float x = Mathf2::GetSplinePoint(p0, p1, p2, p3, 0.5f).x;
    // With x values -1, 0, 2 and 5 the brackets come to 3, 1 and 0, so x = 0.5 * (1.5 + 0.25 + 0)
    // = 0.875.
    EXPECT_FLOAT_EQ(
        x, 0.5f * (0.0f + 3.0f * 0.5f + (-2.0f + 8.0f - 5.0f) * 0.25f + (1.0f - 6.0f + 5.0f) * 0.125f));
}

TEST_F(Mathf2Test, GridPointsAreDistinctCellsOfTheRect) {
    engine::Rect rect{10, 20, 4, 3};  // 3 rows of 4 columns at spacing 1
    auto points = Mathf2::RandomGridPointsInRect(12, 1.0f, rect);
    ASSERT_EQ(points.size(), 12u);
    // As many points are asked for as there are cells, so 12 distinct pairs mean that each cell
    // was used once.
    std::set<std::pair<float, float>> cells;
    for (const Vector3& p : points) {
        EXPECT_EQ(p.z, 0.0f);
        EXPECT_GE(p.x, 10.0f);
        EXPECT_LE(p.x, 13.0f);
        EXPECT_GE(p.y, 20.0f);
        EXPECT_LE(p.y, 22.0f);
        EXPECT_EQ(p.x, std::floor(p.x));
        EXPECT_EQ(p.y, std::floor(p.y));
        cells.insert({p.x, p.y});
    }
    EXPECT_EQ(cells.size(), 12u);
    EXPECT_EQ(engine::Debug::Count(engine::LogType::Error), 0);
}

TEST_F(Mathf2Test, MoreGridPointsThanCellsStopsWithAnError) {
    // The rectangle has 3 * 2 = 6 cells, so the seventh point cannot be placed: the six found are
    // still returned, with one error line.
    auto points = Mathf2::RandomGridPointsInRect(7, 1.0f, engine::Rect{0, 0, 3, 2});
    EXPECT_EQ(points.size(), 6u);
    EXPECT_EQ(engine::Debug::Count(engine::LogType::Error), 1);
    // A spacing of zero defines no grid and must give an empty list instead of dividing by zero or
    // looping.
    EXPECT_TRUE(Mathf2::RandomGridPointsInRect(1, 0.0f, engine::Rect{0, 0, 3, 2}).empty());
}

TEST_F(Mathf2Test, FineGridSpacingsDrawPointsWithoutBuildingTheGrid) {
    struct Row {
        float spacing;
        int errors;  // a grid beyond the int range is cut to its first rows, with a line
    };
    // Spacing 0.01 gives 10000 * 10000 = 100 million cells, which fits an int. Spacing 0.0001
    // gives a million squared, which does not.
    for (const Row& row : {Row{0.01f, 0}, Row{0.0001f, 1}}) {
        // Each row starts with an empty capture, since its error count is for that row alone.
        engine::Debug::ClearCapture();
        auto points = Mathf2::RandomGridPointsInRect(3, row.spacing, engine::Rect{0, 0, 100, 100});
        ASSERT_EQ(points.size(), 3u) << row.spacing;
        std::set<std::pair<float, float>> cells;
        for (const Vector3& p : points) {
            EXPECT_TRUE(p.x >= 0.0f && p.x < 100.0f && p.y >= 0.0f && p.y < 100.0f) << row.spacing;
            cells.insert({p.x, p.y});
        }
        EXPECT_EQ(cells.size(), 3u) << row.spacing;
        EXPECT_EQ(engine::Debug::Count(engine::LogType::Error), row.errors) << row.spacing;
    }
}

TEST_F(Mathf2Test, RandomPointsKeepTheirColumnsAndSpreadUpward) {
    engine::Rect rect{0, 0, 3, 10};  // 3 columns; 7 points: 2 completed rows
    auto points = Mathf2::RandomPointsInRect(7, 1.0f, rect);
    ASSERT_EQ(points.size(), 7u);
    EXPECT_TRUE(engine::Debug::Contains("rowCount 2"));
    // free rows 10 - 2 = 8, step 8 / 3: each column's running offset grows by at most step a point.
    float step = 8.0f / 3.0f;
    // Starting below zero lets a column's first point lie at y = 0 and still pass the strict
    // comparison.
    std::vector<float> previousY(3, -1.0f);
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(points[k].x, static_cast<float>(k % 3)) << k;
        float base = static_cast<float>(k / 3);
        EXPECT_GE(points[k].y, base) << k;
        // Point 5 is in column 2 with order 1, so it lies between y = 1 and 1 + 2 * 8 / 3, about
        // 6.33.
        int order = k / 3;  // how many offsets this column has taken before
        EXPECT_LE(points[k].y, base + step * (order + 1) + 1e-4f) << k;
        EXPECT_GT(points[k].y, previousY[k % 3]) << k;
        previousY[k % 3] = points[k].y;
    }
}

TEST_F(Mathf2Test, RandomPointsWiderSpacingThanTheRectIsAnError) {
    // Not one column of width 5 fits into a width of 4, so there is nowhere to place a point.
    EXPECT_TRUE(Mathf2::RandomPointsInRect(3, 5.0f, engine::Rect{0, 0, 4, 10}).empty());
    EXPECT_EQ(engine::Debug::Count(engine::LogType::Error), 1);
}

}  // namespace
