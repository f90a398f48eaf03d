/*
 * Turns off the renderer on its own object, if any.
 */
#include "game/road/SunBlocker.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

void SunBlocker::Start() {
    if (auto* renderer = GetComponent<engine::Renderer>())
        renderer->SetEnabled(false);
}
