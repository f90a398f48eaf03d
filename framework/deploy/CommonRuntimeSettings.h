#pragma once
// The keys of the deployment settings resource are the member names.
#include <string>

namespace Tov::Deploy::Runtime {

enum class CommonRuntimeSettings {
    EngineVersion,
    VCSVersion,
    Platform,
    Plan,
    BuildEnvironment,
    BundleVersion,
    BundleIdentifier,
    BundleVersionCode,
    OverlayMode,
    AdvertisementEnabled,
    OBBMode,
    OBBVersion,
    AndroidTargetSDK,  // never read
};

// The member name, which is the key in the resource.
std::string ToString(CommonRuntimeSettings key);

}  // namespace Tov::Deploy::Runtime
