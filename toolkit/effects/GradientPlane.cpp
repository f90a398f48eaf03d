/*
 * Builds a four-vertex quad at start, adding the mesh filter and renderer if the object lacks
 * them, and colours it per vertex so that the blend comes from interpolation. Update compares the
 * colours with the previous ones and uploads them only after a change.
 */
#include "toolkit/effects/GradientPlane.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

void GradientPlane::Start() {
    engine::MeshFilter* meshFilter = gameObject()->GetComponent<engine::MeshFilter>();
    if (!meshFilter)
        meshFilter = gameObject()->AddComponent<engine::MeshFilter>();
    engine::MeshRenderer* renderer = gameObject()->GetComponent<engine::MeshRenderer>();
    if (!renderer)
        renderer = gameObject()->AddComponent<engine::MeshRenderer>();
    filter = meshFilter;
    prevTopColor = topColor;
    prevBottomColor = bottomColor;
    auto mesh = engine::Mesh::Create(gameObject()->name() + " gradient");
    // The order is top left, top right, bottom left, bottom right; each SetColors call in this
    // class relies on it.
    mesh->SetVertices({{-1, 1, 1}, {1, 1, 1}, {-1, -1, 1}, {1, -1, 1}});
    mesh->SetColors({topColor, topColor, bottomColor, bottomColor});
    // Both triangles share the edge 1-2 and are wound the same way, so they face the same side.
    mesh->SetTriangles({0, 1, 2, 1, 3, 2});
    if (renderer)
        renderer->SetSharedMaterial(engine::Material::Create("Vertex Color Only"));
    if (meshFilter)
        meshFilter->SetSharedMesh(mesh);
}

void GradientPlane::Update() {
    if (topColor == prevTopColor && bottomColor == prevBottomColor)
        return;
    if (engine::MeshFilter* f = filter.Get()) {
        // The mesh is fetched from the filter again, so one put there later receives these four
        // colours too.
        if (engine::MeshPtr mesh = f->sharedMesh())
            mesh->SetColors({topColor, topColor, bottomColor, bottomColor});
    }
    prevTopColor = topColor;
    prevBottomColor = bottomColor;
}
