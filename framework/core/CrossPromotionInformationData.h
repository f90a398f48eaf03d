#pragma once
// The cross-promotion module's record.
#include <string>

#include "framework/core/ModuleInformationData.h"

namespace Tov::Base {

class CrossPromotionInformationData : public ModuleInformationData {
public:
    std::string ModuleKey() const override { return "TovCrosspromotion"; }

    int overlayMode = 0;  // 0 full cross-promotion, 1 settings page only
};

}  // namespace Tov::Base
