#pragma once
// Record of a module this game does not carry; enabled, it still adds backend query keys.
#include <string>

#include "framework/core/ModuleInformationData.h"

namespace Tov::Base {

class CrossPromotion3InformationData : public ModuleInformationData {
public:
    std::string ModuleKey() const override { return "TovCrosspromotion3"; }
};

}  // namespace Tov::Base
