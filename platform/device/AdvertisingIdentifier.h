#pragma once
// The process's advertising-identifier service: the desktop one unless a test installs
// another. Every new World puts the desktop one back.
#include <memory>

#include "platform/device/IAdvertisingIdentifier.h"

namespace platform {

class AdvertisingIdentifier {
public:
    static IAdvertisingIdentifier& Service();
    static void SetService(std::unique_ptr<IAdvertisingIdentifier> service);  // null restores the desktop one
};

}  // namespace platform
