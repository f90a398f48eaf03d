#pragma once
// Reads and writes the settings record in the device preferences.
#include "framework/settings/TovGameSettingsData.h"

namespace Tov::Base::GameSettings::Core {

class TovGameSettingsDataManager {
public:
    static constexpr const char* settingsKey = "settings";

    // The stored record; without one, every field on and the custom toggle at
    // TovGameSettingsController::CustomToggleDefaultState(). Nothing is written here.
    static TovGameSettingsData LoadLocalSavedSettings();
    // Writes the record and flushes the preference store.
    static void SaveGameSettings(const TovGameSettingsData& savedSettings);
};

}  // namespace Tov::Base::GameSettings::Core
