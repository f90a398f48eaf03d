/*
 * Reaches the mesh through a remembered MeshFilter and keeps the world bounds computed from it, so
 * that repeated calls mostly compare stamps and counters.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/StateStamp.h"
#include "engine/core/Transform.h"
#include "engine/render/GeometryUtility.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/StaticBatch.h"

namespace engine {

const Mesh* MeshRenderer::meshPointer() const {
    // Components only append, so a live filter found before stays the first one.
    MeshFilter* filter = filter_.Get();
    if (!filter || filter->IsDestroying()) {
        const uint64_t stamp = detail::StateStamp();
        // A stamp of 0 means no lookup has been made yet, so it must not count as a remembered
        // miss.
        if (!filter && filterStamp_ == stamp && filterStamp_ != 0)
            return nullptr;  // none then, and no component added or destroyed since
        filter = GetComponent<MeshFilter>();
        filter_ = filter;
        filterStamp_ = stamp;
    }
    return filter ? filter->sharedMeshPointer() : nullptr;
}

MeshPtr MeshRenderer::mesh() const {
    // meshPointer() has to run first: it refreshes filter_, and a non-null result means filter_
    // holds the filter to read.
    return meshPointer() ? filter_.Get()->sharedMesh() : nullptr;
}

StaticBatch* MeshRenderer::batch() const {
    return batch_.Get();
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = meshPointer();
    if (!m)
        return Renderer::bounds();
    const Transform* t = transform();
    // The id belongs to the key because every mesh counts its bounds changes from 1, so two
    // different meshes can show the same count.
    if (m->id() != boundsMeshId_ || m->boundsChangeCount() != boundsMeshChange_ ||
        t->worldVersion() != boundsWorldVersion_) {
        bounds_ = GeometryUtility::TransformBounds(t->localToWorldMatrix(), m->bounds());
        boundsMeshId_ = m->id();
        boundsMeshChange_ = m->boundsChangeCount();
        boundsWorldVersion_ = t->worldVersion();
    }
    return bounds_;
}

}  // namespace engine
