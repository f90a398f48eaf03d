#include "game/scenery/RainbowLight.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "engine/render/MeshFilter.h"
#include "game/scenery/HSBColorModel.h"

namespace {
// Into [0, 360): the colour model refuses anything else, and a negative id or speed
// would give a negative remainder.
float WrapHue(float h) {
    if (!std::isfinite(h))
        return 0.0f;
    h = std::fmod(h, 360.0f);
    return h < 0.0f ? h + 360.0f : h;
}
}  // namespace

void RainbowLight::Start() {
    if (engine::MeshFilter* filter = meshFilter.Get())
        mesh = filter->mesh();
    verticeCount = mesh ? mesh->vertexCount() : 0;
    hue = WrapHue(hue + std::fmod(id * hueIncreasePerId, 360.0f));
}

void RainbowLight::Update() {
    hue = WrapHue(hue + huePerSecond * engine::Time::deltaTime());
    color = HSBColorModel::FromAhsb(255, hue, 1.0f, 0.5f);
    SetColor(color);
}

void RainbowLight::SetColor(const engine::Color& c) {
    if (mesh)
        mesh->FillColors(c, static_cast<size_t>(std::max(verticeCount, 0)));
}
