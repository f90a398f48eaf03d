#pragma once
// A light whose mesh runs through the colour circle once a second; lights with
// consecutive ids are hueIncreasePerId apart.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

namespace engine {
class MeshFilter;
}

class RainbowLight : public engine::Behaviour {
public:
    engine::Ref<engine::MeshFilter> meshFilter;
    engine::MeshPtr mesh;
    float id = 0.0f;
    float huePerSecond = 360.0f;
    float hue = 0.0f;
    int verticeCount = 0;
    engine::Color color{1, 1, 1, 1};
    float hueIncreasePerId = 20.0f;

    // Every vertex of the mesh gets the colour.
    void SetColor(const engine::Color& c);

    void Start() override;
    void Update() override;

    static void describe(engine::ClassBuilder<RainbowLight>&) {}
};
