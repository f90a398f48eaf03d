#pragma once
// A three-bulb traffic light of a car crossing; each bulb fades its lamp quad in and out
// with a value tween. Orange blinks every half second until the next colour is set.
#include <cstdint>
#include <map>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Value.h"
#include "engine/math/Math.h"

class TexturePlane;
class TrafficLightBulb;

class TrafficLight : public engine::Behaviour {
public:
    enum class LightColor : int32_t { Red = 0, Orange = 1, Green = 2, None = 3 };

    static constexpr float kBlinkInterval = 0.5f;

    engine::Ref<TrafficLightBulb> red;
    engine::Ref<TrafficLightBulb> orange;
    engine::Ref<TrafficLightBulb> green;
    std::map<LightColor, engine::Ref<TrafficLightBulb>> bulbs;

    void SetColor(LightColor c, float time);
    void Blink();
    // The colour whose bulb is on (the first in Red, Orange, Green order), else None.
    LightColor GetShownColor() const;

    void Awake() override;

    static void describe(engine::ClassBuilder<TrafficLight>& b);

private:
    void BuildBulbs();
};

class TrafficLightBulb : public engine::Behaviour {
public:
    TrafficLight::LightColor color = TrafficLight::LightColor::Red;
    engine::Ref<TexturePlane> plane;
    bool on = true;

    void Toggle(bool _on, float time);
    bool IsOn() const { return on; }
    void ColorUpdate(const engine::Value& c);

    void Awake() override;

    static void describe(engine::ClassBuilder<TrafficLightBulb>& b);
};
