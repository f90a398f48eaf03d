#pragma once
// A picture (or a plain colour without sprite) filling its rectangle.
#include "engine/ui/Graphic.h"
#include "engine/ui/UISprite.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical };

    UISpritePtr sprite;
    Type type = Type::Simple;
    // Filled: the part shown, growing from the origin (0 left / bottom, 1 right / top).
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool preserveAspect = false;

    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();

    void PopulateDrawItems(const DrawContext& context, std::vector<UIDrawItem>& out) const override;
};

}  // namespace engine
