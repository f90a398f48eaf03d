/*
 * Turns a sprite, or a plain colour, into at most one quad over the object's rectangle. The
 * rectangle is first shrunk to the sprite's proportions if asked, then cut down by the fill, so a
 * fill fraction applies to the fitted picture and not to the whole rectangle.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite)
        return;
    // Going through the anchors gives the sprite's size even when they stretch with the parent.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, sprite->rect.width);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, sprite->rect.height);
}

void Image::PopulateDrawItems(const DrawContext& context, std::vector<UIDrawItem>& out) const {
    RectTransform* rt = rectTransform();
    if (!rt)
        return;
    Rect r = rt->rect();
    Rect uv = sprite ? sprite->uvRect() : Rect{0, 0, 1, 1};
    if (preserveAspect && sprite && sprite->rect.width > 0 && sprite->rect.height > 0 && r.width > 0 &&
        r.height > 0) {
        float spriteAspect = sprite->rect.width / sprite->rect.height;
        // Too wide a rectangle loses width, otherwise height. The pivot share of the slack keeps
        // the pivot at local zero: 200x100 with a square sprite and pivot 0.5 goes from x -100,
        // width 200 to x -50, width 100.
        if (r.width / r.height > spriteAspect) {
            float w = r.height * spriteAspect;
            r.x += (r.width - w) * rt->pivot().x;
            r.width = w;
        } else {
            float h = r.width / spriteAspect;
            r.y += (r.height - h) * rt->pivot().y;
            r.height = h;
        }
    }
    if (type == Type::Filled) {
        float f = std::clamp(fillAmount, 0.0f, 1.0f);
        if (f <= 0)
            return;
        bool fromEnd = fillOrigin == 1;
        if (fillMethod == FillMethod::Horizontal) {
            // Rectangle and uv shrink by the same fraction, so the picture is cut, not squeezed.
            // With width 100, fill 0.25 and origin 1, x moves by 75 and width becomes 25.
            float w = r.width * f, uw = uv.width * f;
            if (fromEnd)
                r.x += r.width - w, uv.x += uv.width - uw;
            r.width = w, uv.width = uw;
        } else {
            float h = r.height * f, uh = uv.height * f;
            if (fromEnd)
                r.y += r.height - h, uv.y += uv.height - uh;
            r.height = h, uv.height = uh;
        }
    }
    AddQuad(context, r, uv, sprite ? sprite->texture : nullptr, out);
}

}  // namespace engine
