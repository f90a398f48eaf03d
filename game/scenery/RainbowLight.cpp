#include "game/scenery/RainbowLight.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "game/scenery/HSBColorModel.h"

namespace {
// Into [0, 360): the colour model refuses anything else, and a negative id or speed
// would give a negative remainder.
float WrapHue(float h) {
    // One step past the circle is the common case: h - 360 is exact there, as fmod is.
    if (h >= 0.0f && h < 360.0f)
        return h;
    if (h >= 360.0f && h < 720.0f)
        return h - 360.0f;
    if (!std::isfinite(h))
        return 0.0f;
    h = std::fmod(h, 360.0f);
    return h < 0.0f ? h + 360.0f : h;
}
}  // namespace

void RainbowLight::Start() {
    if (engine::MeshFilter* filter = meshFilter.Get()) {
        mesh = filter->mesh();
        if (filter->gameObject() == gameObject())
            shownBy_ = GetComponent<engine::Renderer>();
    }
    verticeCount = mesh ? mesh->vertexCount() : 0;
    hue = WrapHue(hue + std::fmod(id * hueIncreasePerId, 360.0f));
}

void RainbowLight::Update() {
    hue = WrapHue(hue + huePerSecond * engine::Time::deltaTime());
    // A mesh nobody sees keeps its old colours until it is seen (OnBecameVisible comes
    // before the frame is drawn): the same picture without working out or filling the
    // colours of hidden lights.
    const engine::Renderer* shown = shownBy_.Get();
    if (shown && !shown->isVisible() && hasFilled_) {
        pending_ = true;
        return;
    }
    SetColor(CurrentColor());
}

void RainbowLight::OnBecameVisible() {
    if (pending_)
        SetColor(CurrentColor());
}

const engine::Color& RainbowLight::CurrentColor() {
    // The conversion only when the hue moved since the last one.
    if (!hasConverted_ || hue != convertedHue_) {
        converted_ = HSBColorModel::FromAhsb(255, hue, 1.0f, 0.5f);
        convertedHue_ = hue;
        hasConverted_ = true;
    }
    color = converted_;
    return color;
}

void RainbowLight::SetColor(const engine::Color& c) {
    pending_ = false;
    if (!mesh)
        return;
    // Unchanged since this light filled it with the same colour: it already shows it.
    if (hasFilled_ && c == filled_ && mesh->id() == filledMesh_ && mesh->changeCount() == filledChange_)
        return;
    mesh->FillColors(c, static_cast<size_t>(std::max(verticeCount, 0)));
    filled_ = c;
    filledMesh_ = mesh->id();
    filledChange_ = mesh->changeCount();
    hasFilled_ = true;
}
