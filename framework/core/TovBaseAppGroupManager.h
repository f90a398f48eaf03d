#pragma once
// The app-group step of the root's initialisation: the studio's apps installed beside this
// one, known through a shared folder of the app group. Only iPhone builds (and the editor)
// have such a folder, and this build's platform answers none, so the list stays empty.
#include <string>
#include <vector>

#include "framework/core/ITovBaseInitializable.h"

namespace Tov::Base::AppGroup {

class TovBaseAppGroupManager : public ITovBaseInitializable {
public:
    static constexpr const char* JSONFileName = "TovGamesGroupData.json";
    // The app-group identifier, a build setting.
    static const std::string& AppGroupName();

    static TovBaseAppGroupManager& Instance();

    void Initialize() override;
    std::vector<std::string> GetInstalledAppsList() const { return installedApps; }

    // The app group's shared folder on this platform; empty when there is none.
    static std::string SharedFolderPath();

private:
    std::vector<std::string> installedApps;
};

}  // namespace Tov::Base::AppGroup
