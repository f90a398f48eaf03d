#include "toolkit/Mathf2.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

using engine::Vector2;
using engine::Vector3;

int Mathf2::BetterRandomInt(int min, int max) {
    float r = engine::Random::Range(0.0f, 1000.0f);
    // The span in 64 bits: max - min overflows an int for the widest ranges.
    float span = static_cast<float>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    float scaled = span * r / 1000.0f;
    // |scaled| <= 2^32, so the rounded value always fits 64 bits (an int would saturate).
    int64_t result = static_cast<int64_t>(min) + static_cast<int64_t>(engine::Mathf::RoundHalfEven(scaled));
    // Single precision can round a wide span past its end; never leave [min, max].
    int64_t lo = std::min(min, max), hi = std::max(min, max);
    return static_cast<int>(std::clamp(result, lo, hi));
}

bool Mathf2::Between(float val, float a, float b) {
    return val >= a && val <= b;
}

std::vector<int> Mathf2::createNumberList(int amount) {
    std::vector<int> list;
    for (int i = 0; i < amount; ++i) list.push_back(i);
    return list;
}

namespace {

// Grid cells along a side; 0 for a spacing that cannot lay a grid.
int CellsAlong(float length, float minDistance) {
    if (!(minDistance > 0.0f) || !std::isfinite(minDistance))
        return 0;
    return std::max(0, engine::Mathf::SaturatingToInt(length / minDistance));
}

}  // namespace

std::vector<Vector3> Mathf2::RandomGridPointsInRect(int amount, float minDistance, const engine::Rect& rect) {
    std::vector<Vector3> result;
    int64_t rows = CellsAlong(rect.height, minDistance);
    const int64_t columns = CellsAlong(rect.width, minDistance);
    // The grid is never built: a fine spacing makes billions of cells for a few points.
    // Cells are drawn by index among those not taken yet, row by row from the bottom left.
    constexpr int64_t kMaxCells = std::numeric_limits<int>::max();
    if (columns > 0 && rows > kMaxCells / columns) {
        engine::Debug::LogError("Mathf2.RandomGridPointsInRect: a spacing of " + std::to_string(minDistance) +
                                " lays " + std::to_string(rows) + " x " + std::to_string(columns) +
                                " cells; only the first " + std::to_string(kMaxCells / columns) +
                                " rows are used");
        rows = kMaxCells / columns;
    }
    const int64_t cells = rows * columns;
    std::vector<int64_t> taken;  // flat indices, ascending
    for (int i = 0; i < amount; ++i) {
        const int64_t left = cells - static_cast<int64_t>(taken.size());
        if (left <= 0) {
            engine::Debug::LogError("Mathf2.RandomGridPointsInRect: asked for " + std::to_string(amount) +
                                    " points but the grid holds only " + std::to_string(result.size()));
            break;
        }
        int64_t flat = BetterRandomInt(0, static_cast<int>(left - 1));
        for (int64_t t : taken) {
            if (t > flat)
                break;
            ++flat;
        }
        taken.insert(std::upper_bound(taken.begin(), taken.end(), flat), flat);
        const int64_t r = flat / columns, c = flat % columns;
        result.emplace_back(rect.xMin() + static_cast<float>(c) * minDistance,
                            rect.yMin() + static_cast<float>(r) * minDistance, 0.0f);
    }
    return result;
}

std::vector<Vector3> Mathf2::RandomPointsInRect(int amount, float minDistance, const engine::Rect& rect) {
    std::vector<Vector3> points;
    int columns = CellsAlong(rect.width, minDistance);
    if (columns <= 0) {
        engine::Debug::LogError("Mathf2.RandomPointsInRect: minDistance " + std::to_string(minDistance) +
                                " does not fit the width " + std::to_string(rect.width));
        return points;
    }
    for (int k = 0; k < amount; ++k) {
        int column = k % columns;
        int row = k / columns;
        points.emplace_back(rect.xMin() + column * minDistance, rect.yMin() + row * minDistance, 0.0f);
    }
    int rowCount = std::max(amount, 0) / columns;
    engine::Debug::Log("rowCount " + std::to_string(rowCount));
    int freeRows = CellsAlong(rect.height, minDistance) - rowCount;
    float step = freeRows * minDistance / (rowCount + 1);
    std::vector<float> offsets(static_cast<size_t>(columns), 0.0f);
    for (int k = 0; k < amount; ++k) {
        float& offset = offsets[static_cast<size_t>(k % columns)];
        offset += engine::Random::Range(0.0f, step);
        points[static_cast<size_t>(k)].y += offset;
    }
    return points;
}

Vector2 Mathf2::GetSplinePoint(const Vector2& p0, const Vector2& p1, const Vector2& p2, const Vector2& p3,
                               float t) {
    float t2 = t * t;
    float t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}
