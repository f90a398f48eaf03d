#pragma once
// Lets a single minigame scene built as steps run on its own: creates the step manager and
// starts it at the chosen step.
#include "toolkit/DispatchingBehaviour.h"

class GameStepManager;
class GameStepInfo;

class MiniGameTester : public DispatchingBehaviour {
public:
    engine::Ref<GameStepManager> manager;
    engine::Ref<GameStepInfo> startAtStep;
    bool active = false;
    bool initialized = false;
    static bool allowTesters;

    void Awake() override;
    void Update() override;
    static void describe(engine::ClassBuilder<MiniGameTester>&) {}
};
