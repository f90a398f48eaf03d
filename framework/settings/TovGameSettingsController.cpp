/*
 * Gives static access to the one settings instance and tells listeners about changes. Each
 * changing call updates the settings first and raises its events afterwards, so a handler that
 * asks GetModuleStatus gets the new value. Resetting progress is the exception, with its event
 * ahead of the save. The events and the toggle default are static, so the reset registered at the
 * end clears them between runs.
 */
#include "framework/settings/TovGameSettingsController.h"

#include "engine/core/World.h"
#include "framework/settings/CPSettingsUIPanels.h"
#include "framework/settings/TovGameSettings.h"
#include "framework/settings/TovGameSettingsResets.h"

namespace Tov::Base::GameSettings {

using Core::TovGameSettings;

engine::Event<TovGameSettingsModuleType> TovGameSettingsController::OnSettingsDataChangedWithType;
engine::Event<> TovGameSettingsController::OnSettingsDataChanged;
engine::Event<> TovGameSettingsController::OnSettingsGameResetProgress;
bool TovGameSettingsController::customToggleDefaultState = false;

bool TovGameSettingsController::GetModuleStatus(TovGameSettingsModuleType type) {
    return TovGameSettings::Instance().GetModuleState(type);
}

bool TovGameSettingsController::ShouldShowCrossPromotion() {
    return TovGameSettings::Instance().SavedSettings().crossPromotionEnabled;
}

void TovGameSettingsController::ChangeModuleState(TovGameSettingsModuleType type, bool state) {
    TovGameSettings::Instance().ChangeModuleState(type, state, true);
    // Raised even when the new state equals the old one, so handlers must cope with repeats.
    OnSettingsDataChangedWithType.Raise(type);
}

void TovGameSettingsController::ChangeModuleStateWithoutSavingSettings(TovGameSettingsModuleType type,
                                                                       bool state) {
    TovGameSettings::Instance().ChangeModuleState(type, state, false);
    OnSettingsDataChangedWithType.Raise(type);
}

void TovGameSettingsController::RaiseMuteEvents() {
    OnSettingsDataChanged.Raise();
    OnSettingsDataChangedWithType.Raise(TovGameSettingsModuleType::MUSIC);
    OnSettingsDataChangedWithType.Raise(TovGameSettingsModuleType::SFX);
}

void TovGameSettingsController::MuteAll(bool permanent) {
    TovGameSettings::Instance().MuteAllSounds(permanent);
    RaiseMuteEvents();
}

void TovGameSettingsController::UnMuteAll(bool permanent) {
    TovGameSettings::Instance().UnMuteAllSounds(permanent);
    RaiseMuteEvents();
}

void TovGameSettingsController::ResetGameProgress() {
    EnsureSettingsResetsRegistered();
    // Listeners run before the save, so any settings they change here are part of the stored
    // record.
    OnSettingsGameResetProgress.Raise();
    TovGameSettings::Instance().ResetGameProgress();
}

void TovGameSettingsController::SetupCustomToggle(const std::string& customToggleTitle, bool defaultState) {
    EnsureSettingsResetsRegistered();
    // Must be set before Instance(), which may load the record at this point and needs the default
    // if nothing is stored.
    customToggleDefaultState = defaultState;
    TovGameSettings& settings = TovGameSettings::Instance();
    settings.AddCPSettingsUIPanel(CPSettingsUIPanels::CustomUIPanel);
    settings.SetCustomToggleTitle(customToggleTitle);
    // Passes the current value back in, so the toggle keeps its state; the call is there for the
    // permanent save. An existing choice therefore outlives a different defaultState.
    settings.ChangeModuleState(TovGameSettingsModuleType::CUSTOM, settings.SavedSettings().customEnabled,
                               true);
    OnSettingsDataChangedWithType.Raise(TovGameSettingsModuleType::CUSTOM);
}

void TovGameSettingsController::EnableUIPanel(const std::string& name) {
    TovGameSettings::Instance().AddCPSettingsUIPanel(name);
}

void TovGameSettingsController::DisableUIPanel(const std::string& name) {
    TovGameSettings::Instance().RemoveCPSettingsUIPanel(name);
}

void TovGameSettingsController::ResetToDefaultSettings() {
    TovGameSettings::Instance().ResetToDefault();
}

bool TovGameSettingsController::CustomToggleDefaultState() {
    EnsureSettingsResetsRegistered();
    return customToggleDefaultState;
}

// Adds the reset once per process, however many entry points call this.
void EnsureSettingsResetsRegistered() {
    static bool registered = false;
    if (registered)
        return;
    // Set for good, since the reset itself comes back here through UIModulePanelList and has to
    // return at once.
    registered = true;
    engine::ResetRegistry::Add([] {
        // Clearing the events drops their handlers, so listeners from an earlier run have to
        // subscribe again.
        TovGameSettings::ResetClassWideState();
        TovGameSettingsController::customToggleDefaultState = false;
        TovGameSettingsController::OnSettingsDataChangedWithType.Clear();
        TovGameSettingsController::OnSettingsDataChanged.Clear();
        TovGameSettingsController::OnSettingsGameResetProgress.Clear();
    });
}

}  // namespace Tov::Base::GameSettings
