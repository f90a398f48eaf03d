#pragma once
// One step of a minigame scene built as a series of steps, with its own camera set-up.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
}

class GameStepInfo : public engine::Behaviour {
public:
    int id = 0;
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::Camera> frontCamera;
    engine::Ref<engine::Camera> behindCamera;
    bool doTransition = true;
    // Only for editing scenes: there is no scene editor in this build.
    bool enableEditorCameras = true;

    static void describe(engine::ClassBuilder<GameStepInfo>&) {}
};
