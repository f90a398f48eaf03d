#pragma once
// Put on a camera's object by the texture drawers: raises OnPostRenderEvent after the
// camera has rendered. One per camera object; a second one removes itself.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

class NativeTextureDrawerCameraHook : public engine::Behaviour {
public:
    engine::Event<> OnPostRenderEvent;

    void Awake() override;
    void OnPostRender() override;

    static void describe(engine::ClassBuilder<NativeTextureDrawerCameraHook>&) {}
};
