#pragma once
// Bitmap fonts: a glyph atlas texture, a material that draws it, and a table of
// characters. Baked at load from a TrueType file through stb_truetype. Fonts are
// assets (std::shared_ptr), shared by every text that uses them.
//
// Geometry is in font units: the baked pixels times unitsPerPixel, where
// unitsPerPixel = 2 * orthoSize / targetHeight (a font made for a camera of that
// orthographic size on a screen of that height is pixel perfect at scale 1).
// A line is a box from the pen line (y 0, its bottom) up to lineHeight; glyph
// corners are relative to the pen position.
//
// stb_truetype trusts the offsets inside a font file: bake only the system's fonts,
// never font bytes from outside.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"

namespace engine {

class BitmapFont {
public:
    static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Fonts older than this ask to be rebuilt (pixel-perfect code checks it).
    static constexpr int kCurrentVersion = 1;

    struct Char {
        Vector2 p0{0, 0};      // top-left corner of the glyph quad
        Vector2 p1{0, 0};      // bottom-right corner
        Vector2 uv0{0, 0};     // texture coordinates of p0
        Vector2 uv1{0, 0};     // texture coordinates of p1
        bool flipped = false;  // lies rotated in the atlas (never for baked fonts)
        float advance = 0;     // pen movement after the glyph; 0: no glyph
    };

    struct BakeSettings {
        float pixelHeight = 32;  // ascent to descent, in atlas pixels
        float orthoSize = 5;
        float targetHeight = 640;
        int padding = 1;  // atlas pixels around each glyph
        int maxAtlasSize = 4096;
        // Inclusive code point ranges; code points the font lacks are skipped.
        std::vector<std::pair<char32_t, char32_t>> ranges = DefaultRanges();
        static std::vector<std::pair<char32_t, char32_t>>
        DefaultRanges();  // Latin, Greek, Cyrillic, punctuation
    };

    // Null (and an error line) when the file is missing or not a font.
    static std::shared_ptr<BitmapFont> Bake(const std::string& ttfPath, const BakeSettings& settings);
    static std::shared_ptr<BitmapFont> Bake(const std::string& ttfPath) {
        return Bake(ttfPath, BakeSettings{});
    }
    static std::shared_ptr<BitmapFont> BakeFromMemory(const std::vector<uint8_t>& ttf,
                                                      const BakeSettings& settings, const std::string& name);
    // DejaVu Sans at the default settings, baked once per process.
    static std::shared_ptr<BitmapFont> Default();

    // Empty font (tests and hand-made fonts fill the table themselves).
    BitmapFont() = default;

    std::string name;
    int version = 0;
    float lineHeight = 0;
    float invOrthoSize = 1;
    float halfTargetHeight = 1;
    float unitsPerPixel = 1;
    float pixelHeight = 0;  // the baked size
    float baseline = 0;     // height of the baseline above the pen line, font units

    // Indexed by code point; codes past the end or with advance 0 have no glyph.
    std::vector<Char> chars;
    // When set, the dictionary alone answers (every glyph is in it, also those below
    // the table's end).
    bool useDictionary = false;
    std::unordered_map<char32_t, Char> charDict;
    // Ready for lookups; baked fonts are ready at once.
    void InitDictionary();

    Texture2DPtr texture;
    MaterialPtr material;  // "Sprites/Default" with the atlas as main texture

    const Char* GetChar(char32_t code) const;
    bool HasChar(char32_t code) const { return GetChar(code) != nullptr; }
    // Adds or replaces a glyph in the table or the dictionary, as the font is set up.
    void SetChar(char32_t code, const Char& ch);
};

using BitmapFontPtr = std::shared_ptr<BitmapFont>;

}  // namespace engine
