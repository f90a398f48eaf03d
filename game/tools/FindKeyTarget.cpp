/*
 * Converts the key's world position to viewport coordinates through the camera chosen in
 * PrepareCamera, or gives a zero vector without one.
 */
#include "game/tools/FindKeyTarget.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

void FindKeyTarget::PrepareCamera() {
    cameraInUse = cameraOverride ? cameraOverride.Get() : engine::Camera::main();
}

engine::Vector3 FindKeyTarget::GetViewportPosition() const {
    engine::Camera* cam = cameraInUse.Get();
    return cam ? cam->WorldToViewportPoint(transform()->position()) : engine::Vector3(0);
}
