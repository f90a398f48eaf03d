#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

// A lens flare source (flag and settings only; nothing draws flares).
class LensFlare : public Behaviour {
public:
    float brightness = 1;
    float fadeSpeed = 3;
    Color color = Color::white();
};

}  // namespace engine
