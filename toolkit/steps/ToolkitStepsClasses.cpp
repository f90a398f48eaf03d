/*
 * Puts the step classes into the class registry and adds a reset callback that turns
 * MiniGameTester::allowTesters back on.
 */
#include "toolkit/steps/ToolkitStepsClasses.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/World.h"
#include "toolkit/steps/GameStepInfo.h"
#include "toolkit/steps/GameStepManager.h"
#include "toolkit/steps/MiniGameTester.h"

void RegisterToolkitStepsClasses() {
    engine::ClassRegistry::Register<GameStepInfo, engine::Behaviour>("GameStepInfo");
    engine::ClassRegistry::Register<GameStepManager, DispatchingBehaviour>("GameStepManager");
    engine::ClassRegistry::Register<MiniGameTester, DispatchingBehaviour>("MiniGameTester");
    // Guards the callback alone: a second call repeats the three registrations but adds no second
    // reset.
    static bool resetsAdded = false;
    if (!resetsAdded) {
        resetsAdded = true;
        engine::ResetRegistry::Add([] { MiniGameTester::allowTesters = true; });
    }
}
