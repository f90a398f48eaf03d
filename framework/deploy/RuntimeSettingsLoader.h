#pragma once
// Reads the deployment settings resource: one flat JSON object of string values.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "framework/deploy/IRuntimeSettingsLoader.h"

namespace Tov::Deploy::Runtime {

class RuntimeSettingsLoader : public IRuntimeSettingsLoader {
public:
    static constexpr const char* FileName = "TovRuntimeSettings";

    RuntimeSettingsLoader();
    ~RuntimeSettingsLoader() override;

    // Loads the resource on the first read; a failed load is retried by the next read.
    bool GetValue(const std::string& key, std::string& value) override;

private:
    bool EnsureLoaded();

    std::unique_ptr<nlohmann::json> _data;
};

}  // namespace Tov::Deploy::Runtime
