#pragma once
// The average frames per second on a screen text; one persistent instance for the run.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

class FPSReadOut : public engine::Behaviour {
public:
    engine::Ref<engine::Text> text;
    float updateInterval = 0.5f;
    float timeleft = 0;
    float accum = 0;
    int frames = 0;

    void Start() override;
    void Update() override;
    static void describe(engine::ClassBuilder<FPSReadOut>&) {}
};
