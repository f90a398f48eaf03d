#pragma once
// The camera the billboards face: the override, else the main camera, else the last
// enabled camera.
namespace engine {
class Camera;
}

engine::Camera* ChooseEffectCamera(engine::Camera* overrideCamera);
