#pragma once
// The remote-settings service: key reads and an update event raised when new values have
// arrived. Tests install a RemoteSettingsService and script it; the desktop one reads
// "RemoteSettings.json" (a flat JSON object) from the persistent data folder once, and is
// empty when the file is absent, as on a first run without network.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace platform {

class RemoteSettingsService {
public:
    using Value = std::variant<std::int64_t, double, std::string>;
    using Listener = std::function<void()>;

    virtual ~RemoteSettingsService() = default;

    bool HasKey(const std::string& key) const;
    // A missing key, or a value of another kind, gives the default.
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;

    // Update event; a listener may unsubscribe (or destroy its owner) inside its call.
    int AddUpdatedListener(Listener listener);
    void RemoveUpdatedListener(int id);
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    // Scripting: set or replace values, then raise the update event (over a snapshot).
    void Set(const std::string& key, Value value) { values_[key] = std::move(value); }
    void Remove(const std::string& key) { values_.erase(key); }
    void RaiseUpdated();

    const std::vector<std::string>& reads() const { return reads_; }

private:
    std::map<std::string, Value> values_;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
    mutable std::vector<std::string> reads_;
};

// Reads the desktop file; a file that is not a flat object of numbers and strings (or is
// larger than 64 KiB) is refused with an error line and the service stays empty.
class DesktopRemoteSettings : public RemoteSettingsService {
public:
    static constexpr const char* FileName = "RemoteSettings.json";
    static constexpr std::size_t MaxFileBytes = 64 * 1024;
    DesktopRemoteSettings();
};

class RemoteSettings {
public:
    static RemoteSettingsService& Service();
    static void SetService(std::unique_ptr<RemoteSettingsService> service);  // null restores the desktop one
};

}  // namespace platform
