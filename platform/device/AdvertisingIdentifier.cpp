#include "platform/device/AdvertisingIdentifier.h"

#include <utility>

#include "engine/core/World.h"
#include "platform/device/DesktopAdvertisingIdentifier.h"

namespace platform {

namespace {

std::unique_ptr<IAdvertisingIdentifier> g_service;

void EnsureReset() {
    static const bool registered = [] {
        engine::ResetRegistry::Add([] { g_service.reset(); });
        return true;
    }();
    (void)registered;
}

}  // namespace

IAdvertisingIdentifier& AdvertisingIdentifier::Service() {
    EnsureReset();
    if (!g_service)
        g_service = std::make_unique<DesktopAdvertisingIdentifier>();
    return *g_service;
}

void AdvertisingIdentifier::SetService(std::unique_ptr<IAdvertisingIdentifier> service) {
    EnsureReset();
    g_service = std::move(service);
}

}  // namespace platform
