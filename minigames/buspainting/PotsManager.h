#pragma once
// The pots of the bus-painting minigame: their opening jumps, one after another, and
// which pot is selected.
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Value.h"
#include "minigames/buspainting/ColorPot.h"

class PotsManager : public engine::Behaviour {
public:
    static constexpr float JUMPING_TIME = 0.3f;
    std::vector<engine::Ref<ColorPot>> pots;
    engine::Ref<ColorPot> currentPotSelected;

    void StartAnimation();
    engine::Routine PlayPotsJumping();

    void OnPotSelect(const engine::Value& pot);
    void OnPotJump(const engine::Value& pot);

    void Awake() override;
    void Start() override;

    static void describe(engine::ClassBuilder<PotsManager>& b);
};
