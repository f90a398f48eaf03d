/*
 * Holds the Flurry client and the attribution service in use, both in one static struct. A getter
 * builds the desktop version when its pointer is empty, so installing null or resetting takes
 * effect at the next call.
 */
#include "platform/analytics/AnalyticsServices.h"

#include <utility>

#include "engine/core/World.h"
#include "platform/analytics/DesktopFlurryClient.h"
#include "platform/analytics/DesktopSearchAdsAttributionService.h"

namespace platform {

namespace {

struct Services {
    std::shared_ptr<IFlurryClient> flurry;
    std::shared_ptr<ISearchAdsAttributionService> searchAds;
};

Services& S() {
    static Services services;
    // The static initialiser registers the reset once, on first access. A returned reference must
    // not be kept across a reset or a setter call, which may destroy the object.
    static const bool registered = [] {
        engine::ResetRegistry::Add([] {
            services.flurry.reset();
            services.searchAds.reset();
        });
        return true;
    }();
    (void)registered;
    return services;
}

}  // namespace

IFlurryClient& AnalyticsServices::Flurry() {
    auto& s = S();
    if (!s.flurry)
        s.flurry = std::make_shared<DesktopFlurryClient>();
    return *s.flurry;
}

void AnalyticsServices::SetFlurry(std::shared_ptr<IFlurryClient> client) {
    S().flurry = std::move(client);
}

ISearchAdsAttributionService& AnalyticsServices::SearchAds() {
    auto& s = S();
    if (!s.searchAds)
        s.searchAds = std::make_shared<DesktopSearchAdsAttributionService>();
    return *s.searchAds;
}

void AnalyticsServices::SetSearchAds(std::shared_ptr<ISearchAdsAttributionService> service) {
    S().searchAds = std::move(service);
}

}  // namespace platform
