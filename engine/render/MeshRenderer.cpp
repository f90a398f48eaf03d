#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/GeometryUtility.h"
#include "engine/render/MeshFilter.h"

namespace engine {

MeshPtr MeshRenderer::mesh() const {
    auto* filter = GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    MeshPtr m = mesh();
    if (!m)
        return Renderer::bounds();
    return GeometryUtility::TransformBounds(transform()->localToWorldMatrix(), m->bounds());
}

}  // namespace engine
