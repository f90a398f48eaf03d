/*
 * Keeps one settings record as JSON text under a single preference key. Loading gives a new record
 * when the key is absent or the text is not a JSON object; otherwise the record's own FromJson
 * fills it from the same text. Saving writes the text and flushes at once.
 */
#include "framework/settings/TovGameSettingsDataManager.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/io/Json.h"
#include "engine/io/PlayerPrefs.h"
#include "framework/core/TovLogger.h"
#include "framework/settings/TovGameSettingsController.h"

namespace Tov::Base::GameSettings::Core {

namespace {

// The custom toggle gets the controller's default only here. A stored record that lacks the member
// keeps the struct's own default instead.
TovGameSettingsData NewRecord() {
    TovGameSettingsData record;
    record.customEnabled = TovGameSettingsController::CustomToggleDefaultState();
    return record;
}

}  // namespace

TovGameSettingsData TovGameSettingsDataManager::LoadLocalSavedSettings() {
    if (!engine::PlayerPrefs::HasKey(settingsKey))
        return NewRecord();
    std::string text = engine::PlayerPrefs::GetString(settingsKey);
    engine::JsonValue value;
    std::string error;
    // A text such as [1] parses but is no object; error is then still empty, so the message is
    // built from the type name.
    if (!engine::Json::Parse(text, value, &error) || !value.is_object()) {
        // Unreadable: as if nothing were stored; the text stays until the next save.
        if (error.empty())
            error = std::string("not an object but ") + engine::Json::TypeName(value);
        TovLogger::LogError("TovGameSettings", "Stored settings unreadable (" + error + "), using defaults");
        return NewRecord();
    }
    // Members missing (or of another type) keep the defaults of a stored record.
    TovGameSettingsData record;
    if (!record.FromJson(text, &error))
        TovLogger::LogError("TovGameSettings", "Stored settings: " + error);
    return record;
}

void TovGameSettingsDataManager::SaveGameSettings(const TovGameSettingsData& savedSettings) {
    engine::PlayerPrefs::SetString(settingsKey, savedSettings.ToJson());
    engine::PlayerPrefs::Save();
}

}  // namespace Tov::Base::GameSettings::Core
