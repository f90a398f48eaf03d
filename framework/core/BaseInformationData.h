#pragma once
// The build's kill switches and the forced test mode.
namespace Tov::Base {

struct BaseInformationData {
    bool killOutgoingTraffic = false;
    bool killParentsLock = false;
    bool forceTestModeOn = false;
};

}  // namespace Tov::Base
