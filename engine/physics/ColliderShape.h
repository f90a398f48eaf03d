#pragma once
// A collider's geometry in its own object's space, before the object's scale.
#include <memory>

#include "engine/math/Math.h"

namespace engine {

struct MeshShapeData;

struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vector3 center{0};
    Vector3 size{1};                            // box
    float radius = 0.5f;                        // sphere, capsule
    float height = 2.0f;                        // capsule, end to end
    int direction = 1;                          // capsule axis: 0 X, 1 Y, 2 Z
    std::shared_ptr<const MeshShapeData> mesh;  // none: the collider has no geometry
};

}  // namespace engine
