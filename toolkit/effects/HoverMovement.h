#pragma once
// Moves the object up and down on a sine wave around its local height at reset.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"

class HoverMovement : public engine::Behaviour {
public:
    bool startAtRandomDistance = false;
    float origY = 0;
    float hoverDistance = 0.3f;
    float timePerHover = 1;
    float startTime = 0;
    bool isHoverEnabled = true;

    void Reset();
    void DisableHover() { isHoverEnabled = false; }
    void HoveringRight() {}
    void HoveringLeft() {}

    void Start() override;
    void Update() override;
    static void describe(engine::ClassBuilder<HoverMovement>& b);
};
