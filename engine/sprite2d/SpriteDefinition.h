#pragma once
// One sprite of a collection: where it lies in which atlas and the quad it draws.
#include <array>
#include <string>

#include "engine/math/Math.h"

namespace engine {

struct SpriteDefinition {
    std::string name;
    int materialId = 0;         // texture and material index in the collection
    Rect region;                // atlas pixels, origin at the atlas's bottom left
    Vector2 pivot{0.5f, 0.5f};  // normalised in the sprite; the object's origin
    // Corners in local units around the pivot, and their texture coordinates, in the
    // order bottom-left, bottom-right, top-left, top-right.
    std::array<Vector3, 4> positions{};
    std::array<Vector2, 4> uvs{};

    Vector2 size() const { return {positions[3].x - positions[0].x, positions[3].y - positions[0].y}; }
    Bounds bounds() const {
        Bounds b;
        b.SetMinMax(positions[0], positions[3]);
        return b;
    }
};

}  // namespace engine
