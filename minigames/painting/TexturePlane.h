#pragma once
// A flat lamp quad sized to its material's main texture in screen pixels, whose vertex
// colour follows `color` (the lamps switch it through the alpha).
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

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
};
