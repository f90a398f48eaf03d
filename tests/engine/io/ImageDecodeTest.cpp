/*
 * Builds PNG and JPEG files in memory by calling libpng and libjpeg directly, then checks what
 * ImageDecode makes of them. Image files list the top row first while decoded pixels start at the
 * bottom row, so the expected arrays hold the rows in swapped order. Two parameterised suites
 * carry much of the work: one feeds in PNG colour layouts with their expected RGBA, the other
 * passes a valid file through a damage function and expects an error, zero dimensions and no
 * pixels. The remaining tests cover the encoder, JPEG colours and refused input.
 */
#include "engine/io/ImageDecode.h"

#include <gtest/gtest.h>

#include <ostream>

// jpeglib.h needs size_t and FILE declared first.
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
#include <png.h>

using engine::DecodedImage;
using engine::ImageDecode;

namespace {

// Files store the top row first; these helpers build files independently of the code under test.
std::vector<std::uint8_t> PngFromTopRows(const std::vector<std::uint8_t>& rgbaTopFirst, int w, int h) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null destination libpng only reports the number of bytes needed, so the first call
    // sizes the buffer and the second fills it. The row stride of 0 means tightly packed rows,
    // here w * 4 bytes each.
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, rgbaTopFirst.data(), 0, nullptr));
    std::vector<std::uint8_t> out(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, rgbaTopFirst.data(), 0, nullptr));
    out.resize(size);
    return out;
}

std::vector<std::uint8_t> JpegFromTopRows(const std::vector<std::uint8_t>& rgbTopFirst, int w, int h,
                                          bool progressive = false) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    // cinfo keeps a pointer to err, so err has to live until jpeg_destroy_compress. The standard
    // handler ends the process on a fatal libjpeg error, so no return codes are checked below.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Starting from a null buffer makes libjpeg allocate the output with malloc and grow it as
    // needed. buffer and size hold their final values only after jpeg_finish_compress, and the
    // caller then owns the memory, hence the copy followed by std::free.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(w);
    cinfo.image_height = static_cast<JDIMENSION>(h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that field must be set first. Quality and
    // progression come afterwards because this call would overwrite them.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    if (progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg advances next_scanline itself, so the loop needs no counter. With w = 16,
        // scanline 2 starts at byte 2 * 16 * 3 = 96. The cast is needed because the API takes
        // non-const rows, although compression only reads them.
        JSAMPROW row =
            const_cast<JSAMPROW>(rgbTopFirst.data() + cinfo.next_scanline * static_cast<size_t>(w) * 3);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<std::uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    jpeg_destroy_compress(&cinfo);
    return out;
}

// Top half red, bottom half blue, in file order.
std::vector<std::uint8_t> RedOverBlueRgb(int w, int h) {
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Integer division puts the middle row of an odd height in the blue half: h = 16 gives
            // rows 0 to 7 red, while h = 5 would give rows 0 and 1 red.
            bool top = y < h / 2;
            rgb.insert(rgb.end(), {static_cast<std::uint8_t>(top ? 255 : 0), 0,
                                   static_cast<std::uint8_t>(top ? 0 : 255)});
        }
    return rgb;
}

TEST(ImageDecodeTest, PngDecodesBottomRowFirst) {
    // 2x2 in file order: top row red, green; bottom row blue, half-transparent white.
    std::vector<std::uint8_t> top = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    DecodedImage img;
    std::string error;
    ASSERT_TRUE(ImageDecode::Decode(PngFromTopRows(top, 2, 2), img, &error)) << error;
    EXPECT_EQ(img.width, 2);
    EXPECT_EQ(img.height, 2);
    // Only the order of the rows changes; pixels stay left to right within a row. The white pixel
    // keeps 255 in its colour channels next to alpha 128, so colours must not be multiplied by
    // alpha.
    std::vector<std::uint8_t> bottomFirst = {0,   0, 255, 255, 255, 255, 255, 128,
                                             255, 0, 0,   255, 0,   255, 0,   255};
    EXPECT_EQ(img.rgba, bottomFirst);
}

TEST(ImageDecodeTest, PngEncodeDecodeRoundTripKeepsEveryByte) {
    const int w = 37, h = 19;
    std::vector<std::uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    // Spreads varied values over all four channels, alpha included: i = 1 gives 989, stored as
    // 221, and i = 2 gives 1979, stored as 187. The unequal, odd width and height make swapped
    // dimensions or a wrong row stride show up.
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>((i * 7919) >> 3);
    std::string error;
    auto png = ImageDecode::EncodePNG(rgba.data(), w, h, &error);
    ASSERT_FALSE(png.empty()) << error;
    EXPECT_TRUE(ImageDecode::IsPNG(png.data(), png.size()));
    DecodedImage img;
    ASSERT_TRUE(ImageDecode::DecodePNG(png.data(), png.size(), img, &error)) << error;
    EXPECT_EQ(img.width, w);
    EXPECT_EQ(img.height, h);
    EXPECT_EQ(img.rgba, rgba);

    // The encoder writes the last (top) row first, as files expect: a reader that does not
    // flip sees our bottom row at its bottom.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
    // The begin call sets format to describe the file. It must be replaced before PNG_IMAGE_SIZE
    // is used, because that macro works out the buffer size from the format.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> topFirst(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, topFirst.data(), 0, nullptr));
    // Compares one row of 37 * 4 = 148 bytes: the first row handed to the encoder against the last
    // row of the file.
    EXPECT_TRUE(std::equal(rgba.begin(), rgba.begin() + w * 4, topFirst.end() - w * 4));
}

// Receives libpng's output. RawPng passes its address as the I/O pointer, and the write callback
// appends each chunk of bytes to it.
struct PngWriteBuffer {
    std::vector<std::uint8_t> bytes;
};

// Any PNG layout, written with libpng's full API; rows are packed as the format stores them.
std::vector<std::uint8_t> RawPng(int w, int h, int colorType, int bitDepth,
                                 const std::vector<std::vector<std::uint8_t>>& rows,
                                 const std::vector<png_color>& palette = {},
                                 const std::vector<png_byte>& trns = {}, bool interlaced = false) {
    PngWriteBuffer out;
    std::vector<png_bytep> pointers;
    // These pointers borrow the storage in rows, which must stay alive and unchanged until
    // png_write_image returns.
    for (const auto& r : rows) pointers.push_back(const_cast<png_bytep>(r.data()));
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here with a non-zero value. The branch frees both
    // structs, fails the running test and returns an empty file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "libpng could not write the test image";
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* o = static_cast<PngWriteBuffer*>(png_get_io_ptr(p));
            o->bytes.insert(o->bytes.end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), bitDepth, colorType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The header must be set before the palette, since libpng checks the palette against the
    // colour type and bit depth.
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    // For a palette image each byte is the alpha of the entry with the same index, so {255, 0}
    // leaves entry 0 opaque and makes entry 1 transparent. The last argument is null because a
    // single transparent colour applies only to grey and RGB images.
    if (!trns.empty())
        png_set_tRNS(png, info, trns.data(), static_cast<int>(trns.size()), nullptr);
    png_write_info(png, info);
    // Takes the complete image and runs the seven Adam7 passes itself when interlacing is on, so
    // callers supply ordinary full rows either way.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out.bytes;
}

// One PNG and the pixels it must decode to. The label doubles as the test name, so it has to be
// unique within the suite and use only characters that are valid in one.
struct LayoutCase {
    const char* label;
    std::vector<std::uint8_t> file;
    std::vector<std::uint8_t> bottomFirst;  // expected RGBA
};
// GoogleTest finds this overload through the argument type and uses it when it prints the
// parameter.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.label;
}

class ImageDecodeLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ImageDecodeLayoutTest, EveryPngLayoutBecomesRgba8) {
    DecodedImage img;
    std::string error;
    ASSERT_TRUE(ImageDecode::Decode(GetParam().file, img, &error)) << error;
    EXPECT_EQ(img.rgba, GetParam().bottomFirst);
}

// Samples are widened to 8 bits and layouts without alpha become opaque. In OneBitGrey, 0x40 is
// binary 01000000, so its two leading bits give black then white; 0x80 gives white then black and
// comes first in the expected pixels because it is the bottom row.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ImageDecodeLayoutTest,
    ::testing::Values(
        // 2x1 palette with a transparent second entry.
        LayoutCase{"PaletteWithTransparency",
                   RawPng(2, 1, PNG_COLOR_TYPE_PALETTE, 8, {{0, 1}}, {{10, 20, 30}, {40, 50, 60}}, {255, 0}),
                   {10, 20, 30, 255, 40, 50, 60, 0}},
        // 1-bit grey, 2x2: top row black white, bottom row white black.
        LayoutCase{"OneBitGrey",
                   RawPng(2, 2, PNG_COLOR_TYPE_GRAY, 1, {{0x40}, {0x80}}),
                   {255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 255}},
        LayoutCase{"GreyAlpha",
                   RawPng(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {{10, 255, 200, 0}}),
                   {10, 10, 10, 255, 200, 200, 200, 0}},
        // 16 bits per channel keep the high byte.
        LayoutCase{"SixteenBitRgb",
                   RawPng(1, 1, PNG_COLOR_TYPE_RGB, 16, {{0x12, 0x34, 0xAB, 0xCD, 0xFF, 0x00}}),
                   {0x12, 0xAB, 0xFF, 255}},
        LayoutCase{"Interlaced",
                   RawPng(2, 2, PNG_COLOR_TYPE_RGB_ALPHA, 8,
                          {{1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14, 15, 16}}, {}, {}, true),
                   {9, 10, 11, 12, 13, 14, 15, 16, 1, 2, 3, 4, 5, 6, 7, 8}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ImageDecodeTest, JpegDecodesToOpaqueRgbaBottomRowFirst) {
    const int w = 16, h = 16;
    // Baseline and progressive files store their coefficients in different scan orders, yet both
    // must give the same picture.
    for (bool progressive : {false, true}) {
        auto jpeg = JpegFromTopRows(RedOverBlueRgb(w, h), w, h, progressive);
        DecodedImage img;
        std::string error;
        ASSERT_TRUE(ImageDecode::Decode(jpeg, img, &error)) << error;
        EXPECT_EQ(img.width, w);
        EXPECT_EQ(img.height, h);
        // Fatal on purpose: the pointers below index into rgba and would be out of bounds if the
        // size were wrong.
        ASSERT_EQ(img.rgba.size(), static_cast<size_t>(w * h * 4));
        // Row 0 is the file's bottom row: blue. The last row is red. Lossy: a tolerance.
        const std::uint8_t* first = &img.rgba[0];
        // The last row starts at byte 15 * 16 * 4 = 960. Both samples lie in the outermost rows,
        // far from the red and blue edge where lossy compression may mix the colours.
        const std::uint8_t* last = &img.rgba[static_cast<size_t>((h - 1) * w * 4)];
        EXPECT_LT(first[0], 30);
        EXPECT_GT(first[2], 220);
        EXPECT_GT(last[0], 220);
        EXPECT_LT(last[2], 30);
        // JPEG has no alpha channel, so each fourth byte, at 3, 7, 11 and so on, must be filled in
        // as 255.
        for (size_t i = 3; i < img.rgba.size(); i += 4) ASSERT_EQ(img.rgba[i], 255);
    }
}

enum class Format { Png, Jpeg };

// Pairs a format with a way to break it. The damage function takes the file by value, so a case
// changes its own copy only.
struct CorruptCase {
    const char* label;
    Format format;
    // Returns the damaged copy of a valid file.
    std::vector<std::uint8_t> (*damage)(std::vector<std::uint8_t>);
};
// Test names show the label, not the bytes of the case.
void PrintTo(const CorruptCase& c, std::ostream* os) {
    *os << c.label;
}

std::vector<std::uint8_t> ValidFile(Format f) {
    const int w = 64, h = 48;
    if (f == Format::Jpeg)
        return JpegFromTopRows(RedOverBlueRgb(w, h), w, h);
    std::vector<std::uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    // A row is 64 * 4 = 256 bytes and 13 is odd, so each row contains every byte value once and
    // the rows repeat.
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 13);
    return PngFromTopRows(rgba, w, h);
}

class ImageDecodeCorruptTest : public ::testing::TestWithParam<CorruptCase> {};

TEST_P(ImageDecodeCorruptTest, FailsCleanlyWithAnErrorAndNoPixels) {
    auto bytes = GetParam().damage(ValidFile(GetParam().format));
    DecodedImage img;
    // A stale value: the checks for 0 below pass only if a failed decode also resets the caller's
    // image.
    img.width = 5;
    std::string error;
    EXPECT_FALSE(ImageDecode::Decode(bytes.data(), bytes.size(), img, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(img.width, 0);
    EXPECT_EQ(img.height, 0);
    EXPECT_TRUE(img.rgba.empty());
}

std::vector<std::uint8_t> KeepHalf(std::vector<std::uint8_t> b) {
    b.resize(b.size() / 2);
    return b;
}
// Takes off two bytes, which cuts into the checksum of the closing IEND chunk. The pixel data is
// still complete, yet the decode has to fail.
std::vector<std::uint8_t> DropLastByte(std::vector<std::uint8_t> b) {
    b.pop_back();
    b.pop_back();
    return b;
}
// Cut short, but closed with an end-of-image marker as a whole file would be.
std::vector<std::uint8_t> NinetyPercentWithEndMarker(std::vector<std::uint8_t> b) {
    // Multiplying before dividing keeps the rounding small: 1005 bytes become 904, then 906 with
    // the marker. The marker alone must not make the decoder accept missing rows.
    b.resize(b.size() * 9 / 10);
    b.push_back(0xFF);
    b.push_back(0xD9);
    return b;
}
std::vector<std::uint8_t> HeaderOnly(std::vector<std::uint8_t> b) {
    // In a PNG the signature and IHDR chunk take 8 + 25 = 33 bytes, so 40 bytes give valid
    // dimensions but no complete chunk after them.
    b.resize(std::min<size_t>(b.size(), 40));
    return b;
}
std::vector<std::uint8_t> SignatureOnly(std::vector<std::uint8_t> b) {
    // A JPEG begins with 0xFF, so three bytes are kept for it and the full eight-byte signature
    // for a PNG. The format is still recognisable, but nothing is left to decode.
    b.resize(b[0] == 0xFF ? 3 : 8);
    return b;
}
std::vector<std::uint8_t> ScrambleBody(std::vector<std::uint8_t> b) {
    // XOR with a non-zero value changes every byte it touches. A 300-byte file is altered at 100,
    // 103 and so on up to 289, leaving the last 8 bytes intact. The input must have at least 8
    // bytes, since the subtraction is unsigned. Only PNG uses this, where chunk checksums expose
    // the change; JPEG has none.
    for (size_t i = b.size() / 3; i < b.size() - 8; i += 3) b[i] ^= 0x5A;
    return b;
}
// Uses only the first byte of the input, to pick the format. The result is a well-formed file 9000
// pixels wide, so the refusal must come from its size and not from broken data.
std::vector<std::uint8_t> HugeDimensions(std::vector<std::uint8_t> b) {
    if (b[0] == 0x89) {
        // IHDR width at offset 16; the CRC no longer matches either way, so rebuild a file.
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = 9000;
        image.height = 1;
        image.format = PNG_FORMAT_GRAY;
        std::vector<std::uint8_t> row(9000, 7);
        png_alloc_size_t size = 0;
        png_image_write_to_memory(&image, nullptr, &size, 0, row.data(), 0, nullptr);
        std::vector<std::uint8_t> out(size);
        png_image_write_to_memory(&image, out.data(), &size, 0, row.data(), 0, nullptr);
        out.resize(size);
        return out;
    }
    return JpegFromTopRows(std::vector<std::uint8_t>(static_cast<size_t>(9000) * 8 * 3, 90), 9000, 8);
}

INSTANTIATE_TEST_SUITE_P(Files, ImageDecodeCorruptTest,
                         ::testing::Values(CorruptCase{"PngTruncatedHalf", Format::Png, &KeepHalf},
                                           CorruptCase{"PngTruncatedEnd", Format::Png, &DropLastByte},
                                           CorruptCase{"PngHeaderOnly", Format::Png, &HeaderOnly},
                                           CorruptCase{"PngSignatureOnly", Format::Png, &SignatureOnly},
                                           CorruptCase{"PngScrambled", Format::Png, &ScrambleBody},
                                           CorruptCase{"PngTooWide", Format::Png, &HugeDimensions},
                                           CorruptCase{"JpegTruncatedHalf", Format::Jpeg, &KeepHalf},
                                           CorruptCase{"JpegNinetyPercentWithEndMarker", Format::Jpeg, &NinetyPercentWithEndMarker},
                                           CorruptCase{"JpegHeaderOnly", Format::Jpeg, &HeaderOnly},
                                           CorruptCase{"JpegSignatureOnly", Format::Jpeg, &SignatureOnly},
                                           CorruptCase{"JpegTooWide", Format::Jpeg, &HugeDimensions}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ImageDecodeTest, NeitherFormatIsRefused) {
    DecodedImage img;
    std::string error;
    // Matches neither signature. The exact message is checked, so rewording it in the decoder
    // means changing this test; the null, zero-length call only has to return false.
    std::vector<std::uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
    EXPECT_FALSE(ImageDecode::Decode(text, img, &error));
    EXPECT_EQ(error, "not a PNG or JPEG image");
    EXPECT_FALSE(ImageDecode::Decode(nullptr, 0, img, &error));
}

TEST(ImageDecodeTest, EncodeRefusesImpossibleSizes) {
    std::vector<std::uint8_t> one(4, 0);
    EXPECT_TRUE(ImageDecode::EncodePNG(one.data(), 0, 1).empty());
    EXPECT_TRUE(ImageDecode::EncodePNG(one.data(), 1, -1).empty());
    EXPECT_TRUE(ImageDecode::EncodePNG(nullptr, 1, 1).empty());
    // The buffer holds one RGBA pixel, while 9000 by 1 would need 36000 bytes. The width must
    // therefore be refused before any pixels are read.
    EXPECT_TRUE(ImageDecode::EncodePNG(one.data(), 9000, 1).empty());
}

}  // namespace
