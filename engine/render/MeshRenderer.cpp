#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/GeometryUtility.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/StaticBatch.h"

namespace engine {

MeshPtr MeshRenderer::mesh() const {
    // Components only append, so a live filter found before stays the first one.
    MeshFilter* filter = filter_.Get();
    if (!filter || filter->IsDestroying()) {
        filter = GetComponent<MeshFilter>();
        filter_ = filter;
    }
    return filter ? filter->sharedMesh() : nullptr;
}

StaticBatch* MeshRenderer::batch() const {
    return batch_.Get();
}

Bounds MeshRenderer::bounds() const {
    MeshPtr m = mesh();
    if (!m)
        return Renderer::bounds();
    const Transform* t = transform();
    // Same owner as a live mesh: the same mesh (an address alone could be reused).
    const bool sameMesh = !boundsMesh_.owner_before(m) && !m.owner_before(boundsMesh_);
    if (!sameMesh || m->changeCount() != boundsMeshChange_ ||
        t->worldVersion() != boundsWorldVersion_ || !boundsValid_) {
        bounds_ = GeometryUtility::TransformBounds(t->localToWorldMatrix(), m->bounds());
        boundsMesh_ = m;
        boundsMeshChange_ = m->changeCount();
        boundsWorldVersion_ = t->worldVersion();
        boundsValid_ = true;
    }
    return bounds_;
}

}  // namespace engine
