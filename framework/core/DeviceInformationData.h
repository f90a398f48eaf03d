#pragma once
// Filled at run time from the device's advertising-identifier answer.
#include <string>

namespace Tov::Base {

struct DeviceInformationData {
    std::string advertisingIdentifier;
    bool advertisingIdentifierEnabled = false;
};

}  // namespace Tov::Base
