#pragma once
// Record of a module this game does not carry.
#include <string>

#include "framework/core/ModuleInformationData.h"

namespace Tov::Base {

class InterstitialInformationData : public ModuleInformationData {
public:
    std::string ModuleKey() const override { return "TovInterstitial"; }
};

}  // namespace Tov::Base
