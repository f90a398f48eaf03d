#pragma once
// Which analytics stand-ins are in use. The desktop ones unless a test installs others;
// a new World puts the desktop ones back.
#include <memory>

#include "platform/analytics/IFlurryClient.h"
#include "platform/analytics/ISearchAdsAttributionService.h"

namespace platform {

class AnalyticsServices {
public:
    static IFlurryClient& Flurry();
    static void SetFlurry(std::shared_ptr<IFlurryClient> client);  // null: the desktop client

    static ISearchAdsAttributionService& SearchAds();
    static void SetSearchAds(std::shared_ptr<ISearchAdsAttributionService> service);  // null: desktop
};

}  // namespace platform
