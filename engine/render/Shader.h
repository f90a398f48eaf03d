#pragma once
// Shaders by name. A shader here is a description a backend turns into a program:
// which inputs it reads (colour, main texture, vertex colours), lighting, blending,
// culling and queue, plus the named properties it declares with their defaults.
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class ShaderPropertyType { Color, Float, Vector, Texture };

struct ShaderProperty {
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    Vector4 defaultValue{0};  // colours as (r, g, b, a); textures: none, scale (1, 1)
};

enum class BlendMode { Opaque, AlphaBlend, Additive, Cutout };
enum class CullMode { Back, Front, Off };

namespace RenderQueue {
constexpr int Background = 1000;
constexpr int Geometry = 2000;
constexpr int AlphaTest = 2450;
constexpr int Transparent = 3000;
constexpr int Overlay = 4000;
}  // namespace RenderQueue

class Shader {
public:
    std::string name;
    bool lit = false;              // diffuse lighting from the scene's light, else unlit
    bool usesMainTexture = false;  // samples "_MainTex" with its offset and scale
    bool usesColor = false;        // multiplies by "_Color" (or "_TintColor" for particles)
    bool usesVertexColor = false;
    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;
    bool zWrite = true;
    int renderQueue = RenderQueue::Geometry;
    std::vector<ShaderProperty> properties;

    const ShaderProperty* FindProperty(const std::string& propertyName) const;
    bool isFallback() const;

    // The registered shader of that name. An unknown name gives the fallback unlit
    // colour shader and one error line per distinct name.
    static const Shader* Find(const std::string& name);
    // Null for an unknown name, without a log line.
    static const Shader* FindExact(const std::string& name);
    // Adds or replaces a shader (the game's own shaders, registered by content).
    // Pointers to a replaced shader stay valid and see the new description.
    static const Shader* Register(const Shader& shader);
    static const Shader* Fallback();
    // Every registered shader, in registration order (a backend compiles them up front).
    static std::vector<const Shader*> All();
    // Accepted and ignored: programs are built when first drawn.
    static void WarmupAllShaders() {}
};

// Registers the engine's built-in shader names (idempotent).
void RegisterBuiltinShaders();

}  // namespace engine
