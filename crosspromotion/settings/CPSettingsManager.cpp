/*
 * Connects the settings window to the game settings through a single object that survives scene
 * loads. ShowSettings creates it on first use and gives the window two listeners, one passing
 * toggles to ChangeModuleState and one passing a confirmed reset to ResetGameProgress. The
 * reference to the object lives in Ref(), which the reset registry empties.
 */
#include "crosspromotion/settings/CPSettingsManager.h"

#include "crosspromotion/settings/CPSettingsUIManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "framework/analytics/TovAnalytics.h"
#include "framework/settings/TovGameSettingsController.h"

namespace Tov::CrossPromotion {

using Base::GameSettings::TovGameSettingsController;

namespace {
engine::Ref<CPSettingsManager>& Ref() {
    static engine::Ref<CPSettingsManager> ref;
    static bool resetRegistered = false;
    if (!resetRegistered) {
        // Set before registering, so the reset is added once; the callback itself calls Ref() and
        // finds the flag already set.
        resetRegistered = true;
        engine::ResetRegistry::Add([] { Ref() = nullptr; });
    }
    return ref;
}
}  // namespace

CPSettingsManager* CPSettingsManager::Instance() {
    auto& ref = Ref();
    if (!ref) {
        engine::GameObject* go = engine::GameObject::Create("CPSettingsManager");
        ref = go->AddComponent<CPSettingsManager>();
        // Without this a scene change would destroy the object and the window's listeners would
        // find nothing to call.
        engine::DontDestroyOnLoad(go);
    }
    return ref.Get();
}

// Only looks, whereas Instance() creates the object when it is absent.
bool CPSettingsManager::IsPresent() {
    return static_cast<bool>(Ref());
}

void CPSettingsManager::ShowSettings() {
    Base::TovAnalytics::LogEventFlurry("Settings_Enter");
    CPSettingsManager* m = Instance();
    engine::Ref<CPSettingsManager> self(m);
    CPSettingsUIManager::ShowWindow(
        [self](ModuleType type, bool state) {
            if (CPSettingsManager* s = self.Get())
                s->OnSettingModuleHasChanged(type, state);
        },
        [self] {
            if (CPSettingsManager* s = self.Get())
                s->OnResetProgressConfirmed();
        });
}

bool CPSettingsManager::GetModuleStatus(ModuleType type) {
    // Other types report false without asking the controller, whatever their saved state.
    if (type == ModuleType::SFX || type == ModuleType::MUSIC)
        return TovGameSettingsController::GetModuleStatus(type);
    return false;
}

bool CPSettingsManager::ShouldShowCrossPromotion() {
    return TovGameSettingsController::ShouldShowCrossPromotion();
}

void CPSettingsManager::OnSettingModuleHasChanged(ModuleType type, bool state) {
    TovGameSettingsController::ChangeModuleState(type, state);
}

void CPSettingsManager::OnResetProgressConfirmed() {
    Base::TovAnalytics::LogEventFlurry("Settings_ResetData");
    TovGameSettingsController::ResetGameProgress();
}

}  // namespace Tov::CrossPromotion
