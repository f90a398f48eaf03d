/*
 * Tries three sources in turn and returns null only when none has a camera, so callers must check
 * the result.
 */
#include "toolkit/effects/EffectCamera.h"

#include "engine/render/Camera.h"

engine::Camera* ChooseEffectCamera(engine::Camera* overrideCamera) {
    if (overrideCamera)
        return overrideCamera;
    if (engine::Camera* main = engine::Camera::main())
        return main;
    const auto cameras = engine::Camera::allCameras();
    return cameras.empty() ? nullptr : cameras.back();
}
