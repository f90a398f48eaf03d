#pragma once
// A light whose mesh runs through the colour circle once a second; lights with
// consecutive ids are hueIncreasePerId apart.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

namespace engine {
class MeshFilter;
class Renderer;
}

class RainbowLight : public engine::Behaviour {
public:
    engine::Ref<engine::MeshFilter> meshFilter;
    engine::MeshPtr mesh;
    float id = 0.0f;
    float huePerSecond = 360.0f;
    float hue = 0.0f;
    int verticeCount = 0;
    engine::Color color{1, 1, 1, 1};  // of the hue last shown (not worked out while hidden)
    float hueIncreasePerId = 20.0f;

    // Every vertex of the mesh gets the colour.
    void SetColor(const engine::Color& c);

    void Start() override;
    void Update() override;
    void OnBecameVisible() override;

    static void describe(engine::ClassBuilder<RainbowLight>&) {}

private:
    // The colour of the current hue, into `color`.
    const engine::Color& CurrentColor();

    engine::Color converted_{1, 1, 1, 1};
    float convertedHue_ = 0;
    bool hasConverted_ = false;
    // The renderer that shows the mesh when it is on this object (its visibility
    // changes reach this component), else none and every colour is filled.
    engine::Ref<engine::Renderer> shownBy_;
    engine::Color filled_{0, 0, 0, 0};
    uint64_t filledMesh_ = 0, filledChange_ = 0;
    bool hasFilled_ = false;
    bool pending_ = false;  // a colour not filled while nobody saw the mesh
};
