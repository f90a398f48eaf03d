#pragma once
// A turn indicator: blinks every 0.5 s while the car steers to its side.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class Car;
class TexturePlane;

class BusBlinker : public engine::Behaviour {
public:
    static constexpr float kSteerThreshold = 0.2f;
    static constexpr float kBlinkInterval = 0.5f;

    bool isLeft = false;
    engine::Ref<Car> car;
    bool blinking = false;
    engine::Ref<TexturePlane> plane;

    void Toggle(bool on);
    void Blink();

    void Start() override;
    void Update() override;

    static void describe(engine::ClassBuilder<BusBlinker>& b);
};
