#pragma once
// The studio's app group on iOS: a shared file listing the studio's installed apps. Off
// the iOS player and the editor it does nothing. This build has no app-group container:
// a folder under the persistent data folder stands in for it.
#include <memory>
#include <string>
#include <vector>

#include "framework/core/ITovBaseInitializable.h"
#include "framework/core/appgroup/TovBaseAppGroupJSONData.h"

namespace Tov::Base::AppGroup {

class TovBaseAppGroupManager : public ITovBaseInitializable {
public:
    // The app-group identifier setting.
    static constexpr const char* AppGroupName = "group.org.busgame.games";
    static constexpr const char* JSONFileName = "TovGamesGroupData.json";

    std::vector<std::string> installedApps;

    static TovBaseAppGroupManager* Instance();
    void Initialize() override;
    std::vector<std::string> GetInstalledAppsList() const { return installedApps; }

    // The stand-in container of the app group ("<persistent data>/AppGroups/<AppGroupName>").
    static std::string SharedFolderPath();

private:
    void ProcessFile(const std::string& folder);
    static std::string OwnIdentifier();
};

}  // namespace Tov::Base::AppGroup
