/*
 * Filters raw mesh arrays down to valid triangles and builds a Bullet BVH over them. Bullet reads
 * vertices and indices in place, so both vectors must keep their storage while array and bvh
 * exist. Build() therefore finishes the vectors first, creates the Bullet objects last and returns
 * the result as const.
 */
#include "engine/physics/MeshShapeData.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/Log.h"

namespace engine {

static_assert(sizeof(btScalar) == sizeof(float), "Bullet must be built with single precision");
static_assert(sizeof(Vector3) == 3 * sizeof(float), "vertices are handed to Bullet as packed floats");

// Defined here because the header only forward-declares the Bullet types, and unique_ptr needs
// them complete to delete them.
MeshShapeData::~MeshShapeData() {
    // The BVH refers to the array, which refers to our vectors.
    bvh.reset();
    array.reset();
}

std::shared_ptr<const MeshShapeData> MeshShapeData::Build(std::vector<Vector3> vertices,
                                                          const std::vector<int>& triangles,
                                                          std::vector<Vector2> uv, const std::string& owner) {
    auto data = std::make_shared<MeshShapeData>();
    const int vertexCount = static_cast<int>(vertices.size());
    if (triangles.size() % 3 != 0)
        Debug::LogError(owner + ": mesh collider triangle list is not a multiple of 3; the rest is ignored");
    bool badIndex = false;
    // Testing i + 2 keeps reads within whole triangles: with 7 entries the loop runs for i = 0 and
    // 3 and leaves the last entry out.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= vertexCount || b >= vertexCount || c >= vertexCount) {
            badIndex = true;
            continue;
        }
        // A dropped triangle shifts the later ones down, so triangle numbers here can differ from
        // those in the source list.
        data->indices.insert(data->indices.end(), {a, b, c});
    }
    if (badIndex)
        Debug::LogError(owner + ": mesh collider triangles with indices out of range are ignored");
    if (!uv.empty() && uv.size() != vertices.size()) {
        Debug::LogError(owner +
                        ": mesh collider texture coordinates do not match the vertices; they are ignored");
        uv.clear();
    }
    if (data->indices.empty())
        return nullptr;
    data->vertices = std::move(vertices);
    data->uv = std::move(uv);
    // Starts at a used vertex because starting at the origin could stretch the box. Going through
    // the indices leaves out vertices that no kept triangle uses.
    data->localBounds = Bounds(data->vertices[data->indices[0]], Vector3(0));
    for (int index : data->indices) data->localBounds.Encapsulate(data->vertices[index]);

    data->array = std::make_unique<btTriangleIndexVertexArray>(
        data->triangleCount(), data->indices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(data->vertices.size()), reinterpret_cast<btScalar*>(data->vertices.data()),
        static_cast<int>(sizeof(Vector3)));
    // The true argument turns on Bullet's quantized AABB compression, which makes the tree
    // smaller.
    data->bvh = std::make_unique<btBvhTriangleMeshShape>(data->array.get(), true);
    return data;
}

}  // namespace engine
