/*
 * Extends the common module record with a test-ads switch, off by default, under the key
 * TovAdvertisement.
 */
#pragma once
// The advertisement module's record.
#include <string>

#include "framework/core/ModuleInformationData.h"

namespace Tov::Base {

class AdvertisementInformationData : public ModuleInformationData {
public:
    std::string ModuleKey() const override { return "TovAdvertisement"; }

    bool useTestAds = false;
};

}  // namespace Tov::Base
