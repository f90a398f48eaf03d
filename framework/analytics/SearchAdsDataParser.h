#pragma once
// Reads the attribution text into one record that every parse fills again: "-" and "."
// become "_" throughout first, so "Version3.1" and "iad-keyword" match the field names.
#include <optional>
#include <string>

#include "framework/analytics/SearchAdsData.h"

namespace Tov::Base::SearchAds {

class SearchAdsDataParser {
public:
    // The filled record, or none when the text has no "Version3_1" or is not a JSON object.
    // Keys without a field are ignored; fields without a key (or with a non-text value)
    // keep what the previous parse left.
    std::optional<SearchAdsData> ConvertSearchAdsJSONDataToSearchAdsData(const std::string& jsonData);

    const SearchAdsData& searchAdsData() const { return searchAdsData_; }

private:
    SearchAdsData searchAdsData_;
};

}  // namespace Tov::Base::SearchAds
