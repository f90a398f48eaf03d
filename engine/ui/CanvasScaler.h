#pragma once
// Sets the scale factor of the root canvas on its object from the screen.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class Canvas;

class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;                  // ConstantPixelSize
    Vector2 referenceResolution{800, 600};  // ScaleWithScreenSize
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;  // 0: width decides, 1: height decides
    float defaultSpriteDPI = 96;   // ConstantPhysicalSize
    float fallbackScreenDPI = 96;  // when the screen reports no dpi

    // The factor for this pixel area.
    float ComputeScaleFactor(const Vector2& pixelSize, float dpi) const;
    void Apply(Canvas& canvas) const;
};

}  // namespace engine
