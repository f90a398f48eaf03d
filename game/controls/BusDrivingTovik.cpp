/*
 * Shows or hides the figure by switching its child renderers whenever the inside camera raises
 * onToggleVisible. Start collects the renderers before it subscribes, because the handler works on
 * that list.
 */
#include "game/controls/BusDrivingTovik.h"

#include "engine/render/Renderer.h"
#include "game/controls/BusInsideCamera.h"

void BusDrivingTovik::Start() {
    renderers.clear();
    for (engine::Renderer* r : GetComponentsInChildren<engine::Renderer>(true))
        renderers.push_back(r);
    if (BusInsideCamera* inside = BusInsideCamera::GetInstance())
        inside->onToggleVisible.Add(this, &BusDrivingTovik::OnInsideCameraToggle);
    // Begins in the shown state; later changes come with the event.
    OnInsideCameraToggle(false);
}

void BusDrivingTovik::OnDestroy() {
    if (BusInsideCamera* inside = BusInsideCamera::GetInstance())
        inside->onToggleVisible.Remove(this, &BusDrivingTovik::OnInsideCameraToggle);
}

void BusDrivingTovik::OnInsideCameraToggle(bool on) {
    for (auto& r : renderers)
        if (r)
            r->SetEnabled(!on);
}
