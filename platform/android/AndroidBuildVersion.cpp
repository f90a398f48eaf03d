/*
 * Supplies the Android API level through a replaceable service held in one static slot. The
 * desktop implementation asks the engine which platform it is running as.
 */
#include <utility>

#include "engine/core/Application.h"
#include "platform/ServiceSlot.h"
#include "platform/android/IAndroidBuildVersion.h"

namespace platform {

namespace {
ServiceSlot<IAndroidBuildVersion, DesktopAndroidBuildVersion>& Slot() {
    static ServiceSlot<IAndroidBuildVersion, DesktopAndroidBuildVersion> slot;
    return slot;
}
}  // namespace

std::optional<int> DesktopAndroidBuildVersion::SdkInt() {
    if (engine::Application::platform() != engine::Application::Platform::Android)
        return std::nullopt;
    // Reached only when the engine reports Android; elsewhere callers get an empty optional and
    // must check it.
    return kEmulatedSdkInt;
}

IAndroidBuildVersion& AndroidBuildVersion::Service() {
    return Slot().Get();
}

void AndroidBuildVersion::SetService(std::unique_ptr<IAndroidBuildVersion> service) {
    Slot().Set(std::move(service));
}

}  // namespace platform
