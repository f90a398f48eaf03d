/*
 * Keeps one service slot for the process in a function-local static, built on first use, and sends
 * both lookup and replacement through it, so callers share the same service.
 */
#include "platform/device/AdvertisingIdentifier.h"

#include <utility>

#include "platform/device/DesktopAdvertisingIdentifier.h"
#include "platform/ServiceSlot.h"

namespace platform {

namespace {
ServiceSlot<IAdvertisingIdentifier, DesktopAdvertisingIdentifier>& Slot() {
    static ServiceSlot<IAdvertisingIdentifier, DesktopAdvertisingIdentifier> slot;
    return slot;
}
}  // namespace

IAdvertisingIdentifier& AdvertisingIdentifier::Service() { return Slot().Get(); }

void AdvertisingIdentifier::SetService(std::unique_ptr<IAdvertisingIdentifier> service) { Slot().Set(std::move(service)); }

}  // namespace platform
