/*
 * Derives a scale factor from a canvas's pixel area and the screen's dpi, then stores it in the
 * canvas. ComputeScaleFactor is pure arithmetic and may return an unusable number; Apply filters
 * that before writing.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {

float CanvasScaler::ComputeScaleFactor(const Vector2& pixelSize, float dpi) const {
    switch (uiScaleMode) {
        case ScaleMode::ConstantPixelSize:
            return scaleFactor;
        case ScaleMode::ConstantPhysicalSize: {
            // A 192 dpi screen with a sprite dpi of 96 gives 2.
            float d = dpi > 0 ? dpi : fallbackScreenDPI;
            return defaultSpriteDPI > 0 ? d / defaultSpriteDPI : 1.0f;
        }
        case ScaleMode::ScaleWithScreenSize: {
            if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0))
                return 1;
            // For 1600 x 600 pixels against 800 x 600 the ratios are 2 and 1: Expand takes 1,
            // Shrink takes 2, and an even match gives 2^0.5, about 1.41.
            float wr = pixelSize.x / referenceResolution.x, hr = pixelSize.y / referenceResolution.y;
            switch (screenMatchMode) {
                case ScreenMatchMode::Expand:
                    return std::min(wr, hr);
                case ScreenMatchMode::Shrink:
                    return std::max(wr, hr);
                case ScreenMatchMode::MatchWidthOrHeight: {
                    // The logarithms below need positive ratios.
                    if (!(wr > 0) || !(hr > 0))
                        return 1;
                    // Blend in log space so that the two ends are symmetric.
                    float m = Mathf::Clamp01(matchWidthOrHeight);
                    return std::pow(2.0f, Mathf::LerpUnclamped(std::log2(wr), std::log2(hr), m));
                }
            }
        }
    }
    return 1;
}

void CanvasScaler::Apply(Canvas& canvas) const {
    Rect r = canvas.pixelRect();
    float f = ComputeScaleFactor({r.width, r.height}, Screen::dpi());
    // Zero, negative, infinite and NaN factors all become 1.
    canvas.scaleFactor = f > 0 && std::isfinite(f) ? f : 1.0f;
}

}  // namespace engine
