/*
 * Breaks the decoded text into lines, then places a quad for each visible character in the
 * rectangle's local space. One scale factor, from font units to canvas units, runs through
 * measuring, wrapping and placement, so they agree on every width. Lines and glyphs are rebuilt on
 * each call. Text that does not fit is not clipped: it runs past the rectangle on the sides away
 * from its alignment.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/sprite2d/Utf8.h"
#include "engine/ui/RectTransform.h"

namespace engine {

BitmapFontPtr Text::activeFont() const {
    return font ? font : BitmapFont::Default();
}

// Canvas units per font unit. A font without a pixel height is scaled by its line height; if that
// is not positive either, the scale is 0 and all sizes collapse to nothing.
float Text::Scale(const BitmapFont& f) const {
    float em = f.pixelHeight > 0 ? f.pixelHeight * f.unitsPerPixel : f.lineHeight;
    return em > 0 ? static_cast<float>(fontSize) / em : 0.0f;
}

// Unknown characters add no width, just as Layout skips them without moving on.
float Text::Width(const BitmapFont& f, float k, const std::u32string& line) {
    float w = 0;
    for (char32_t c : line)
        if (const BitmapFont::Char* ch = f.GetChar(c))
            w += ch->advance * k;
    return w;
}

// Splits at newlines first, so an empty text gives one empty line and a final newline adds
// another. maxWidth is ignored without wrap.
std::vector<std::u32string> Text::Lines(const BitmapFont& f, float k, float maxWidth, bool wrap) const {
    std::vector<std::u32string> lines;
    std::u32string all = Utf8::Decode(text_);
    size_t start = 0;
    while (true) {
        size_t end = all.find(U'\n', start);
        std::u32string paragraph =
            all.substr(start, end == std::u32string::npos ? std::u32string::npos : end - start);
        // A paragraph that fits keeps its spaces as typed. A wrapped one is rebuilt from its
        // words, which drops leading and trailing spaces and reduces runs to one.
        if (!wrap || Width(f, k, paragraph) <= maxWidth) {
            lines.push_back(paragraph);
        } else {
            std::u32string current;
            size_t i = 0;
            while (i <= paragraph.size()) {
                size_t space = paragraph.find(U' ', i);
                if (space == std::u32string::npos)
                    space = paragraph.size();
                std::u32string word = paragraph.substr(i, space - i);
                i = space + 1;
                if (word.empty())
                    continue;
                std::u32string candidate = current.empty() ? word : current + U' ' + word;
                // At 10 units a character and a width of 50, "aa bb cc" keeps "aa bb" (exactly 50)
                // and moves "cc" down. The empty check lets an overlong word take a line of its
                // own instead of pushing an empty line before it.
                if (!current.empty() && Width(f, k, candidate) > maxWidth) {
                    lines.push_back(current);
                    current = word;
                } else {
                    current = candidate;
                }
            }
            // The last line is still pending here; a too wide paragraph of nothing but spaces ends
            // up as one empty line.
            lines.push_back(current);
        }
        if (end == std::u32string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

float Text::preferredWidth() const {
    BitmapFontPtr f = activeFont();
    if (!f)
        return 0;
    float k = Scale(*f), w = 0;
    for (const auto& line : Lines(*f, k, 0, false)) w = std::max(w, Width(*f, k, line));
    return w;
}

float Text::preferredHeight() const {
    BitmapFontPtr f = activeFont();
    if (!f)
        return 0;
    float k = Scale(*f);
    return static_cast<float>(Lines(*f, k, 0, false).size()) * f->lineHeight * k * lineSpacing;
}

std::vector<Text::Glyph> Text::Layout() const {
    std::vector<Glyph> glyphs;
    BitmapFontPtr f = activeFont();
    RectTransform* rt = rectTransform();
    if (!f || !rt || text_.empty())
        return glyphs;
    const Rect r = rt->rect();
    const float k = Scale(*f);
    const float step = f->lineHeight * k * lineSpacing;
    auto lines = Lines(*f, k, r.width, horizontalOverflow == HorizontalWrapMode::Wrap);
    const float total = static_cast<float>(lines.size()) * step;
    const int row = AnchorRow(alignment), column = AnchorColumn(alignment);
    // Top edge of the whole block of lines, with y pointing up. Three lines of step 20 centred on
    // 0 start at 30.
    const float top = row == 0 ? r.yMax() : row == 1 ? r.center().y + total * 0.5f : r.yMin() + total;
    for (size_t i = 0; i < lines.size(); ++i) {
        const float w = Width(*f, k, lines[i]);
        float x = column == 0 ? r.xMin() : column == 1 ? r.center().x - w * 0.5f : r.xMax() - w;
        // Each baseline lies at the bottom of its line's step: 10, -10 and -30 in that case.
        const float pen = top - static_cast<float>(i + 1) * step;
        for (char32_t c : lines[i]) {
            const BitmapFont::Char* ch = f->GetChar(c);
            if (!ch)
                continue;
            // Blanks have no area and get no quad, but still advance x below.
            if (ch->p1.x > ch->p0.x) {
                float x0 = x + k * ch->p0.x, x1 = x + k * ch->p1.x;
                float yTop = pen + k * ch->p0.y, yBottom = pen + k * ch->p1.y;
                // p0 and uv0 belong to the upper left corner, p1 and uv1 to the lower right, while
                // Rect starts at the lower left; hence y comes from p1 and v from uv1.
                glyphs.push_back({{x0, yBottom, x1 - x0, yTop - yBottom},
                                  {ch->uv0.x, ch->uv1.y, ch->uv1.x - ch->uv0.x, ch->uv0.y - ch->uv1.y}});
            }
            x += ch->advance * k;
        }
    }
    return glyphs;
}

void Text::PopulateDrawItems(const DrawContext& context, std::vector<UIDrawItem>& out) const {
    BitmapFontPtr f = activeFont();
    if (!f)
        return;
    for (const Glyph& g : Layout()) AddQuad(context, g.local, g.uv, f->texture, out);
}

}  // namespace engine
