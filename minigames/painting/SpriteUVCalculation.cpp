/*
 * Maps between a sprite's geometry and the texels of its atlas. Both public methods take the
 * current sprite definition's corners and scale their texture coordinates by the size of the
 * shared material's main texture; without a definition or texture they give zeros.
 */
#include "minigames/painting/SpriteUVCalculation.h"

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/sprite2d/Sprite.h"

namespace {

engine::Vector2 AtlasSize(const engine::Sprite* sprite) {
    auto* r = sprite->GetComponent<engine::Renderer>();
    auto m = r ? r->sharedMaterial() : nullptr;
    auto t = m ? m->mainTexture() : nullptr;
    return t ? engine::Vector2(static_cast<float>(t->width()), static_cast<float>(t->height()))
             : engine::Vector2(0);
}

}  // namespace

engine::Vector2 SpriteUVCalculation::WorldToTexel(const engine::Vector3& worldMousePosition,
                                                  const engine::Sprite* sprite) {
    const engine::SpriteDefinition* def = sprite ? sprite->CurrentSprite() : nullptr;
    if (!def)
        return engine::Vector2(0);
    const engine::Vector3 local = sprite->transform()->InverseTransformPoint(worldMousePosition);
    const auto& p = def->positions;
    const auto& uv = def->uvs;
    const engine::Vector2 size = AtlasSize(sprite);
    // With corners at x -1 and 1, coordinates 0.25 to 0.5 and a 1024 wide atlas, local x 0 gives
    // (0.5 * 0.25 + 0.25) * 1024 = 384. Nothing is clamped, so points outside the sprite give
    // texels outside its region.
    const float x = ((local.x - p[0].x) / (p[1].x - p[0].x) * (uv[1].x - uv[0].x) + uv[0].x) * size.x;
    const float y = ((local.y - p[0].y) / (p[2].y - p[0].y) * (uv[2].y - uv[0].y) + uv[0].y) * size.y;
    return {x, y};
}

void SpriteUVCalculation::GetTexelBounds(engine::Vector2& a, engine::Vector2& b,
                                         const engine::Sprite* sprite) {
    const engine::SpriteDefinition* def = sprite ? sprite->CurrentSprite() : nullptr;
    if (!def) {
        a = b = engine::Vector2(0);
        return;
    }
    const engine::Vector2 size = AtlasSize(sprite);
    // Corners 0 and 3 are diagonal opposites.
    a = {def->uvs[0].x * size.x, def->uvs[0].y * size.y};
    b = {def->uvs[3].x * size.x, def->uvs[3].y * size.y};
}
