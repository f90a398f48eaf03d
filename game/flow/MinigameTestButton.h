#pragma once
// A developer's button that opens one minigame; its text mesh shows the minigame's name.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Value.h"
#include "game/flow/MinigameType.h"

class MinigameTestButton : public engine::Behaviour {
public:
    MinigameType minigame = MinigameType::Washing4;

    void OnTouch(const engine::Value& touch);
    void Start() override;

    static void describe(engine::ClassBuilder<MinigameTestButton>& b);
};
