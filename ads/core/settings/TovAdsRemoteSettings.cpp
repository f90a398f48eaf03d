/*
 * Converts the remote ad settings between JSON text and a record. FromJson checks size and nesting
 * before it parses, and ToJson writes the same four keys that FromJson reads, so its output can
 * serve as the cached copy.
 */
#include "ads/core/settings/TovAdsRemoteSettings.h"

#include <nlohmann/json.hpp>

#include "engine/io/Json.h"

namespace Tov::Advertisement::Core::Settings {

std::optional<TovAdsRemoteSettings> TovAdsRemoteSettings::FromJson(std::string_view text, std::string* error) {
    // Comes first so that oversized text is not even scanned for nesting; exactly 16384 bytes
    // still pass.
    if (text.size() > MaxTextBytes) {
        if (error) *error = "text larger than " + std::to_string(MaxTextBytes) + " bytes";
        return std::nullopt;
    }
    if (!engine::Json::NestingWithin(text, 8)) {
        if (error) *error = "nested too deep";
        return std::nullopt;
    }
    TovAdsRemoteSettings record;
    bool ok = engine::Json::ReadRecord(
        text,
        [&](engine::JsonFieldReader& r) {
            r.Read("segmentNameName", record.segmentNameName)
                .Read("adsEnabled", record.adsEnabled)
                .Read("interstitialSDKPriorityArray", record.interstitialSDKPriorityArray)
                .Read("bannerSDKPriorityArray", record.bannerSDKPriorityArray);
        },
        error);
    // Fields read before the failure may already be filled in, so the whole record is dropped
    // rather than returned half read.
    if (!ok) return std::nullopt;
    return record;
}

std::string TovAdsRemoteSettings::ToJson() const {
    engine::JsonValue v = engine::JsonValue::object();
    v["segmentNameName"] = segmentNameName;
    v["adsEnabled"] = adsEnabled;
    v["interstitialSDKPriorityArray"] = interstitialSDKPriorityArray;
    v["bannerSDKPriorityArray"] = bannerSDKPriorityArray;
    return engine::Json::Write(v);
}

}  // namespace Tov::Advertisement::Core::Settings
