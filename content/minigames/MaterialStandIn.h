#pragma once
// Our simple shaders draw a flat colour; the minigames' materials speak through named
// properties instead ("_PercTexB", the dirt blend; "_AddColor", a light added on top).
// This shows them: every frame the renderer's colour is the clean colour mixed towards
// the dirty one by the dirt blend, plus the added colour.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace content {

class MaterialStandIn : public engine::Behaviour {
public:
    engine::Color cleanColor = engine::Color::white();
    engine::Color dirtyColor = engine::Color::white();

    void LateUpdate() override;

    static void describe(engine::ClassBuilder<MaterialStandIn>&) {}
};

}  // namespace content
