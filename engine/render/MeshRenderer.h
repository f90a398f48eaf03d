#pragma once
// Draws the MeshFilter's mesh of its object, sub-mesh i with material i (the last
// material repeats when there are fewer materials than sub-meshes).
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {
class MeshFilter;
class StaticBatch;
}

namespace engine {

class MeshRenderer : public Renderer {
public:
    // The mesh of the MeshFilter on this object, or null.
    MeshPtr mesh() const;
    // The mesh's bounds through the object's transform; a point at the object without a mesh.
    Bounds bounds() const override;
    // The static batch this renderer is marked in, or null (see StaticBatch::GroupOf for
    // whether it draws it now).
    StaticBatch* batch() const;

private:
    friend class StaticBatch;
    // The batch this renderer is marked static in, and its group there while it is drawn
    // by it (-1: on its own).
    Ref<StaticBatch> batch_;
    int batchGroup_ = -1;
    // The filter found last, and the bounds for the transform, mesh and mesh change
    // they were computed for.
    mutable Ref<MeshFilter> filter_;
    mutable std::weak_ptr<Mesh> boundsMesh_;
    mutable uint64_t boundsMeshChange_ = 0;
    mutable uint64_t boundsWorldVersion_ = 0;
    mutable Bounds bounds_;
    mutable bool boundsValid_ = false;
};

}  // namespace engine
