#pragma once
// The eleven drawing operations of a painting surface, as the texture drawer calls
// them. Two implementations: the software rasteriser (every platform this game is
// built for) and the native library bridge, which this build does not have and which
// reports each operation as not supported. Tests put a recording fake in their place.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Texture2D.h"

class TextureDrawingBackend {
public:
    virtual ~TextureDrawingBackend() = default;

    // True for the native library: the drawer then uploads the target itself before
    // enabling it, sends images without their multiply colour and rebinds after a resume.
    virtual bool IsNative() const = 0;

    virtual void enableTextureDrawing(const engine::Texture2DPtr& texture, int width, int height, uint8_t r,
                                      uint8_t g, uint8_t b, uint8_t a) = 0;
    virtual void disableTextureDrawing() = 0;
    virtual void setStamp(const std::vector<uint8_t>& stampBytes, int stampWidth, int stampHeight) = 0;
    virtual void clearStamp() = 0;
    virtual void drawLine(int startX, int startY, int endX, int endY, int amount, bool drawOnEmpty,
                          bool modifyAlpha, const engine::Color& a, const engine::Color& b,
                          bool useMultiplyColor) = 0;
    virtual void drawRestoreLine(int startX, int startY, int endX, int endY, int amount) = 0;
    virtual int drawCutOutLine(int startX, int startY, int endX, int endY, int amount,
                               int cutoutTreshold) = 0;
    virtual void drawImage(const std::vector<engine::Color32>& pixels, int x, int y, int width, int height,
                           bool replace, bool drawOnEmpty, bool modifyAlpha, bool doApply,
                           const engine::Color& multiplyColor, bool useMultiplyColor, bool cutout) = 0;
    virtual void setRestoreTexture(const engine::Texture2DPtr& texture) = 0;
    virtual void setDrawingBounds(int leftBound, int bottomBound, int rightBound, int topBound) = 0;
    virtual void rebindToTexture(const engine::Texture2DPtr& texture) = 0;
};

using TextureDrawingBackendPtr = std::shared_ptr<TextureDrawingBackend>;
