#pragma once
// Reads the packaged runtime configuration and adds the device's advertising identifier.
// The record is shared: the identifier's answer arrives later and must not outlive it.
#include <memory>
#include <string>

#include "framework/core/TovBaseRuntimeCoreData.h"

namespace Tov::Base::Data {

class TovBaseData {
public:
    static constexpr const char* BaseRuntimeDataResource = "TovBaseRuntimeData";
    static const std::string tag;

    // Reads the resource into a new record and starts the advertising-identifier request.
    // A missing or malformed resource is logged as an error and leaves the defaults.
    std::shared_ptr<TovBaseRuntimeCoreData> GetRuntimeCoreData();

    std::string jsonData;
    std::shared_ptr<TovBaseRuntimeCoreData> coreData;
};

}  // namespace Tov::Base::Data
