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
    MeshRenderer() : Renderer(Kind::Mesh) {}

    // The mesh of the MeshFilter on this object, or null.
    MeshPtr mesh() const;
    // The same without a reference count (per-frame passes that keep no pointer). The
    // filter is looked up again only when the one found before is gone or, with none
    // found, after components changed.
    const Mesh* meshPointer() const;
    // The mesh's bounds through the object's transform; a point at the object without a mesh.
    Bounds bounds() const override;
    // The static batch this renderer is marked in, or null (see StaticBatch::GroupOf for
    // whether it draws it now).
    StaticBatch* batch() const;

private:
    friend class StaticBatch;
    friend class RenderSystem;
    // The batch this renderer is marked static in, and its group there while it is drawn
    // by it (-1: on its own).
    Ref<StaticBatch> batch_;
    int batchGroup_ = -1;
    // The filter found last (and the component state it was looked up in), and the
    // bounds for the transform and mesh bounds they were computed for (mesh ids are
    // never reused; 0: none yet).
    mutable Ref<MeshFilter> filter_;
    mutable uint64_t filterStamp_ = 0;
    mutable uint64_t boundsMeshId_ = 0;
    mutable uint64_t boundsMeshChange_ = 0;
    mutable uint64_t boundsWorldVersion_ = 0;
    mutable Bounds bounds_;
};

}  // namespace engine
