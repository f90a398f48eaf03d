/*
 * Declares the backend that answers the shared drawing interface without native code, as IsNative
 * reports false. Target texture, stamp, restore texture and bounds arrive through separate calls,
 * while the draw calls carry only coordinates and blend options, so that state has to be set
 * before drawing.
 */
#pragma once
// The drawing operations on the software rasteriser (PCTestTextureDrawing).
#include "minigames/painting/TextureDrawingBackend.h"

class SoftwareTextureDrawingBackend final : public TextureDrawingBackend {
public:
    bool IsNative() const override { return false; }
    void enableTextureDrawing(const engine::Texture2DPtr& texture, int width, int height, uint8_t r,
                              uint8_t g, uint8_t b, uint8_t a) override;
    void disableTextureDrawing() override;
    void setStamp(const std::vector<uint8_t>& stampBytes, int stampWidth, int stampHeight) override;
    // Does nothing, so a stamp passed to setStamp is not dropped by this call.
    void clearStamp() override {}
    void drawLine(int startX, int startY, int endX, int endY, int amount, bool drawOnEmpty, bool modifyAlpha,
                  const engine::Color& a, const engine::Color& b, bool useMultiplyColor) override;
    void drawRestoreLine(int startX, int startY, int endX, int endY, int amount) override;
    int drawCutOutLine(int startX, int startY, int endX, int endY, int amount, int cutoutTreshold) override;
    void drawImage(const std::vector<engine::Color32>& pixels, int x, int y, int width, int height,
                   bool replace, bool drawOnEmpty, bool modifyAlpha, bool doApply,
                   const engine::Color& multiplyColor, bool useMultiplyColor, bool cutout) override;
    void setRestoreTexture(const engine::Texture2DPtr& texture) override;
    void setDrawingBounds(int leftBound, int bottomBound, int rightBound, int topBound) override;
    // Ignores its argument and changes no state, so this call cannot switch the drawing target.
    void rebindToTexture(const engine::Texture2DPtr&) override {}
};
