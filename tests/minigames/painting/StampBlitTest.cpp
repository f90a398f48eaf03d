// The stamp and image kernels against the plain float formula, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "minigames/painting/StampBlit.h"

using engine::Color;
using engine::Color32;

namespace {

// Infinity as a multiply channel leads the kernels into inf * 0 and inf - inf, both NaN, which has
// to end as byte 0.
constexpr float kInf = std::numeric_limits<float>::infinity();

// Byte to unit range. F(255) is exactly 1 and F(0) exactly 0, so a fully opaque or fully clear
// stamp needs no rounding allowance in the expected bytes.
float F(int b) {
    return static_cast<float>(b) / 255.0f;
}

// The formula written out once more, for one pixel, independent of the kernels.
Color32 NormalPixel(Color32 t, Color s, Color m, bool useM, bool drawOnEmpty, bool modifyAlpha) {
    // The multiply colour scales alpha as well as colour, so it changes the blend weight before
    // the blend is computed. Opaque white times (0.5, 1, 0, 0.5) over black gives 0.5 * 0.5 = 0.25
    // in red, byte 63.
    if (useM)
        s = Color(s.r * m.r, s.g * m.g, s.b * m.b, s.a * m.a);
    const float r = F(t.r), g = F(t.g), b = F(t.b);
    float a = F(t.a);
    // Keep the order of these float operations: results are truncated to bytes, so a rewrite that
    // is equal on paper, such as t + (s - t) * a, may round differently and move a byte by one.
    // Target alpha has no part in the colour blend, so an invisible pixel changes colour too.
    const float nr = s.r * s.a + (1.0f - s.a) * r;
    const float ng = s.g * s.a + (1.0f - s.a) * g;
    const float nb = s.b * s.a + (1.0f - s.a) * b;
    // Alpha is added, not blended, and may pass 1; ToByte then stores 255. A pixel at alpha 0
    // gains alpha only with drawOnEmpty, so 0 + 102 stays 0 without it and becomes 102 with it.
    if (modifyAlpha && (drawOnEmpty || a > 0.0f))
        a = a + s.a;
    return {StampBlit::ToByte(nr), StampBlit::ToByte(ng), StampBlit::ToByte(nb), StampBlit::ToByte(a)};
}

// One target pixel under one stamp pixel with its flags. The expected bytes are literals worked
// out by hand, so they do not move when the kernels or NormalPixel change.
struct NormalCase {
    std::string name;
    Color32 target;
    Color32 stamp;
    Color multiply;
    bool useMultiply;
    bool drawOnEmpty;
    bool modifyAlpha;
    Color32 expected;
};

void PrintTo(const NormalCase& c, std::ostream* os) {
    *os << c.name;
}

class NormalModeTest : public ::testing::TestWithParam<NormalCase> {};

// Each row runs through both kernels and is held against two answers: the literal from the table
// and NormalPixel. If only the first check fails, look at the table row; if both fail, look at the
// kernel.
TEST_P(NormalModeTest, OnePixelGivesTheFormulasBytes) {
    const NormalCase& c = GetParam();
    for (bool fast : {false, true}) {
        std::vector<uint8_t> px = {c.target.r, c.target.g, c.target.b, c.target.a};
        // Kernels take stamps as float colours, so the byte colour is converted once here; a
        // single Color serves as a 1 x 1 stamp with a count of 1.
        const Color stamp = c.stamp.ToColor();
        StampRequest rq;
        rq.useMultiplyColor = c.useMultiply;
        rq.multiplyColor = c.multiply;
        rq.drawOnEmpty = c.drawOnEmpty;
        rq.modifyAlpha = c.modifyAlpha;
        // The view only points at px, so the kernel writes straight into the vector and px must
        // outlive it.
        RgbaView view{px.data(), 1, 1};
        if (fast)
            StampBlit::Fast(view, &stamp, 1, 0, 0, 1, 1, rq);
        else
            StampBlit::Reference(view, &stamp, 1, 0, 0, 1, 1, rq);
        const Color32 got{px[0], px[1], px[2], px[3]};
        EXPECT_EQ(got, c.expected) << (fast ? "fast" : "reference") << " got " << int(got.r) << ","
                                   << int(got.g) << "," << int(got.b) << "," << int(got.a);
        EXPECT_EQ(got, NormalPixel(c.target, stamp, c.multiply, c.useMultiply, c.drawOnEmpty, c.modifyAlpha));
    }
}

// Expected bytes worked out by hand from the formula.
INSTANTIATE_TEST_SUITE_P(Table, NormalModeTest,
                         ::testing::Values(
                             // 1 * 1 + 0 * t = 1 -> 255; alpha 1 + 1 stored as 255.
                             NormalCase{"OpaqueWhiteOverBlack",
                                        {0, 0, 0, 255},
                                        {255, 255, 255, 255},
                                        Color::white(),
                                        false,
                                        true,
                                        true,
                                        {255, 255, 255, 255}},
                             // Half-alpha red (128/255) over opaque blue: r = 1 * a, b = (1 - a) * 1.
                             NormalCase{"HalfRedOverBlue",
                                        {0, 0, 255, 255},
                                        {255, 0, 0, 128},
                                        Color::white(),
                                        false,
                                        false,
                                        true,
                                        {128, 0, 126, 255}},
                             // Without drawOnEmpty a transparent pixel changes colour but stays invisible.
                             NormalCase{"NoDrawOnEmptyKeepsAlphaZero",
                                        {10, 20, 30, 0},
                                        {255, 255, 255, 255},
                                        Color::white(),
                                        false,
                                        false,
                                        true,
                                        {255, 255, 255, 0}},
                             NormalCase{"DrawOnEmptyRaisesAlpha",
                                        {10, 20, 30, 0},
                                        {255, 255, 255, 102},
                                        Color::white(),
                                        false,
                                        true,
                                        true,
                                        {108, 114, 120, 102}},
                             NormalCase{"ModifyAlphaOffKeepsAlpha",
                                        {0, 0, 0, 77},
                                        {255, 255, 255, 255},
                                        Color::white(),
                                        false,
                                        true,
                                        false,
                                        {255, 255, 255, 77}},
                             // Multiply colour halves the stamp's red and alpha.
                             NormalCase{"MultiplyColour",
                                        {0, 0, 0, 255},
                                        {255, 255, 255, 255},
                                        Color(0.5f, 1, 0, 0.5f),
                                        true,
                                        false,
                                        true,
                                        {63, 127, 0, 255}},
                             // The multiply colour is ignored when it is not to be used.
                             NormalCase{"MultiplyColourUnused",
                                        {0, 0, 0, 255},
                                        {255, 255, 255, 255},
                                        Color(0.5f, 1, 0, 0.5f),
                                        false,
                                        false,
                                        true,
                                        {255, 255, 255, 255}},
                             // Huge colours saturate; negative ones floor at 0.
                             NormalCase{"HugeMultiplyColour",
                                        {100, 100, 100, 100},
                                        {128, 128, 128, 128},
                                        Color(1e30f, 1e30f, 1, 1),
                                        true,
                                        false,
                                        true,
                                        {255, 255, 114, 228}},
                             NormalCase{"NegativeMultiplyColour",
                                        {100, 100, 100, 100},
                                        {128, 128, 128, 128},
                                        Color(-5, 1, 1, 1),
                                        true,
                                        false,
                                        true,
                                        {0, 114, 114, 228}},
                             NormalCase{"NegativeAlphaMultiply",
                                        {100, 100, 100, 100},
                                        {128, 128, 128, 128},
                                        Color(1, 1, 1, -1),
                                        true,
                                        true,
                                        true,
                                        {85, 85, 85, 0}},
                             // inf * 0 and inf - inf are NaN, which is stored as 0.
                             NormalCase{"InfiniteMultiplyColour",
                                        {100, 100, 100, 100},
                                        {128, 0, 128, 128},
                                        Color(kInf, kInf, 1, 1),
                                        true,
                                        false,
                                        true,
                                        {255, 0, 114, 228}},
                             NormalCase{"InfiniteAlphaMultiply",
                                        {100, 0, 100, 100},
                                        {128, 128, 128, 128},
                                        Color(1, 1, 1, kInf),
                                        true,
                                        false,
                                        true,
                                        {0, 0, 0, 255}},
                             NormalCase{"NaNMultiplyColour",
                                        {100, 100, 100, 100},
                                        {128, 128, 128, 128},
                                        Color(NAN, 1, 1, 1),
                                        true,
                                        false,
                                        true,
                                        {0, 114, 114, 228}},
                             // A fully transparent stamp pixel leaves every byte alone.
                             NormalCase{"TransparentStampPixel",
                                        {1, 2, 3, 4},
                                        {255, 0, 255, 0},
                                        Color::white(),
                                        false,
                                        true,
                                        true,
                                        {1, 2, 3, 4}}),
                         [](const ::testing::TestParamInfo<NormalCase>& info) { return info.param.name; });

std::vector<uint8_t> Fill(int w, int h, Color32 c) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) px[i] = c.r, px[i + 1] = c.g, px[i + 2] = c.b, px[i + 3] = c.a;
    return px;
}

// Row by row, four bytes a pixel: in a buffer 4 wide, (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
// The width must be the one the buffer was filled with.
Color32 At(const std::vector<uint8_t>& px, int w, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * w + x) * 4;
    return {px[i], px[i + 1], px[i + 2], px[i + 3]};
}

// texX and texY place the stamp's low corner, which may be negative or far outside. Low y is the
// bottom, so Bottom is y = -2 and leaves only the stamp's third row, on target row 0.
struct ClipCase {
    std::string name;
    int texX, texY;
};

void PrintTo(const ClipCase& c, std::ostream* os) {
    *os << c.name;
}

class ClippingTest : public ::testing::TestWithParam<ClipCase> {};

// A 3 x 3 opaque white stamp on a 4 x 4 black target, hanging over one edge or corner:
// exactly the covered texels change, nothing wraps round.
TEST_P(ClippingTest, OnlyTheCoveredTexelsChange) {
    const ClipCase& c = GetParam();
    for (bool fast : {false, true}) {
        auto px = Fill(4, 4, {0, 0, 0, 255});
        const std::vector<Color> stamp(9, Color::white());
        StampRequest rq;
        RgbaView view{px.data(), 4, 4};
        if (fast)
            StampBlit::Fast(view, stamp.data(), stamp.size(), c.texX, c.texY, 3, 3, rq);
        else
            StampBlit::Reference(view, stamp.data(), stamp.size(), c.texX, c.texY, 3, 3, rq);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                // The sum is done in 64 bits, since c.texX + 3 overflows an int in the IntMax
                // case. For Left, texX = -2 covers x from -2 to 0, so only column 0 is expected to
                // change.
                const bool covered =
                    static_cast<int64_t>(x) >= c.texX && static_cast<int64_t>(x) < c.texX + 3LL &&
                    static_cast<int64_t>(y) >= c.texY && static_cast<int64_t>(y) < c.texY + 3LL;
                // Both directions are checked: a covered texel that stays black and an uncovered
                // one that turns white fail alike, which is how a wrapped row would show.
                EXPECT_EQ(At(px, 4, x, y).r, covered ? 255 : 0) << x << "," << y << (fast ? " fast" : " ref");
            }
    }
}

// TopRight at (2, 2) leaves a 2 x 2 corner of the stamp on the target, FarOutside leaves nothing,
// and the two extreme values make a plain int sum of position and size, or a negated position,
// overflow.
INSTANTIATE_TEST_SUITE_P(Edges, ClippingTest,
                         ::testing::Values(ClipCase{"Left", -2, 1}, ClipCase{"Right", 3, 0},
                                           ClipCase{"Bottom", 0, -2}, ClipCase{"Top", 1, 2},
                                           ClipCase{"BottomLeft", -1, -1}, ClipCase{"TopRight", 2, 2},
                                           ClipCase{"FarOutside", 100, 100}, ClipCase{"IntMin", INT32_MIN, 0},
                                           ClipCase{"IntMax", INT32_MAX, INT32_MAX},
                                           ClipCase{"Inside", 0, 0}),
                         [](const ::testing::TestParamInfo<ClipCase>& info) { return info.param.name; });

// A pixel is counted by the blit that brings it down to the floor and by no later one, so the
// counts of repeated strokes can be added up without counting a pixel twice.
TEST(StampBlitTest, CutOutCountsAPixelOnceWhenItReachesTheFloor) {
    for (bool fast : {false, true}) {
        std::vector<uint8_t> px = {10, 20, 30, 255};
        const Color stamp(0, 0, 0, 0.6f);
        StampRequest rq;
        rq.mode = StampRequest::Mode::CutOut;
        RgbaView view{px.data(), 1, 1};
        // The lambda holds view and px by reference, so each call cuts the result of the one
        // before: alpha goes 255, 101, 0, 0.
        auto blit = [&] {
            return fast ? StampBlit::Fast(view, &stamp, 1, 0, 0, 1, 1, rq)
                        : StampBlit::Reference(view, &stamp, 1, 0, 0, 1, 1, rq);
        };
        EXPECT_EQ(blit(), 0);
        EXPECT_EQ(px[3], 101);  // 1 - 0.6 is 0.39999998 in floats, truncated
        // 101 / 255 less 0.6 is negative, so alpha stops at the floor of 0 and the pixel is
        // counted now.
        EXPECT_EQ(blit(), 1);
        EXPECT_EQ(px[3], 0);
        EXPECT_EQ(blit(), 0);
        EXPECT_EQ((std::vector<uint8_t>{10, 20, 30, 0}), px) << "colour kept";
    }
}

TEST(StampBlitTest, CutOutNeverRaisesAlphaAndStopsAtTheThreshold) {
    for (bool fast : {false, true}) {
        // Below the floor (100): untouched. Above it: down to the floor, and counted.
        std::vector<uint8_t> px = {0, 0, 0, 50, 0, 0, 0, 200};
        // Full strength would take both pixels to 0. The floor turns 200 into 100, while 50 is
        // below it already and must not be lifted to 100, nor counted.
        const std::vector<Color> stamp(2, Color(0, 0, 0, 1));
        StampRequest rq;
        rq.mode = StampRequest::Mode::CutOut;
        rq.cutoutTreshold = 100;
        RgbaView view{px.data(), 2, 1};
        const int n = fast ? StampBlit::Fast(view, stamp.data(), 2, 0, 0, 2, 1, rq)
                           : StampBlit::Reference(view, stamp.data(), 2, 0, 0, 2, 1, rq);
        EXPECT_EQ(n, 1);
        EXPECT_EQ(px[3], 50);
        EXPECT_EQ(px[7], 100);
    }
}

TEST(StampBlitTest, RestoreBlendsTheRestoreImageAndSkipsWhatItDoesNotCover) {
    for (bool fast : {false, true}) {
        auto px = Fill(3, 1, {0, 0, 0, 0});
        // The restore image covers only the first two texels.
        std::vector<uint8_t> restore = {255, 255, 255, 255, 100, 0, 50, 255};
        // The stamp's colours are zero and play no part in restoring; only the alphas 1, 0.2 and 1
        // do.
        const std::vector<Color> stamp = {Color(0, 0, 0, 1), Color(0, 0, 0, 0.2f), Color(0, 0, 0, 1)};
        StampRequest rq;
        rq.mode = StampRequest::Mode::Restore;
        // The restore view has its own size, 2 x 1 against a 3 x 1 target, so target x = 2 has no
        // source pixel.
        rq.restore = {restore.data(), 2, 1};
        RgbaView view{px.data(), 3, 1};
        if (fast)
            StampBlit::Fast(view, stamp.data(), 3, 0, 0, 3, 1, rq);
        else
            StampBlit::Reference(view, stamp.data(), 3, 0, 0, 3, 1, rq);
        EXPECT_EQ(At(px, 3, 0, 0), (Color32{255, 255, 255, 255}));
        const float sa = 0.2f;
        // Over an empty target the blend leaves 0.2 times the restore pixel. For red that is 0.2 *
        // 100 = 20 on paper, right at a truncation edge, so the bytes are computed in floats
        // through ToByte and not written as literals.
        const Color32 second{StampBlit::ToByte(sa * F(100)), 0, StampBlit::ToByte(sa * F(50)),
                             StampBlit::ToByte(sa * 1.0f)};
        EXPECT_EQ(At(px, 3, 1, 0), second);
        EXPECT_EQ(At(px, 3, 2, 0), (Color32{0, 0, 0, 0}));

        // No restore image: nothing changes.
        auto untouched = Fill(3, 1, {9, 9, 9, 9});
        // An empty view stands for no restore image; the mode is still Restore, and the kernels
        // must leave the target alone rather than read through it.
        rq.restore = {};
        RgbaView view2{untouched.data(), 3, 1};
        fast ? StampBlit::Fast(view2, stamp.data(), 3, 0, 0, 3, 1, rq)
             : StampBlit::Reference(view2, stamp.data(), 3, 0, 0, 3, 1, rq);
        EXPECT_EQ(untouched, Fill(3, 1, {9, 9, 9, 9}));
    }
}

TEST(StampBlitTest, MissingStampColoursAreTransparent) {
    for (bool fast : {false, true}) {
        auto px = Fill(2, 1, {40, 40, 40, 255});
        const Color stamp = Color::white();
        StampRequest rq;
        RgbaView view{px.data(), 2, 1};
        // The stamp is 2 x 1 but only one colour is passed. The count bounds what is read, so the
        // second pixel must not touch memory past &stamp and acts as alpha 0.
        fast ? StampBlit::Fast(view, &stamp, 1, 0, 0, 2, 1, rq)
             : StampBlit::Reference(view, &stamp, 1, 0, 0, 2, 1, rq);
        EXPECT_EQ(At(px, 2, 0, 0), (Color32{255, 255, 255, 255}));
        EXPECT_EQ(At(px, 2, 1, 0), (Color32{40, 40, 40, 255}));
    }
}

TEST(StampBlitTest, ByteConversionTruncatesAndRoundTrips) {
    // ToByte truncates, so b / 255 * 255 ending a hair under b would come back as b - 1. Texels
    // that a stamp leaves alone depend on this round trip for each of the 256 values.
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(StampBlit::ToByte(StampBlit::ToFloat(static_cast<uint8_t>(b))), b);
    EXPECT_EQ(StampBlit::ToByte(0.999f), 254);
    EXPECT_EQ(StampBlit::ToByte(2.0f), 255);
    EXPECT_EQ(StampBlit::ToByte(-1.0f), 0);
    // Converting NaN or an out-of-range float to an integer is undefined in C++, so these results
    // need an explicit clamp that also catches NaN.
    EXPECT_EQ(StampBlit::ToByte(NAN), 0);
    EXPECT_EQ(StampBlit::ToByte(kInf), 255);
    EXPECT_EQ(StampBlit::ToByte(-kInf), 0);
}

// The fast kernel (vector and scalar) against the plain one on random targets, stamps,
// colours, flags and positions, each stamp blended over the previous ones' bytes.
class FastKernelTest : public ::testing::TestWithParam<bool> {
protected:
    // The switch is global to StampBlit, so it goes back to true for the tests that run after this
    // one.
    void TearDown() override { StampBlit::SetVectorKernelAllowed(true); }
};

TEST_P(FastKernelTest, MatchesTheReferenceByteForByte) {
    // The parameter allows or forbids the vector path inside Fast; with false the same test checks
    // the scalar path.
    StampBlit::SetVectorKernelAllowed(GetParam());
    // A fixed seed gives a build the same draws on each run, so the iteration number in a failure
    // message is enough to find the case again.
    std::mt19937 rng(1234);
    auto byte = [&] { return static_cast<uint8_t>(rng() & 255); };
    auto unit = [&] { return std::uniform_real_distribution<float>(0, 1)(rng); };
    const float specials[] = {0, 1, -1, 0.5f, 2, 1e30f, -1e30f, kInf, -kInf, NAN, 1e-30f};
    // One draw in eight is a special value, three in eight lie in 0 to 1, and half lie between -1
    // and 2, so kernels meet ordinary colours as well as ones they have to clamp.
    auto channel = [&] {
        const unsigned pick = rng() % 8;
        if (pick == 0)
            return specials[rng() % std::size(specials)];
        return pick < 4 ? unit() : unit() * 3 - 1;
    };
    // 37 is not a multiple of eight, so full rows leave a remainder of five pixels after whole
    // eight-pixel steps.
    const int W = 37, H = 29;
    std::vector<uint8_t> ref(static_cast<size_t>(W) * H * 4), fast;
    // Five columns and three rows smaller than the target, so some restored texels have no source
    // pixel.
    std::vector<uint8_t> restore(static_cast<size_t>(W - 5) * (H - 3) * 4);
    for (auto& b : ref) b = byte();
    for (auto& b : restore) b = byte();
    // Both buffers start equal, then each kernel keeps writing to its own. A byte that differs
    // once would feed into later blends, which is why the checks below stop at the first mismatch.
    fast = ref;
    long compared = 0;
    for (int iter = 0; iter < 3000; ++iter) {
        const int sw = 1 + static_cast<int>(rng() % 20), sh = 1 + static_cast<int>(rng() % 20);
        std::vector<Color> stamp(static_cast<size_t>(sw) * sh);
        const bool marginStamp = rng() % 2;
        for (int y = 0; y < sh; ++y)
            for (int x = 0; x < sw; ++x) {
                Color32 c{byte(), byte(), byte(), byte()};
                // Transparent margins and fully opaque blocks, as real brushes have.
                if (marginStamp && (x < 3 || x >= sw - 2))
                    c.a = 0;
                else if (rng() % 4 == 0)
                    c.a = 255;
                stamp[static_cast<size_t>(y) * sw + x] = c.ToColor();
            }
        StampRequest rq;
        const unsigned mode = rng() % 5;
        rq.mode = mode < 3 ? StampRequest::Mode::Normal
                           : (mode == 3 ? StampRequest::Mode::Restore : StampRequest::Mode::CutOut);
        rq.drawOnEmpty = rng() % 2;
        rq.modifyAlpha = rng() % 2;
        rq.useMultiplyColor = rng() % 2;
        rq.multiplyColor = Color(channel(), channel(), channel(), channel());
        rq.cutoutTreshold = static_cast<int>(rng() % 256);
        rq.restore = {restore.data(), W - 5, H - 3};
        // x runs from -10 to 46 and y from -10 to 38 on a 37 x 29 target, so stamps up to 20 wide
        // hang over each edge and some miss the target altogether.
        const int x = static_cast<int>(rng() % (W + 20)) - 10, y = static_cast<int>(rng() % (H + 20)) - 10;
        // One time in ten the count covers half the stamp, which tests the rule that missing
        // colours are transparent.
        const size_t count = rng() % 10 == 0 ? stamp.size() / 2 : stamp.size();
        const int a = StampBlit::Reference({ref.data(), W, H}, stamp.data(), count, x, y, sw, sh, rq);
        const int b = StampBlit::Fast({fast.data(), W, H}, stamp.data(), count, x, y, sw, sh, rq);
        // The return values matter too: in cut-out mode they are the number of pixels that reached
        // the floor.
        ASSERT_EQ(a, b) << "iteration " << iter;
        ASSERT_EQ(ref, fast) << "iteration " << iter;
        ++compared;
        // Now and then a fresh random target, so that not everything saturates.
        if (iter % 50 == 0) {
            // Only ref is drawn anew and fast is copied from it; filling both from rng would give
            // two different targets.
            for (auto& v : ref) v = byte();
            fast = ref;
        }
    }
    EXPECT_EQ(compared, 3000);
}

// Every target byte against every stamp alpha of one opaque-colour stamp, all modes:
// the quotient trick of the vector kernel must hold for each byte value.
TEST_P(FastKernelTest, EveryByteValueAgainstEveryStampAlpha) {
    StampBlit::SetVectorKernelAllowed(GetParam());
    std::vector<uint8_t> base(256 * 4);
    // Red and alpha count up, green counts down, and i * 7 wraps through all 256 values because 7
    // is odd, so each channel sees each byte once in a 256-pixel row.
    for (int i = 0; i < 256; ++i)
        base[i * 4] = static_cast<uint8_t>(i), base[i * 4 + 1] = static_cast<uint8_t>(255 - i),
                 base[i * 4 + 2] = static_cast<uint8_t>(i * 7), base[i * 4 + 3] = static_cast<uint8_t>(i);
    // Reading the bytes backwards pairs target pixel i with pixel 255 - i, its channels in reverse
    // order, so source and target are not the same picture.
    std::vector<uint8_t> restore(base.rbegin(), base.rend());
    for (int alpha = 0; alpha < 256; ++alpha) {
        for (auto mode : {StampRequest::Mode::Normal, StampRequest::Mode::Restore}) {
            std::vector<Color> stamp(256, Color32{200, 100, 7, static_cast<uint8_t>(alpha)}.ToColor());
            StampRequest rq;
            rq.mode = mode;
            rq.modifyAlpha = true;
            rq.restore = {restore.data(), 256, 1};
            // Fresh copies for each alpha and mode, so that a result depends on one blend and a
            // mismatch points at one stamp alpha.
            auto ref = base, fast = base;
            StampBlit::Reference({ref.data(), 256, 1}, stamp.data(), 256, 0, 0, 256, 1, rq);
            StampBlit::Fast({fast.data(), 256, 1}, stamp.data(), 256, 0, 0, 256, 1, rq);
            ASSERT_EQ(ref, fast) << "alpha " << alpha;
        }
    }
}

// The prepared stamp against the plain kernel on every target byte under every stamp
// alpha (one 256 x 256 blit: column = target byte, row = stamp alpha), for each mode,
// flag set and class of multiply colour: none, in 0..1, above 1 but small enough for
// the kernel to drop its clamp, large, too large to bound, and infinite. Offsets that clip a few columns
// and narrow stamps send rows through the padded last step.
TEST_P(FastKernelTest, PreparedStampMatchesTheReferenceOnEveryTargetByteAndStampAlpha) {
    StampBlit::SetVectorKernelAllowed(GetParam());
    constexpr int N = 256;
    std::vector<uint8_t> base(N * N * 4), restore(N * N * 4);
    std::vector<Color> stamp(N * N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const size_t k = static_cast<size_t>(y) * N + x;
            const uint8_t t[4] = {static_cast<uint8_t>(x), static_cast<uint8_t>(255 - x),
                                  static_cast<uint8_t>(x * 7 + y), static_cast<uint8_t>(x)};
            for (int c = 0; c < 4; ++c) {
                base[k * 4 + c] = t[c];
                // The restore pixel takes the target's channels shifted by one and flips bits by
                // the row number. XOR with a fixed y keeps the 256 values of a row distinct, so
                // each row still holds all restore bytes.
                restore[k * 4 + c] = static_cast<uint8_t>(t[(c + 1) % 4] ^ y);
            }
            // Alpha is the row number, so row 0 is a clear stamp and row 255 an opaque one; the
            // colours vary from pixel to pixel along with it.
            stamp[k] = Color32{static_cast<uint8_t>(x * 37 + y), static_cast<uint8_t>(y * 11 + x / 2),
                               static_cast<uint8_t>(255 - y), static_cast<uint8_t>(y)}
                           .ToColor();
        }
    // A PreparedStamp carries its own size, and one instance serves all requests below, so what it
    // works out up front must not depend on the request.
    const PreparedStamp whole(stamp.data(), stamp.size(), N, N);
    struct Multiply {
        const char* name;
        bool use;
        Color m;
    };
    const Multiply multiplies[] = {{"none", false, Color::white()},
                                   {"unit", true, Color(0.3f, 0.8f, 1.0f, 0.6f)},
                                   {"aboveOne", true, Color(4.0f, 3.0f, -2.0f, 5.0f)},
                                   {"large", true, Color(900.0f, -3.0f, 0.5f, 40.0f)},
                                   {"unbounded", true, Color(1e6f, -1e7f, 2.0f, 1e5f)},
                                   {"infinite", true, Color(kInf, 0.5f, -kInf, 1.0f)}};
    std::vector<StampRequest> requests;
    // Six multiply colours times four flag pairs give 24 requests. With six cut-out thresholds and
    // one restore that makes 31, each blitted at three offsets.
    for (const Multiply& mc : multiplies)
        for (int flags = 0; flags < 4; ++flags) {
            StampRequest rq;
            rq.useMultiplyColor = mc.use;
            rq.multiplyColor = mc.m;
            // Bit 0 is drawOnEmpty and bit 1 modifyAlpha, so flags 0 to 3 run through the four
            // combinations; flags & 2 is 2 or 0 and turns into a bool.
            rq.drawOnEmpty = flags & 1;
            rq.modifyAlpha = flags & 2;
            requests.push_back(rq);
        }
    for (int threshold : {-5, 0, 10, 128, 255, 300}) {
        StampRequest rq;
        rq.mode = StampRequest::Mode::CutOut;
        rq.cutoutTreshold = threshold;
        requests.push_back(rq);
    }
    StampRequest restoreRq;
    restoreRq.mode = StampRequest::Mode::Restore;
    restoreRq.restore = {restore.data(), N, N};
    requests.push_back(restoreRq);
    for (const StampRequest& rq : requests)
        for (int texX : {0, -3, 5}) {
            // Texels outside the stamp belong to the check. At -3 the visible width is 253, 31
            // steps of eight and five over; at 5 it is 251, with three over.
            auto ref = base, fast = base;
            const int a =
                StampBlit::Reference({ref.data(), N, N}, stamp.data(), stamp.size(), texX, 0, N, N, rq);
            const int b = StampBlit::Fast({fast.data(), N, N}, whole, texX, 0, rq);
            const std::string what = "mode " + std::to_string(static_cast<int>(rq.mode)) + " multiply " +
                                     std::to_string(rq.multiplyColor.r) + " flags " +
                                     std::to_string(rq.drawOnEmpty) + std::to_string(rq.modifyAlpha) +
                                     " threshold " + std::to_string(rq.cutoutTreshold) + " at " +
                                     std::to_string(texX);
            ASSERT_EQ(a, b) << what;
            ASSERT_EQ(ref, fast) << what;
        }
    // Stamps one to seventeen pixels wide: every length of the padded last step.
    for (int w = 1; w <= 17; ++w) {
        // The first w columns of the wide stamp, packed again with a row length of w. Alpha is
        // still the row number, so each width sees all 256 alphas.
        std::vector<Color> narrow(static_cast<size_t>(w) * N);
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < w; ++x)
                narrow[static_cast<size_t>(y) * w + x] = stamp[static_cast<size_t>(y) * N + x];
        const PreparedStamp prepared(narrow.data(), narrow.size(), w, N);
        for (const StampRequest& rq : requests) {
            auto ref = base, fast = base;
            // Steps of w + 3 leave three untouched columns between stamps, where a write past the
            // padded end would show. Stopping at texX + w <= N keeps every stamp whole, so
            // clipping plays no part here; w = 17 gives 0, 20 and so on up to 220.
            for (int texX = 0; texX + w <= N; texX += w + 3) {
                const int a =
                    StampBlit::Reference({ref.data(), N, N}, narrow.data(), narrow.size(), texX, 0, w, N, rq);
                const int b = StampBlit::Fast({fast.data(), N, N}, prepared, texX, 0, rq);
                ASSERT_EQ(a, b) << "width " << w << " at " << texX;
            }
            // One comparison after all positions is enough, because the stamps never overlap and a
            // wrong byte inside one is not painted over.
            ASSERT_EQ(ref, fast) << "width " << w << " mode " << static_cast<int>(rq.mode);
        }
    }
}

// A stamp with values no byte gives (huge, negative, NaN) still matches, through the
// clamping kernel.
TEST_P(FastKernelTest, PreparedStampWithOutOfRangeValuesMatchesTheReference) {
    StampBlit::SetVectorKernelAllowed(GetParam());
    const float odd[] = {2.0f, -1.0f, 1e30f, -1e30f, kInf, NAN, 0.5f, 1e-30f, -0.0f};
    std::mt19937 rng(77);
    constexpr int W = 40, H = 12;
    std::vector<Color> stamp(W * H);
    // Red, green and alpha come from the odd list, while blue stays an ordinary byte value, so
    // ordinary and odd channels meet in one pixel.
    for (Color& c : stamp)
        c = Color(odd[rng() % std::size(odd)], odd[rng() % std::size(odd)],
                  static_cast<float>(rng() % 256) / 255.0f, odd[rng() % std::size(odd)]);
    std::vector<uint8_t> base(W * H * 4);
    for (auto& b : base) b = static_cast<uint8_t>(rng());
    const PreparedStamp prepared(stamp.data(), stamp.size(), W, H);
    for (auto mode : {StampRequest::Mode::Normal, StampRequest::Mode::Restore, StampRequest::Mode::CutOut})
        for (bool useM : {false, true}) {
            StampRequest rq;
            rq.mode = mode;
            rq.modifyAlpha = true;
            rq.useMultiplyColor = useM;
            rq.multiplyColor = Color(0.5f, 2.0f, -1.0f, 0.7f);
            // base can serve as the restore image because the kernels write to ref and fast, which
            // are copies; it stays the same for both runs.
            rq.restore = {base.data(), W, H};
            auto ref = base, fast = base;
            const int a =
                StampBlit::Reference({ref.data(), W, H}, stamp.data(), stamp.size(), 0, 0, W, H, rq);
            const int b = StampBlit::Fast({fast.data(), W, H}, prepared, 0, 0, rq);
            EXPECT_EQ(a, b);
            EXPECT_EQ(ref, fast) << "mode " << static_cast<int>(mode) << " multiply " << useM;
        }
}

// A round brush (opaque middle, soft rim, transparent corners) stroked over and over,
// as the game paints: whole eight-pixel steps of alpha 1 take the opaque kernel where
// the multiply alpha is 1 (or there is none), and steps over an opaque target skip the
// alpha sum where what it adds is never negative. Every byte must stay the formula's,
// on opaque and on random targets, at every clipped edge, for colours that keep the
// stamp opaque, make it soft, or are negative, zero or infinite in some channel.
TEST_P(FastKernelTest, RoundBrushStrokesMatchTheReferenceOnOpaqueAndRandomTargets) {
    StampBlit::SetVectorKernelAllowed(GetParam());
    struct Multiply {
        bool use;
        Color m;
    };
    // An alpha of 1 or no multiply colour keeps the stamp's middle opaque, in four of the rows.
    // 0.8 makes it soft, 0 clear, -0.5 can lower the target's alpha, and an infinite alpha turns
    // clear corners into inf * 0, which is NaN.
    const Multiply multiplies[] = {{false, Color::white()},
                                   {true, Color(1.0f, 0.4f, 0.2f, 1.0f)},
                                   {true, Color(0.3f, 0.55f, 0.9f, 0.8f)},
                                   {true, Color(0.5f, 0.5f, 0.5f, 0.0f)},
                                   {true, Color(0.7f, 0.2f, 0.1f, -0.5f)},
                                   {true, Color(2.5f, -1.0f, 0.5f, 1.0f)},
                                   {true, Color(kInf, 0.5f, 0.25f, 1.0f)},
                                   {true, Color(0.5f, 0.5f, 0.5f, kInf)}};
    std::mt19937 rng(99);
    constexpr int W = 90, H = 70;
    // 9 leaves one pixel after a whole step of eight, 24 is three steps, and 64 still fits inside
    // the 90 x 70 target at (11, 4).
    for (int size : {9, 24, 64}) {
        std::vector<Color> brush(static_cast<size_t>(size) * size);
        const float half = static_cast<float>(size) * 0.5f;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Distance of the pixel's middle from the brush's centre, in radii. Up to 0.7
                // alpha is 1, then it falls in a line to 0 at 1: at 0.85 it is 0.5, byte 127. The
                // corners pass 1 and are held at 0; for size 24, d at (0, 0) is 1.36.
                const float d = std::hypot(x + 0.5f - half, y + 0.5f - half) / half;
                const float a = d < 0.7f ? 1.0f : std::max(0.0f, 1.0f - (d - 0.7f) / 0.3f);
                brush[static_cast<size_t>(y) * size + x] =
                    Color32{static_cast<uint8_t>(40 + x * 3 % 200), static_cast<uint8_t>(120 + y),
                            static_cast<uint8_t>(200 - y % 150), static_cast<uint8_t>(a * 255.0f)}
                        .ToColor();
            }
        const PreparedStamp prepared(brush.data(), brush.size(), size, size);
        for (const Multiply& mc : multiplies)
            for (int flags = 0; flags < 4; ++flags)
                for (bool opaqueTarget : {true, false}) {
                    std::vector<uint8_t> ref(static_cast<size_t>(W) * H * 4);
                    for (size_t i = 0; i < ref.size(); ++i)
                        ref[i] = opaqueTarget && i % 4 == 3 ? 255 : static_cast<uint8_t>(rng());
                    auto fast = ref;
                    StampRequest rq;
                    rq.useMultiplyColor = mc.use;
                    rq.multiplyColor = mc.m;
                    rq.drawOnEmpty = flags & 1;
                    rq.modifyAlpha = flags & 2;
                    // Over the middle several times (repeated strokes settle), then over
                    // each edge and corner.
                    const int positions[][2] = {{10, 3},  {10, 3},   {11, 4},  {10, 3},          {-size / 2, 20},
                                                {20, -5}, {W - size / 2, 30}, {25, H - size / 3}, {-3, -4},
                                                {W - size + 2, H - size + 1}};
                    // The buffers are not refreshed between positions, so each stroke blends over
                    // the earlier ones. For size 24 the last position is (68, 47), two columns and
                    // one row over the corner.
                    for (auto [x, y] : positions) {
                        const int a =
                            StampBlit::Reference({ref.data(), W, H}, brush.data(), brush.size(), x, y, size, size, rq);
                        const int b = StampBlit::Fast({fast.data(), W, H}, prepared, x, y, rq);
                        ASSERT_EQ(a, b);
                        ASSERT_EQ(ref, fast) << "size " << size << " multiply " << mc.m.r << "," << mc.m.a
                                             << " flags " << flags << " opaque target " << opaqueTarget << " at "
                                             << x << "," << y;
                    }
                }
    }
}

// Every stamp colour byte of an opaque stamp under every multiply colour class that
// keeps it opaque, over every target byte: the opaque kernel's ToByte(P).
TEST_P(FastKernelTest, OpaqueStampPixelsGiveTheFormulasBytesForEveryColourAndTarget) {
    StampBlit::SetVectorKernelAllowed(GetParam());
    constexpr int N = 256;
    std::vector<Color> stamp(N * 8);
    std::vector<uint8_t> base(N * 8 * 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < N; ++x) {
            const size_t k = static_cast<size_t>(y) * N + x;
            // Alpha 255 converts to exactly 1, which the opaque path needs. With it the formula is
            // s * 1 + 0 * t, so for finite values the target colour drops out.
            stamp[k] = Color32{static_cast<uint8_t>(x), static_cast<uint8_t>(255 - x), static_cast<uint8_t>(x * 5 + y),
                               255}
                           .ToColor();
            // Each row moves the target by 31, so a given stamp colour meets eight different
            // target values.
            for (int c = 0; c < 4; ++c) base[k * 4 + c] = static_cast<uint8_t>(x * (c + 1) + y * 31);
            // Row 1 has alpha 255 and rows 3, 5 and 7 have alpha 0; even rows keep mixed alphas,
            // so one blit holds the opaque, the empty and the ordinary case.
            if (y % 2)
                base[k * 4 + 3] = y == 1 ? 255 : 0;  // opaque and empty target rows
        }
    const PreparedStamp prepared(stamp.data(), stamp.size(), N, 8);
    // Each of these colours has alpha 1 and so keeps the stamp opaque. 0 times -inf and NaN give
    // NaN in a channel, stored as 0, and that must hold in the opaque path too.
    for (const Color& m : {Color::white(), Color(1.0f, 0.4f, 0.2f, 1.0f), Color(0.999f, 1e-7f, 0.5f, 1.0f),
                           Color(3.0f, -2.0f, 1.5f, 1.0f), Color(NAN, 0.5f, -kInf, 1.0f)})
        for (bool useM : {false, true})
            for (int flags = 0; flags < 4; ++flags) {
                StampRequest rq;
                rq.useMultiplyColor = useM;
                rq.multiplyColor = m;
                rq.drawOnEmpty = flags & 1;
                rq.modifyAlpha = flags & 2;
                auto ref = base, fast = base;
                StampBlit::Reference({ref.data(), N, 8}, stamp.data(), stamp.size(), 0, 0, N, 8, rq);
                StampBlit::Fast({fast.data(), N, 8}, prepared, 0, 0, rq);
                ASSERT_EQ(ref, fast) << "multiply " << m.r << "," << m.g << "," << m.b << " used " << useM
                                     << " flags " << flags;
            }
}

// begin is the first index of the run and end the one after its last, so 0, 0 means no run.
struct RunCase {
    std::string name;
    std::vector<float> alphas;
    int begin, end;
};

class OpaqueRunTest : public ::testing::TestWithParam<RunCase> {};

// The longest run of alpha exactly 1 in a row; alphas next to 1 do not count.
TEST_P(OpaqueRunTest, PreparedStampFindsTheLongestRunOfAlphaOne) {
    const RunCase& c = GetParam();
    std::vector<Color> row;
    for (float a : c.alphas) row.emplace_back(0.5f, 0.5f, 0.5f, a);
    const PreparedStamp stamp(row.data(), row.size(), static_cast<int>(row.size()), 1);
    EXPECT_EQ(stamp.OpaqueRun(0).begin, c.begin);
    EXPECT_EQ(stamp.OpaqueRun(0).end, c.end);
}

// LongerSecond has runs of one, three and one, and the three win as 2 to 5. On a tie the earlier
// run is kept. 0.999999, 1.5 and 2 end a run, since only a value equal to 1 counts.
INSTANTIATE_TEST_SUITE_P(Rows, OpaqueRunTest,
                         ::testing::Values(RunCase{"None", {0, 0.5f, 0.999999f, 0}, 0, 0},
                                           RunCase{"Whole", {1, 1, 1}, 0, 3},
                                           RunCase{"Middle", {0, 1, 1, 0.5f}, 1, 3},
                                           RunCase{"LongerSecond", {1, 0, 1, 1, 1, 0.9f, 1}, 2, 5},
                                           RunCase{"FirstOfEqual", {1, 1, 0, 1, 1}, 0, 2},
                                           RunCase{"AtTheEnd", {0.2f, 1, 1}, 1, 3},
                                           RunCase{"AboveOneIsNotOpaque", {1.5f, 1, 2}, 1, 2}),
                         [](const ::testing::TestParamInfo<RunCase>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(Kernels, FastKernelTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Vector") : std::string("Scalar");
                         });

// Images come as bytes, not as float colours like stamps. replace copies the pixel, cutout lowers
// alpha only, and with both false the pixel is blended as a stamp would be.
struct ImageCase {
    std::string name;
    Color32 target;
    Color32 image;
    bool replace, cutout, drawOnEmpty, modifyAlpha, useMultiply;
    Color multiply;
    Color32 expected;
};

void PrintTo(const ImageCase& c, std::ostream* os) {
    *os << c.name;
}

class ImageBlitTest : public ::testing::TestWithParam<ImageCase> {};

TEST_P(ImageBlitTest, OnePixel) {
    const ImageCase& c = GetParam();
    std::vector<uint8_t> px = {c.target.r, c.target.g, c.target.b, c.target.a};
    ImageRequest rq;
    rq.replace = c.replace;
    rq.cutout = c.cutout;
    rq.drawOnEmpty = c.drawOnEmpty;
    rq.modifyAlpha = c.modifyAlpha;
    rq.useMultiplyColor = c.useMultiply;
    rq.multiplyColor = c.multiply;
    // Bounds are inclusive, so 0 for right and top lets exactly one column and one row through.
    rq.rightBound = rq.topBound = 0;
    StampBlit::Image({px.data(), 1, 1}, &c.image, 1, 0, 0, 1, 1, rq);
    EXPECT_EQ((Color32{px[0], px[1], px[2], px[3]}), c.expected);
}

// Replace with 0.5 and 2 gives 127.5, cut to 127, and 510, held at 255. A cut-out keeps the
// smaller alpha: 200 against 60 gives 60, 20 against 60 stays 20. In NormalHalf blue is 127 on
// paper, but the float result falls just short and is stored as 126.
INSTANTIATE_TEST_SUITE_P(Table, ImageBlitTest,
                         ::testing::Values(ImageCase{"ReplaceOverTransparent",
                                                     {0, 0, 0, 0},
                                                     {10, 20, 30, 40},
                                                     true,
                                                     false,
                                                     false,
                                                     false,
                                                     false,
                                                     Color::white(),
                                                     {10, 20, 30, 40}},
                                           ImageCase{"ReplaceWithMultiply",
                                                     {0, 0, 0, 0},
                                                     {255, 255, 255, 255},
                                                     true,
                                                     false,
                                                     false,
                                                     false,
                                                     true,
                                                     Color(0.5f, 2, 0, 1),
                                                     {127, 255, 0, 255}},
                                           ImageCase{"CutOutTakesTheSmallerAlpha",
                                                     {10, 20, 30, 200},
                                                     {255, 255, 255, 60},
                                                     false,
                                                     true,
                                                     false,
                                                     false,
                                                     false,
                                                     Color::white(),
                                                     {10, 20, 30, 60}},
                                           ImageCase{"CutOutNeverRaises",
                                                     {10, 20, 30, 20},
                                                     {255, 255, 255, 60},
                                                     false,
                                                     true,
                                                     false,
                                                     false,
                                                     false,
                                                     Color::white(),
                                                     {10, 20, 30, 20}},
                                           ImageCase{"NormalHalf",
                                                     {0, 0, 255, 255},
                                                     {255, 0, 0, 128},
                                                     false,
                                                     false,
                                                     false,
                                                     true,
                                                     false,
                                                     Color::white(),
                                                     {128, 0, 126, 255}},
                                           ImageCase{"NormalOverEmptyWithoutDrawOnEmpty",
                                                     {0, 0, 0, 0},
                                                     {255, 0, 0, 255},
                                                     false,
                                                     false,
                                                     false,
                                                     true,
                                                     false,
                                                     Color::white(),
                                                     {255, 0, 0, 0}},
                                           ImageCase{"NormalOverEmptyWithDrawOnEmpty",
                                                     {0, 0, 0, 0},
                                                     {255, 0, 0, 255},
                                                     false,
                                                     false,
                                                     true,
                                                     true,
                                                     false,
                                                     Color::white(),
                                                     {255, 0, 0, 255}}),
                         [](const ::testing::TestParamInfo<ImageCase>& info) { return info.param.name; });

TEST(StampBlitTest, ImagesAreCutAtTheBoundsAndShortArraysSkipTheirMissingPixels) {
    auto px = Fill(4, 4, {0, 0, 0, 255});
    std::vector<Color32> image(16, Color32{255, 255, 255, 255});
    ImageRequest rq;
    rq.replace = true;
    // Inclusive on both sides: 1 to 2 each way leaves four pixels of the 4 x 4 image.
    rq.leftBound = 1, rq.bottomBound = 1, rq.rightBound = 2, rq.topBound = 2;
    StampBlit::Image({px.data(), 4, 4}, image.data(), image.size(), 0, 0, 4, 4, rq);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(At(px, 4, x, y).r, (x >= 1 && x <= 2 && y >= 1 && y <= 2) ? 255 : 0) << x << "," << y;

    auto px2 = Fill(2, 2, {0, 0, 0, 255});
    rq.leftBound = rq.bottomBound = 0;
    rq.rightBound = rq.topBound = 1;
    // The count says 3 although the array holds 16 pixels. Index y * 2 + x is 2 for (0, 1), which
    // is drawn, and 3 for (1, 1), which is skipped.
    StampBlit::Image({px2.data(), 2, 2}, image.data(), 3, 0, 0, 2, 2, rq);
    EXPECT_EQ(At(px2, 2, 0, 1).r, 255);
    EXPECT_EQ(At(px2, 2, 1, 1).r, 0);
    // Negative sizes draw nothing.
    StampBlit::Image({px2.data(), 2, 2}, image.data(), image.size(), 0, 0, -2, 2, rq);
}

}  // namespace
