#pragma once
// The key to be found by the light circle; tells where it is on screen.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class Camera;
}

class FindKeyTarget : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> cameraOverride;
    engine::Ref<engine::Camera> cameraInUse;

    void PrepareCamera();
    engine::Vector3 GetViewportPosition() const;

    void Awake() override { PrepareCamera(); }
    static void describe(engine::ClassBuilder<FindKeyTarget>&) {}
};
