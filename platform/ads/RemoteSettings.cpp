/*
 * Answers remote-settings reads from a key/value map and tells subscribers when new values have
 * arrived. Each getter notes the read in a shared log before looking the key up, so misses are
 * logged too. The desktop variant fills the map once, in its constructor, through Set, which
 * raises no event. The static accessors at the end go through one slot that holds the service in
 * use.
 */
#include "platform/ads/RemoteSettings.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include <nlohmann/json.hpp>

#include "engine/io/Json.h"
#include "platform/ServiceSlot.h"

namespace platform {

bool RemoteSettingsService::HasKey(const std::string& key) const {
    reads_.push_back("has " + key);
    return values_.count(key) != 0;
}

// Only a stored integer that fits 32 bits is returned: 3000000000 gives the default instead of
// wrapping, and so does a stored 3.0, because doubles are not converted.
int RemoteSettingsService::GetInt(const std::string& key, int defaultValue) const {
    reads_.push_back("int " + key);
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (auto* i = std::get_if<std::int64_t>(&it->second)) {
        if (*i < INT32_MIN || *i > INT32_MAX) return defaultValue;
        return static_cast<int>(*i);
    }
    return defaultValue;
}

float RemoteSettingsService::GetFloat(const std::string& key, float defaultValue) const {
    reads_.push_back("float " + key);
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (auto* i = std::get_if<std::int64_t>(&it->second)) return static_cast<float>(*i);
    if (auto* d = std::get_if<double>(&it->second)) return static_cast<float>(*d);
    return defaultValue;
}

std::string RemoteSettingsService::GetString(const std::string& key, const std::string& defaultValue) const {
    reads_.push_back("string " + key);
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return defaultValue;
}

// Ids count up and are not reused, so a late removal with an old id cannot hit a newer listener.
int RemoteSettingsService::AddUpdatedListener(Listener listener) {
    int id = nextId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void RemoteSettingsService::RemoveUpdatedListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void RemoteSettingsService::RaiseUpdated() {
    // Listeners may add or remove entries while being called, so the loop runs over a copy. Each
    // id is looked up again in the live list, so one removed by an earlier listener is skipped;
    // one added during the round waits for the next.
    auto snapshot = listeners_;
    for (auto& [id, fn] : snapshot) {
        bool still = false;
        for (auto& l : listeners_) still = still || l.first == id;
        if (still && fn) fn();
    }
}

DesktopRemoteSettings::DesktopRemoteSettings() {
    namespace fs = std::filesystem;
    fs::path path = fs::path(engine::Application::persistentDataPath()) / FileName;
    std::error_code ec;
    // symlink_status does not follow links, so a symbolic link is passed over just like an absent
    // file, without a log line.
    if (!fs::is_regular_file(fs::symlink_status(path, ec))) return;
    // If the size cannot be read, file_size returns the largest possible value and sets ec, so
    // this branch is taken as well.
    if (fs::file_size(path, ec) > MaxFileBytes || ec) {
        engine::Debug::LogError("RemoteSettings: " + path.string() + " is too large; ignored");
        return;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    engine::JsonValue root;
    std::string error;
    if (!engine::Json::Parse(buffer.str(), root, &error) || !root.is_object()) {
        engine::Debug::LogError("RemoteSettings: " + path.string() + " is not a JSON object; ignored " + error);
        return;
    }
    for (auto& [key, value] : root.items()) {
        // Integers must be tested first because is_number is true for them too, and a value stored
        // as double would be refused by GetInt. Booleans become 1 or 0; nulls, arrays and nested
        // objects are skipped with a warning while the other keys are kept.
        if (value.is_number_integer()) Set(key, value.get<std::int64_t>());
        else if (value.is_number()) Set(key, value.get<double>());
        else if (value.is_string()) Set(key, value.get<std::string>());
        else if (value.is_boolean()) Set(key, std::int64_t{value.get<bool>() ? 1 : 0});
        else engine::Debug::LogWarning("RemoteSettings: value of " + key + " is neither number nor string; ignored");
    }
}

namespace {
ServiceSlot<RemoteSettingsService, DesktopRemoteSettings>& Slot() {
    static ServiceSlot<RemoteSettingsService, DesktopRemoteSettings> slot;
    return slot;
}
}  // namespace

RemoteSettingsService& RemoteSettings::Service() { return Slot().Get(); }

void RemoteSettings::SetService(std::unique_ptr<RemoteSettingsService> service) {
    if (!service) service = std::make_unique<DesktopRemoteSettings>();
    Slot().Set(std::move(service));
}

}  // namespace platform
