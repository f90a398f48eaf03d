/*
 * Holds typed preferences in one static map and converts them to and from a JSON object. The
 * getters, setters, key calls and Save() reach the map through Loaded(), which hooks the reset
 * handler once and runs LoadFromDisk() when nothing is loaded yet. Setters and deletes touch
 * memory alone; Save() turns the map into JSON text, checks and creates the folder, then hands the
 * text to FileIO. A value's kind is not stored separately: FloatToJson() and JsonToValue() carry
 * it in the form of the JSON value.
 */
#include "engine/io/PlayerPrefs.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <variant>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/FileIO.h"
#include "engine/io/Json.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

using PrefValue = std::variant<int, float, std::string>;

// loaded means that a load was attempted, not that it succeeded. resetRegistered outlives a reset,
// while the other two members are cleared by it.
struct PrefsState {
    bool loaded = false;
    bool resetRegistered = false;
    std::map<std::string, PrefValue> values;
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

// Non-finite floats have no JSON number; they are stored as {"float": "NaN"} and the like.
nlohmann::ordered_json FloatToJson(float f) {
    if (std::isnan(f))
        return {{"float", "NaN"}};
    if (std::isinf(f))
        return {{"float", f > 0 ? "Infinity" : "-Infinity"}};
    // A plain cast would expose the float's binary rounding error as extra digits; JsonToValue()
    // narrows the double back to the float.
    return JsonFieldWriter::FloatToDouble(f);
}

// The JSON type picks the kind: 3 becomes an int, 3.0 a float. Booleans, null, arrays and integers
// outside int's range return false and leave out unchanged.
bool JsonToValue(const nlohmann::ordered_json& v, PrefValue& out) {
    if (v.is_string()) {
        out = v.get<std::string>();
        return true;
    }
    // Large unsigned values must be refused before the cast to int64: 18446744073709551615 would
    // turn into -1 and pass the range check below.
    if (v.is_number_integer()) {
        // Unsigned and signed integers both land here.
        if (v.is_number_unsigned() &&
            v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            return false;
        std::int64_t i = v.is_number_unsigned() ? static_cast<std::int64_t>(v.get<std::uint64_t>())
                                                : v.get<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
            return false;
        out = static_cast<int>(i);
        return true;
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        // Beyond half an ulp above the largest float the value would round to infinity.
        if (std::fabs(d) >= static_cast<double>(std::numeric_limits<float>::max()) + std::ldexp(1.0, 103))
            return false;
        out = static_cast<float>(d);
        return true;
    }
    // The object form is accepted only with this single member. contains() has to come before the
    // lookup, because operator[] on a const object requires the key to exist.
    if (v.is_object() && v.size() == 1 && v.contains("float") && v["float"].is_string()) {
        const std::string s = v["float"].get<std::string>();
        if (s == "NaN")
            out = std::numeric_limits<float>::quiet_NaN();
        else if (s == "Infinity")
            out = std::numeric_limits<float>::infinity();
        else if (s == "-Infinity")
            out = -std::numeric_limits<float>::infinity();
        else
            return false;
        return true;
    }
    return false;
}

// Clears the map first, so each early return leaves an empty store. A missing file is the normal
// first run and logs nothing.
void LoadFromDisk(PrefsState& s) {
    s.values.clear();
    const fs::path path = PlayerPrefs::FilePath();
    std::error_code ec;
    if (!FileIO::OwnFolderUsable(path.parent_path().string(), "PlayerPrefs"))
        return;
    // A save killed before its rename leaves its temp file; the old file is still whole.
    FileIO::RemoveStaleTemps(path.string());
    if (!fs::exists(path, ec))
        return;
    std::string text;
    std::string readError;
    if (!FileIO::ReadSaved(path.string(), text, &readError)) {
        Debug::LogError("PlayerPrefs: cannot read " + path.string() + " (" + readError +
                        "); starting with no preferences");
        return;
    }
    JsonValue tree;
    std::string error;
    if (!Json::Parse(text, tree, &error)) {
        Debug::LogError("PlayerPrefs: " + path.string() + " is corrupt (" + error +
                        "); starting with no preferences");
        return;
    }
    if (!tree.is_object()) {
        Debug::LogError("PlayerPrefs: " + path.string() + " is corrupt (top level is " + tree.type_name() +
                        ", not an object); starting with no preferences");
        return;
    }
    // One unusable entry costs only itself. It is not kept in the map, so the next Save() writes
    // the file without it.
    for (auto it = tree.begin(); it != tree.end(); ++it) {
        PrefValue value;
        if (JsonToValue(it.value(), value))
            s.values[it.key()] = std::move(value);
        else
            Debug::LogError("PlayerPrefs: ignoring key \"" + it.key() +
                            "\" with a value of no preference kind");
    }
}

// The single entrance to the state for the public calls, so none of them can see the map before
// the file was read.
PrefsState& Loaded() {
    PrefsState& s = State();
    if (!s.resetRegistered) {
        s.resetRegistered = true;
        // A new World stands for a restarted process: forget what is in memory.
        ResetRegistry::Add([] {
            // resetRegistered stays true here, so the next load does not add a second handler.
            State().loaded = false;
            State().values.clear();
        });
    }
    if (!s.loaded) {
        // Set before the read, so a corrupt or unreadable file is reported once and not on each
        // access.
        s.loaded = true;
        LoadFromDisk(s);
    }
    return s;
}

}  // namespace

std::string PlayerPrefs::FilePath() {
    return (fs::path(Application::persistentDataPath()) / "prefs.json").string();
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    auto& v = Loaded().values;
    // find() instead of operator[], which would insert the key on a mere read and make it show up
    // in HasKey() and Save().
    auto it = v.find(key);
    if (it == v.end() || !std::holds_alternative<int>(it->second))
        return defaultValue;
    return std::get<int>(it->second);
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    auto& v = Loaded().values;
    auto it = v.find(key);
    if (it == v.end() || !std::holds_alternative<float>(it->second))
        return defaultValue;
    return std::get<float>(it->second);
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    auto& v = Loaded().values;
    auto it = v.find(key);
    if (it == v.end() || !std::holds_alternative<std::string>(it->second))
        return defaultValue;
    return std::get<std::string>(it->second);
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    // The argument's type selects the variant alternative, so an int set over a float changes what
    // GetFloat() finds.
    Loaded().values[key] = value;
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    Loaded().values[key] = value;
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Loaded().values[key] = value;
}

// True for any kind: after SetString() on a key this is true, yet GetInt() returns its default.
bool PlayerPrefs::HasKey(const std::string& key) {
    return Loaded().values.count(key) != 0;
}
void PlayerPrefs::DeleteKey(const std::string& key) {
    Loaded().values.erase(key);
}
// loaded stays true, so the old values do not come back from the file in this session; they remain
// on disk until Save().
void PlayerPrefs::DeleteAll() {
    Loaded().values.clear();
}

bool PlayerPrefs::Save() {
    PrefsState& s = Loaded();
    nlohmann::ordered_json tree = nlohmann::ordered_json::object();
    // std::map iterates in key order and ordered_json keeps insertion order, so the same values
    // give the same key order in the file.
    for (const auto& [key, value] : s.values) {
        if (const int* i = std::get_if<int>(&value))
            tree[key] = *i;
        else if (const float* f = std::get_if<float>(&value))
            tree[key] = FloatToJson(*f);
        else
            tree[key] = std::get<std::string>(value);
    }
    const std::string text = Json::WritePretty(tree) + "\n";

    const fs::path path = FilePath();
    const fs::path folder = path.parent_path();
    // The folder is checked before anything is created in it, the same check that LoadFromDisk()
    // makes before reading.
    if (!FileIO::OwnFolderUsable(folder.string(), "PlayerPrefs"))
        return false;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        Debug::LogError("PlayerPrefs: cannot create " + folder.string() + ": " + ec.message());
        return false;
    }
    std::string writeError;
    if (!FileIO::WriteAtomic(path.string(), text, &writeError)) {
        Debug::LogError("PlayerPrefs: cannot save preferences: " + writeError);
        return false;
    }
    return true;
}

}  // namespace engine
