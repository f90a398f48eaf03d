#pragma once
// The framework's module keys; each constant is named like its value.
namespace Tov::Base {

struct TovBaseModuleKeys {
    static constexpr const char* TovBase = "TovBase";
    static constexpr const char* TovAdvertisement = "TovAdvertisement";
    static constexpr const char* TovAnalytics = "TovAnalytics";
    static constexpr const char* TovCrosspromotion = "TovCrosspromotion";
    static constexpr const char* TovCrosspromotion3 = "TovCrosspromotion3";
    static constexpr const char* TovInterstitial = "TovInterstitial";
    static constexpr const char* TovGameProxy = "TovGameProxy";
};

}  // namespace Tov::Base
