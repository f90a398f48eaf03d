#pragma once
// A picture for UI images: a texture and the pixel rectangle of it to show.
#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "engine/render/Texture2D.h"

namespace engine {

class UISprite {
public:
    // A rect of zero size means the whole texture.
    static std::shared_ptr<UISprite> Create(Texture2DPtr texture, const Rect& rect = {},
                                            const Vector2& pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100);

    std::string name;
    Texture2DPtr texture;
    Rect rect;  // texture pixels, origin bottom left
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;

    // The rect in texture coordinates (0..1); the unit square without a texture.
    Rect uvRect() const;
};

using UISpritePtr = std::shared_ptr<UISprite>;

}  // namespace engine
