#pragma once
// Which platform, build environment and plan a build was made for.
#include <memory>

#include "framework/deploy/BuildEnvironment.h"
#include "framework/deploy/Plans.h"
#include "framework/deploy/Platforms.h"

namespace Tov::Deploy {

struct DeploymentInfo {
    std::shared_ptr<const Platforms::IPlatform> Platform;
    std::shared_ptr<const BuildEnvironment::IBuildEnvironment> Environment;
    std::shared_ptr<const Plans::IPlan> Plan;

    // An Unknown marker of each kind.
    static DeploymentInfo Default();

    // The platform marker's exact class; a subclass would not count.
    bool IsGooglePlatform() const;
    bool IsAmazonPlatform() const;
    bool IsIOSPlatform() const;
};

}  // namespace Tov::Deploy
