#pragma once
// The rear-view mirror: a touch on it makes the inside camera look back.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Value.h"

class BusMirror : public engine::Behaviour {
public:
    engine::Event<> onTouch;

    static inline engine::Ref<BusMirror> instance;
    static BusMirror* GetInstance() { return instance.Get(); }

    void OnTouch(const engine::Value& touch);

    void Awake() override;

    static void describe(engine::ClassBuilder<BusMirror>& b);
    static void ResetClassState() { instance = nullptr; }
};
