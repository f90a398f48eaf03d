/*
 * Holds the state and declares the interface of a text component whose glyphs may come from
 * several fonts. Text, layout and colour settings sit next to the vertex, UV, colour and index
 * arrays built from them, and updateFlags records which of these are out of date. Callers change
 * settings through the Set methods and then call Commit() to bring the mesh up to date. Glyph
 * lookup goes through GetChar, which HasFontWithChar also relies on.
 */
#pragma once
// A text mesh drawn from an ordered list of bitmap fonts: each character comes from the
// first font that has it, and each font draws its characters in a sub-mesh of its own
// with its own material. Setters only mark update flags; Commit() applies them, and only
// a new capacity allocates.
#include <string>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/render/Mesh.h"
#include "engine/sprite2d/BitmapFont.h"

namespace engine {
// Named but not defined here, so code that works with the objects behind meshFilter or
// meshRenderer has to include their own headers.
class MeshFilter;
class MeshRenderer;
}  // namespace engine

class MultiFontTextMesh : public engine::Behaviour {
public:
    // Each value is a separate bit, so pending work can be combined: text and colours together are
    // 1 | 2 = 3.
    enum UpdateFlags { UpdateNone = 0, UpdateText = 1, UpdateColors = 2, UpdateBuffers = 4 };

    // Order matters: a character present in two fonts is taken from the earlier one.
    std::vector<engine::BitmapFontPtr> fonts;
    std::string wrappedText;
    // The fields are public, but a direct write leaves updateFlags as it was; the matching setter
    // is what marks the change for Commit().
    engine::Color _color = engine::Color::white();
    engine::Color _color2 = engine::Color::white();
    bool _useGradient = false;
    int _anchor = 6;
    engine::Vector3 _scale{1, 1, 1};
    int _maxChars = 16;
    bool pixelPerfect = false;
    float spacing = 0;
    float lineSpacing = 0;
    bool _wordWrap = false;
    float _wrapDistance = 1;
    std::string _text;
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector2> uvs;
    std::vector<engine::Color> colors;
    // Starts with the buffer bit set, so a new component already has work pending before any
    // setter is called.
    int updateFlags = UpdateBuffers;
    engine::MeshPtr mesh;
    engine::Ref<engine::MeshFilter> meshFilter;
    // One index list per font, matching the sub-meshes.
    std::vector<std::vector<int>> triangleLists;
    engine::Ref<engine::MeshRenderer> meshRenderer;

    const std::string& text() const { return _text; }
    void SetText(const std::string& value);
    bool wordWrap() const { return _wordWrap; }
    void SetWordWrap(bool value);
    float wrapDistance() const { return _wrapDistance; }
    void SetWrapDistance(float value);
    const engine::Color& color() const { return _color; }
    void SetColor(const engine::Color& value);
    const engine::Color& color2() const { return _color2; }
    void SetColor2(const engine::Color& value);
    bool useGradient() const { return _useGradient; }
    void SetUseGradient(bool value);
    int anchor() const { return _anchor; }
    void SetAnchor(int value);
    const engine::Vector3& scale() const { return _scale; }
    void SetScale(const engine::Vector3& value);
    int maxChars() const { return _maxChars; }
    void SetMaxChars(int value);
    float Spacing() const { return spacing; }
    void SetSpacing(float value);
    float LineSpacing() const { return lineSpacing; }
    void SetLineSpacing(float value);

    void Commit();
    void Init();
    void Init(bool force);
    void ForceBuild();
    bool UsesSpriteCollection(const void* collection) const;
    void MakePixelPerfect();
    int NumTotalCharacters() const;
    int NumDrawnCharacters() const;

    // The one-argument overload passes null for font, so an implementation has to accept a null
    // output pointer. A null result means that no font has the character.
    const engine::BitmapFont::Char* GetChar(char32_t code, engine::BitmapFont** font) const;
    const engine::BitmapFont::Char* GetChar(char32_t code) const { return GetChar(code, nullptr); }
    bool HasFontWithChar(char32_t code) const { return GetChar(code) != nullptr; }
    engine::Vector2 GetMeshDimensionsForString(const std::string& s) const;
    void WrapText();
    void CollapseFonts();
    void InitFontDictionaries();
    int FillTextData();
    float GetYAnchorForHeight(float height) const;
    float GetXAnchorForWidth(float width) const;
    void PostAlignTextData(int targetStart, int targetEnd, float offsetX);
    void UpdateTriangles();

    void Awake() override;
    void OnDestroy() override;

    static void describe(engine::ClassBuilder<MultiFontTextMesh>& b);

private:
    float LineStep() const;
    void WriteColors();
    // Treats a negative limit as zero, so a size taken from it cannot go below zero: -5 gives 0
    // and 16 gives 16. maxChars() still returns the raw value.
    int Capacity() const { return _maxChars > 0 ? _maxChars : 0; }
};
