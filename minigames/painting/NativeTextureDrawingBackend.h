#pragma once
// The bridge to the native texture-drawing library "androidtexturedrawing". No build
// of this game links that library, so every operation fails as not supported: an
// error line naming the function the first time it is called, nothing drawn.
#include <set>
#include <string>

#include "minigames/painting/TextureDrawingBackend.h"

class NativeTextureDrawingBackend final : public TextureDrawingBackend {
public:
    bool IsNative() const override { return true; }
    void enableTextureDrawing(const engine::Texture2DPtr& texture, int width, int height, uint8_t r,
                              uint8_t g, uint8_t b, uint8_t a) override;
    void disableTextureDrawing() override;
    void setStamp(const std::vector<uint8_t>& stampBytes, int stampWidth, int stampHeight) override;
    void clearStamp() override;
    void drawLine(int startX, int startY, int endX, int endY, int amount, bool drawOnEmpty, bool modifyAlpha,
                  const engine::Color& a, const engine::Color& b, bool useMultiplyColor) override;
    void drawRestoreLine(int startX, int startY, int endX, int endY, int amount) override;
    int drawCutOutLine(int startX, int startY, int endX, int endY, int amount, int cutoutTreshold) override;
    void drawImage(const std::vector<engine::Color32>& pixels, int x, int y, int width, int height,
                   bool replace, bool drawOnEmpty, bool modifyAlpha, bool doApply,
                   const engine::Color& multiplyColor, bool useMultiplyColor, bool cutout) override;
    void setRestoreTexture(const engine::Texture2DPtr& texture) override;
    void setDrawingBounds(int leftBound, int bottomBound, int rightBound, int topBound) override;
    void rebindToTexture(const engine::Texture2DPtr& texture) override;

    // How many calls failed, for tests.
    int failedCalls() const { return failedCalls_; }

private:
    void NotSupported(const char* function);
    std::set<std::string> reported_;
    int failedCalls_ = 0;
};
