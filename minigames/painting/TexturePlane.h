#pragma once
// A flat lamp quad sized to its material's main texture in screen pixels, whose vertex
// colour follows `color` (the lamps switch it through the alpha).
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace engine {
class Renderer;
}

class TexturePlane : public engine::Behaviour {
public:
    float pixelSize = 0.0f;
    float orthoCameraHeight = 1.0f;
    int screenHeight = 768;
    engine::Color prevColor{0, 0, 0, 0};
    engine::Color color = engine::Color::white();
    engine::Vector2 prevTextureSize{0, 0};

    float GetPixelSize() const { return pixelSize; }
    void UpdateNow();
    void Resize(float worldWidth, float worldHeight);

    void Start() override;
    void Update() override;

    static void describe(engine::ClassBuilder<TexturePlane>&) {}

private:
    // The object's first renderer, looked up again once it is gone (components are only
    // added at the end, so the first one stays first while it lives).
    engine::Renderer* FirstRenderer();
    engine::Ref<engine::Renderer> renderer_;
};
