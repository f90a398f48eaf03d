#pragma once
// The deployment settings of the build, read once from the resource
// "TovRuntimeSettings"; placeholder data when it is missing or incomplete, so that
// every getter always answers.
#include <memory>
#include <optional>
#include <string>

#include "framework/deploy/DeploymentInfo.h"
#include "framework/deploy/OBBMode.h"
#include "framework/deploy/OverlayMode.h"

namespace Tov::Deploy::Runtime {

class BuildChecker {
public:
    struct BuildData {
        std::string VCSVersion;
        std::string EngineVersion;
        Tov::Deploy::DeploymentInfo DeploymentInfo = Tov::Deploy::DeploymentInfo::Default();
        std::string BundleVersion;
        std::string BundleIdentifier;
        int BundleVersionCode = 0;
        Runtime::OverlayMode OverlayMode = Runtime::OverlayMode::Full;
        bool AdvertisementEnabled = false;
        Runtime::OBBMode ObbMode = Runtime::OBBMode::None;
        int ObbVersion = 1;
    };

    // Each determines the build data on first use; never none afterwards.
    static const BuildData& GetData();
    static std::shared_ptr<const Platforms::IPlatform> GetPlatform();
    static std::shared_ptr<const Plans::IPlan> GetPlan();
    static std::shared_ptr<const BuildEnvironment::IBuildEnvironment> GetBuildEnvironment();

    // The identifier the placeholder data carries.
    static constexpr const char* PlaceholderBundleIdentifier = "org.busgame.placeholder";
    // The engine's own version text (the placeholder data's engine version).
    static constexpr const char* EngineVersionText = "busgame-engine 1.0";

private:
    static void Determine();
    static bool FillBuildData(std::string& error);
    static void SetFakeBuildData();
    static void PrintData();

    static std::optional<BuildData> _buildData;
};

}  // namespace Tov::Deploy::Runtime
