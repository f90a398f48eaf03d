/*
 * Copies the camera's forward direction instead of aiming at its position; without any camera the
 * rotation stays.
 */
#include "toolkit/effects/Billboard.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "toolkit/effects/EffectCamera.h"

void Billboard::Update() {
    if (engine::Camera* cam = ChooseEffectCamera(overrideCamera.Get()))
        transform()->SetForward(cam->transform()->forward());
}
