#pragma once
#include <string>

// The build's kill switches and the forced test mode.
namespace Tov::Base {

struct BaseInformationData {
    bool killOutgoingTraffic = false;
    bool killParentsLock = false;
    bool forceTestModeOn = false;
    // Development only: a backend base address ("http://127.0.0.1:8080/?") that replaces
    // the build's hosts on desktop runs. Empty in every shipped configuration.
    std::string developmentBackendUrl;
};

}  // namespace Tov::Base
