/*
 * Loads the module's main scene for the framework and combines the on-screen reports of many
 * sources into one value. SetIsModuleOnScreen and ClearOnScreen change the table of sources, and
 * Publish sends an event only when the combined result flips. Loading is guarded by a flag that
 * the load routine lowers once the scene is in.
 */
#include "crosspromotion/core/CPLoader.h"

#include <memory>

#include "crosspromotion/core/CPManager.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "framework/core/OnModuleInitializedEvent.h"
#include "framework/core/OnModuleOnScreenEvent.h"
#include "framework/core/TovBaseEventAggregator.h"
#include "framework/core/TovBaseReflectionHelper.h"
#include "framework/core/TovBaseTask.h"
#include "framework/core/TovBaseTaskRoutine.h"
#include "framework/core/TovLogger.h"

namespace Tov::CrossPromotion {

using Base::EventAggregator::OnModuleInitializedEvent;
using Base::EventAggregator::OnModuleOnScreenEvent;
using Base::EventAggregator::TovBaseEventAggregator;

namespace {

struct LoaderState {
    std::map<std::string, bool> reasons;
    bool onScreen = false;
    bool isCPSceneLoading = false;
};

LoaderState& State() {
    static LoaderState state;
    static bool resetRegistered = false;
    if (!resetRegistered) {
        resetRegistered = true;
        engine::ResetRegistry::Add([] { State() = LoaderState{}; });
    }
    return state;
}

void Publish() {
    bool any = false;
    for (auto& [_, v] : State().reasons)
        any = any || v;
    // With two sources true, clearing one leaves the result true and sends nothing; clearing the
    // second sends false.
    if (any == State().onScreen)
        return;
    // Stored before the event goes out, so a listener that asks IsOnScreen gets the new value.
    State().onScreen = any;
    TovBaseEventAggregator::GetEvent<OnModuleOnScreenEvent>().Publish(CPLoader::ModuleKey, any);
}

Base::TovBaseTaskRoutine CheckIfModuleSceneIsLoaded() {
    // Additive, so the scenes already open stay loaded.
    engine::SceneManager::LoadSceneAsync(CPLoader::MainSceneName, engine::LoadSceneMode::Additive);
    State().isCPSceneLoading = true;
    while (!engine::SceneManager::GetSceneByName(CPLoader::MainSceneName).isLoaded())
        co_yield engine::NextFrame{};
    State().isCPSceneLoading = false;
}

}  // namespace

bool CPLoader::IsOnScreen() {
    return State().onScreen;
}

bool CPLoader::IsSceneLoading() {
    return State().isCPSceneLoading;
}

// A source set to false stays in the table but no longer counts. Callers must clear with the same
// string they set, or the module remains on screen.
void CPLoader::SetIsModuleOnScreen(const std::string& source, bool value) {
    State().reasons[source] = value;
    Publish();
}

void CPLoader::ClearOnScreen() {
    State().reasons.clear();
    Publish();
}

void CPLoader::LoadAndInitializeModule() {
    if (State().isCPSceneLoading)
        return;
    if (engine::SceneManager::GetSceneByName(MainSceneName).isLoaded()) {
        // Already loaded: the framework still waits for an announcement, so give it at once
        // when the manager has finished, and otherwise the manager announces when it does.
        CPManager* manager = CPManager::Instance();
        // If the manager is missing or still loading pages, nothing is announced here, so the
        // framework is not told too early.
        if (manager && CPManager::IsAllModuleLoaded())
            TovBaseEventAggregator::GetEvent<OnModuleInitializedEvent>().Publish(ModuleKey);
        return;
    }
    // Raised before the task is created, so a second call made before the routine's first step
    // returns at the top instead of loading the scene twice.
    State().isCPSceneLoading = true;
    // The task's state lives on while its routine runs.
    Base::TovBaseTask task(CheckIfModuleSceneIsLoaded(), true);
}

void CPLoader::Register() {
    Base::TovBaseReflectionHelper::RegisterModuleProxy("Tov.CrossPromotion.CPLoader", 20,
                                                       [] { return std::make_unique<CPLoader>(); });
}

}  // namespace Tov::CrossPromotion
