#pragma once
// The top-level keys of the backend answer that this system reads.
namespace Tov::Base::ModulesDataServicers {

struct TovModulesDataServicesKeys {
    static constexpr const char* crossPromotionData = "crosspromotionData";
    static constexpr const char* crossPromotion3Data = "crosspromotion3Data";
    static constexpr const char* interstitialData = "interstitialData";
};

}  // namespace Tov::Base::ModulesDataServicers
