/*
 * Tracks whether the held mesh is shared or this filter's own, so that mesh() copies a shared one
 * only once. Each change of the pointer bumps the bounds epoch, which tells caches over many
 * renderers to look again.
 */
#include "engine/render/MeshFilter.h"

namespace engine {

void MeshFilter::SetSharedMesh(MeshPtr mesh) {
    mesh_ = std::move(mesh);
    ownInstance_ = false;
    Mesh::BumpBoundsEpoch();
}

MeshPtr MeshFilter::mesh() {
    if (!mesh_) {
        mesh_ = std::make_shared<Mesh>();
        ownInstance_ = true;
        Mesh::BumpBoundsEpoch();
    } else if (!ownInstance_) {
        auto copy = std::make_shared<Mesh>(*mesh_);
        copy->SetName(mesh_->name() + " Instance");
        mesh_ = std::move(copy);
        ownInstance_ = true;
        Mesh::BumpBoundsEpoch();
    }
    return mesh_;
}

void MeshFilter::SetMesh(MeshPtr mesh) {
    mesh_ = std::move(mesh);
    ownInstance_ = mesh_ != nullptr;
    Mesh::BumpBoundsEpoch();
}

}  // namespace engine
