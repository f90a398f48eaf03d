/*
 * Holds the static instance and the camera reference, both filled in Awake, so callers have to
 * reckon with null before then.
 */
#pragma once
// The driving overlay's camera, reachable class-wide.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Camera;
}

class GUICamera : public engine::Behaviour {
public:
    static inline engine::Ref<GUICamera> instance;
    engine::Ref<engine::Camera> ownCamera;

    static GUICamera* GetInstance() { return instance.Get(); }
    // Null also when the node carries no Camera.
    engine::Camera* GetCamera() const;

    void Awake() override;

    static void describe(engine::ClassBuilder<GUICamera>&) {}
    static void ResetClassState() { instance = nullptr; }
};
