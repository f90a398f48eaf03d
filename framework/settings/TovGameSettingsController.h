#pragma once
// Class-wide facade over the game settings: queries, changes with their events, mutes.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "framework/settings/TovGameSettingsModuleType.h"

namespace Tov::Base::GameSettings {

class TovGameSettingsController : public engine::Behaviour {
public:
    // Raised with the type of every changed setting (mutes: MUSIC, then SFX).
    static engine::Event<TovGameSettingsModuleType> OnSettingsDataChangedWithType;
    // Raised by the mutes only, before the typed events.
    static engine::Event<> OnSettingsDataChanged;
    // Raised when the player confirms a progress reset.
    static engine::Event<> OnSettingsGameResetProgress;

    static bool GetModuleStatus(TovGameSettingsModuleType type);
    static bool ShouldShowCrossPromotion();
    static void ChangeModuleState(TovGameSettingsModuleType type, bool state);
    static void ChangeModuleStateWithoutSavingSettings(TovGameSettingsModuleType type, bool state);
    static void MuteAll(bool permanent);
    static void UnMuteAll(bool permanent);
    static void ResetGameProgress();
    static void SetupCustomToggle(const std::string& customToggleTitle, bool defaultState);
    static void EnableUIPanel(const std::string& name);
    static void DisableUIPanel(const std::string& name);
    static void ResetToDefaultSettings();
    static bool CustomToggleDefaultState();

    // The custom toggle's value for a record made when nothing is stored.
    static bool customToggleDefaultState;

private:
    static void RaiseMuteEvents();
};

}  // namespace Tov::Base::GameSettings
