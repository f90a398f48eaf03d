#pragma once
// The driver's view from the cockpit. It can look back through the mirror (an
// animation clip with the events "OnAnimationAtBack" and "OnAnimationAtForward");
// while it looks back the bus ignores the lever and brakes.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Value.h"

namespace engine {
class AudioListener;
class AudioSource;
class Camera;
class FlareLayer;
}  // namespace engine
class NewGearShifter;

class BusInsideCamera : public engine::Behaviour {
public:
    using OnToggleVisible = engine::Event<bool>;

    OnToggleVisible onToggleVisible;
    engine::Ref<engine::Camera> ownCamera;
    engine::Ref<engine::AudioListener> ownAudioListener;
    engine::Ref<engine::FlareLayer> ownFlare;
    engine::Ref<engine::Transform> ownTransform;
    bool isLookingBack = false;
    engine::Ref<NewGearShifter> gear;
    bool allowToggle = true;
    engine::Ref<engine::AudioSource> switchSound;

    static inline engine::Ref<BusInsideCamera> instance;
    static BusInsideCamera* GetInstance() { return instance.Get(); }

    // Camera, flare layer and listener on or off; switching off shows the lever.
    void Toggle(bool on);
    bool IsOn() const;
    engine::Camera* GetCamera() const;
    bool IsLookingBack() const { return isLookingBack; }

    void ToggleLook(bool back);
    void OnMirrorTouch();
    void ShowGear();
    // Animation events of the look-back clip.
    void OnAnimationAtBack();
    void OnAnimationAtForward();

    void OnTouchAnywhere(const engine::Value& touch);
    void OnTouch(const engine::Value&) {}
    void OnTouchReleaseAnywhere(const engine::Value&) {}
    void AllowGoForward() {}

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void describe(engine::ClassBuilder<BusInsideCamera>& b);
    static void ResetClassState() { instance = nullptr; }

private:
    bool subscribedMirror_ = false;
};
