/*
 * Declares the button as a component that holds both driving cameras and the last view chosen
 * through ChangeCamera. Other code reaches it through the static instance, which Awake sets.
 */
#pragma once
// Switches between the inside and the rear driving camera.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Value.h"

namespace engine {
class AudioSource;
class Renderer;
}  // namespace engine
class BusInsideCamera;
class BusRearCamera;

class CameraSwitchButton : public engine::Behaviour {
public:
    bool isInside = false;
    engine::Ref<engine::Renderer> buttonRenderer;
    engine::Ref<BusRearCamera> rearCamera;
    engine::Ref<BusInsideCamera> insideCamera;
    static inline engine::Ref<CameraSwitchButton> instance;
    // Blocks touches only; ChangeCamera works while the button is off.
    bool on = true;
    engine::Ref<engine::AudioSource> clickSound;

    static CameraSwitchButton* GetInstance() { return instance.Get(); }

    // Shows or hides the button (its collider and renderer).
    void Toggle(bool _on);
    void ChangeCamera(bool inside);
    bool IsInsideSelected() const { return isInside; }

    void OnTouch(const engine::Value& touch);

    void Awake() override;

    static void describe(engine::ClassBuilder<CameraSwitchButton>& b);
    // The static reference outlives a single World, so it has to be cleared between them.
    static void ResetClassState() { instance = nullptr; }
};
