/*
 * Collects the pots, deactivates them and listens to them; the opening jumps start one after
 * another, and a pot is activated when its OnPotJump message arrives. OnPotSelect then keeps a
 * single pot selected.
 */
#include "minigames/buspainting/PotsManager.h"

#include "engine/core/GameObject.h"

void PotsManager::describe(engine::ClassBuilder<PotsManager>& b) {
    b.Handler("OnPotSelect", &PotsManager::OnPotSelect);
    b.Handler("OnPotJump", &PotsManager::OnPotJump);
    b.RoutineHandler("PlayPotsJumping", &PotsManager::PlayPotsJumping);
}

void PotsManager::Awake() {
    pots.clear();
    for (ColorPot* p : GetComponentsInChildren<ColorPot>(true)) pots.emplace_back(p);
}

void PotsManager::Start() {
    for (auto& ref : pots) {
        if (ColorPot* p = ref.Get()) {
            p->Deactivate();
            p->AddEventListener(gameObject());
        }
    }
}

void PotsManager::StartAnimation() {
    StartCoroutine("PlayPotsJumping");
}

engine::Routine PotsManager::PlayPotsJumping() {
    const float n = static_cast<float>(pots.size());
    for (size_t i = 0; i < pots.size(); ++i) {
        if (ColorPot* p = pots[i].Get()) {
            // With 4 pots each jump is given 0.3 * 4 = 1.2, and they start about 0, 0.15, 0.3 and
            // 0.45 s into the routine.
            p->Jump(JUMPING_TIME * n);
            p->PlaySound();
        }
        co_await engine::Seconds{JUMPING_TIME * 0.5f};
    }
}

void PotsManager::OnPotSelect(const engine::Value& value) {
    auto* pot = value.As<ColorPot>();
    if (!pot)
        return;
    // Choosing the selected pot again unselects it first and still ends with it selected.
    if (ColorPot* old = currentPotSelected.Get())
        old->Unselect();
    currentPotSelected = pot;
    pot->Select();
    pot->PlaySound();
}

void PotsManager::OnPotJump(const engine::Value& value) {
    if (auto* pot = value.As<ColorPot>())
        pot->Activate();
}
