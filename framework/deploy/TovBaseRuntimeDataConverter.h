#pragma once
// Build-time companion of the runtime configuration: a class-wide text-to-text table of
// flat setting keys (TovBaseRuntimeKeysData) to their values.
#include <map>
#include <string>

namespace Tov::Base {

class TovBaseRuntimeDataConverter {
public:
    // A key already present gets the new value.
    static void AddRuntimeDataToDictionary(const std::string& key, const std::string& value);
    static const std::map<std::string, std::string>& Dictionary();
    static void Clear();

private:
    static std::map<std::string, std::string>& data();
};

}  // namespace Tov::Base
