#pragma once
// Marks a volume that shades the sun (tunnel roofs); its own renderer only helps
// building the scene and is hidden at start.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"

class SunBlocker : public engine::Behaviour {
public:
    void Start() override;

    static void describe(engine::ClassBuilder<SunBlocker>&) {}
};
