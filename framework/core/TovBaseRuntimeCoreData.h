#pragma once
// The build's runtime configuration, read from JSON whose keys are the field names.
// Keys missing from the JSON leave the defaults.
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/AdvertisementInformationData.h"
#include "framework/core/AnalyticsInformationData.h"
#include "framework/core/BaseInformationData.h"
#include "framework/core/BuildInformationData.h"
#include "framework/core/CrossPromotion3InformationData.h"
#include "framework/core/CrossPromotionInformationData.h"
#include "framework/core/DeviceInformationData.h"
#include "framework/core/InterstitialInformationData.h"

namespace Tov::Base {

class TovBaseRuntimeCoreData {
public:
    BuildInformationData buildInformationData;
    BaseInformationData baseInformationData;
    DeviceInformationData deviceInformationData;
    AdvertisementInformationData advertisementInformationData;
    CrossPromotionInformationData crossPromotionInformationData;
    CrossPromotion3InformationData crossPromotion3InformationData;
    InterstitialInformationData interstitialInformationData;
    AnalyticsInformationData analyticsInformationData;

    // A new list of this record's modules: advertisement, cross-promotion, cross-promotion 3,
    // interstitial. The pointers are into this record.
    std::vector<ModuleInformationData*> GetModuleInformationData();

    enum class JsonReadResult {
        Read,
        FieldErrors,  // fields of the wrong type kept their values; the others were read
        NotAnObject,  // not JSON, or not an object: out is left as it was
    };
    // Maps a JSON object onto out field by field. The error names only positions and field
    // paths, never values (the analytics keys must not reach a log).
    static JsonReadResult FromJson(std::string_view text, TovBaseRuntimeCoreData& out, std::string* error = nullptr);
};

}  // namespace Tov::Base
