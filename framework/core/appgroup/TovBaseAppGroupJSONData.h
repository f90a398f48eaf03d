#pragma once
// The app-group file "TovGamesGroupData.json": {"appDatas": [{"bundleID": ..., "dataPath": ...}]}.
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/appgroup/TovBaseIOSAppData.h"

namespace Tov::Base::AppGroup {

struct TovBaseAppGroupJSONData {
    std::vector<TovBaseIOSAppData> appDatas;

    // Another app wrote the file: bounded in size and depth; a value of the wrong type
    // anywhere gives false with the reason, and no entries.
    static constexpr size_t kMaxBytes = 256 * 1024;
    static bool FromJson(std::string_view text, TovBaseAppGroupJSONData& out, std::string& error);
    std::string ToJson() const;
};

}  // namespace Tov::Base::AppGroup
