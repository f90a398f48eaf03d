#pragma once
// The per-graphic colour multiplier that cross-fades act on (the graphic's own colour
// stays as set).
#include "engine/math/Math.h"

namespace engine {

class CanvasRenderer {
public:
    Color GetColor() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    float GetAlpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }

private:
    Color color_ = Color::white();
};

}  // namespace engine
