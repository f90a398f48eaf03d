/*
 * Copies a mesh into collision data, and copies it again when its change count differs from the
 * one noted at the last copy.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/physics/MeshShapeData.h"
#include "engine/render/Mesh.h"

namespace engine {

void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    Cook();
}

void MeshCollider::RefreshShape() {
    // Cook() raises the shape version, so an unchanged mesh must not reach it.
    if (mesh_ && mesh_->changeCount() != cookedChange_)
        Cook();
}

void MeshCollider::Cook() {
    cookedChange_ = mesh_ ? mesh_->changeCount() : 0;
    MutableShape().mesh =
        mesh_ ? MeshShapeData::Build(mesh_->vertices(), mesh_->triangles(), mesh_->uv(), ToString())
              : nullptr;
}

}  // namespace engine
