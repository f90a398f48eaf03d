#pragma once
// A coloured fuel button of the petrol pump: reports presses and releases of the finger
// that pressed it, and blinks or lights up through the "_AddColor" of its material.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "toolkit/DispatchingBehaviour.h"

namespace engine {
class AudioSource;
}

class GasButton : public DispatchingBehaviour {
public:
    enum class ColorID { red = 0, yellow = 1, green = 2, none = 3 };
    static constexpr const char* kColorProperty = "_AddColor";

    ColorID colorID = ColorID::none;
    engine::Color brightColor = engine::Color::white();
    int32_t fingerId = -1;
    engine::Color defaultColor{0, 0, 0, 1};
    engine::Ref<engine::AudioSource> sound;

    void Activate();
    void Deactivate();
    void TurnOnBright();
    void TurnOffBright();
    void SetBrightColor();
    void SetDefaultColor();
    void StartBlinking();
    void StopBlinking();

    void OnTouch(const engine::Value& touch);
    void OnTouchReleaseAnywhere(const engine::Value& touch);
    void OnTouchMoveAnywhere(const engine::Value& touch);

    void Awake() override;
    void Start() override;

    static void describe(engine::ClassBuilder<GasButton>& b);

private:
    engine::Routine Blink();
    void SetColor(const engine::Color& c);
};

const char* GasColorName(GasButton::ColorID id);
