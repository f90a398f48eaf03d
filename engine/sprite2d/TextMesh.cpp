/*
 * Turns a string and a bitmap font into a mesh with a quad for each visible glyph. Setters store
 * their value and raise dirty_, so several changes cost one rebuild, and a change after Awake
 * shows only once Commit or ForceBuild runs. Build walks the same code points twice, first for
 * line widths and then for quads, because a line's start depends on its full width.
 * GetMeshDimensionsForString repeats the width and height sums without touching the mesh, so the
 * rules for advance, spacing and line breaks must stay equal in all these loops.
 */
#include "engine/sprite2d/TextMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/sprite2d/PixelPerfect.h"
#include "engine/sprite2d/Utf8.h"

namespace engine {

// The handler names are plain strings, so renaming a method does not rename its handler.
void TextMesh::describe(ClassBuilder<TextMesh>& b) {
    b.Handler("Commit", &TextMesh::Commit);
    b.Handler("ForceBuild", &TextMesh::ForceBuild);
}

void TextMesh::SetFont(BitmapFontPtr font) {
    font_ = std::move(font);
    dirty_ = true;
}
void TextMesh::SetText(const std::string& text) {
    text_ = text;
    dirty_ = true;
}
void TextMesh::SetColor(const Color& c) {
    color_ = c;
    dirty_ = true;
}
void TextMesh::SetColor2(const Color& c) {
    color2_ = c;
    dirty_ = true;
}
void TextMesh::SetUseGradient(bool on) {
    useGradient_ = on;
    dirty_ = true;
}
void TextMesh::SetAnchor(TextAnchor a) {
    anchor_ = a;
    dirty_ = true;
}
void TextMesh::SetScale(const Vector3& s) {
    scale_ = s;
    dirty_ = true;
}
// The clamp matters because the layout loops cast maxChars_ to size_t, where a negative count
// would become a huge limit.
void TextMesh::SetMaxChars(int n) {
    maxChars_ = std::max(n, 0);
    dirty_ = true;
}
// An unchanged value leaves dirty_ alone, so setting the same spacing repeatedly causes no
// rebuilds. The same holds for SetLineSpacing.
void TextMesh::SetSpacing(float s) {
    if (s == spacing_)
        return;
    spacing_ = s;
    dirty_ = true;
}
void TextMesh::SetLineSpacing(float s) {
    if (s == lineSpacing_)
        return;
    lineSpacing_ = s;
    dirty_ = true;
}

// The scale is computed before the commit so that the first mesh is already built with it. Without
// a font the build waits for a later Commit.
void TextMesh::Awake() {
    if (pixelPerfect)
        MakePixelPerfect();
    if (font_)
        Commit();
}

// A missing mesh forces a build even when dirty_ is false, as after a Build that found no game
// object.
void TextMesh::Commit() {
    if (!dirty_ && mesh_)
        return;
    Build();
    dirty_ = false;
}

// Needed after changes that no setter sees, such as edited font data, which Commit alone would
// skip.
void TextMesh::ForceBuild() {
    dirty_ = true;
    Commit();
}

int TextMesh::NumTotalCharacters() const {
    auto cps = Utf8::Decode(text_);
    return static_cast<int>(std::count_if(cps.begin(), cps.end(), [](char32_t c) { return c != U'\n'; }));
}

// The limit is applied before line breaks are dropped: "ab\ncd" with maxChars 4 keeps "ab\nc" and
// gives 3. Code points the font lacks are counted too, since the font is not consulted.
int TextMesh::NumDrawnCharacters() const {
    auto cps = Utf8::Decode(text_);
    size_t n = std::min(cps.size(), static_cast<size_t>(maxChars_));
    return static_cast<int>(
        std::count_if(cps.begin(), cps.begin() + n, [](char32_t c) { return c != U'\n'; }));
}

// An empty string still measures one line high, and a trailing line break adds a line. Spacing is
// added after the last glyph as well: advances 10 and 12 with spacing 1 and scale.x 2 give (11 +
// 13) * 2 = 48.
Vector2 TextMesh::GetMeshDimensionsForString(const std::string& text) const {
    if (!font_)
        return {0, 0};
    auto cps = Utf8::Decode(text);
    size_t n = std::min(cps.size(), static_cast<size_t>(maxChars_));
    float widest = 0, width = 0;
    int lines = 1;
    for (size_t i = 0; i < n; ++i) {
        if (cps[i] == U'\n') {
            widest = std::max(widest, width);
            width = 0;
            ++lines;
            continue;
        }
        if (const BitmapFont::Char* ch = font_->GetChar(cps[i]))
            width += (ch->advance + spacing_) * scale_.x;
    }
    // The last line has no break to close it, so its width is compared here.
    widest = std::max(widest, width);
    return {widest, lines * (font_->lineHeight + lineSpacing_) * scale_.y};
}

// Reads depth and screen size once, so call it again after either changes. With neither settings
// nor a main camera the factor stays 1.
void TextMesh::MakePixelPerfect() {
    float s = 1;
    const float z = transform() ? transform()->position().z : 0.0f;
    if (PixelPerfect::exists()) {
        s = PixelPerfect::scaleK();
        if (!PixelPerfect::cameraIsOrthographic())
            s += PixelPerfect::scaleD() * z;
    } else if (Camera* cam = Camera::main()) {
        // Half the view height in world units, over half the screen in pixels, is one
        // screen pixel; the font's pixel is 1 / (invOrthoSize * halfTargetHeight) units.
        float halfView = cam->orthographic ? cam->orthographicSize
                                           : PixelPerfect::PerspectivePixelScale(
                                                 cam->fieldOfView, z - cam->transform()->position().z);
        float fontPixelsPerUnit = font_ ? font_->invOrthoSize * font_->halfTargetHeight : 1.0f;
        // With an orthographic size of 5, 64 font pixels per unit and a screen 640 high, this is 5
        // * 64 / 320 = 1; at height 1280 it is 0.5.
        s = halfView * fontPixelsPerUnit / (static_cast<float>(Screen::height()) * 0.5f);
    }
    // Signs keep mirrored text mirrored. A zero component counts as positive, so it also receives
    // the full factor.
    auto sign = [](float v) { return v < 0 ? -1.0f : 1.0f; };
    scale_ = {s * sign(scale_.x), s * sign(scale_.y), s * sign(scale_.z)};
    dirty_ = true;
}

void TextMesh::Build() {
    GameObject* go = gameObject();
    if (!go)
        return;
    auto* filter = go->GetComponent<MeshFilter>();
    if (!filter)
        filter = go->AddComponent<MeshFilter>();
    auto* renderer = go->GetComponent<MeshRenderer>();
    if (!renderer)
        renderer = go->AddComponent<MeshRenderer>();
    // The mesh is created once and refilled by later builds, so references to it stay valid.
    if (!mesh_)
        mesh_ = Mesh::Create(name() + " text");
    if (filter->sharedMesh() != mesh_)
        filter->SetMesh(mesh_);
    // Clearing comes before the font check so that removing the font also removes the old text.
    mesh_->Clear();
    if (!font_)
        return;

    auto cps = Utf8::Decode(text_);
    const size_t n = std::min(cps.size(), static_cast<size_t>(maxChars_));
    const float step = (font_->lineHeight + lineSpacing_) * scale_.y;

    // Line widths first: every line is shifted by its own width for its column.
    std::vector<float> widths(1, 0.0f);
    // widths ends with one entry per line break plus one. The quad loop meets the same breaks,
    // which keeps its line index in range.
    for (size_t i = 0; i < n; ++i) {
        if (cps[i] == U'\n') {
            widths.push_back(0);
            continue;
        }
        if (const BitmapFont::Char* ch = font_->GetChar(cps[i]))
            widths.back() += (ch->advance + spacing_) * scale_.x;
    }
    const float height = static_cast<float>(widths.size()) * step;
    const int row = AnchorRow(anchor_), column = AnchorColumn(anchor_);
    // Two lines with step 10 make height 20. Upper rows put the pen lines at -10 and -20, middle
    // rows at 0 and -10, lower rows at 10 and 0.
    const float top = row == 0 ? 0.0f : row == 1 ? height * 0.5f : height;
    auto lineStart = [&](size_t line) {
        return column == 0 ? 0.0f : column == 1 ? -widths[line] * 0.5f : -widths[line];
    };

    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;
    std::vector<Color> colors;
    std::vector<int> triangles;
    const Color bottom = useGradient_ ? color2_ : color_;
    size_t line = 0;
    float x = lineStart(0);
    float pen = top - step;
    for (size_t i = 0; i < n; ++i) {
        if (cps[i] == U'\n') {
            ++line;
            x = lineStart(line);
            pen -= step;
            continue;
        }
        const BitmapFont::Char* ch = font_->GetChar(cps[i]);
        if (!ch)
            continue;
        if (ch->p1.x > ch->p0.x) {  // blanks move the pen but need no quad
            const int base = static_cast<int>(vertices.size());
            const float x0 = x + scale_.x * ch->p0.x, x1 = x + scale_.x * ch->p1.x;
            const float y0 = pen + scale_.y * ch->p0.y, y1 = pen + scale_.y * ch->p1.y;
            vertices.insert(vertices.end(),
                            {Vector3(x0, y0, 0), Vector3(x1, y0, 0), Vector3(x0, y1, 0), Vector3(x1, y1, 0)});
            // Flipped glyphs lie turned in the atlas: moving along x on the quad changes v, and
            // moving along y changes u.
            if (ch->flipped)
                uvs.insert(uvs.end(), {Vector2(ch->uv1.x, ch->uv1.y), Vector2(ch->uv1.x, ch->uv0.y),
                                       Vector2(ch->uv0.x, ch->uv1.y), Vector2(ch->uv0.x, ch->uv0.y)});
            else
                uvs.insert(uvs.end(), {Vector2(ch->uv0.x, ch->uv0.y), Vector2(ch->uv1.x, ch->uv0.y),
                                       Vector2(ch->uv0.x, ch->uv1.y), Vector2(ch->uv1.x, ch->uv1.y)});
            colors.insert(colors.end(), {color_, color_, bottom, bottom});
            // Indices are offset by the quad's first vertex, so the third quad, with base 8, gives
            // 8, 9, 11 and 10, 8, 11.
            triangles.insert(triangles.end(), {base, base + 1, base + 3, base + 2, base, base + 3});
        }
        x += (ch->advance + spacing_) * scale_.x;
    }
    mesh_->SetVertices(std::move(vertices));
    mesh_->SetUV(std::move(uvs));
    mesh_->SetColors(std::move(colors));
    mesh_->SetTriangles(std::move(triangles));
    renderer->SetSharedMaterial(font_->material);
}

}  // namespace engine
