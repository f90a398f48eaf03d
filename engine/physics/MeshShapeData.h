#pragma once
// Cooked triangle data of a mesh collider, shared by the collider and the physics world.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

class btBvhTriangleMeshShape;
class btTriangleIndexVertexArray;

namespace engine {

struct MeshShapeData {
    std::vector<Vector3> vertices;
    std::vector<int> indices;  // three per triangle, all in range
    std::vector<Vector2> uv;   // empty or one per vertex
    Bounds localBounds;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> bvh;

    ~MeshShapeData();
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }

    // Bad data (a partial triangle, an index out of range, texture coordinates that do
    // not match the vertices) logs an error naming `owner` and is left out. Returns none
    // when no triangle is left.
    static std::shared_ptr<const MeshShapeData> Build(std::vector<Vector3> vertices,
                                                      const std::vector<int>& triangles,
                                                      std::vector<Vector2> uv, const std::string& owner);
};

}  // namespace engine
