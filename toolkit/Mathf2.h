#pragma once
// The game's random integer and a few geometry helpers.
#include <vector>

#include "engine/math/Math.h"

class Mathf2 {
public:
    struct Range {
        engine::Vector2 start{0};
        engine::Vector2 end{0};
        Range() = default;
        Range(const engine::Vector2& start_, const engine::Vector2& end_) : start(start_), end(end_) {}
    };

    // An int in [min, max], both ends included; the ends come half as often as each
    // inner value. With max < min the result runs from min down to max.
    static int BetterRandomInt(int min, int max);
    static bool Between(float val, float a, float b);
    // 0, 1, ..., amount - 1; empty for amount <= 0.
    static std::vector<int> createNumberList(int amount);
    // amount distinct points of the minDistance grid laid from the rectangle's bottom left.
    static std::vector<engine::Vector3> RandomGridPointsInRect(int amount, float minDistance,
                                                               const engine::Rect& rect);
    // amount points on the grid's columns, each column spread upward by random gaps.
    static std::vector<engine::Vector3> RandomPointsInRect(int amount, float minDistance,
                                                           const engine::Rect& rect);
    // Uniform Catmull-Rom segment from p1 (t = 0) to p2 (t = 1).
    static engine::Vector2 GetSplinePoint(const engine::Vector2& p0, const engine::Vector2& p1,
                                          const engine::Vector2& p2, const engine::Vector2& p3, float t);
};
