/*
 * Builds the lines in world space once, at Start, so later movement of the object does not shift
 * them.
 */
#include "game/tools/MeshNormalDebugger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

void MeshNormalDebugger::Start() {
    auto* filter = gameObject()->GetComponent<engine::MeshFilter>();
    engine::MeshPtr mesh = filter ? filter->sharedMesh() : nullptr;
    if (!mesh)
        return;
    mesh->RecalculateNormals();
    const std::vector<int> triangles = mesh->triangles();
    const auto& vertices = mesh->vertices();
    const auto& normals = mesh->normals();
    lines.clear();
    // Written as i + 2 so that an empty list or an incomplete last triple is left out: seven
    // indices give two triangles.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        engine::Vector3 c(0), n(0);
        for (size_t k = 0; k < 3; ++k) {
            // A negative index becomes a huge size_t and fails the range check, which ends the
            // recording but keeps earlier lines.
            const size_t v = static_cast<size_t>(triangles[i + k]);
            if (v >= vertices.size() || v >= normals.size())
                return;
            c += vertices[v];
            n += normals[v];
        }
        c /= 3.0f;
        n /= 3.0f;
        const engine::Vector3 from = transform()->TransformPoint(c);
        lines.emplace_back(from, from + transform()->TransformDirection(n));
    }
}
