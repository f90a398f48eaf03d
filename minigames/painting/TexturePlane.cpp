/*
 * Builds a flat quad whose world size follows the pixel size of the material's main texture. Start
 * lays down an empty quad, then UpdateNow, run again on every Update, rebuilds it through Resize
 * when the texture size or the colour differs from the remembered one. Both triggers meet in
 * prevTextureSize, which decides whether a frame builds a new mesh.
 */
#include "minigames/painting/TexturePlane.h"

#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

using engine::Vector2;
using engine::Vector3;

void TexturePlane::Start() {
    Resize(0.0f, 0.0f);
    UpdateNow();
}

void TexturePlane::Update() {
    UpdateNow();
}

void TexturePlane::UpdateNow() {
    if (!(color == prevColor)) {
        prevColor = color;
        // A zeroed size fails the comparison below, so a colour change rebuilds the mesh as well;
        // with no texture yet, the zero stays and the rebuild happens once one appears.
        prevTextureSize = Vector2(0.0f, 0.0f);
    }
    engine::Renderer* renderer = FirstRenderer();
    auto material = renderer ? renderer->sharedMaterial() : nullptr;
    auto texture = material ? material->mainTexture() : nullptr;
    if (!texture)
        return;
    const Vector2 size(static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    if (size == prevTextureSize)
        return;
    prevTextureSize = size;
    // A zero screen height has no pixel size: the quad stays empty.
    pixelSize = screenHeight != 0 ? orthoCameraHeight / static_cast<float>(screenHeight) * 2.0f : 0.0f;
    // With an orthoCameraHeight of 1 and 768 screen rows a pixel is 2 / 768 units, so a 256 x 128
    // texture gives about 0.667 x 0.333.
    Resize(size.x * pixelSize, size.y * pixelSize);
}

engine::Renderer* TexturePlane::FirstRenderer() {
    if (engine::Renderer* r = renderer_.Get())
        return r;
    engine::Renderer* r = GetComponent<engine::Renderer>();
    renderer_ = r;
    return r;
}

void TexturePlane::Resize(float worldWidth, float worldHeight) {
    auto mesh = engine::Mesh::Create("TexturePlane");
    mesh->SetVertices({Vector3(0, 0, 0), Vector3(worldWidth, 0, 0), Vector3(worldWidth, worldHeight, 0),
                       Vector3(0, worldHeight, 0)});
    mesh->SetColors(std::vector<engine::Color>(4, color));
    mesh->SetUV({Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    mesh->RecalculateNormals();
    // Never culled: the lamps sit on moving vehicles.
    mesh->SetBounds(engine::Bounds(Vector3(0, 0, 0), Vector3(999, 999, 0.001f)));
    if (auto* filter = GetComponent<engine::MeshFilter>())
        filter->SetMesh(mesh);
    if (auto* renderer = GetComponent<engine::Renderer>()) {
        renderer->SetEnabled(false);
        renderer->SetEnabled(true);
    }
}
