#pragma once

namespace engine {

// Nine-way placement of a text block. value % 3 is the column (left, centre, right),
// value / 3 the row (upper, middle, lower).
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

inline int AnchorColumn(TextAnchor a) {
    return static_cast<int>(a) % 3;
}
inline int AnchorRow(TextAnchor a) {
    return static_cast<int>(a) / 3;
}

}  // namespace engine
