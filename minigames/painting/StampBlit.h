#pragma once
// The pixel kernels of the software rasteriser, on tightly packed 8-bit r, g, b, a
// buffers whose first row is the bottom one. Arithmetic is 32-bit float with true
// divisions by 255 and truncating, clamping conversion back to bytes; both kernels
// give the same bytes for every input (the fast one is checked against the plain one).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

struct RgbaView {
    uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
};

struct ConstRgbaView {
    const uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
};

struct StampRequest {
    enum class Mode { Normal, Restore, CutOut };
    Mode mode = Mode::Normal;
    bool drawOnEmpty = false;
    bool modifyAlpha = false;
    bool useMultiplyColor = false;
    engine::Color multiplyColor = engine::Color::white();
    int cutoutTreshold = 0;
    // Read at the target's coordinates by restore stamps; texels it does not cover
    // (or all of them, when it is absent) are left alone.
    ConstRgbaView restore;
};

struct ImageRequest {
    bool replace = false;
    bool drawOnEmpty = false;
    bool modifyAlpha = false;
    bool useMultiplyColor = false;
    engine::Color multiplyColor = engine::Color::white();
    bool cutout = false;
    // Inclusive clip rectangle.
    int leftBound = 0, bottomBound = 0, rightBound = -1, topBound = -1;
};

// A stamp laid out once for the fast kernel (when the stamp is set, not per blit): each
// row's colours as four planes r, g, b, a, so that the vector kernel loads them without
// shuffles; each row's span of non-zero alpha and its longest run of alpha exactly 1;
// whether every value is finite, with the largest magnitude, which tells when the kernel
// may skip its clamp to 1; and whether no alpha is negative.
class PreparedStamp {
public:
    PreparedStamp() = default;
    // Colours past count are transparent black, as in the blits.
    PreparedStamp(const engine::Color* stamp, size_t count, int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    struct Span {
        int begin = 0;
        int end = 0;
    };
    // Channel 0..3 (r, g, b, a) of a row, width() floats.
    const float* Plane(int row, int channel) const {
        return planes_.data() + (static_cast<size_t>(row) * 4 + static_cast<size_t>(channel)) * width_;
    }
    // The row's columns [begin, end) from its first to its last pixel of non-zero alpha.
    Span RowSpan(int row) const { return spans_[static_cast<size_t>(row)]; }
    // The row's longest run of pixels whose alpha is exactly 1 (empty when none).
    Span OpaqueRun(int row) const { return opaque_[static_cast<size_t>(row)]; }
    bool finite() const { return finite_; }
    double largestMagnitude() const { return maxAbs_; }
    bool alphaNonNegative() const { return alphaNonNegative_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<float> planes_;
    std::vector<Span> spans_;
    std::vector<Span> opaque_;
    bool finite_ = true;
    double maxAbs_ = 0;
    bool alphaNonNegative_ = true;
};

class StampBlit {
public:
    // Blits the width x height stamp (colours 0..1, as made from bytes, bottom row first;
    // colours past stampCount count as transparent black) with its bottom-left pixel at
    // (texX, texY), clipped to the target. Returns the pixels the cut-out mode cleared.
    static int Reference(RgbaView target, const engine::Color* stamp, size_t stampCount, int texX, int texY,
                         int width, int height, const StampRequest& request);
    // The same result, faster: transparent row margins skipped and a vector kernel where
    // the processor has one. Lays the stamp out on every call (a stamp short of its
    // colours goes to the plain loop); the rasteriser prepares its stamp once instead.
    static int Fast(RgbaView target, const engine::Color* stamp, size_t stampCount, int texX, int texY,
                    int width, int height, const StampRequest& request);
    // The same, on a stamp prepared once: what the rasteriser uses.
    static int Fast(RgbaView target, const PreparedStamp& stamp, int texX, int texY,
                    const StampRequest& request);
    // Whether Fast runs its vector kernel on this processor.
    static bool FastUsesVectorKernel();
    // Tests switch the vector kernel off to check the scalar one too.
    static void SetVectorKernelAllowed(bool allowed);

    // Image blit: the image's pixels past pixelCount are skipped.
    static void Image(RgbaView target, const engine::Color32* pixels, size_t pixelCount, int texX, int texY,
                      int width, int height, const ImageRequest& request);

    // b / 255 as a float (a true division).
    static float ToFloat(uint8_t b) { return static_cast<float>(b) / 255.0f; }
    // Clamped to 0..1, times 255, truncated; NaN gives 0.
    static uint8_t ToByte(float v);
};
