#pragma once
// Draws the MeshFilter's mesh of its object, sub-mesh i with material i (the last
// material repeats when there are fewer materials than sub-meshes).
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
    // The mesh of the MeshFilter on this object, or null.
    MeshPtr mesh() const;
    // The mesh's bounds through the object's transform; a point at the object without a mesh.
    Bounds bounds() const override;
};

}  // namespace engine
