/*
 * Keeps its own transform in Awake and turns off the marker's renderer in Start, if one is set.
 */
#include "game/road/Placeholder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

void Placeholder::Awake() {
    ownTransform = transform();
}

void Placeholder::Start() {
    if (engine::Renderer* marker = markerRenderer.Get())
        marker->SetEnabled(false);
}

engine::Transform* Placeholder::GetTransform() const {
    return transform();
}
