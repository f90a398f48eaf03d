/*
 * Draws stamps and images into an RGBA32 texture in CPU memory. enableTextureDrawing sizes and
 * fills the target and comes first; setStamp supplies the brush for lines. A line call becomes a
 * list of points, and drawPoints blits the stamp at each of them, while drawImage makes a single
 * blit limited by the drawing bounds. Changed pixels are applied to the texture at the end of a
 * call, not per stamp. The state is static, so all callers share one target, one stamp and one set
 * of bounds.
 */
#include "minigames/painting/PCTestTextureDrawing.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "minigames/painting/StampBlit.h"

using engine::Color;
using engine::Color32;
using engine::Mathf::SaturatingToInt;

namespace {

// Clamps before narrowing, because a bare cast would wrap: 300 becomes 255 instead of 44, and -5
// becomes 0 instead of 251.
uint8_t ClampByte(int v) {
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

// Only 8-bit four-channel targets are drawn into directly.
RgbaView View(const engine::Texture2DPtr& t) {
    // A view with null data tells the callers there is nothing to draw into; they test view.data
    // before going on.
    if (!t)
        return {};
    uint8_t* data = t->MutablePixelData();
    if (!data)
        return {};
    return {data, t->width(), t->height()};
}

}  // namespace

void PCTestTextureDrawing::enableTextureDrawing(const engine::Texture2DPtr& texture, int width, int height,
                                                int r, int g, int b, int a) {
    // Stored before the null check, so a null texture also drops the previous target and later
    // draws are skipped with a warning.
    texture_ = texture;
    if (!texture) {
        engine::Debug::LogError("PCTestTextureDrawing: enableTextureDrawing without a texture");
        return;
    }
    if (!texture->Resize(std::max(width, 0), std::max(height, 0), engine::TextureFormat::RGBA32, false))
        return;
    if (uint8_t* p = texture->MutablePixelData()) {
        const uint8_t fill[4] = {ClampByte(r), ClampByte(g), ClampByte(b), ClampByte(a)};
        const size_t n = static_cast<size_t>(texture->width()) * static_cast<size_t>(texture->height());
        for (size_t i = 0; i < n; ++i) std::copy(fill, fill + 4, p + i * 4);
    }
    // The bounds are the first and last pixel, so a 256x128 texture gets 0, 0, 255, 127. This
    // replaces earlier bounds, so a narrower area has to be set after enabling.
    setDrawingBounds(0, 0, texture->width() - 1, texture->height() - 1);
    texture->Apply(true);
}

void PCTestTextureDrawing::setDrawingBounds(int leftBound, int bottomBound, int rightBound, int topBound) {
    leftBound_ = leftBound;
    bottomBound_ = bottomBound;
    rightBound_ = rightBound;
    topBound_ = topBound;
}

void PCTestTextureDrawing::GetDrawingBounds(int& left, int& bottom, int& right, int& top) {
    left = leftBound_;
    bottom = bottomBound_;
    right = rightBound_;
    top = topBound_;
}

// Does nothing: the target and stamp stay set, so later draws still land in the texture while it
// exists.
void PCTestTextureDrawing::disableTextureDrawing() {}

void PCTestTextureDrawing::setRestoreTexture(const engine::Texture2DPtr& texture) {
    restoreTexture_ = texture;
}

void PCTestTextureDrawing::setStamp(const std::vector<uint8_t>& stampBytes, int stampWidth, int stampHeight) {
    stampSize_ = engine::Vector2(static_cast<float>(stampWidth), static_cast<float>(stampHeight));
    // A zero or negative side gives an empty stamp. The test comes before the casts because a
    // negative int would turn into a huge size_t.
    const size_t count = stampWidth > 0 && stampHeight > 0
                             ? static_cast<size_t>(stampWidth) * static_cast<size_t>(stampHeight)
                             : 0;
    stamp_.assign(count, Color::clear());
    // Counts whole colours only: a 2x2 stamp with 10 bytes fills colours 0 and 1, and the other
    // two stay clear.
    const size_t have = std::min(count, stampBytes.size() / 4);
    for (size_t k = 0; k < have; ++k)
        stamp_[k] =
            Color32{stampBytes[4 * k], stampBytes[4 * k + 1], stampBytes[4 * k + 2], stampBytes[4 * k + 3]}
                .ToColor();
    // Has to follow the loop, since it is built from the finished colours. The Reference kernel
    // reads stamp_ and the Fast one reads preparedStamp_, so both must change together.
    preparedStamp_ = PreparedStamp(stamp_.data(), stamp_.size(), stampWidth, stampHeight);
}

std::vector<std::pair<int, int>> PCTestTextureDrawing::GetLinePoints(int startX, int startY, int endX,
                                                                     int endY, int amount) {
    std::vector<std::pair<int, int>> points;
    // Also keeps the step below from dividing by zero.
    if (amount < 1)
        return points;
    const float sx = static_cast<float>(startX), sy = static_cast<float>(startY);
    const float n = static_cast<float>(amount);
    const float stepX = (static_cast<float>(endX) - sx) / n;
    const float stepY = (static_cast<float>(endY) - sy) / n;
    points.reserve(static_cast<size_t>(amount));
    // From (0, 0) to (10, 0) with amount 5 the x values are 0, 2, 4, 6, 8. Leaving out the end
    // means a line that carries on from there doesn't stamp the joint twice. Equal start and end
    // give the same point `amount` times.
    for (int i = 0; i < amount; ++i) {
        const float fi = static_cast<float>(i);
        points.emplace_back(SaturatingToInt(sx + stepX * fi), SaturatingToInt(sy + stepY * fi));
    }
    return points;
}

void PCTestTextureDrawing::drawLine(int startX, int startY, int endX, int endY, int amount, bool drawOnEmpty,
                                    bool modifyAlpha, const Color& multiplyColorA,
                                    const Color& multiplyColorB, bool useMultiplyColor) {
    drawPoints(GetLinePoints(startX, startY, endX, endY, amount), PointMode::Normal, drawOnEmpty, modifyAlpha,
               multiplyColorA, multiplyColorB, useMultiplyColor, 0);
}

void PCTestTextureDrawing::drawRestoreLine(int startX, int startY, int endX, int endY, int amount) {
    drawPoints(GetLinePoints(startX, startY, endX, endY, amount), PointMode::Restore, false, false,
               Color::white(), Color::white(), false, 0);
}

int PCTestTextureDrawing::drawCutOutLine(int startX, int startY, int endX, int endY, int amount,
                                         int cutoutTreshold) {
    // drawPoints adds to this counter, so zeroing it first limits the result to this line. It
    // stays 0 if there is no drawable target.
    clearedPixels_ = 0;
    drawPoints(GetLinePoints(startX, startY, endX, endY, amount), PointMode::CutOut, false, false,
               Color::white(), Color::white(), false, cutoutTreshold);
    return clearedPixels_;
}

void PCTestTextureDrawing::drawPoints(const std::vector<std::pair<int, int>>& points, PointMode mode,
                                      bool drawOnEmpty, bool modifyAlpha, const Color& a, const Color& b,
                                      bool useMultiplyColor, int cutoutTreshold) {
    // Held until the function returns, because the view points into the texture's pixels without
    // keeping the texture alive.
    engine::Texture2DPtr target = texture_.lock();
    const RgbaView view = View(target);
    if (!view.data) {
        if (!points.empty())
            engine::Debug::LogWarning("PCTestTextureDrawing: no drawable target texture, line skipped");
        return;
    }
    engine::Texture2DPtr restore = mode == PointMode::Restore ? restoreTexture_.lock() : nullptr;
    StampRequest rq;
    rq.drawOnEmpty = drawOnEmpty;
    rq.modifyAlpha = modifyAlpha;
    rq.useMultiplyColor = mode == PointMode::Normal && useMultiplyColor;
    rq.cutoutTreshold = cutoutTreshold;
    rq.mode = mode == PointMode::Normal    ? StampRequest::Mode::Normal
              : mode == PointMode::Restore ? StampRequest::Mode::Restore
                                           : StampRequest::Mode::CutOut;
    // The local `restore` keeps the image alive while the request points into it. If the image is
    // gone or unreadable, rq.restore keeps its default.
    if (restore && restore->isReadable())
        rq.restore = {restore->pixelData().data(), restore->width(), restore->height()};
    // Used by the Reference kernel; the Fast one gets its size from the prepared stamp.
    const int w = SaturatingToInt(stampSize_.x);
    const int h = SaturatingToInt(stampSize_.y);
    // Without points this divides by zero, but then the loop doesn't run and the value goes
    // unused.
    const float stepT = 1.0f / static_cast<float>(points.size());
    float t = 0.0f;
    // Four points get t = 0, 0.25, 0.5 and 0.75, so the colour moves toward b without reaching it,
    // just as the points stop short of the end.
    for (const auto& [x, y] : points) {
        rq.multiplyColor = Color::Lerp(a, b, t);
        const int cleared = kernel_ == Kernel::Reference
                                ? StampBlit::Reference(view, stamp_.data(), stamp_.size(), x, y, w, h, rq)
                                : StampBlit::Fast(view, preparedStamp_, x, y, rq);
        clearedPixels_ += cleared;
        t += stepT;
    }
    // Applied once for the whole line rather than after each stamp.
    if (!points.empty())
        Upload(true);
}

void PCTestTextureDrawing::drawImage(const std::vector<Color32>& tex, int texX, int texY, int width,
                                     int height, bool replace, bool drawOnEmpty, bool modifyAlpha,
                                     bool doApply, const Color& multiplyColor, bool useMultiplyColor,
                                     bool cutout) {
    engine::Texture2DPtr target = texture_.lock();
    const RgbaView view = View(target);
    if (!view.data) {
        engine::Debug::LogWarning("PCTestTextureDrawing: no drawable target texture, image skipped");
        return;
    }
    // Reports a short buffer and goes on; the blit is given the real size. The sign tests keep
    // negative sides out of the size_t product.
    if (width > 0 && height > 0 && tex.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
        engine::Debug::LogError("PCTestTextureDrawing: image of " + std::to_string(tex.size()) +
                                " pixels is smaller than " + std::to_string(width) + "x" +
                                std::to_string(height) + "; the missing pixels are skipped");
    ImageRequest rq;
    rq.replace = replace;
    rq.drawOnEmpty = drawOnEmpty;
    rq.modifyAlpha = modifyAlpha;
    rq.useMultiplyColor = useMultiplyColor;
    rq.multiplyColor = multiplyColor;
    rq.cutout = cutout;
    // The bounds travel with image requests; the stamp requests in drawPoints carry none.
    rq.leftBound = leftBound_;
    rq.bottomBound = bottomBound_;
    rq.rightBound = rightBound_;
    rq.topBound = topBound_;
    StampBlit::Image(view, tex.data(), tex.size(), texX, texY, width, height, rq);
    // With doApply false a caller can place several images and have them applied by a later call.
    if (doApply)
        Upload(true);
}

void PCTestTextureDrawing::Upload(bool updateMipmaps) {
    if (engine::Texture2DPtr t = texture_.lock())
        t->Apply(updateMipmaps);
}

// Static state outlives the objects that used it, so this puts back the values the header starts
// with.
void PCTestTextureDrawing::ResetClassState() {
    texture_.reset();
    restoreTexture_.reset();
    stamp_.clear();
    preparedStamp_ = PreparedStamp();
    stampSize_ = engine::Vector2(0, 0);
    clearedPixels_ = 0;
    leftBound_ = bottomBound_ = 0;
    // Right and top below left and bottom describe an empty area until a target is enabled.
    rightBound_ = topBound_ = -1;
    kernel_ = Kernel::Fast;
}
