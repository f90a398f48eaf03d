#include "platform/language/DeviceLanguage.h"

#include <utility>

#include "engine/core/World.h"
#include "platform/language/DesktopDeviceLanguage.h"

namespace platform {

namespace {

std::unique_ptr<IDeviceLanguage> g_service;

void EnsureReset() {
    static const bool registered = [] {
        engine::ResetRegistry::Add([] { g_service.reset(); });
        return true;
    }();
    (void)registered;
}

}  // namespace

IDeviceLanguage& DeviceLanguage::Service() {
    EnsureReset();
    if (!g_service)
        g_service = std::make_unique<DesktopDeviceLanguage>();
    return *g_service;
}

void DeviceLanguage::SetService(std::unique_ptr<IDeviceLanguage> service) {
    EnsureReset();
    g_service = std::move(service);
}

}  // namespace platform
