#pragma once
// The device's preference store: int, float and string values by key, kept in one JSON file,
// "prefs.json" in Application::persistentDataPath(). The file is read on first use; Save()
// replaces it atomically (temp file, fsync, rename, fsync of the folder), so a crash after
// Save never leaves a torn file. Nothing is written without Save(). A corrupt or unreadable
// file logs an error and the store starts empty; the file itself is left alone until the
// next Save(). A new World drops the loaded state, so the next use reads the file again,
// as a restarted process would. Main thread only.
#include <string>

namespace engine {

class PlayerPrefs {
public:
    // A key holding another kind of value reads as the default.
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");

    // Setting a key replaces its value and its kind.
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Writes every value to disk; false (and an error line) when the file cannot be written.
    static bool Save();

    static std::string FilePath();
};

}  // namespace engine
