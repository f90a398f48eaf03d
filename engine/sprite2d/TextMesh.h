#pragma once
// A text drawn as one textured quad per glyph of a bitmap font. Setters only mark the
// text dirty; Commit() rebuilds the mesh (in the object's MeshFilter, with the font's
// material in its MeshRenderer; both added when missing).
//
// Layout: the text (UTF-8) is cut at line breaks. The first maxChars code points are
// laid out (line breaks count as positions); code points the font lacks take a
// position but draw nothing and do not move the pen. Each line's pen line lies
// (lineHeight + lineSpacing) * scale.y below the previous one, the first one step below
// the block's top; the anchor places the block (its row) and each line (its column)
// around the object's origin. The mesh holds one quad per drawn glyph: corners
// (p0.x, p0.y), (p1.x, p0.y), (p0.x, p1.y), (p1.x, p1.y) relative to the pen, triangles
// (0, 1, 3) and (2, 0, 3), colours color at the top corners and color2 (with
// useGradient, else color) at the bottom ones.
#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/Mesh.h"
#include "engine/sprite2d/BitmapFont.h"
#include "engine/sprite2d/TextAnchor.h"

namespace engine {

class TextMesh : public Behaviour {
public:
    static void describe(ClassBuilder<TextMesh>& b);

    const BitmapFontPtr& font() const { return font_; }
    void SetFont(BitmapFontPtr font);
    const std::string& text() const { return text_; }
    void SetText(const std::string& text);
    Color color() const { return color_; }
    void SetColor(const Color& c);
    Color color2() const { return color2_; }
    void SetColor2(const Color& c);
    bool useGradient() const { return useGradient_; }
    void SetUseGradient(bool on);
    TextAnchor anchor() const { return anchor_; }
    void SetAnchor(TextAnchor a);
    Vector3 scale() const { return scale_; }
    void SetScale(const Vector3& s);
    int maxChars() const { return maxChars_; }
    void SetMaxChars(int n);  // negative counts as 0
    float spacing() const { return spacing_; }
    void SetSpacing(float s);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s);
    // Computes the scale once in Awake when set.
    bool pixelPerfect = false;

    // Rebuilds the mesh when something changed or none was built yet. Without a font
    // nothing is built (and the mesh, if any, is emptied).
    void Commit();
    void ForceBuild();
    bool dirty() const { return dirty_; }
    const MeshPtr& mesh() const { return mesh_; }

    // Scale for one font pixel per screen pixel: the PixelPerfect settings when they
    // exist, else from the main camera (orthographic size, or its perspective
    // counterpart at this object's depth). Keeps each component's sign. Marks dirty.
    void MakePixelPerfect();

    // Code points of the text / of those laid out (at most maxChars), line breaks
    // left out of both.
    int NumTotalCharacters() const;
    int NumDrawnCharacters() const;
    // Width of the widest line and height of all lines, in local units, for a text
    // laid out with this component's font and settings.
    Vector2 GetMeshDimensionsForString(const std::string& text) const;

    void Awake() override;

private:
    void Build();

    BitmapFontPtr font_;
    std::string text_;
    Color color_ = Color::white();
    Color color2_ = Color::white();
    bool useGradient_ = false;
    TextAnchor anchor_ = TextAnchor::LowerLeft;
    Vector3 scale_{1, 1, 1};
    int maxChars_ = 16;
    float spacing_ = 0;
    float lineSpacing_ = 0;
    bool dirty_ = true;
    MeshPtr mesh_;
};

}  // namespace engine
