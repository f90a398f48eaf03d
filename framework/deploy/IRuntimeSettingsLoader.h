#pragma once
#include <string>

namespace Tov::Deploy::Runtime {

class IRuntimeSettingsLoader {
public:
    virtual ~IRuntimeSettingsLoader() = default;
    // True with the value, or false with "".
    virtual bool GetValue(const std::string& key, std::string& value) = 0;
};

}  // namespace Tov::Deploy::Runtime
