/*
 * Bakes a TrueType file into a shareable font and answers glyph lookups. Bake reads the file and
 * hands its bytes to BakeFromMemory, which selects the code points, packs them into an atlas,
 * converts the metrics to font units and passes glyphs to SetChar before building the texture and
 * material. SetChar and GetChar share two stores: a table indexed by code, and a dictionary that
 * takes over once a code of 256 or more arrives.
 */
#include "engine/sprite2d/BitmapFont.h"

#include <stb_truetype.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace engine {

std::vector<std::pair<char32_t, char32_t>> BitmapFont::BakeSettings::DefaultRanges() {
    return {
        {0x20, 0x7E},      // ASCII
        {0xA0, 0xFF},      // Latin-1
        {0x100, 0x17F},    // Latin Extended-A
        {0x218, 0x21B},    // Romanian comma letters
        {0x370, 0x3FF},    // Greek
        {0x400, 0x45F},    // Cyrillic
        {0x2013, 0x2014},  // dashes
        {0x2018, 0x201E},  // quotes
        {0x2022, 0x2022}, {0x2026, 0x2026}, {0x20AC, 0x20AC}, {0x2122, 0x2122},
    };
}

// Nothing is left to prepare here, since SetChar fills the dictionary as glyphs arrive.
void BitmapFont::InitDictionary() {}

// The result points into the font's own storage. A later SetChar can resize the table and move its
// glyphs, so look the character up again rather than keep the pointer.
const BitmapFont::Char* BitmapFont::GetChar(char32_t code) const {
    if (useDictionary) {
        auto it = charDict.find(code);
        return it == charDict.end() ? nullptr : &it->second;
    }
    if (code >= chars.size() || chars[code].advance == 0)
        return nullptr;
    return &chars[code];
}

// Codes below 256 go into the table even in dictionary mode. The first code from 256 up, such as
// 0x20AC, copies the table's glyphs into the dictionary and switches lookups over for good;
// without that copy, 'A' would vanish as soon as the euro sign was added.
void BitmapFont::SetChar(char32_t code, const Char& ch) {
    if (code < 256) {
        if (chars.size() <= code)
            chars.resize(code + 1);
        chars[code] = ch;
    }
    if (useDictionary || code >= 256) {
        if (!useDictionary) {
            // Switching to the dictionary: it must answer for the table's glyphs too.
            for (char32_t c = 0; c < chars.size(); ++c)
                if (chars[c].advance != 0)
                    charDict[c] = chars[c];
            useDictionary = true;
        }
        charDict[code] = ch;
    }
}

std::shared_ptr<BitmapFont> BitmapFont::Bake(const std::string& ttfPath, const BakeSettings& settings) {
    std::ifstream in(ttfPath, std::ios::binary);
    if (!in) {
        Debug::LogError("BitmapFont: cannot read font file " + ttfPath);
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto slash = ttfPath.find_last_of('/');
    std::string name = slash == std::string::npos ? ttfPath : ttfPath.substr(slash + 1);
    // The dot is sought after the directories are cut off, so one in a folder name does no harm:
    // "fonts.d/Sans.ttf" gives "Sans".
    if (auto dot = name.find_last_of('.'); dot != std::string::npos)
        name.resize(dot);
    return BakeFromMemory(bytes, settings, name);
}

std::shared_ptr<BitmapFont> BitmapFont::BakeFromMemory(const std::vector<uint8_t>& ttf,
                                                       const BakeSettings& settings,
                                                       const std::string& name) {
    stbtt_fontinfo info;
    // The length test comes first because stb reads the 12-byte header without knowing the
    // buffer's size. info keeps a pointer into ttf, so the bytes must stay alive until the last
    // stb call below.
    if (ttf.size() < 12 || stbtt_GetFontOffsetForIndex(ttf.data(), 0) < 0 ||
        !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        Debug::LogError("BitmapFont: " + name + " is not a TrueType font");
        return nullptr;
    }
    // Written as a negated comparison so that NaN is refused along with zero and negatives;
    // orthoSize and targetHeight are divisors below.
    if (!(settings.pixelHeight > 0) || !(settings.orthoSize > 0) || !(settings.targetHeight > 0)) {
        Debug::LogError("BitmapFont: bad bake settings for " + name);
        return nullptr;
    }

    // Glyph index 0 means the font lacks the character. The 0x10FFFF bound also ends the loop for
    // a range whose end is the largest char32_t, where ++c would wrap round to 0.
    std::vector<int> codepoints;
    for (auto [first, last] : settings.ranges)
        for (char32_t c = first; c <= last && c <= 0x10FFFF; ++c)
            if (stbtt_FindGlyphIndex(&info, static_cast<int>(c)) != 0)
                codepoints.push_back(static_cast<int>(c));
    if (codepoints.empty()) {
        Debug::LogError("BitmapFont: " + name + " has none of the requested characters");
        return nullptr;
    }

    // Grow the square atlas until every glyph fits.
    std::vector<stbtt_packedchar> packed(codepoints.size());
    std::vector<uint8_t> coverage;
    // The side doubles from 128, so a limit that is not such a power is rounded down in effect:
    // with 3000 the last attempt is 2048.
    int size = 128;
    for (;; size *= 2) {
        if (size > settings.maxAtlasSize) {
            Debug::LogError("BitmapFont: the glyphs of " + name + " do not fit an atlas of " +
                            std::to_string(settings.maxAtlasSize) + " pixels");
            return nullptr;
        }
        coverage.assign(static_cast<size_t>(size) * size, 0);
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, coverage.data(), size, size, 0, settings.padding, nullptr))
            return nullptr;
        // No oversampling: one atlas pixel is one glyph pixel, which the conversion by
        // unitsPerPixel relies on.
        stbtt_PackSetOversampling(&pc, 1, 1);
        stbtt_pack_range range{};
        range.font_size = settings.pixelHeight;
        range.array_of_unicode_codepoints = codepoints.data();
        range.num_chars = static_cast<int>(codepoints.size());
        range.chardata_for_range = packed.data();
        int ok = stbtt_PackFontRanges(&pc, ttf.data(), 0, &range, 1);
        // The packer's working memory is released before the result is looked at, so a failed
        // attempt leaks nothing.
        stbtt_PackEnd(&pc);
        if (ok)
            break;
    }

    auto font = std::make_shared<BitmapFont>();
    font->name = name;
    font->version = kCurrentVersion;
    font->pixelHeight = settings.pixelHeight;
    // With the defaults this is 2 * 5 / 640 = 0.015625, so 32 baked pixels stand 0.5 units high.
    font->unitsPerPixel = 2 * settings.orthoSize / settings.targetHeight;
    font->invOrthoSize = 1 / settings.orthoSize;
    font->halfTargetHeight = settings.targetHeight / 2;
    const float u = font->unitsPerPixel;

    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    float scale = stbtt_ScaleForPixelHeight(&info, settings.pixelHeight);
    // stb reports descent as a negative number, so this comes out positive: a scaled descent of -8
    // pixels puts the baseline 8 pixels above the pen line.
    float baselinePx = -descent * scale;
    font->baseline = baselinePx * u;
    font->lineHeight = ((ascent - descent + lineGap) * scale) * u;

    const float inv = 1.0f / static_cast<float>(size);
    for (size_t i = 0; i < codepoints.size(); ++i) {
        const stbtt_packedchar& pc = packed[i];
        Char ch;
        ch.advance = pc.xadvance * u;
        // A space has an empty box: its corners and UVs stay zero, but its advance still moves the
        // pen.
        if (pc.x1 > pc.x0 && pc.y1 > pc.y0) {
            // stb's boxes are y-down from the baseline; ours are y-up from the pen line.
            ch.p0 = Vector2(pc.xoff, baselinePx - pc.yoff) * u;
            // With the baseline at 8 pixels, yoff -20 and yoff2 0 give a top of 28 and a bottom of
            // 8, resting on the baseline.
            ch.p1 = Vector2(pc.xoff2, baselinePx - pc.yoff2) * u;
            ch.uv0 = {pc.x0 * inv, 1 - pc.y0 * inv};
            ch.uv1 = {pc.x1 * inv, 1 - pc.y1 * inv};
        }
        if (ch.advance == 0)
            continue;  // nothing to draw and nothing to move: no glyph
        font->SetChar(static_cast<char32_t>(codepoints[i]), ch);
    }

    // White glyphs, coverage in alpha; the atlas rows are top-down, textures bottom-up.
    auto tex = Texture2D::Create(size, size, TextureFormat::RGBA32, false);
    tex->SetName(name + " atlas");
    tex->filterMode = FilterMode::Bilinear;
    tex->wrapMode = TextureWrapMode::Clamp;
    // This row flip must agree with the "1 - y" in the UVs above: atlas row 0 lands in the last
    // texture row, next to v = 1. Change one without the other and glyphs sample the wrong rows.
    std::vector<Color32> pixels(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            pixels[static_cast<size_t>(size - 1 - y) * size + x] = {
                255, 255, 255, coverage[static_cast<size_t>(y) * size + x]};
    tex->SetPixels32(pixels);
    tex->Apply(false);
    font->texture = tex;
    font->material = Material::Create("Sprites/Default");
    font->material->SetName(name);
    font->material->SetMainTexture(tex);
    return font;
}

std::shared_ptr<BitmapFont> BitmapFont::Default() {
    // The static keeps the first result, a null one included, so a failed bake is not tried again.
    // Callers share one font object, and a change made through one is seen by the others.
    static std::shared_ptr<BitmapFont> font = Bake(kDefaultFontPath);
    return font;
}

}  // namespace engine
