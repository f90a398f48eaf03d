#pragma once
// Brakes the bus every frame while a finger holds it.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Value.h"

class Bus;

class BrakeButton : public engine::Behaviour {
public:
    engine::Ref<Bus> bus;
    int fingerId = -1;
    bool on = true;

    static inline engine::Ref<BrakeButton> instance;
    static BrakeButton* GetInstance() { return instance.Get(); }

    // Does not free a held button: braking goes on until the finger lifts.
    void Toggle(bool _on);

    void OnTouch(const engine::Value& touch);
    void OnTouchReleaseAnywhere(const engine::Value& touch);

    void Awake() override;
    void Start() override;
    void Update() override;

    static void describe(engine::ClassBuilder<BrakeButton>& b);
    static void ResetClassState() { instance = nullptr; }
};
