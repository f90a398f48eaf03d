#pragma once
// Facts of the build, as the build pipeline wrote them into the runtime configuration.
#include <string>

namespace Tov::Base {

struct BuildInformationData {
    std::string commitID;
    std::string platform;
    std::string planName;
    std::string environment;
    std::string bundleIdentifier;
    std::string bundleVersion;
    std::string bundleVersionCode;
    std::string engineVerison;  // the key is spelled so in every build's resource
};

}  // namespace Tov::Base
