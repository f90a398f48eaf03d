/*
 * Checks the pixel store of a 2D texture: how colours become bytes, how pixels are ordered and
 * addressed, and what is refused. Data goes in through single, block or whole-texture writes or a
 * loaded image, and is read back as floats, as bytes, as filtered samples or as the raw bytes kept
 * for upload. Row 0 is the bottom row throughout, also for images whose files begin at the top.
 * Failing calls are checked twice: the pixels must be unchanged and the number of logged errors
 * exact.
 */
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <jpeglib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

class Texture2DTest : public testing::Test {
protected:
    void SetUp() override {
        Debug::SetStderr(false);
        // Tests compare the total number of errors, so messages left from an earlier test must go
        // first.
        Debug::ClearCapture();
    }
    World world;
};

struct ByteCase {
    float value;
    uint8_t expected;
};

// The byte is the clamped value times 255 with the fraction cut off: 0.5 gives 127.5 and so 127,
// and 0.999 gives 254.745 and so 254. Rounding would give 128 and 255.
TEST_F(Texture2DTest, FloatsAreClampedAndTruncatedToBytes) {
    // NaN fails every ordered comparison, so it can slip through a simple clamp, and converting it
    // to an integer is undefined in C++. The expected byte is 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<ByteCase> cases = {
        {0.0f, 0},
        {1.0f, 255},
        {0.5f, 127},
        {0.25f, 63},
        {0.75f, 191},
        {0.999f, 254},
        {0.1f, 25},
        {-0.5f, 0},
        {2.0f, 255},
        {nan, 0},
        {1.0f / 3.0f, 85},
        {std::numeric_limits<float>::infinity(), 255},
        {-std::numeric_limits<float>::infinity(), 0},
    };
    Texture2D tex(static_cast<int>(cases.size()), 1, TextureFormat::RGBA32, false);
    for (size_t i = 0; i < cases.size(); ++i) {
        float v = cases[i].value;
        tex.SetPixel(static_cast<int>(i), 0, Color(v, v, v, v));
    }
    auto bytes = tex.GetPixels32();
    ASSERT_EQ(bytes.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "value " << cases[i].value);
        EXPECT_EQ(bytes[i].r, cases[i].expected);
        EXPECT_EQ(bytes[i].a, cases[i].expected);
        // Reading gives the byte over 255, by true division.
        EXPECT_EQ(tex.GetPixel(static_cast<int>(i), 0).g, static_cast<float>(cases[i].expected) / 255.0f);
    }
}

// Painting reads a pixel and writes it back many times: that must never drift.
TEST_F(Texture2DTest, ReadWriteRoundTripIsLosslessForEveryByte) {
    // Writing cuts off the fraction, so a value that came back even slightly below b / 255 would
    // lose one level with each pass. One pixel for each byte value covers all 256 cases.
    Texture2D tex(256, 1, TextureFormat::RGBA32, false);
    std::vector<Color32> in(256);
    for (int b = 0; b < 256; ++b) in[b] = {uint8_t(b), uint8_t(255 - b), uint8_t(b), uint8_t(b)};
    tex.SetPixels32(in);
    // Repeats the round trip so that a small loss would add up; the next line does the same
    // through the single-pixel calls.
    for (int pass = 0; pass < 3; ++pass) tex.SetPixels(tex.GetPixels());
    for (int x = 0; x < 256; ++x) tex.SetPixel(x, 0, tex.GetPixel(x, 0));
    EXPECT_EQ(tex.GetPixels32(), in);
}

// In a texture 3 wide, pixel (2, 1) is number 1 * 3 + 2 = 5, and its bytes start at 5 * 4 = 20 in
// the raw data. Each red value is the pixel number plus one, so a misplaced pixel can be
// recognised by its value.
TEST_F(Texture2DTest, RowZeroIsTheBottomRowAndBlocksAreRowMajor) {
    Texture2D tex(3, 2, TextureFormat::RGBA32, false);
    std::vector<Color32> in = {{1, 0, 0, 255}, {2, 0, 0, 255}, {3, 0, 0, 255},
                               {4, 0, 0, 255}, {5, 0, 0, 255}, {6, 0, 0, 255}};
    tex.SetPixels32(in);
    // Pixel k of the array is (k % width, k / width), row 0 first.
    EXPECT_EQ(tex.GetPixel(0, 0).r, 1 / 255.0f);
    EXPECT_EQ(tex.GetPixel(2, 0).r, 3 / 255.0f);
    EXPECT_EQ(tex.GetPixel(0, 1).r, 4 / 255.0f);
    // The backend's bytes follow the same order.
    EXPECT_EQ(tex.pixelData()[(1 * 3 + 2) * 4], 6);

    // Takes columns 1 and 2 of rows 0 and 1, which are pixels 1, 2, 4 and 5 with the reds 2, 3, 5
    // and 6.
    auto block = tex.GetPixels(1, 0, 2, 2);
    ASSERT_EQ(block.size(), 4u);
    EXPECT_EQ(block[0].r, 2 / 255.0f);
    EXPECT_EQ(block[1].r, 3 / 255.0f);
    EXPECT_EQ(block[2].r, 5 / 255.0f);
    EXPECT_EQ(block[3].r, 6 / 255.0f);

    // Writes two pixels of row 1 from column 0, numbers 3 and 4, so the second colour lands at
    // index 4.
    tex.SetPixels(0, 1, 2, 1, {Color(1, 1, 1, 1), Color(0, 1, 0, 1)});
    EXPECT_EQ(tex.GetPixels32()[4], (Color32{0, 255, 0, 255}));
}

TEST_F(Texture2DTest, OutOfRangeReadsWrapOrClampAndWritesAreIgnored) {
    Texture2D tex(4, 4, TextureFormat::RGBA32, false);
    tex.SetPixel(3, 0, Color(1, 0, 0, 1));
    tex.SetPixel(0, 3, Color(0, 1, 0, 1));
    tex.wrapMode = TextureWrapMode::Repeat;
    // Repeat wraps round the width of 4: x = -1 reads column 3 and x = 4 reads column 0. Under
    // Clamp, below, x = 100 reads column 3 and (-100, 7) reads (0, 3).
    EXPECT_EQ(tex.GetPixel(-1, 0), Color(1, 0, 0, 1));
    EXPECT_EQ(tex.GetPixel(4, 3), Color(0, 1, 0, 1));
    tex.wrapMode = TextureWrapMode::Clamp;
    EXPECT_EQ(tex.GetPixel(100, 0), Color(1, 0, 0, 1));
    EXPECT_EQ(tex.GetPixel(-100, 7), Color(0, 1, 0, 1));

    auto before = tex.GetPixels32();
    // Writes do not follow the wrap mode. Outside the texture they do nothing and, unlike wrong
    // block sizes, log no error, so painting over an edge is allowed.
    tex.SetPixel(4, 0, Color::white());
    tex.SetPixel(-1, 2, Color::white());
    EXPECT_EQ(tex.GetPixels32(), before);
    EXPECT_EQ(Debug::Count(LogType::Error), 0);
}

TEST_F(Texture2DTest, WrongPixelCountsAndBlocksLogAndWriteNothing) {
    Texture2D tex(2, 2, TextureFormat::RGBA32, false);
    auto before = tex.GetPixels32();
    tex.SetPixels(std::vector<Color>(3, Color::white()));
    // A 2 x 2 block from (1, 1) runs past the edge of a 2 x 2 texture. It is refused as a whole;
    // the one pixel that would fit is not written either. With the short array before it and the
    // read after it, that makes three errors.
    tex.SetPixels32(1, 1, 2, 2, std::vector<Color32>(4, Color32{9, 9, 9, 9}));
    EXPECT_TRUE(tex.GetPixels(1, 1, 2, 1).empty());
    EXPECT_EQ(tex.GetPixels32(), before);
    EXPECT_EQ(Debug::Count(LogType::Error), 3);
}

TEST_F(Texture2DTest, FormatsWithoutAChannelForceIt) {
    Texture2D rgb(1, 1, TextureFormat::RGB24, false);
    EXPECT_EQ(rgb.GetPixel(0, 0).a, 1.0f);
    // The alpha of 0 is dropped because the format has no alpha channel, and reads give 255
    // instead.
    rgb.SetPixel(0, 0, Color(0.5f, 0.5f, 0.5f, 0));
    EXPECT_EQ(rgb.GetPixels32()[0], (Color32{127, 127, 127, 255}));
}

TEST_F(Texture2DTest, ResizeGivesFreshTransparentPixelsAndRefusesBadSizes) {
    Texture2D tex(2, 2, TextureFormat::RGBA32, true);
    tex.SetPixels(std::vector<Color>(4, Color::white()));
    // Old contents are not carried over: all 5 * 3 = 15 pixels come back as zero although the
    // texture was white before.
    ASSERT_TRUE(tex.Resize(5, 3, TextureFormat::ARGB32, false));
    EXPECT_EQ(tex.width(), 5);
    EXPECT_EQ(tex.height(), 3);
    EXPECT_FALSE(tex.mipmap());
    EXPECT_EQ(tex.GetPixels32(), std::vector<Color32>(15, Color32{0, 0, 0, 0}));
    EXPECT_EQ(tex.pixelData().size(), 15u * 4u);

    // A refused resize returns false, logs one error and keeps the current size. The limit itself
    // is not tested, only one above it.
    EXPECT_FALSE(tex.Resize(-1, 4));
    EXPECT_FALSE(tex.Resize(Texture2D::kMaxSize + 1, 1));
    EXPECT_EQ(tex.width(), 5);
    EXPECT_EQ(Debug::Count(LogType::Error), 2);

    // A bad size at creation gives an empty texture whose reads stay defined.
    Texture2D bad(-3, 5);
    EXPECT_EQ(bad.width(), 0);
    EXPECT_EQ(bad.GetPixel(0, 0), Color::clear());
    // Sampling must not divide by or wrap round a width of 0. Of the calls on this empty texture
    // only the constructor logs, which takes the total from 2 to 3.
    EXPECT_EQ(bad.GetPixelBilinear(0.5f, 0.5f), Color::clear());
    bad.SetPixel(0, 0, Color::white());
    EXPECT_EQ(Debug::Count(LogType::Error), 3);
}

TEST_F(Texture2DTest, ApplyBumpsTheUploadCountAndCanDropReadability) {
    Texture2D tex(2, 2, TextureFormat::RGBA32, false);
    tex.SetName("target");
    tex.SetPixel(1, 1, Color(0, 0, 1, 1));
    uint64_t before = tex.uploadCount();
    ASSERT_TRUE(tex.Apply(false));
    EXPECT_EQ(tex.uploadCount(), before + 1);
    EXPECT_FALSE(tex.updateMipmapsOnUpload());
    EXPECT_TRUE(tex.isReadable());

    // The second argument gives up access to the pixels from the CPU side. This call itself still
    // succeeds and logs nothing.
    ASSERT_TRUE(tex.Apply(false, true));
    EXPECT_FALSE(tex.isReadable());
    EXPECT_EQ(Debug::Count(LogType::Error), 0);

    // Reads log and give defaults; writes and another Apply are refused.
    EXPECT_EQ(tex.GetPixel(1, 1), Color::clear());
    EXPECT_TRUE(tex.GetPixels().empty());
    tex.SetPixel(0, 0, Color::white());
    uint64_t count = tex.uploadCount();
    EXPECT_FALSE(tex.Apply());
    EXPECT_EQ(tex.uploadCount(), count);
    // One error each for GetPixel, GetPixels, SetPixel and the second Apply.
    EXPECT_EQ(Debug::Count(LogType::Error), 4);
    EXPECT_TRUE(Debug::Contains("'target' is not readable"));
    // The backend still has the bytes it must upload.
    EXPECT_EQ(tex.pixelData()[(1 * 2 + 1) * 4 + 2], 255);
    // The byte checked above, (1 * 2 + 1) * 4 + 2 = 14, is the blue of pixel (1, 1). This one is
    // the red of pixel (0, 0), still 0 because the white write was refused.
    EXPECT_EQ(tex.pixelData()[0], 0);
}

TEST_F(Texture2DTest, BilinearSamplesBetweenTexelCentres) {
    Texture2D tex(2, 1, TextureFormat::RGBA32, false);
    tex.wrapMode = TextureWrapMode::Clamp;
    tex.SetPixels({Color(0, 0, 0, 1), Color(1, 1, 1, 1)});
    EXPECT_FLOAT_EQ(tex.GetPixelBilinear(0.25f, 0.5f).r, 0.0f);  // centre of texel 0
    // Texel centres in a texture 2 wide lie at 0.25 and 0.75, so 0.5 is halfway between black and
    // white.
    EXPECT_FLOAT_EQ(tex.GetPixelBilinear(0.5f, 0.5f).r, 0.5f);
    EXPECT_FLOAT_EQ(tex.GetPixelBilinear(0.75f, 0.5f).r, 1.0f);
    EXPECT_FLOAT_EQ(tex.GetPixelBilinear(5.0f, 0.5f).r, 1.0f);  // clamped
    tex.wrapMode = TextureWrapMode::Repeat;
    // The position is 1.0 * 2 - 0.5 = 1.5, halfway between texel 1 and texel 2, which wraps to
    // texel 0: (1 + 0) / 2 = 0.5.
    EXPECT_FLOAT_EQ(tex.GetPixelBilinear(1.0f, 0.5f).r, 0.5f);  // between the last and the first
    // Huge and NaN coordinates stay defined.
    Color c = tex.GetPixelBilinear(std::numeric_limits<float>::quiet_NaN(), 3e38f);
    EXPECT_TRUE(std::isfinite(c.r));
}

TEST_F(Texture2DTest, IdsAreUniqueAndCopiesAreReadable) {
    auto a = Texture2D::Create(2, 2);
    a->SetPixel(0, 0, Color::red());
    a->Apply(true, true);
    // The copy keeps the pixels of an unreadable source and is readable itself, but gets its own
    // id so the two are not mistaken for one texture.
    Texture2D b(*a);
    EXPECT_NE(a->id(), b.id());
    EXPECT_TRUE(b.isReadable());
    EXPECT_EQ(b.GetPixel(0, 0), Color::red());
    EXPECT_EQ(Texture2D(1, 1).mipmapCount(), 1);
    // Each level halves both sides, but not below 1: 8 x 2, 4 x 1, 2 x 1, 1 x 1.
    EXPECT_EQ(Texture2D(8, 2, TextureFormat::RGBA32, true).mipmapCount(), 4);
}

TEST_F(Texture2DTest, PngRoundTripKeepsPixelsAndOrientation) {
    Texture2D src(3, 2, TextureFormat::RGBA32, false);
    // All six pixels differ, so a flipped or mirrored image cannot pass. The third has full blue
    // with alpha 0, which also shows that colour is not multiplied by alpha on the way.
    src.SetPixels32({{255, 0, 0, 255},
                     {0, 255, 0, 128},
                     {0, 0, 255, 0},
                     {10, 20, 30, 40},
                     {200, 100, 50, 255},
                     {1, 2, 3, 4}});
    auto png = src.EncodeToPNG();
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');

    Texture2D dst(1, 1);
    uint64_t uploads = dst.uploadCount();
    ASSERT_TRUE(dst.LoadImage(png));
    EXPECT_EQ(dst.width(), 3);
    EXPECT_EQ(dst.height(), 2);
    EXPECT_EQ(dst.GetPixels32(), src.GetPixels32());
    // Loading counts as an upload of its own, so no separate Apply is needed.
    EXPECT_GT(dst.uploadCount(), uploads);
    EXPECT_TRUE(dst.isReadable());
}

// A width x height JPEG whose top half is red and bottom half blue.
std::vector<uint8_t> TwoToneJpeg(int width, int height) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // The error handler has to be set before the compressor is created, because creation can
    // already report errors through it.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // The library allocates this buffer and may replace it as the data grows, so pointer and size
    // are only final after jpeg_finish_compress.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that must be set before this call.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
    // jpeg_write_scanlines moves next_scanline forward, which is what ends the loop. With a height
    // of 16, rows 0 to 7 are red and 8 to 15 blue.
    while (cinfo.next_scanline < cinfo.image_height) {
        bool top = cinfo.next_scanline < cinfo.image_height / 2;  // files start with the top row
        for (int x = 0; x < width; ++x) {
            row[x * 3] = top ? 255 : 0;
            row[x * 3 + 1] = 0;
            row[x * 3 + 2] = top ? 0 : 255;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    // Destroying the compressor does not release the memory buffer. It came from malloc, so it is
    // freed with free after the bytes have been copied.
    std::free(buffer);
    return out;
}

TEST_F(Texture2DTest, JpegLoadsAsOpaqueWithRowZeroAtTheBottom) {
    auto jpeg = TwoToneJpeg(16, 16);
    Texture2D tex(2, 2);
    ASSERT_TRUE(tex.LoadImage(jpeg));
    EXPECT_EQ(tex.width(), 16);
    EXPECT_EQ(tex.height(), 16);
    EXPECT_EQ(tex.format(), TextureFormat::RGB24);
    // Rows 2 and 13 keep clear of the colour edge between rows 7 and 8, where lossy compression
    // blurs most. The tolerance of 0.05 is about 13 of 255 levels.
    Color bottom = tex.GetPixel(8, 2), top = tex.GetPixel(8, 13);
    EXPECT_NEAR(bottom.b, 1.0f, 0.05f);
    EXPECT_NEAR(bottom.r, 0.0f, 0.05f);
    EXPECT_NEAR(top.r, 1.0f, 0.05f);
    EXPECT_NEAR(top.b, 0.0f, 0.05f);
    EXPECT_EQ(top.a, 1.0f);
}

TEST_F(Texture2DTest, CorruptImagesFailWithoutChangingTheTexture) {
    Texture2D src(4, 4, TextureFormat::RGBA32, false);
    src.SetPixels(std::vector<Color>(16, Color(0.2f, 0.4f, 0.6f, 1)));
    auto png = src.EncodeToPNG();
    ASSERT_FALSE(png.empty());

    auto jpeg = TwoToneJpeg(16, 16);
    // The shortened JPEG matters because libjpeg only warns when data ends early and fills in the
    // rest, so the loader has to treat that warning as a failure.
    std::vector<std::vector<uint8_t>> bad = {
        std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 3)),
        {},
        {0x89, 'P', 'N', 'G'},
        std::vector<uint8_t>(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2)),
        {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F', 0},  // a JPEG header and nothing else
        std::vector<uint8_t>(100, 0xAB),
    };
    // Flip bytes inside the image data (past the header).
    auto flipped = png;
    // Starts beyond the 8-byte signature and the 25-byte header chunk and stops before the 12-byte
    // end chunk, so the file still looks like a PNG and fails only when its data is read.
    for (size_t i = 40; i < flipped.size() - 12; ++i) flipped[i] ^= 0x5A;
    bad.push_back(flipped);

    // One texture goes through all the bad inputs, so a change made by any of them would show in
    // every later comparison.
    Texture2D dst(2, 2, TextureFormat::RGBA32, false);
    dst.SetPixel(1, 1, Color::white());
    auto before = dst.GetPixels32();
    uint64_t uploads = dst.uploadCount();
    for (size_t i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "case " << i);
        EXPECT_FALSE(dst.LoadImage(bad[i]));
        EXPECT_EQ(dst.width(), 2);
        EXPECT_EQ(dst.GetPixels32(), before);
    }
    EXPECT_EQ(dst.uploadCount(), uploads);
    // Each bad input logs exactly one error, even where the decoder could complain several times.
    EXPECT_EQ(Debug::Count(LogType::Error), static_cast<int>(bad.size()));
}

TEST_F(Texture2DTest, EncodingAnUnreadableTextureFails) {
    Texture2D tex(2, 2);
    tex.Apply(false, true);
    // Failure is reported as an empty result plus one error; the Apply before it logs none.
    EXPECT_TRUE(tex.EncodeToPNG().empty());
    EXPECT_EQ(Debug::Count(LogType::Error), 1);
}

}  // namespace
}  // namespace engine
