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
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"

namespace engine {

class Camera;
class Component;
class Renderer;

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
    // Kept between frames so that steady frames build no containers.
    struct View {
        std::array<Plane, 6> planes;
        int mask;
    };
    std::vector<View> views_;
    std::vector<std::pair<Ref<Renderer>, bool>> changes_;
    std::vector<Ref<Camera>> cameras_;
};

}  // namespace engine
