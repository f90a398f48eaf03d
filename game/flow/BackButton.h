#pragma once
// The minigames' back button (in the "backbutton" scene): a tap or the Escape key
// returns to the driving scene.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Value.h"

class BackButton : public engine::Behaviour {
public:
    void OnTouch(const engine::Value& touch);
    void Update() override;

    static void describe(engine::ClassBuilder<BackButton>& b);
};
