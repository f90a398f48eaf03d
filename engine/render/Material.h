#pragma once
// Materials: a shader plus named properties. Owned through std::shared_ptr; a
// renderer's `material()` makes its own copy on first access (see Renderer).
#include <map>
#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Material {
public:
    // Unknown shader names fall back (see Shader::Find).
    explicit Material(const std::string& shaderName);
    explicit Material(const Shader* shader);
    // Same shader and property values; its own id.
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    static std::shared_ptr<Material> Create(const std::string& shaderName);
    static std::shared_ptr<Material> Create(const Shader* shader);

    uint64_t id() const { return id_; }
    const std::string& name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    std::string ToString() const;  // "name (Material)"

    const Shader* shader() const { return shader_; }
    void SetShader(const Shader* shader);  // null means the fallback
    void SetShader(const std::string& shaderName);

    // "_Color" (white when neither set nor declared by the shader).
    Color color() const;
    void SetColor(const Color& color);
    // "_MainTex" and its offset / scale.
    Texture2DPtr mainTexture() const;
    void SetMainTexture(Texture2DPtr texture);
    Vector2 mainTextureOffset() const;
    void SetMainTextureOffset(const Vector2& offset);
    Vector2 mainTextureScale() const;
    void SetMainTextureScale(const Vector2& scale);

    // Named properties. Reading one that is neither set nor declared by the shader
    // gives the type's zero (scale (1, 1) for textures) without an error.
    float GetFloat(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    int GetInt(const std::string& name) const { return Mathf::SaturatingToInt(GetFloat(name)); }
    void SetInt(const std::string& name, int value) { SetFloat(name, static_cast<float>(value)); }
    Color GetColor(const std::string& name) const;
    void SetColor(const std::string& name, const Color& color);
    Vector4 GetVector(const std::string& name) const;
    void SetVector(const std::string& name, const Vector4& value);
    Texture2DPtr GetTexture(const std::string& name) const;
    void SetTexture(const std::string& name, Texture2DPtr texture);
    Vector2 GetTextureOffset(const std::string& name) const;
    void SetTextureOffset(const std::string& name, const Vector2& offset);
    Vector2 GetTextureScale(const std::string& name) const;
    void SetTextureScale(const std::string& name, const Vector2& scale);
    // Declared by the shader, or given a value on this material (our shaders do not
    // list every property the game's own shaders read).
    bool HasProperty(const std::string& name) const;

    // -1 means the shader's queue.
    int renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader_->renderQueue; }
    void SetRenderQueue(int queue) {
        renderQueue_ = queue;
        ++changeCount_;
    }
    // Moves with every change of the shader, a property or the queue (a backend that
    // merged geometry by material compares it).
    uint64_t changeCount() const { return changeCount_; }
    // Same shader, queue and explicitly set values: the two draw alike.
    bool SameParameters(const Material& other) const;

    // Copies the shader and every property of another material.
    void CopyPropertiesFromMaterial(const Material& other);

    // For backends: every explicitly set value.
    struct TextureSlot {
        Texture2DPtr texture;
        Vector2 offset{0, 0};
        Vector2 scale{1, 1};
    };
    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, Color>& colors() const { return colors_; }
    const std::map<std::string, Vector4>& vectors() const { return vectors_; }
    const std::map<std::string, TextureSlot>& textures() const { return textures_; }

private:
    TextureSlot TextureOrDefault(const std::string& name) const;

    uint64_t id_;
    std::string name_;
    const Shader* shader_ = nullptr;
    int renderQueue_ = -1;
    uint64_t changeCount_ = 1;
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
    std::map<std::string, Vector4> vectors_;
    std::map<std::string, TextureSlot> textures_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
