/*
 * Passes each input as JSON text to the search ads parser and ignores the converted data, so only
 * a crash fails.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/analytics/SearchAdsDataParser.h"
#include "fuzz/FuzzCommon.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    Tov::Base::SearchAds::SearchAdsDataParser parser;
    (void)parser.ConvertSearchAdsJSONDataToSearchAdsData(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
