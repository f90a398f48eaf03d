#pragma once
// World points to texels of a sprite that takes its pixels from a region of an atlas.
#include "engine/math/Math.h"

namespace engine {
class Sprite;
}

class SpriteUVCalculation {
public:
    // The texel of the sprite's atlas (its shared material's main texture) under the
    // world point, from the sprite's corner positions and texture coordinates.
    static engine::Vector2 WorldToTexel(const engine::Vector3& worldMousePosition,
                                        const engine::Sprite* sprite);
    // The lower-left and upper-right texel corners of the sprite's region.
    static void GetTexelBounds(engine::Vector2& a, engine::Vector2& b, const engine::Sprite* sprite);
};
