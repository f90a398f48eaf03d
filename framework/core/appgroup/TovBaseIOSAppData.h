#pragma once
#include <string>

namespace Tov::Base::AppGroup {

// One app of the studio's app group: its bundle identifier and its data folder.
struct TovBaseIOSAppData {
    std::string bundleID;
    std::string dataPath;
};

}  // namespace Tov::Base::AppGroup
