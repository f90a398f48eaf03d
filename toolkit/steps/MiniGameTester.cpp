/*
 * Runs a step scene on its own: Awake settles on one tester and creates the step manager, and that
 * tester's first Update starts the steps.
 */
#include "toolkit/steps/MiniGameTester.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "toolkit/steps/GameStepInfo.h"
#include "toolkit/steps/GameStepManager.h"

bool MiniGameTester::allowTesters = true;

void MiniGameTester::Awake() {
    // The tester already in charge stays; any other one goes (also two built in one scene).
    bool another = false;
    for (MiniGameTester* t : engine::FindObjectsOfType<MiniGameTester>())
        another = another || (t != this && t->active);
    if (another || !allowTesters) {
        engine::Destroy(gameObject());
        return;
    }
    engine::Debug::Log("MiniGameTester creating stepManager");
    active = true;
    engine::GameObject* go = engine::GameObject::Create("GameStepManager");
    manager = go->AddComponent<GameStepManager>();
}

void MiniGameTester::Update() {
    if (!active || initialized)
        return;
    // Sent before Initialize, so steps that receivers create are still found, and startAtStep is
    // read only afterwards.
    DispatchMessage("OnPrepareSceneForTest");
    if (GameStepManager* m = manager.Get()) {
        GameStepInfo* start = startAtStep.Get();
        // Initialize skips a number of steps, so the id leads to this step when ids count up from
        // 0 without gaps. A negative id or no chosen step starts at the first.
        m->Initialize(start ? static_cast<std::uint32_t>(start->id < 0 ? 0 : start->id) : 0u);
    }
    initialized = true;
}
