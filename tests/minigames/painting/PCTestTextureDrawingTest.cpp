/*
 * Checks a rasteriser that keeps its target texture, stamp, drawing bounds and restore image as
 * class-wide state and draws stamped lines and images into that target. A test first binds a
 * target with enableTextureDrawing, which also resizes and fills it, then sets a stamp, draws, and
 * reads the bytes back from the texture. As the state outlives a test, the fixture resets it
 * before and after each one. The last test draws the same scene with both kernels and compares the
 * whole pixel buffers.
 */
#include "minigames/painting/PCTestTextureDrawing.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "game/GameClasses.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/ToolkitClasses.h"

using engine::Color;
using engine::Color32;
using engine::Texture2D;
using Points = std::vector<std::pair<int, int>>;

namespace {

class PCTestTextureDrawingTest : public WorldTest {
protected:
    void SetUp() override {
        toolkit::RegisterToolkitClasses();
        RegisterGameClasses();
        PCTestTextureDrawing::ResetClassState();
        target = Texture2D::Create(2, 2);
    }
    void TearDown() override { PCTestTextureDrawing::ResetClassState(); }

    // Builds a w x h stamp of one colour as RGBA bytes, four per pixel, so Stamp(2, 2, c) passes
    // 16 bytes. The alpha byte is the strength of a blend, cut-out or restore.
    static void Stamp(int w, int h, Color32 c) {
        std::vector<uint8_t> bytes;
        for (int i = 0; i < w * h; ++i) bytes.insert(bytes.end(), {c.r, c.g, c.b, c.a});
        PCTestTextureDrawing::setStamp(bytes, w, h);
    }
    Color32 At(int x, int y) const {
        const auto& d = target->pixelData();
        // Rows follow each other without padding: in an 8 x 4 target, At(7, 3) starts at byte (3 *
        // 8 + 7) * 4 = 124, the last pixel of 128 bytes. There is no range check, so callers stay
        // inside the target.
        const size_t i = (static_cast<size_t>(y) * target->width() + x) * 4;
        return {d[i], d[i + 1], d[i + 2], d[i + 3]};
    }

    engine::Texture2DPtr target;
};

TEST_F(PCTestTextureDrawingTest, EnableResizesFillsResetsTheBoundsAndUploads) {
    // Bounds that differ from the expected ones go in first, so the later 0, 0, 7, 3 can only come
    // from enableTextureDrawing. Bounds are inclusive, hence 7 and 3 for a size of 8 x 4.
    PCTestTextureDrawing::setDrawingBounds(5, 5, 6, 6);
    const uint64_t uploads = target->uploadCount();
    PCTestTextureDrawing::enableTextureDrawing(target, 8, 4, 10, 20, 30, 40);
    EXPECT_EQ(target->width(), 8);
    EXPECT_EQ(target->height(), 4);
    EXPECT_FALSE(target->mipmap());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(At(x, y), (Color32{10, 20, 30, 40}));
    int l, b, r, t;
    PCTestTextureDrawing::GetDrawingBounds(l, b, r, t);
    EXPECT_EQ(l, 0);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(r, 7);
    EXPECT_EQ(t, 3);
    EXPECT_GT(target->uploadCount(), uploads);
    EXPECT_EQ(PCTestTextureDrawing::texture(), target);
}

TEST_F(PCTestTextureDrawingTest, StampBytesBecomeColoursAndShortArraysStayTransparent) {
    // Six bytes hold one whole pixel and half of the next. The half pixel is dropped rather than
    // padded: 0, 255 would otherwise give a green value in s[1].
    PCTestTextureDrawing::setStamp({255, 0, 0, 255, 0, 255}, 2, 2);
    EXPECT_EQ(PCTestTextureDrawing::stampSize(), engine::Vector2(2, 2));
    const auto& s = PCTestTextureDrawing::stamp();
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0], Color(1, 0, 0, 1));
    EXPECT_EQ(s[1], Color(0, 0, 0, 0));
    EXPECT_EQ(s[3], Color(0, 0, 0, 0));
    // Extra bytes are ignored; negative sizes give an empty stamp.
    PCTestTextureDrawing::setStamp(std::vector<uint8_t>(100, 255), 1, 1);
    EXPECT_EQ(PCTestTextureDrawing::stamp().size(), 1u);
    PCTestTextureDrawing::setStamp({1, 2, 3, 4}, -3, 2);
    EXPECT_TRUE(PCTestTextureDrawing::stamp().empty());
}

struct LineCase {
    const char* name;
    int sx, sy, ex, ey, amount;
    Points expected;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class LinePointsTest : public ::testing::TestWithParam<LineCase> {};

// Point i is start + (end - start) * i / amount, cut toward zero. From -1 to 1 in 4 steps that is
// -1, -0.5, 0, 0.5, stored as -1, 0, 0, 0; rounding down would give -1 twice. Repeated points are
// kept, because each one is a stamp.
TEST_P(LinePointsTest, PositionsTruncateTowardZeroAndSkipTheEnd) {
    const LineCase& c = GetParam();
    EXPECT_EQ(PCTestTextureDrawing::GetLinePoints(c.sx, c.sy, c.ex, c.ey, c.amount), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LinePointsTest,
    ::testing::Values(LineCase{"One", 3, 4, 100, 100, 1, {{3, 4}}},
                      LineCase{"SamePointThrice", 5, 5, 5, 5, 3, {{5, 5}, {5, 5}, {5, 5}}},
                      LineCase{"TruncateTowardZero", -1, 0, 1, 0, 4, {{-1, 0}, {0, 0}, {0, 0}, {0, 0}}},
                      LineCase{"Diagonal", 0, 0, 10, 20, 2, {{0, 0}, {5, 10}}},
                      LineCase{"NoneForZero", 0, 0, 10, 10, 0, {}},
                      LineCase{"NoneForNegative", 0, 0, 10, 10, -4, {}}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return info.param.name; });

TEST_F(PCTestTextureDrawingTest, LineColoursRunFromAToward) {
    PCTestTextureDrawing::enableTextureDrawing(target, 4, 1, 0, 0, 0, 255);
    Stamp(1, 1, {255, 255, 255, 255});
    // Four stamps: t = 0, 0.25, 0.5, 0.75 from black-ish red to white.
    PCTestTextureDrawing::drawLine(0, 0, 4, 0, 4, true, true, Color(1, 0, 0, 1), Color(1, 1, 1, 1), true);
    EXPECT_EQ(At(0, 0), (Color32{255, 0, 0, 255}));
    // Green is 0.25, 0.5 and 0.75 of 255, so 63.75, 127.5 and 191.25, each truncated.
    EXPECT_EQ(At(1, 0).g, 63);
    EXPECT_EQ(At(2, 0).g, 127);
    EXPECT_EQ(At(3, 0).g, 191);
    // Without the multiply colour the stamp's own colour is drawn.
    PCTestTextureDrawing::drawLine(0, 0, 4, 0, 4, true, true, Color(1, 0, 0, 1), Color(1, 1, 1, 1), false);
    EXPECT_EQ(At(1, 0), (Color32{255, 255, 255, 255}));
}

TEST_F(PCTestTextureDrawingTest, CutOutLineReturnsItsClearedCountAndRestoreLineBlendsBack) {
    PCTestTextureDrawing::enableTextureDrawing(target, 4, 4, 50, 60, 70, 255);
    Stamp(2, 2, {0, 0, 0, 153});  // 0.6
    EXPECT_EQ(PCTestTextureDrawing::drawCutOutLine(0, 0, 0, 0, 1, 0), 0);
    // At alpha 0.6 one stamp takes 255 down to 101, which clears nothing. Of the two stamps here
    // the first brings all four pixels to 0 and the second finds them there already, so the count
    // is 4 and not 8.
    EXPECT_EQ(PCTestTextureDrawing::drawCutOutLine(0, 0, 0, 0, 2, 0), 4);
    EXPECT_EQ(PCTestTextureDrawing::clearedPixels(), 4);
    EXPECT_EQ(At(1, 1), (Color32{50, 60, 70, 0}));
    EXPECT_EQ(At(2, 2).a, 255);

    auto restore = Texture2D::Create(4, 4);
    std::vector<Color32> px(16, Color32{200, 100, 0, 255});
    restore->SetPixels32(px);
    PCTestTextureDrawing::setRestoreTexture(restore);
    Stamp(2, 2, {0, 0, 0, 255});
    PCTestTextureDrawing::drawRestoreLine(0, 0, 0, 0, 1);
    EXPECT_EQ(At(0, 0), (Color32{200, 100, 0, 255}));
    EXPECT_EQ(At(2, 2), (Color32{50, 60, 70, 255}));
}

TEST_F(PCTestTextureDrawingTest, RestoreImageSmallerThanTheTargetIsReadOnlyWhereItExists) {
    PCTestTextureDrawing::enableTextureDrawing(target, 4, 4, 0, 0, 0, 255);
    auto restore = Texture2D::Create(1, 1);
    restore->SetPixel(0, 0, Color::white());
    PCTestTextureDrawing::setRestoreTexture(restore);
    Stamp(4, 4, {0, 0, 0, 255});
    PCTestTextureDrawing::drawRestoreLine(0, 0, 0, 0, 1);
    EXPECT_EQ(At(0, 0), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(At(3, 3), (Color32{0, 0, 0, 255}));
}

TEST_F(PCTestTextureDrawingTest, ImagesKeepToTheBoundsStampsDoNot) {
    PCTestTextureDrawing::enableTextureDrawing(target, 4, 4, 0, 0, 0, 255);
    PCTestTextureDrawing::setDrawingBounds(1, 1, 2, 2);
    std::vector<Color32> image(16, Color32{255, 255, 255, 255});
    const uint64_t uploads = target->uploadCount();
    // The fourth flag asks for the upload. Left false, the bytes change but the upload count does
    // not, so several images can share one upload.
    PCTestTextureDrawing::drawImage(image, 0, 0, 4, 4, true, false, false, false, Color::white(), false,
                                    false);
    EXPECT_EQ(target->uploadCount(), uploads) << "no upload unless asked";
    EXPECT_EQ(At(0, 0).r, 0);
    EXPECT_EQ(At(1, 1).r, 255);
    EXPECT_EQ(At(3, 3).r, 0);
    PCTestTextureDrawing::drawImage(image, 0, 0, 4, 4, true, false, false, true, Color::white(), false,
                                    false);
    EXPECT_GT(target->uploadCount(), uploads);

    // The stamp covers the full 4 x 4 target while the bounds are still 1 to 2, so green corners
    // show that lines ignore the bounds.
    Stamp(4, 4, {0, 255, 0, 255});
    PCTestTextureDrawing::drawLine(0, 0, 0, 0, 1, true, true, Color::white(), Color::white(), false);
    EXPECT_EQ(At(0, 0), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(At(3, 3), (Color32{0, 255, 0, 255}));
}

TEST_F(PCTestTextureDrawingTest, ShortImageArrayLogsAndDrawsWhatItHas) {
    PCTestTextureDrawing::enableTextureDrawing(target, 2, 2, 0, 0, 0, 255);
    engine::Debug::ClearCapture();
    PCTestTextureDrawing::drawImage({Color32{255, 0, 0, 255}}, 0, 0, 2, 2, true, false, false, true,
                                    Color::white(), false, false);
    EXPECT_EQ(engine::Debug::Count(engine::LogType::Error), 1);
    EXPECT_EQ(At(0, 0).r, 255);
    EXPECT_EQ(At(1, 0).r, 0);
}

TEST_F(PCTestTextureDrawingTest, TheTargetIsNotKeptAliveByTheRasteriser) {
    PCTestTextureDrawing::enableTextureDrawing(target, 2, 2, 0, 0, 0, 255);
    std::weak_ptr<Texture2D> watch = target;
    // This was the last strong reference, so the weak one expires at once unless the rasteriser
    // holds a share.
    target.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(PCTestTextureDrawing::texture());
    // Drawing without a target is skipped with a warning, not a crash.
    Stamp(1, 1, {255, 255, 255, 255});
    PCTestTextureDrawing::drawLine(0, 0, 1, 1, 1, true, true, Color::white(), Color::white(), false);
    EXPECT_EQ(PCTestTextureDrawing::drawCutOutLine(0, 0, 1, 1, 1, 0), 0);
}

TEST_F(PCTestTextureDrawingTest, ReferenceAndFastKernelsDrawTheSameLines) {
    std::vector<std::vector<uint8_t>> results;
    for (auto kernel : {PCTestTextureDrawing::Kernel::Reference, PCTestTextureDrawing::Kernel::Fast}) {
        PCTestTextureDrawing::SetKernel(kernel);
        // The rasteriser does not keep its target alive, so t has to live until its bytes are
        // copied out.
        auto t = Texture2D::Create(1, 1);
        PCTestTextureDrawing::enableTextureDrawing(t, 64, 64, 10, 200, 30, 0);
        std::vector<uint8_t> bytes;
        for (int i = 0; i < 16 * 16; ++i) {
            const auto x = static_cast<uint8_t>(i % 16), y = static_cast<uint8_t>(i / 16);
            bytes.insert(bytes.end(), {static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 16), 128,
                                       static_cast<uint8_t>((x < 4 || x > 12) ? 0 : x * y)});
        }
        PCTestTextureDrawing::setStamp(bytes, 16, 16);
        // The line starts at (-8, -8) and runs past the top of the 64 x 64 target, so stamps are
        // clipped on several sides; the 3 and -1 in the colours push channels out of 0 to 1.
        PCTestTextureDrawing::drawLine(-8, -8, 60, 70, 20, false, true, Color(1, 0.2f, 3, 1),
                                       Color(-1, 1, 1, 0.5f), true);
        PCTestTextureDrawing::drawLine(0, 30, 60, 30, 9, true, true, Color::white(), Color::white(), false);
        PCTestTextureDrawing::drawCutOutLine(10, 0, 10, 60, 7, 30);
        results.push_back(t->pixelData());
    }
    EXPECT_EQ(results[0], results[1]);
}

}  // namespace
