/*
 * Builds a sprite from a texture and a pixel rectangle, and converts that rectangle to texture
 * coordinates on request.
 */
#include "engine/ui/UISprite.h"

namespace engine {

std::shared_ptr<UISprite> UISprite::Create(Texture2DPtr texture, const Rect& rect, const Vector2& pivot,
                                           float pixelsPerUnit) {
    auto s = std::make_shared<UISprite>();
    s->texture = std::move(texture);
    s->rect = rect;
    // One non-positive side is enough to replace the rect, and its x and y are then dropped too.
    if (s->texture && (rect.width <= 0 || rect.height <= 0))
        s->rect = {0, 0, static_cast<float>(s->texture->width()), static_cast<float>(s->texture->height())};
    s->pivot = pivot;
    s->pixelsPerUnit = pixelsPerUnit;
    if (s->texture)
        s->name = s->texture->name();
    return s;
}

Rect UISprite::uvRect() const {
    if (!texture || texture->width() <= 0 || texture->height() <= 0)
        return {0, 0, 1, 1};
    float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    // A rect {64, 32, 128, 64} on a 256x128 texture gives {0.25, 0.25, 0.5, 0.5}.
    return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

}  // namespace engine
