#pragma once
// The driving scene's back button: a tap or the Escape key leads back to the menu,
// once per driving scene.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Value.h"

namespace engine {
class Renderer;
}

class DrivingGameBackButton : public engine::Behaviour {
public:
    using OnClick = engine::Event<>;

    OnClick onClick;
    engine::Ref<engine::Renderer> graphic;
    bool clicked = false;

    // Shows or hides the graphic only: a hidden button still reacts to taps and Escape.
    void Toggle(bool on);
    void OnTouch(const engine::Value& touch);
    void Update() override;

    static void describe(engine::ClassBuilder<DrivingGameBackButton>& b);

private:
    void Click();
};
