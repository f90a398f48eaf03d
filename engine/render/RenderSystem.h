#pragma once
// The render module's place in the frame.
//
// Animate phase: particle systems and emitters advance by the frame's scaled time.
// Render phase: (1) every renderer's visibility against the enabled cameras (an
// enabled renderer on an active object whose layer is in a camera's culling mask and
// whose bounds touch that camera's frustum); each change raises OnBecameVisible or
// OnBecameInvisible once on every component of the renderer's object. (2) For each
// enabled camera in depth order: OnPreRender on the enabled components of the
// camera's object, the draw hook, OnPostRender. Headless runs do the same with no hook.
#include <functional>

#include "engine/core/World.h"

namespace engine {

class Camera;

class RenderSystem : public WorldSystem {
public:
    using DrawHook = std::function<void(Camera&)>;

    RenderSystem();

    // Called for each camera between its OnPreRender and OnPostRender; null by default.
    void SetDrawHook(DrawHook hook) { drawHook_ = std::move(hook); }
    const DrawHook& drawHook() const { return drawHook_; }
    // The camera being drawn (between OnPreRender and OnPostRender), else null.
    Camera* currentCamera() const { return current_; }

    void Animate(float dt) override;
    void Render() override;

    // The visibility pass alone (tests, and Render's first step).
    void UpdateVisibility();
    // Creates the current world's system if needed (components call it when made).
    static void Ensure();

private:
    DrawHook drawHook_;
    Camera* current_ = nullptr;
};

}  // namespace engine
