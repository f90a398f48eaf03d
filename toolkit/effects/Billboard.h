#pragma once
// Faces the same way as the camera, every frame.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
}

class Billboard : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> overrideCamera;

    void Update() override;
    static void describe(engine::ClassBuilder<Billboard>&) {}
};
