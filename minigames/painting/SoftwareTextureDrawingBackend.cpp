/*
 * Lets code that holds a TextureDrawingBackend draw with the class-wide software rasteriser. The
 * overrides pass their arguments straight to the PCTestTextureDrawing function of the same name
 * and use no state of their own. Two of these backends would therefore share one target, stamp and
 * set of bounds, and enabling one redirects the other.
 */
#include "minigames/painting/SoftwareTextureDrawingBackend.h"

#include "minigames/painting/PCTestTextureDrawing.h"

void SoftwareTextureDrawingBackend::enableTextureDrawing(const engine::Texture2DPtr& texture, int width,
                                                         int height, uint8_t r, uint8_t g, uint8_t b,
                                                         uint8_t a) {
    // The bytes widen to int, so the rasteriser's clamp to 0..255 leaves them as they are.
    PCTestTextureDrawing::enableTextureDrawing(texture, width, height, r, g, b, a);
}

void SoftwareTextureDrawingBackend::disableTextureDrawing() {
    // Has no effect in the rasteriser; the target stays current.
    PCTestTextureDrawing::disableTextureDrawing();
}

void SoftwareTextureDrawingBackend::setStamp(const std::vector<uint8_t>& stampBytes, int stampWidth,
                                             int stampHeight) {
    PCTestTextureDrawing::setStamp(stampBytes, stampWidth, stampHeight);
}

void SoftwareTextureDrawingBackend::drawLine(int startX, int startY, int endX, int endY, int amount,
                                             bool drawOnEmpty, bool modifyAlpha, const engine::Color& a,
                                             const engine::Color& b, bool useMultiplyColor) {
    PCTestTextureDrawing::drawLine(startX, startY, endX, endY, amount, drawOnEmpty, modifyAlpha, a, b,
                                   useMultiplyColor);
}

void SoftwareTextureDrawingBackend::drawRestoreLine(int startX, int startY, int endX, int endY, int amount) {
    PCTestTextureDrawing::drawRestoreLine(startX, startY, endX, endY, amount);
}

int SoftwareTextureDrawingBackend::drawCutOutLine(int startX, int startY, int endX, int endY, int amount,
                                                  int cutoutTreshold) {
    // The count covers this line alone, because the rasteriser zeroes its counter first.
    return PCTestTextureDrawing::drawCutOutLine(startX, startY, endX, endY, amount, cutoutTreshold);
}

void SoftwareTextureDrawingBackend::drawImage(const std::vector<engine::Color32>& pixels, int x, int y,
                                              int width, int height, bool replace, bool drawOnEmpty,
                                              bool modifyAlpha, bool doApply,
                                              const engine::Color& multiplyColor, bool useMultiplyColor,
                                              bool cutout) {
    PCTestTextureDrawing::drawImage(pixels, x, y, width, height, replace, drawOnEmpty, modifyAlpha, doApply,
                                    multiplyColor, useMultiplyColor, cutout);
}

void SoftwareTextureDrawingBackend::setRestoreTexture(const engine::Texture2DPtr& texture) {
    // Held weakly over there, so the caller must keep the image alive for as long as restore lines
    // need it.
    PCTestTextureDrawing::setRestoreTexture(texture);
}

void SoftwareTextureDrawingBackend::setDrawingBounds(int leftBound, int bottomBound, int rightBound,
                                                     int topBound) {
    // Limits images, not lines. Enabling a target resets the bounds to the full texture, so this
    // call belongs after it.
    PCTestTextureDrawing::setDrawingBounds(leftBound, bottomBound, rightBound, topBound);
}
