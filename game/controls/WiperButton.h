/*
 * Keeps one switch flag and the optional scene objects that follow it: two renderers for its look,
 * an animation for the stroke and a sound.
 */
#pragma once
// Switches the wipers; switched off, the current stroke finishes.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Value.h"

namespace engine {
class Animation;
class AudioSource;
class Renderer;
}  // namespace engine

class WiperButton : public engine::Behaviour {
public:
    bool on = false;
    engine::Ref<engine::Renderer> onRenderer;
    engine::Ref<engine::Renderer> offRenderer;
    engine::Ref<engine::Animation> wiperAnimation;
    engine::Ref<engine::AudioSource> audioSource;

    void OnTouch(const engine::Value& touch);

    void Start() override;
    void Update() override;

    static void describe(engine::ClassBuilder<WiperButton>& b);

private:
    // Needed after each change of on, since Update does not refresh the renderers.
    void ShowState();
};
