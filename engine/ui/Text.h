#pragma once
// A text laid out in its rectangle with a bitmap font (DejaVu Sans when none is set).
// fontSize is the font's pixel height in canvas units; lines are fontSize *
// lineSpacing apart (times the font's own line height ratio); with wrapping on, lines
// break between words to fit the rectangle's width (a word wider than that stays
// whole). alignment places the lines in the rectangle.
#include <string>
#include <vector>

#include "engine/sprite2d/BitmapFont.h"
#include "engine/sprite2d/TextAnchor.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
public:
    enum class HorizontalWrapMode { Wrap, Overflow };

    const std::string& text() const { return text_; }
    void SetText(const std::string& text) { text_ = text; }
    BitmapFontPtr font;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;

    // The font in use (the default one without font).
    BitmapFontPtr activeFont() const;
    // Size of the text laid out without wrapping, in canvas units.
    float preferredWidth() const;
    float preferredHeight() const;

    struct Glyph {
        Rect local;  // in the object's local space
        Rect uv;
    };
    // The glyph quads in the current rectangle (blanks and unknown characters have none).
    std::vector<Glyph> Layout() const;

    void PopulateDrawItems(const DrawContext& context, std::vector<UIDrawItem>& out) const override;

private:
    float Scale(const BitmapFont& f) const;
    std::vector<std::u32string> Lines(const BitmapFont& f, float k, float maxWidth, bool wrap) const;
    static float Width(const BitmapFont& f, float k, const std::u32string& line);

    std::string text_;
};

}  // namespace engine
