/*
 * Holds the process-wide language service in a function-local static slot, created at the first
 * call, through which both reading and replacing the service go.
 */
#include "platform/language/DeviceLanguage.h"

#include <utility>

#include "platform/language/DesktopDeviceLanguage.h"
#include "platform/ServiceSlot.h"

namespace platform {

namespace {
ServiceSlot<IDeviceLanguage, DesktopDeviceLanguage>& Slot() {
    static ServiceSlot<IDeviceLanguage, DesktopDeviceLanguage> slot;
    return slot;
}
}  // namespace

IDeviceLanguage& DeviceLanguage::Service() { return Slot().Get(); }

void DeviceLanguage::SetService(std::unique_ptr<IDeviceLanguage> service) { Slot().Set(std::move(service)); }

}  // namespace platform
