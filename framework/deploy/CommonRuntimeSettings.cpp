/*
 * Maps a settings key to the text under which BuildChecker looks it up in the resource. The texts
 * must match the resource's keys exactly: a changed spelling makes that read fail, and the whole
 * build data then falls back to placeholders.
 */
#include "framework/deploy/CommonRuntimeSettings.h"

namespace Tov::Deploy::Runtime {

std::string ToString(CommonRuntimeSettings key) {
    switch (key) {
        case CommonRuntimeSettings::EngineVersion:
            return "EngineVersion";
        case CommonRuntimeSettings::VCSVersion:
            return "VCSVersion";
        case CommonRuntimeSettings::Platform:
            return "Platform";
        case CommonRuntimeSettings::Plan:
            return "Plan";
        case CommonRuntimeSettings::BuildEnvironment:
            return "BuildEnvironment";
        case CommonRuntimeSettings::BundleVersion:
            return "BundleVersion";
        case CommonRuntimeSettings::BundleIdentifier:
            return "BundleIdentifier";
        case CommonRuntimeSettings::BundleVersionCode:
            return "BundleVersionCode";
        case CommonRuntimeSettings::OverlayMode:
            return "OverlayMode";
        case CommonRuntimeSettings::AdvertisementEnabled:
            return "AdvertisementEnabled";
        case CommonRuntimeSettings::OBBMode:
            return "OBBMode";
        case CommonRuntimeSettings::OBBVersion:
            return "OBBVersion";
        case CommonRuntimeSettings::AndroidTargetSDK:
            return "AndroidTargetSDK";
    }
    // Reached by a value that is no member, such as 13 cast to the enum, which gives "13". Leaving
    // out a default case lets compilers warn when a new member has no text here.
    return std::to_string(static_cast<int>(key));
}

}  // namespace Tov::Deploy::Runtime
