/*
 * Keeps a material's explicitly set values in per-type maps keyed by property name, on top of a
 * shader that supplies defaults. A float, colour or vector read tries the maps, then the property
 * the shader declares, then a fixed fallback; texture reads skip the shader and fall back to a
 * default slot. Property setters write without asking whether the shader declares the name, and
 * bump changeCount_ so that a backend can notice. The "_Color" and "_MainTex" accessors work on
 * the same maps.
 */
#include "engine/render/Material.h"

#include <atomic>

namespace engine {

namespace {
// Ids start at 1 and are taken atomically, so materials built on several threads still get
// distinct ones.
std::atomic<uint64_t> gNextMaterialId{1};
const char* const kColor = "_Color";
const char* const kMainTex = "_MainTex";
}  // namespace

Material::Material(const std::string& shaderName)
    : id_(gNextMaterialId++), shader_(Shader::Find(shaderName)) {}

// Null is replaced here because the readers dereference shader_ without a check.
Material::Material(const Shader* shader)
    : id_(gNextMaterialId++), shader_(shader ? shader : Shader::Fallback()) {}

// The copy takes a fresh id and its changeCount_ starts again at 1. Texture slots copy the
// pointers, so both materials share the textures.
Material::Material(const Material& other)
    : id_(gNextMaterialId++),
      name_(other.name_),
      shader_(other.shader_),
      renderQueue_(other.renderQueue_),
      floats_(other.floats_),
      colors_(other.colors_),
      vectors_(other.vectors_),
      textures_(other.textures_) {}

std::shared_ptr<Material> Material::Create(const std::string& shaderName) {
    return std::make_shared<Material>(shaderName);
}

std::shared_ptr<Material> Material::Create(const Shader* shader) {
    return std::make_shared<Material>(shader);
}

std::string Material::ToString() const {
    return name_ + " (Material)";
}

void Material::SetShader(const Shader* shader) {
    ++changeCount_;
    shader_ = shader ? shader : Shader::Fallback();
}

void Material::SetShader(const std::string& shaderName) {
    ++changeCount_;
    shader_ = Shader::Find(shaderName);
}

// Differs from GetColor("_Color") only in the last fallback: white here, clear there.
Color Material::color() const {
    if (auto it = colors_.find(kColor); it != colors_.end())
        return it->second;
    if (auto* p = shader_->FindProperty(kColor)) {
        const Vector4& d = p->defaultValue;
        return {d.x, d.y, d.z, d.w};
    }
    return Color::white();
}

void Material::SetColor(const Color& color) {
    ++changeCount_;
    colors_[kColor] = color;
}

Texture2DPtr Material::mainTexture() const {
    return GetTexture(kMainTex);
}
void Material::SetMainTexture(Texture2DPtr texture) {
    SetTexture(kMainTex, std::move(texture));
}
Vector2 Material::mainTextureOffset() const {
    return GetTextureOffset(kMainTex);
}
void Material::SetMainTextureOffset(const Vector2& offset) {
    SetTextureOffset(kMainTex, offset);
}
Vector2 Material::mainTextureScale() const {
    return GetTextureScale(kMainTex);
}
void Material::SetMainTextureScale(const Vector2& scale) {
    SetTextureScale(kMainTex, scale);
}

float Material::GetFloat(const std::string& name) const {
    if (auto it = floats_.find(name); it != floats_.end())
        return it->second;
    if (auto* p = shader_->FindProperty(name))
        return p->defaultValue.x;
    return 0;
}

void Material::SetFloat(const std::string& name, float value) {
    ++changeCount_;
    floats_[name] = value;
}

Color Material::GetColor(const std::string& name) const {
    if (auto it = colors_.find(name); it != colors_.end())
        return it->second;
    if (auto* p = shader_->FindProperty(name)) {
        const Vector4& d = p->defaultValue;
        return {d.x, d.y, d.z, d.w};
    }
    return Color::clear();
}

void Material::SetColor(const std::string& name, const Color& color) {
    ++changeCount_;
    colors_[name] = color;
}

Vector4 Material::GetVector(const std::string& name) const {
    if (auto it = vectors_.find(name); it != vectors_.end())
        return it->second;
    // Colours and vectors share their slots in a shader, so either reads the other.
    if (auto it = colors_.find(name); it != colors_.end())
        return {it->second.r, it->second.g, it->second.b, it->second.a};
    if (auto* p = shader_->FindProperty(name))
        return p->defaultValue;
    return Vector4(0);
}

void Material::SetVector(const std::string& name, const Vector4& value) {
    ++changeCount_;
    vectors_[name] = value;
}

// Returns the slot by value, so a missing name yields a null texture, offset (0, 0) and scale (1,
// 1) without adding a map entry.
Material::TextureSlot Material::TextureOrDefault(const std::string& name) const {
    if (auto it = textures_.find(name); it != textures_.end())
        return it->second;
    return {};
}

Texture2DPtr Material::GetTexture(const std::string& name) const {
    return TextureOrDefault(name).texture;
}

void Material::SetTexture(const std::string& name, Texture2DPtr texture) {
    ++changeCount_;
    textures_[name].texture = std::move(texture);
}

Vector2 Material::GetTextureOffset(const std::string& name) const {
    return TextureOrDefault(name).offset;
}

// operator[] creates an absent slot: setting offset (0.5, 0) first leaves a null texture and scale
// (1, 1), and a later SetTexture keeps that offset.
void Material::SetTextureOffset(const std::string& name, const Vector2& offset) {
    ++changeCount_;
    textures_[name].offset = offset;
}

Vector2 Material::GetTextureScale(const std::string& name) const {
    return TextureOrDefault(name).scale;
}

void Material::SetTextureScale(const std::string& name, const Vector2& scale) {
    ++changeCount_;
    textures_[name].scale = scale;
}

bool Material::HasProperty(const std::string& name) const {
    return shader_->FindProperty(name) || floats_.count(name) || colors_.count(name) ||
           vectors_.count(name) || textures_.count(name);
}

// Name and id stay this material's own. The raw renderQueue_ is copied, so -1 goes on meaning the
// queue of the shader copied with it.
void Material::CopyPropertiesFromMaterial(const Material& other) {
    ++changeCount_;
    shader_ = other.shader_;
    renderQueue_ = other.renderQueue_;
    floats_ = other.floats_;
    colors_ = other.colors_;
    vectors_ = other.vectors_;
    textures_ = other.textures_;
}

}  // namespace engine

namespace engine {

// Only explicit values are compared: a material with "_Color" set to the shader's default differs
// from one that never set it. Names, ids and change counts play no part.
bool Material::SameParameters(const Material& other) const {
    auto sameTextures = [](const std::map<std::string, TextureSlot>& a,
                           const std::map<std::string, TextureSlot>& b) {
        if (a.size() != b.size())
            return false;
        // Both maps iterate in key order, so the iterators can advance in step; the size check
        // above keeps ib from running past its end.
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
            if (ia->first != ib->first || ia->second.texture != ib->second.texture ||
                ia->second.offset != ib->second.offset || ia->second.scale != ib->second.scale)
                return false;
        return true;
    };
    // Uses the effective queue, so a material left at -1 matches one set explicitly to its
    // shader's queue.
    return shader_ == other.shader_ && renderQueue() == other.renderQueue() && floats_ == other.floats_ &&
           colors_ == other.colors_ && vectors_ == other.vectors_ && sameTextures(textures_, other.textures_);
}

}  // namespace engine
