#pragma once
// A parsed search-ad attribution.
#include "framework/analytics/Version3_1.h"

namespace Tov::Base::SearchAds {

struct SearchAdsData {
    SearchAds::Version3_1 Version3_1;
};

}  // namespace Tov::Base::SearchAds
