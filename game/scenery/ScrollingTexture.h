#pragma once
// Moves the main texture of one of its renderer's materials (the renderer's own copy)
// by speed per second, wrapping at 1.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"

namespace engine {
class Renderer;
}

class ScrollingTexture : public engine::Behaviour {
public:
    engine::Ref<engine::Renderer> renderer;
    engine::MaterialPtr material;  // one of the renderer's shared materials; its own copy after Start
    engine::Vector2 speed{0, 0};

    void Start() override;
    void Update() override;

    static void describe(engine::ClassBuilder<ScrollingTexture>&) {}
};
