#pragma once
// The process's device-language service: the desktop one unless a test installs another.
// Every new World puts the desktop one back.
#include <memory>

#include "platform/language/IDeviceLanguage.h"

namespace platform {

class DeviceLanguage {
public:
    static IDeviceLanguage& Service();
    static void SetService(std::unique_ptr<IDeviceLanguage> service);  // null restores the desktop one
};

}  // namespace platform
