#pragma once
// The button that ends the bus-painting minigame. It slides in once the poster has
// been painted on and shakes while the child has stopped drawing.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Value.h"
#include "toolkit/DispatchingBehaviour.h"

class EndPaintingButton : public DispatchingBehaviour {
public:
    static constexpr float INACTIVE_THRESHOLD = 0.5f;
    bool isShown = false;
    bool shakeActivated = false;
    float timeInactive = 0.0f;

    void Show();
    void Hide();
    void Activate();
    void Deactivate();
    void ActivateShakeOnDraw() { shakeActivated = true; }
    void DeactivateShakeOnDraw() { shakeActivated = false; }

    void OnTouch(const engine::Value& touch);
    void Update() override;

    static void describe(engine::ClassBuilder<EndPaintingButton>& b);
};
