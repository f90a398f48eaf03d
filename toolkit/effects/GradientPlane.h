#pragma once
// A quad with a vertical two-colour gradient, rewritten when a colour changes.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class MeshFilter;
}

class GradientPlane : public engine::Behaviour {
public:
    engine::Color topColor = engine::Color::blue();
    engine::Color bottomColor = engine::Color::white();
    engine::Color prevTopColor;
    engine::Color prevBottomColor;
    engine::Ref<engine::MeshFilter> filter;

    void Start() override;
    void Update() override;
    static void describe(engine::ClassBuilder<GradientPlane>&) {}
};
