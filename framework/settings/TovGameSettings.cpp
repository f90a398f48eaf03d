/*
 * Holds the live settings in savedSettings and, beside them, the sound and music values to bring
 * back after a mute. Changes and mutes write to the live record first; every save then goes
 * through RecordToStore, which swaps the remembered values in while temporarilyMuted_ is set. The
 * instance is loaded from storage on first use, whereas the panel list is static and exists
 * without it.
 */
#include "framework/settings/TovGameSettings.h"

#include <algorithm>
#include <memory>

#include "framework/core/TovLogger.h"
#include "framework/settings/TovGameSettingsDataManager.h"
#include "framework/settings/TovGameSettingsResets.h"

namespace Tov::Base::GameSettings::Core {

namespace {

// A function-local static is built at its first use, so the slot does not depend on the order in
// which other statics are initialised. IsPresent can look at it without creating the settings.
std::unique_ptr<TovGameSettings>& InstanceSlot() {
    static std::unique_ptr<TovGameSettings> instance;
    return instance;
}

}  // namespace

std::vector<std::string> TovGameSettings::uiModulePanelList;

std::vector<std::string>& TovGameSettings::UIModulePanelList() {
    EnsureSettingsResetsRegistered();
    return uiModulePanelList;
}

TovGameSettings& TovGameSettings::Instance() {
    EnsureSettingsResetsRegistered();
    auto& slot = InstanceSlot();
    // Uses new directly because the constructor is private and std::make_unique could not reach
    // it.
    if (!slot)
        slot.reset(new TovGameSettings());
    return *slot;
}

bool TovGameSettings::IsPresent() {
    return InstanceSlot() != nullptr;
}

TovGameSettings::TovGameSettings() {
    savedSettings = TovGameSettingsDataManager::LoadLocalSavedSettings();
    orgSFXSettings = savedSettings.sfxEnabled;
    orgMusicSettings = savedSettings.musicEnabled;
}

bool TovGameSettings::GetModuleState(TovGameSettingsModuleType type) const {
    switch (type) {
        case TovGameSettingsModuleType::SFX:
            return savedSettings.sfxEnabled;
        case TovGameSettingsModuleType::MUSIC:
            return savedSettings.musicEnabled;
        case TovGameSettingsModuleType::CUSTOM:
            return savedSettings.customEnabled;
        default:
            TovLogger::LogError("TovGameSettings", std::string(kObjectText) +
                                                       " - Type is not used as boolean: " + ToString(type));
            return false;
    }
}

void TovGameSettings::ChangeModuleState(TovGameSettingsModuleType type, bool state, bool permament) {
    switch (type) {
        case TovGameSettingsModuleType::SFX:
            savedSettings.sfxEnabled = state;
            break;
        case TovGameSettingsModuleType::MUSIC:
            savedSettings.musicEnabled = state;
            break;
        case TovGameSettingsModuleType::CUSTOM:
            savedSettings.customEnabled = state;
            break;
        default:
            break;
    }
    // A change that is not permanent stays out of the remembered values, so the next
    // UnMuteAllSounds overwrites it for sound and music.
    if (!permament)
        return;
    // Example: both switches are on, a temporary mute turns them off, and the player then saves
    // SFX as off. Only orgSFXSettings becomes false, so the store receives sound off and music on.
    if (temporarilyMuted_) {
        // The muted values are not the player's choice: only the switch changed now
        // becomes a value to restore, and the store keeps the other remembered one.
        if (type == TovGameSettingsModuleType::SFX)
            orgSFXSettings = state;
        else if (type == TovGameSettingsModuleType::MUSIC)
            orgMusicSettings = state;
    } else {
        orgSFXSettings = savedSettings.sfxEnabled;
        orgMusicSettings = savedSettings.musicEnabled;
    }
    SaveSettings();
}

// The remembered values are left alone in both cases, so UnMuteAllSounds can restore them even
// after a permanent mute.
void TovGameSettings::MuteAllSounds(bool permament) {
    savedSettings.sfxEnabled = false;
    savedSettings.musicEnabled = false;
    if (permament) {
        // Cleared before saving; otherwise RecordToStore would write the remembered values in
        // place of the mute.
        temporarilyMuted_ = false;
        SaveSettings();
    } else {
        temporarilyMuted_ = true;
    }
}

void TovGameSettings::UnMuteAllSounds(bool permament) {
    savedSettings.sfxEnabled = orgSFXSettings;
    savedSettings.musicEnabled = orgMusicSettings;
    temporarilyMuted_ = false;
    if (permament)
        SaveSettings();
}

// Works on a copy, so saving during a temporary mute does not make the sound audible again.
TovGameSettingsData TovGameSettings::RecordToStore() const {
    TovGameSettingsData record(savedSettings);
    if (temporarilyMuted_) {
        record.sfxEnabled = orgSFXSettings;
        record.musicEnabled = orgMusicSettings;
    }
    return record;
}

void TovGameSettings::SaveSettings() {
    TovGameSettingsDataManager::SaveGameSettings(RecordToStore());
}

// Only writes the current settings; it changes none of them.
void TovGameSettings::ResetGameProgress() {
    SaveSettings();
}

void TovGameSettings::ResetToDefault() {
    // Reads the stored record and keeps the settings in use (nothing calls this).
    (void)TovGameSettingsDataManager::LoadLocalSavedSettings();
}

void TovGameSettings::ResetClassWideState() {
    // Unsaved changes are dropped with the instance, and the next Instance() loads the stored
    // record again.
    InstanceSlot().reset();
    UIModulePanelList().clear();
}

void TovGameSettings::AddCPSettingsUIPanel(const std::string& name) {
    auto& list = UIModulePanelList();
    // Names are kept once, in the order first added, so a single removal is enough however often a
    // panel was added.
    if (std::find(list.begin(), list.end(), name) == list.end())
        list.push_back(name);
}

void TovGameSettings::RemoveCPSettingsUIPanel(const std::string& name) {
    auto& list = UIModulePanelList();
    auto it = std::find(list.begin(), list.end(), name);
    if (it != list.end())
        list.erase(it);
}

}  // namespace Tov::Base::GameSettings::Core
