#pragma once
// One framework module's record in the runtime configuration. The modules overwrite
// version and apiVersion at run time before the first backend query is built.
#include <string>
#include <vector>

namespace Tov::Base {

class ModuleInformationData {
public:
    virtual ~ModuleInformationData() = default;
    virtual std::string ModuleKey() const = 0;

    bool enabled = false;
    std::string version;
    std::string apiVersion;
    std::vector<std::string> dataFetchingArguments;

protected:
    ModuleInformationData() = default;
    ModuleInformationData(const ModuleInformationData&) = default;
    ModuleInformationData& operator=(const ModuleInformationData&) = default;
};

}  // namespace Tov::Base
