#pragma once
// The search-ad attribution store, on its own persistent object. The attribution comes from
// an iOS service; elsewhere the service answers "not available" and the store stays inert.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/analytics/SearchAdsData.h"
#include "framework/analytics/SearchAdsDataParser.h"

namespace Tov::Base::SearchAds {

class SearchAdsAttribution : public engine::Behaviour {
public:
    static constexpr const char* SearchAdsDataKey = "SearchAdsDataKey";
    static constexpr const char* SearchAdsDataHasBeenSendKey = "SearchAdsDataHasBeenSend";
    static constexpr const char* SearchAdsDataHasBeenSendValue = "SEARCH_ADS_DATA_HAS_BEEN_SEND";

    static SearchAdsAttribution* Instance();

    static const std::optional<SearchAdsData>& Data();
    static bool IsSearchAdsDataBeenSend();

    // Asks the platform's attribution service; an answer arrives in OnReceivedSearchAdsAttribution.
    void RequestSearchAdsAttributionData();
    void OnReceivedSearchAdsAttribution(const std::string& attributionData);
    void SearchAdsDataBeenSend();
    void CheckSearchAdsLocalDataStatus();

    const std::string& attributionJSONdata() const { return attributionJSONdata_; }

private:
    static engine::Ref<SearchAdsAttribution>& instance();

    SearchAdsDataParser searchAdsDataParser;
    std::string attributionJSONdata_;
};

}  // namespace Tov::Base::SearchAds
