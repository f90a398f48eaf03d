/*
 * Looks up string settings in a JSON resource that is parsed on first use and then kept for the
 * loader's lifetime.
 */
#include "framework/deploy/RuntimeSettingsLoader.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "engine/io/Resources.h"

namespace Tov::Deploy::Runtime {

// Defined here because the header just forward-declares the JSON type, and destroying the
// unique_ptr needs the complete one.
RuntimeSettingsLoader::RuntimeSettingsLoader() = default;
RuntimeSettingsLoader::~RuntimeSettingsLoader() = default;

bool RuntimeSettingsLoader::EnsureLoaded() {
    if (_data)
        return true;
    std::optional<std::string> text = engine::Resources::LoadText(FileName);
    // Nesting is checked on the raw text, before the parser builds anything from it.
    if (text && engine::Json::NestingWithin(*text)) {
        nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
        // Only a flat object can hold the settings; anything else counts as corrupt.
        if (parsed.is_object()) {
            _data = std::make_unique<nlohmann::json>(std::move(parsed));
            return true;
        }
    }
    engine::Debug::LogError("Failed loading runtime settings, ensure the file exists and is not corrupted");
    return false;
}

bool RuntimeSettingsLoader::GetValue(const std::string& key, std::string& value) {
    value.clear();
    if (!EnsureLoaded())
        return false;
    auto it = _data->find(key);
    // Values are not converted: {"OBBVersion": 7} counts as missing, {"OBBVersion": "7"} is found.
    if (it == _data->end() || !it->is_string())
        return false;
    value = it->get<std::string>();
    return true;
}

}  // namespace Tov::Deploy::Runtime
