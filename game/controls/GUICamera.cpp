/*
 * Publishes itself and the camera on its own node in Awake.
 */
#include "game/controls/GUICamera.h"

#include "engine/render/Camera.h"

engine::Camera* GUICamera::GetCamera() const {
    return ownCamera.Get();
}

void GUICamera::Awake() {
    instance = this;
    ownCamera = GetComponent<engine::Camera>();
}
