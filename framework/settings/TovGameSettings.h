#pragma once
// The settings in use, one per process (per World in tests), created on the first use of
// Instance() from the stored record.
//
// Temporary mutes (MuteAllSounds(false)) never reach the preferences: while one lasts,
// every save writes the remembered sound and music values instead of the muted ones, and
// a saved change of one switch updates only that switch's remembered value.
#include <string>
#include <vector>

#include "framework/settings/TovGameSettingsData.h"
#include "framework/settings/TovGameSettingsModuleType.h"

namespace Tov::Base::GameSettings::Core {

class TovGameSettings {
public:
    static TovGameSettings& Instance();
    static bool IsPresent();
    // Names of extra panels the settings window must offer (class-wide).
    static std::vector<std::string> uiModulePanelList;
    static std::vector<std::string>& UIModulePanelList();
    // Drops the instance and empties the panel list (a new World: a new run).
    static void ResetClassWideState();

    const TovGameSettingsData& SavedSettings() const { return savedSettings; }
    // sfxEnabled, musicEnabled or customEnabled; any other type logs an error and gives false.
    bool GetModuleState(TovGameSettingsModuleType type) const;
    // SFX, MUSIC or CUSTOM only; other types change nothing (but still save when permament).
    void ChangeModuleState(TovGameSettingsModuleType type, bool state, bool permament);
    void MuteAllSounds(bool permament);
    void UnMuteAllSounds(bool permament);
    void SaveSettings();
    void ResetGameProgress();
    // Leaves the settings in use as they are.
    void ResetToDefault();
    void AddCPSettingsUIPanel(const std::string& name);
    void RemoveCPSettingsUIPanel(const std::string& name);

    const std::string& CustomToggleTitle() const { return customToggleTitle; }
    void SetCustomToggleTitle(const std::string& title) { customToggleTitle = title; }
    bool OrgSFXSettings() const { return orgSFXSettings; }
    bool OrgMusicSettings() const { return orgMusicSettings; }
    bool IsTemporarilyMuted() const { return temporarilyMuted_; }

    // The object's text, as its error line prints it.
    static constexpr const char* kObjectText = "Tov.Base.GameSettings.Core.TovGameSettings";

private:
    TovGameSettings();
    // The record as it may be stored: during a temporary mute, with the remembered switches.
    TovGameSettingsData RecordToStore() const;

    TovGameSettingsData savedSettings;
    std::string customToggleTitle = "Custom title not set";
    bool orgSFXSettings = true;
    bool orgMusicSettings = true;
    bool temporarilyMuted_ = false;
};

}  // namespace Tov::Base::GameSettings::Core
