#pragma once
// A paint pot (or the eraser pot) of the bus-painting minigame: a tap selects it and
// hands its brush on; selected, it stands raised.
#include "engine/audio/AudioSource.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Value.h"
#include "engine/math/Math.h"
#include "engine/render/Texture2D.h"
#include "toolkit/DispatchingBehaviour.h"

class ColorPot : public DispatchingBehaviour {
public:
    static constexpr float RISE_HEIGHT = 0.2f;
    engine::Vector3 initialPosition{0};
    engine::Texture2DPtr brush;
    bool erase = false;
    bool selected = false;
    engine::Ref<engine::AudioSource> sound;

    void Select();
    void Unselect();
    void Jump(float time);
    void Activate();
    void Deactivate();
    void PlaySound();

    void OnTouch(const engine::Value& touch);
    void OnPotJump(const engine::Value& pot);

    void Awake() override;
    void Start() override;

    static void describe(engine::ClassBuilder<ColorPot>& b);
};
