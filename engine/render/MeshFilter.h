#pragma once
// Holds the mesh a MeshRenderer on the same object draws.
#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter : public Component {
public:
    MeshPtr sharedMesh() const { return mesh_; }
    // The same without a reference count (per-frame passes that keep no pointer).
    const Mesh* sharedMeshPointer() const { return mesh_.get(); }
    void SetSharedMesh(MeshPtr mesh);
    // This filter's own mesh: the shared one is copied on first access (named
    // "<name> Instance"); with no mesh, a new empty one is made.
    MeshPtr mesh();
    // Makes `mesh` this filter's own (no copy on the next access).
    void SetMesh(MeshPtr mesh);

private:
    MeshPtr mesh_;
    bool ownInstance_ = false;
};

}  // namespace engine
