/*
 * Lays out a string as textured quads in one mesh, taking each glyph from the first font that has
 * it. Setters store a value and raise a flag in updateFlags; the mesh changes when Commit or Init
 * runs. Both wrap the text, measure it, fill the vertex and UV arrays and build one triangle list
 * per font. List, submesh and material share the font's index, so empty fonts are removed before
 * layout. Character i of the wrapped text owns the four vertices from 4 * i, even when it draws
 * nothing.
 */
#include "toolkit/text/MultiFontTextMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/sprite2d/PixelPerfect.h"
#include "engine/sprite2d/Utf8.h"

using engine::BitmapFont;
using engine::Color;
using engine::Vector2;
using engine::Vector3;

void MultiFontTextMesh::describe(engine::ClassBuilder<MultiFontTextMesh>& b) {
    b.Handler("ForceBuild", &MultiFontTextMesh::ForceBuild);
    b.Handler("Commit", &MultiFontTextMesh::Commit);
}

namespace {

// Returns at least one part, and keeps empty ones: two separators in a row give an empty string
// between them.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::string Join(const std::vector<std::string>& parts, const char* separator) {
    std::string joined;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i)
            joined += separator;
        joined += parts[i];
    }
    return joined;
}

// Zero counts as positive, so MakePixelPerfect gives a zero scale a real size.
float SignOf(float v) { return v < 0.0f ? -1.0f : 1.0f; }

}  // namespace

// --- properties ---

void MultiFontTextMesh::SetText(const std::string& value) {
    _text = value;
    updateFlags |= UpdateText;
}
void MultiFontTextMesh::SetWordWrap(bool value) {
    _wordWrap = value;
    updateFlags |= UpdateText;
}
void MultiFontTextMesh::SetWrapDistance(float value) {
    _wrapDistance = value;
    updateFlags |= UpdateText;
}
void MultiFontTextMesh::SetColor(const Color& value) {
    _color = value;
    updateFlags |= UpdateColors;
}
void MultiFontTextMesh::SetColor2(const Color& value) {
    _color2 = value;
    updateFlags |= UpdateColors;
}
void MultiFontTextMesh::SetUseGradient(bool value) {
    _useGradient = value;
    updateFlags |= UpdateColors;
}
void MultiFontTextMesh::SetAnchor(int value) {
    _anchor = value;
    updateFlags |= UpdateText;
}
void MultiFontTextMesh::SetScale(const Vector3& value) {
    _scale = value;
    updateFlags |= UpdateText;
}
void MultiFontTextMesh::SetMaxChars(int value) {
    _maxChars = value;
    // Raises the buffer flag, not the text flag, so the next Commit goes through Init and
    // allocates the arrays anew.
    updateFlags |= UpdateBuffers;
}
void MultiFontTextMesh::SetSpacing(float value) {
    if (spacing != value) {
        spacing = value;
        updateFlags |= UpdateText;
    }
}
void MultiFontTextMesh::SetLineSpacing(float value) {
    if (lineSpacing != value) {
        lineSpacing = value;
        updateFlags |= UpdateText;
    }
}

// --- lookup and layout ---

const BitmapFont::Char* MultiFontTextMesh::GetChar(char32_t code, BitmapFont** font) const {
    // The order of the list is the priority: a later font is asked only for characters the earlier
    // ones lack.
    for (const engine::BitmapFontPtr& f : fonts) {
        if (!f)
            continue;
        const BitmapFont::Char* found = nullptr;
        // Fonts come in two layouts, a map by code or an array indexed by code. In the array an
        // advance of 0 marks a code the font does not have.
        if (f->useDictionary) {
            auto it = f->charDict.find(code);
            if (it != f->charDict.end())
                found = &it->second;
        } else if (code < f->chars.size() && f->chars[code].advance != 0.0f) {
            found = &f->chars[code];
        }
        if (found) {
            if (font)
                *font = f.get();
            return found;
        }
    }
    // Clears the font too, so a caller does not go on with the one from an earlier lookup.
    if (font)
        *font = nullptr;
    return nullptr;
}

// The first usable font sets the line height for all lines, even those drawn from other fonts.
float MultiFontTextMesh::LineStep() const {
    const BitmapFont* first = nullptr;
    for (const auto& f : fonts)
        if (f) {
            first = f.get();
            break;
        }
    const float lineHeight = first ? first->lineHeight : 0.0f;
    return (lineHeight + lineSpacing) * _scale.y;
}

// The height comes back negative because lines run downwards: three lines with a step of 2 give
// -6. The anchor functions count on that sign. Line breaks do not use up _maxChars, while a
// character no font has does, though it adds no width.
Vector2 MultiFontTextMesh::GetMeshDimensionsForString(const std::string& s) const {
    const float step = LineStep();
    const std::u32string codes = engine::Utf8::Decode(s);
    float widest = 0;
    float line = 0;
    float height = 0;
    int breaks = 0;
    int counted = 0;
    for (char32_t ch : codes) {
        if (counted >= _maxChars)
            break;
        if (ch == U'\n') {
            widest = std::max(widest, line);
            height -= step;
            line = 0;
            ++breaks;
            continue;
        }
        ++counted;
        // Spacing is added after the last character as well: advances 5 and 6 with spacing 1 and
        // scale 1 give 13.
        if (const BitmapFont::Char* glyph = GetChar(ch))
            line += (glyph->advance + spacing) * _scale.x;
    }
    widest = std::max(widest, line);
    (void)height;
    return {widest, -static_cast<float>(breaks + 1) * step};
}

void MultiFontTextMesh::WrapText() {
    if (!_wordWrap) {
        wrappedText = _text;
        return;
    }
    // Writes the limit back to the field, so a zero or negative distance wraps after each word.
    _wrapDistance = std::max(_wrapDistance, 0.0001f);
    std::vector<std::string> lines = Split(_text, '\n');
    const float blank = GetMeshDimensionsForString(" ").x;
    for (size_t j = 0; j < lines.size(); ++j) {
        std::vector<std::string> words = Split(lines[j], ' ');
        // Runs of spaces leave empty words; dropping them joins the words with single spaces. This
        // happens only while wrapping is on.
        words.erase(std::remove(words.begin(), words.end(), std::string()), words.end());
        float sum = 0;
        for (size_t k = 0; k < words.size(); ++k) {
            sum += GetMeshDimensionsForString(words[k]).x + (k > 0 ? blank : 0.0f);
            // A line must stay below the distance; reaching it exactly wraps. With words of 4, a
            // blank of 1 and a distance of 10, the sums are 4, 9 and 14, so the third word moves
            // down.
            if (sum < _wrapDistance)
                continue;
            // A first word that is too long stays alone on its line. Cutting at 0 would pass the
            // same words on forever.
            const size_t cut = k == 0 ? 1 : k;
            if (cut < words.size()) {
                std::vector<std::string> tailWords(words.begin() + static_cast<std::ptrdiff_t>(cut), words.end());
                words.resize(cut);
                const std::string tail = Join(tailWords, " ");
                // The overflow is put in front of the next line, or becomes a new last line. The
                // outer loop reads the size again each time, so a line added here is wrapped in
                // its turn.
                if (j + 1 == lines.size())
                    lines.push_back(tail);
                else
                    lines[j + 1] = tail + " " + lines[j + 1];
            }
            break;
        }
        lines[j] = Join(words, " ");
    }
    wrappedText = Join(lines, "\n");
}

void MultiFontTextMesh::CollapseFonts() {
    fonts.erase(std::remove(fonts.begin(), fonts.end(), nullptr), fonts.end());
}

void MultiFontTextMesh::InitFontDictionaries() {
    // The loop below uses each font without a null check, so empty entries have to go first.
    CollapseFonts();
    for (const auto& f : fonts)
        f->InitDictionary();
}

// Anchors 0 to 2 hang the text below the origin, 3 to 5 centre it and 6 to 8 raise it above. As
// height is negative, the minus moves the text up: height -6, anchor 4 and a line step of 2 give 3
// - 2 = 1. The last term puts the first line one step down.
float MultiFontTextMesh::GetYAnchorForHeight(float height) const {
    float row = 0;
    if (_anchor >= 3 && _anchor <= 5)
        row = -height / 2.0f;
    else if (_anchor >= 6 && _anchor <= 8)
        row = -height;
    return row - LineStep();
}

float MultiFontTextMesh::GetXAnchorForWidth(float width) const {
    switch (_anchor % 3) {
    case 1:
        return -width / 2.0f;
    case 2:
        return -width;
    default:
        return 0.0f;
    }
}

// Takes character positions, with the end excluded, and turns them into vertices: 3 to 5 shifts
// vertices 12 to 19. The limits keep it inside the array.
void MultiFontTextMesh::PostAlignTextData(int targetStart, int targetEnd, float offsetX) {
    const int end = std::min(targetEnd * 4, static_cast<int>(vertices.size()));
    for (int v = std::max(targetStart * 4, 0); v < end; ++v)
        vertices[static_cast<size_t>(v)].x += offsetX;
}

int MultiFontTextMesh::FillTextData() {
    WrapText();
    CollapseFonts();
    const Vector2 size = GetMeshDimensionsForString(wrappedText);
    const float y0 = GetYAnchorForHeight(size.y);
    triangleLists.assign(fonts.size(), {});

    const std::u32string codes = engine::Utf8::Decode(wrappedText);
    // Also limited by the arrays as they are now, because this can run from Commit without a new
    // allocation.
    const int capacity = std::min(Capacity(), static_cast<int>(vertices.size() / 4));
    const float firstLineHeight = fonts.empty() ? 0.0f : fonts[0]->lineHeight;
    float x = 0;
    float y = 0;
    int lineStart = 0;
    int i = 0;
    for (; i < static_cast<int>(codes.size()) && i < capacity; ++i) {
        const char32_t ch = codes[static_cast<size_t>(i)];
        BitmapFont* font = nullptr;
        const BitmapFont::Char* glyph = GetChar(ch, &font);
        // Finds the submesh for the glyph's font. Without a glyph font is null, no entry matches
        // and f stays -1, so no triangles are added.
        int f = -1;
        for (size_t k = 0; k < fonts.size(); ++k)
            if (fonts[k].get() == font)
                f = static_cast<int>(k);
        if (f >= 0 && f < static_cast<int>(triangleLists.size())) {
            std::vector<int>& list = triangleLists[static_cast<size_t>(f)];
            // Two triangles share the diagonal from corner 0 to corner 3. Character 2 starts at
            // vertex 8 and adds 8, 9, 11 and 10, 8, 11.
            const int b = 4 * i;
            list.insert(list.end(), {b, b + 1, b + 3, b + 2, b, b + 3});
        }
        // The character still uses up its slot, which keeps 4 * i valid for those that follow. A
        // line break gets past this point only if one of the fonts has a glyph for it.
        if (!glyph)
            continue;
        const size_t q = static_cast<size_t>(4 * i);
        if (ch == U'\n') {
            // A line's width is known only at its end, so its quads are placed from x = 0 and
            // shifted now.
            if (i != lineStart)
                PostAlignTextData(lineStart, i, GetXAnchorForWidth(x));
            for (size_t c = 0; c < 4; ++c)
                uvs[q + c] = Vector2(0, 0);
            y -= (firstLineHeight + lineSpacing) * _scale.y;
            lineStart = i;
            x = 0;
            continue;
        }
        const float left = x + _scale.x * glyph->p0.x;
        const float right = x + _scale.x * glyph->p1.x;
        const float top = y0 + y + _scale.y * glyph->p0.y;
        const float bottom = y0 + y + _scale.y * glyph->p1.y;
        vertices[q + 0] = Vector3(left, top, 0);
        vertices[q + 1] = Vector3(right, top, 0);
        vertices[q + 2] = Vector3(left, bottom, 0);
        vertices[q + 3] = Vector3(right, bottom, 0);
        const Vector2 uv0 = glyph->uv0;
        const Vector2 uv1 = glyph->uv1;
        // A flipped glyph lies turned by a quarter in its texture: going right along the quad
        // changes v, and going down changes u.
        if (glyph->flipped) {
            uvs[q + 0] = Vector2(uv1.x, uv1.y);
            uvs[q + 1] = Vector2(uv1.x, uv0.y);
            uvs[q + 2] = Vector2(uv0.x, uv1.y);
            uvs[q + 3] = Vector2(uv0.x, uv0.y);
        } else {
            uvs[q + 0] = Vector2(uv0.x, uv0.y);
            uvs[q + 1] = Vector2(uv1.x, uv0.y);
            uvs[q + 2] = Vector2(uv0.x, uv1.y);
            uvs[q + 3] = Vector2(uv1.x, uv1.y);
        }
        x += (glyph->advance + spacing) * _scale.x;
    }
    // The last line has no break after it to trigger its alignment.
    if (i != lineStart)
        PostAlignTextData(lineStart, i, GetXAnchorForWidth(x));
    // The number of slots used, including those that drew nothing. Callers clear the vertices from
    // four times this number on.
    return i;
}

// --- building ---

void MultiFontTextMesh::WriteColors() {
    const Color top = _color;
    const Color bottom = _useGradient ? _color2 : _color;
    // Corners 0 and 1 are the top of a quad and 2 and 3 the bottom, so the gradient runs over each
    // character and not over the whole text.
    for (size_t q = 0; q + 3 < colors.size(); q += 4) {
        colors[q] = top;
        colors[q + 1] = top;
        colors[q + 2] = bottom;
        colors[q + 3] = bottom;
    }
}

void MultiFontTextMesh::UpdateTriangles() {
    if (!mesh)
        return;
    mesh->SetSubMeshCount(static_cast<int>(triangleLists.size()));
    std::vector<engine::MaterialPtr> materials;
    for (size_t f = 0; f < triangleLists.size(); ++f) {
        mesh->SetTriangles(triangleLists[f], static_cast<int>(f), false);
        // Materials are collected in submesh order, so each font's triangles are drawn with that
        // font's material.
        materials.push_back(f < fonts.size() ? fonts[f]->material : nullptr);
    }
    if (meshRenderer)
        meshRenderer->SetSharedMaterials(std::move(materials));
}

void MultiFontTextMesh::Init() {
    CollapseFonts();
    // Without fonts there is nothing to build from. With a mesh in place, only the buffer flag
    // leads to a rebuild.
    if (fonts.empty() || (!(updateFlags & UpdateBuffers) && mesh))
        return;
    InitFontDictionaries();
    // Room for the full capacity is made at once, so later text changes can refill the same
    // arrays.
    const size_t count = static_cast<size_t>(Capacity()) * 4;
    vertices.assign(count, Vector3(0));
    uvs.assign(count, Vector2(0, 0));
    colors.assign(count, Color(0, 0, 0, 0));
    const int n = FillTextData();
    WriteColors();
    for (size_t v = static_cast<size_t>(n) * 4; v < count; ++v) {
        vertices[v] = Vector3(0);
        uvs[v] = Vector2(0, 0);
    }
    if (!mesh) {
        if (!meshFilter)
            meshFilter = gameObject()->GetComponent<engine::MeshFilter>();
        if (!meshRenderer)
            meshRenderer = gameObject()->GetComponent<engine::MeshRenderer>();
        mesh = engine::Mesh::Create(gameObject()->name() + " text");
        if (meshFilter)
            meshFilter->SetMesh(mesh);
    }
    // The vertices go in before the triangles, whose indices refer to them.
    mesh->SetVertices(vertices);
    mesh->SetUV(uvs);
    UpdateTriangles();
    mesh->SetColors(colors);
    mesh->RecalculateBounds();
    updateFlags = UpdateNone;
}

void MultiFontTextMesh::Init(bool force) {
    if (force)
        updateFlags |= UpdateBuffers;
    Init();
}

void MultiFontTextMesh::ForceBuild() { Init(true); }

bool MultiFontTextMesh::UsesSpriteCollection(const void*) const { return true; }

void MultiFontTextMesh::Commit() {
    InitFontDictionaries();
    // The full build also covers text and colours, so the smaller updates are needed only in the
    // other branch.
    if ((updateFlags & UpdateBuffers) || !mesh) {
        Init();
    } else {
        if (updateFlags & UpdateText) {
            const int n = FillTextData();
            // Clears what a longer text left behind: with 6 characters used, everything from
            // vertex 24 on becomes zero.
            for (size_t v = static_cast<size_t>(n) * 4; v < vertices.size(); ++v)
                vertices[v] = Vector3(0);
            mesh->SetVertices(vertices);
            mesh->SetUV(uvs);
            UpdateTriangles();
        }
        // Colours depend on the corner and not on the character, and WriteColors fills all slots,
        // so a text change alone does not need this step.
        if (updateFlags & UpdateColors) {
            WriteColors();
            mesh->SetColors(colors);
        }
    }
    updateFlags = UpdateNone;
}

void MultiFontTextMesh::MakePixelPerfect() {
    float s = 1;
    const float z = transform()->position().z;
    if (engine::PixelPerfect::exists()) {
        s = engine::PixelPerfect::scaleK();
        // With a perspective camera the size needed for a pixel match changes with distance, so a
        // share of z is added.
        if (!engine::PixelPerfect::cameraIsOrthographic())
            s += engine::PixelPerfect::scaleD() * z;
    } else if (engine::Camera* cam = engine::Camera::main()) {
        // The sprite toolkit has no camera of its own here: the main camera decides.
        s = cam->orthographic
                ? cam->orthographicSize
                : engine::PixelPerfect::PerspectivePixelScale(cam->fieldOfView, z - cam->transform()->position().z);
    }
    // Only the size is replaced; the signs stay, so mirrored text remains mirrored.
    _scale = Vector3(s * SignOf(_scale.x), s * SignOf(_scale.y), s * SignOf(_scale.z));
    updateFlags |= UpdateText;
}

// Line breaks are left out when a font has a glyph for them, and otherwise count like other
// characters: "ab", a break and "cd" give 4 or 5.
int MultiFontTextMesh::NumTotalCharacters() const {
    const std::u32string codes = engine::Utf8::Decode(wrappedText);
    const bool breakDrawn = HasFontWithChar(U'\n');
    return static_cast<int>(
        std::count_if(codes.begin(), codes.end(), [&](char32_t c) { return c != U'\n' || !breakDrawn; }));
}

// Counts by the same rule as NumTotalCharacters but stops at _maxChars.
int MultiFontTextMesh::NumDrawnCharacters() const {
    const std::u32string codes = engine::Utf8::Decode(wrappedText);
    const bool breakDrawn = HasFontWithChar(U'\n');
    int count = 0;
    for (char32_t c : codes) {
        if (count >= _maxChars)
            break;
        if (c != U'\n' || !breakDrawn)
            ++count;
    }
    return count;
}

// --- lifecycle ---

void MultiFontTextMesh::Awake() {
    // The scale has to be set before Init lays out the glyphs with it. Replacing the text flag
    // this raises loses nothing, since the buffer flag leads to a full build.
    if (pixelPerfect)
        MakePixelPerfect();
    updateFlags = UpdateBuffers;
    Init();
}

void MultiFontTextMesh::OnDestroy() {
    // The filter is looked up here as well, because Init fetches it only when it creates a mesh.
    if (!meshFilter)
        meshFilter = gameObject()->GetComponent<engine::MeshFilter>();
    if (meshFilter)
        mesh = meshFilter->sharedMesh();
    if (mesh) {
        // Drops this object's hold on the mesh and then the filter's, so neither keeps it alive.
        mesh.reset();
        if (meshFilter)
            meshFilter->SetSharedMesh(nullptr);
    }
}
