/*
 * Checks baked bitmap fonts: glyph boxes and advances, pixels in the atlas, character lookup,
 * scale and the refusal of bad input. Some tests read the default font, others bake one from a
 * path or from bytes with their own settings. Baking reports failure with a null pointer and a
 * logged error, so the tests check the pointer before they use a font.
 */
#include "engine/sprite2d/BitmapFont.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Atlas pixels with some coverage inside a glyph's texture rectangle.
int CoveredPixels(const BitmapFont& font, const BitmapFont::Char& ch) {
    const Texture2D& tex = *font.texture;
    // uv0 is the top left corner and uv1 the bottom right, while v grows upwards. The rows
    // therefore run from uv1.y up to uv0.y. In a texture 256 wide, u = 0.25 is column 64.
    int x0 = static_cast<int>(ch.uv0.x * tex.width()), x1 = static_cast<int>(ch.uv1.x * tex.width());
    int yTop = static_cast<int>(ch.uv0.y * tex.height()), yBottom = static_cast<int>(ch.uv1.y * tex.height());
    int covered = 0;
    for (int y = yBottom; y < yTop; ++y)
        for (int x = x0; x < x1; ++x)
            if (tex.GetPixel(x, y).a > 0)
                ++covered;
    return covered;
}

TEST(BitmapFontTest, DefaultFontHasAGlyphForEveryPrintableAsciiCharacter) {
    auto font = BitmapFont::Default();
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->texture, nullptr);
    ASSERT_NE(font->material, nullptr);
    EXPECT_EQ(font->material->mainTexture(), font->texture);
    EXPECT_GT(font->lineHeight, 0);
    EXPECT_EQ(font->version, BitmapFont::kCurrentVersion);
    // From '!' to '~'. The space, 32, is left out because it has no pixels and would fail the size
    // and coverage checks; it has its own test.
    for (char32_t c = 33; c <= 126; ++c) {
        // Adds the character to any failure message inside the loop.
        SCOPED_TRACE(static_cast<char>(c));
        const BitmapFont::Char* ch = font->GetChar(c);
        ASSERT_NE(ch, nullptr);
        EXPECT_GT(ch->advance, 0);
        EXPECT_LT(ch->p0.x, ch->p1.x);
        EXPECT_GT(ch->p0.y, ch->p1.y);  // p0 is the top
        EXPECT_GT(ch->uv0.y, ch->uv1.y);
        for (float v : {ch->uv0.x, ch->uv0.y, ch->uv1.x, ch->uv1.y}) {
            EXPECT_GE(v, 0);
            EXPECT_LE(v, 1);
        }
        // Catches a glyph whose rectangle is valid but points at an empty part of the atlas.
        EXPECT_GT(CoveredPixels(*font, *ch), 0);
        // Glyphs stay within a line box (small overshoots allowed for accents and descenders).
        EXPECT_GE(ch->p1.y, -0.1f * font->lineHeight);
        EXPECT_LE(ch->p0.y, 1.1f * font->lineHeight);
    }
}

TEST(BitmapFontTest, BlankAdvancesWithoutDrawing) {
    auto font = BitmapFont::Default();
    ASSERT_NE(font, nullptr);
    const BitmapFont::Char* space = font->GetChar(U' ');
    ASSERT_NE(space, nullptr);
    EXPECT_GT(space->advance, 0);
    // Equal left and right edges make a box without width, so only the advance moves the pen.
    EXPECT_EQ(space->p0.x, space->p1.x);
}

TEST(BitmapFontTest, BaselineSitsBetweenDescenderAndCapitals) {
    auto font = BitmapFont::Default();
    ASSERT_NE(font, nullptr);
    const BitmapFont::Char* g = font->GetChar(U'g');
    const BitmapFont::Char* h = font->GetChar(U'H');
    EXPECT_LT(g->p1.y, font->baseline);  // the descender goes below the baseline
    // Rasterising may shift the edge by up to a pixel; the extra 0.01 leaves room for float
    // rounding.
    EXPECT_NEAR(h->p1.y, font->baseline, font->unitsPerPixel * 1.01f);
    EXPECT_GT(h->p0.y, font->baseline);
}

TEST(BitmapFontTest, LettersBeyondAsciiComeFromTheDictionary) {
    auto font = BitmapFont::Default();
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->useDictionary);
    for (char32_t c : {U'\u00E4', U'\u00DF', U'\u0142', U'\u0416', U'\u20AC'})
        EXPECT_TRUE(font->HasChar(c)) << int(c);
    EXPECT_FALSE(font->HasChar(U'\u4E2D'));  // not baked
    // The table and the dictionary agree for ASCII.
    EXPECT_EQ(font->GetChar(U'A')->advance, font->chars[U'A'].advance);
}

TEST(BitmapFontTest, UnitsFollowTheTargetScreen) {
    BitmapFont::BakeSettings s;
    s.pixelHeight = 20;
    s.orthoSize = 1;
    s.targetHeight = 2;  // one unit per pixel
    s.ranges = {{U'A', U'Z'}};
    auto font = BitmapFont::Bake(BitmapFont::kDefaultFontPath, s);
    ASSERT_NE(font, nullptr);
    // A view of 2 * orthoSize = 2 units over 2 pixels gives one unit per pixel, so the pixel
    // height of 20 is also the line height in units.
    EXPECT_FLOAT_EQ(font->unitsPerPixel, 1.0f);
    EXPECT_NEAR(font->lineHeight, 20,
                0.01f);  // ascent to descent is the pixel height; DejaVu has no line gap
    // The one range lies within ASCII, so the table is enough, and characters outside it, such as
    // 'a', count as missing.
    EXPECT_FALSE(font->useDictionary);
    EXPECT_FALSE(font->HasChar(U'a'));
    // Here 1 / 1 times 2 / 2, the pixels per unit, which is the inverse of unitsPerPixel.
    EXPECT_FLOAT_EQ(font->invOrthoSize * font->halfTargetHeight, 1.0f);
}

TEST(BitmapFontTest, BadInputGivesNoFontAndAnError) {
    Debug::SetStderr(false);
    // Starts the error count at zero, so the final 3 means exactly one error for each refused
    // input.
    Debug::ClearCapture();
    EXPECT_EQ(BitmapFont::Bake("/nonexistent/font.ttf"), nullptr);
    EXPECT_EQ(BitmapFont::BakeFromMemory({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, {}, "junk"), nullptr);
    std::vector<uint8_t> truncated(64, 0);
    truncated[1] = 1;  // looks like a TrueType header with no tables
    EXPECT_EQ(BitmapFont::BakeFromMemory(truncated, {}, "empty"), nullptr);
    EXPECT_EQ(Debug::Count(LogType::Error), 3);
}

}  // namespace
}  // namespace engine
