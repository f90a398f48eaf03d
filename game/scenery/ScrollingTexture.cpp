/*
 * Finds its material among the renderer's shared ones, swaps it for the renderer's own copy at the
 * same index, and then shifts that copy's texture each frame.
 */
#include "game/scenery/ScrollingTexture.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

void ScrollingTexture::Start() {
    engine::Renderer* r = renderer.Get();
    int index = -1;
    if (r) {
        const auto& shared = r->sharedMaterials();
        // The search runs to the end, so the last match wins if the material is listed twice.
        for (size_t i = 0; i < shared.size(); ++i)
            if (shared[i] == material)
                index = static_cast<int>(i);
    }
    if (index < 0) {
        // Scrolling the shared material would move it everywhere it is used.
        engine::Debug::LogWarning("ScrollingTexture on " + gameObject()->name() +
                                  ": the material is not one of the renderer's; nothing scrolls");
        // The null material is what makes Update do nothing.
        material = nullptr;
        return;
    }
    material = r->materials()[static_cast<size_t>(index)];
}

void ScrollingTexture::Update() {
    if (!material)
        return;
    const engine::Vector2 o = material->mainTextureOffset() + speed * engine::Time::deltaTime();
    // Keeps the offset small however long it runs. The sign survives: 1.2 becomes 0.2, and -1.2
    // becomes -0.2.
    material->SetMainTextureOffset(engine::Vector2(std::fmod(o.x, 1.0f), std::fmod(o.y, 1.0f)));
}
