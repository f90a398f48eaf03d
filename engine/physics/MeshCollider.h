#pragma once
// A triangle mesh collider. The mesh's vertices, triangles and first texture
// coordinates are copied when it is assigned and again whenever the mesh has changed
// since; triangles are one-sided for ray casts unless Physics says otherwise. On a body
// it moves with the body and blocks others, but adds nothing to the body's own motion
// (a concave shape cannot be simulated).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class Mesh;

class MeshCollider final : public Collider {
public:
    MeshCollider() : Collider(ColliderShape::Kind::Mesh) {}

    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);

    // Copies the mesh again if it changed since it was last copied.
    void RefreshShape() override;

private:
    void Cook();
    std::shared_ptr<Mesh> mesh_;
    uint64_t cookedChange_ = 0;
};

}  // namespace engine
