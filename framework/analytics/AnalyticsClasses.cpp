/*
 * Registers the search-ad attribution component with the engine's class registry, as a direct
 * subclass of Behaviour.
 */
#include "framework/analytics/AnalyticsClasses.h"

#include "engine/core/ClassRegistry.h"
#include "framework/analytics/SearchAdsAttribution.h"

namespace Tov::Base {

void RegisterFrameworkAnalyticsClasses() {
    engine::ClassRegistry::Register<SearchAds::SearchAdsAttribution, engine::Behaviour>(
        "SearchAdsAttribution");
}

}  // namespace Tov::Base
