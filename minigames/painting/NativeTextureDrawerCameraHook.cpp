/*
 * Passes a camera's post-render callback on to event subscribers, unless this component is already
 * being destroyed.
 */
#include "minigames/painting/NativeTextureDrawerCameraHook.h"

void NativeTextureDrawerCameraHook::Awake() {
    for (auto* hook : gameObject()->GetComponents<NativeTextureDrawerCameraHook>()) {
        // A sibling already on its way out doesn't count, so a replacement can be added before the
        // old one is gone.
        if (hook != this && !hook->IsDestroying()) {
            engine::Destroy(this);
            return;
        }
    }
}

void NativeTextureDrawerCameraHook::OnPostRender() {
    if (IsDestroying())
        return;
    OnPostRenderEvent.Raise();
}
