#pragma once
// A marker for sprite layers; it does nothing itself.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"

class SpriteLayerRenderer : public engine::Behaviour {
public:
    static void describe(engine::ClassBuilder<SpriteLayerRenderer>&) {}
};
