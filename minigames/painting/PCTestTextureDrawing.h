#pragma once
// The software rasteriser: stamp lines, restore lines, cut-out lines and image blits
// into one target texture with one stamp, all class-wide. The target and the restore
// image are held weakly: a drawer that goes away takes its target with it, and a
// target handed on (the painted bus texture) is freed once its new owner drops it.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Texture2D.h"
#include "minigames/painting/StampBlit.h"

class PCTestTextureDrawing {
public:
    enum class Kernel { Reference, Fast };

    static void enableTextureDrawing(const engine::Texture2DPtr& texture, int width, int height, int r, int g,
                                     int b, int a);
    static void setDrawingBounds(int leftBound, int bottomBound, int rightBound, int topBound);
    static void disableTextureDrawing();
    static void setRestoreTexture(const engine::Texture2DPtr& texture);
    // Colour k from bytes 4k .. 4k + 3; missing colours stay transparent black.
    static void setStamp(const std::vector<uint8_t>& stampBytes, int stampWidth, int stampHeight);

    static void drawLine(int startX, int startY, int endX, int endY, int amount, bool drawOnEmpty,
                         bool modifyAlpha, const engine::Color& multiplyColorA,
                         const engine::Color& multiplyColorB, bool useMultiplyColor);
    static void drawRestoreLine(int startX, int startY, int endX, int endY, int amount);
    // Returns the pixels this line cleared.
    static int drawCutOutLine(int startX, int startY, int endX, int endY, int amount, int cutoutTreshold);
    static void drawImage(const std::vector<engine::Color32>& tex, int texX, int texY, int width, int height,
                          bool replace, bool drawOnEmpty, bool modifyAlpha, bool doApply,
                          const engine::Color& multiplyColor, bool useMultiplyColor, bool cutout);

    // The stamps' bottom-left corners: `amount` positions from the start toward (not
    // including) the end.
    static std::vector<std::pair<int, int>> GetLinePoints(int startX, int startY, int endX, int endY,
                                                          int amount);

    // State, for the drawer's tests and the benchmark.
    static engine::Texture2DPtr texture() { return texture_.lock(); }
    static engine::Texture2DPtr restoreTexture() { return restoreTexture_.lock(); }
    static const std::vector<engine::Color>& stamp() { return stamp_; }
    static engine::Vector2 stampSize() { return stampSize_; }
    static int clearedPixels() { return clearedPixels_; }
    static void GetDrawingBounds(int& left, int& bottom, int& right, int& top);
    // Reference: the plain per-pixel formula; Fast (the default): the same bytes, sooner.
    static void SetKernel(Kernel kernel) { kernel_ = kernel; }
    static Kernel kernel() { return kernel_; }

    static void ResetClassState();

private:
    enum class PointMode { Normal, Restore, CutOut };
    static void drawPoints(const std::vector<std::pair<int, int>>& points, PointMode mode, bool drawOnEmpty,
                           bool modifyAlpha, const engine::Color& a, const engine::Color& b,
                           bool useMultiplyColor, int cutoutTreshold);
    static void Upload(bool updateMipmaps);

    static inline std::weak_ptr<engine::Texture2D> texture_;
    static inline std::weak_ptr<engine::Texture2D> restoreTexture_;
    static inline std::vector<engine::Color> stamp_;
    static inline PreparedStamp preparedStamp_;  // stamp_ laid out for the fast kernel
    static inline engine::Vector2 stampSize_{0, 0};
    static inline int clearedPixels_ = 0;
    static inline int leftBound_ = 0, bottomBound_ = 0, rightBound_ = -1, topBound_ = -1;
    static inline Kernel kernel_ = Kernel::Fast;
};
