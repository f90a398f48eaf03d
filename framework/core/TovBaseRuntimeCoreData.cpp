/*
 * Fills the record from JSON text. FromJson parses the text and requires an object at the root,
 * then ReadRecord goes through the sections, with ReadModule reading the fields that module
 * sections share. Field errors are collected by the reader and looked at once, at the end.
 */
#include "framework/core/TovBaseRuntimeCoreData.h"

#include <nlohmann/json.hpp>

#include "engine/io/Json.h"

namespace Tov::Base {

namespace {

// Works on the base type, so it serves the four module sections alike; fields of a single module
// are read by the caller.
void ReadModule(engine::JsonFieldReader& r, ModuleInformationData& m) {
    r.Read("enabled", m.enabled)
        .Read("version", m.version)
        .Read("apiVersion", m.apiVersion)
        .Read("dataFetchingArguments", m.dataFetchingArguments);
}

// Each lambda gets a reader for its nested object, so names are relative to that section. The
// strings must match the JSON exactly, odd spellings such as engineVerison included: a key that
// does not match leaves the default without an error.
void ReadRecord(engine::JsonFieldReader& r, TovBaseRuntimeCoreData& d) {
    r.Object("buildInformationData", [&](engine::JsonFieldReader& b) {
        auto& x = d.buildInformationData;
        b.Read("commitID", x.commitID)
            .Read("platform", x.platform)
            .Read("planName", x.planName)
            .Read("environment", x.environment)
            .Read("bundleIdentifier", x.bundleIdentifier)
            .Read("bundleVersion", x.bundleVersion)
            .Read("bundleVersionCode", x.bundleVersionCode)
            .Read("engineVerison", x.engineVerison);
    });
    r.Object("baseInformationData", [&](engine::JsonFieldReader& b) {
        auto& x = d.baseInformationData;
        b.Read("killOutgoingTraffic", x.killOutgoingTraffic)
            .Read("killParentsLock", x.killParentsLock)
            .Read("forceTestModeOn", x.forceTestModeOn)
            .Read("developmentBackendUrl", x.developmentBackendUrl);
    });
    // Values read here are provisional, since TovBaseData overwrites both with the device's answer
    // or clears them.
    r.Object("deviceInformationData", [&](engine::JsonFieldReader& b) {
        auto& x = d.deviceInformationData;
        b.Read("advertisingIdentifier", x.advertisingIdentifier)
            .Read("advertisingIdentifierEnabled", x.advertisingIdentifierEnabled);
    });
    r.Object("advertisementInformationData", [&](engine::JsonFieldReader& b) {
        ReadModule(b, d.advertisementInformationData);
        b.Read("useTestAds", d.advertisementInformationData.useTestAds);
    });
    r.Object("crossPromotionInformationData", [&](engine::JsonFieldReader& b) {
        ReadModule(b, d.crossPromotionInformationData);
        b.Read("overlayMode", d.crossPromotionInformationData.overlayMode);
    });
    r.Object("crossPromotion3InformationData",
             [&](engine::JsonFieldReader& b) { ReadModule(b, d.crossPromotion3InformationData); });
    r.Object("interstitialInformationData",
             [&](engine::JsonFieldReader& b) { ReadModule(b, d.interstitialInformationData); });
    // Analytics has no shared module fields here and is absent from GetModuleInformationData.
    r.Object("analyticsInformationData", [&](engine::JsonFieldReader& b) {
        auto& x = d.analyticsInformationData;
        b.Read("flurryEnabled", x.flurryEnabled)
            .Read("localyticsEnabled", x.localyticsEnabled)
            .Read("localyticsPushNotificationsEnabled", x.localyticsPushNotificationsEnabled)
            .Read("keyFlurry", x.keyFlurry)
            .Read("keyLocalytics", x.keyLocalytics);
    });
}

}  // namespace

// The proxy manager takes its enabled keys from this list, so a module missing here would have its
// proxy removed. The pointers must not be used after the record is gone.
std::vector<ModuleInformationData*> TovBaseRuntimeCoreData::GetModuleInformationData() {
    return {&advertisementInformationData, &crossPromotionInformationData, &crossPromotion3InformationData,
            &interstitialInformationData};
}

TovBaseRuntimeCoreData::JsonReadResult TovBaseRuntimeCoreData::FromJson(std::string_view text, TovBaseRuntimeCoreData& out, std::string* error) {
    engine::JsonValue root;
    std::string parseError;
    if (!engine::Json::Parse(text, root, &parseError)) {
        // Parser messages quote the text they stopped at, which may be a key: keep the position only.
        if (error) {
            // Keeps what stands before the first colon: "P: details" becomes "P: syntax error". A
            // message without a colon is replaced whole.
            size_t colon = parseError.find(':');
            *error = colon == std::string::npos ? std::string("syntax error")
                                                : parseError.substr(0, colon) + ": syntax error";
        }
        return JsonReadResult::NotAnObject;
    }
    // Valid JSON such as [1, 2] parses but is turned away here, before anything is written to out.
    if (!root.is_object()) {
        if (error)
            *error = std::string("type must be object, but is ") + engine::Json::TypeName(root);
        return JsonReadResult::NotAnObject;
    }
    engine::JsonFieldReader reader(root);
    ReadRecord(reader, out);
    // By now out already holds the fields that could be read, which is why the caller may still
    // use it.
    if (!reader.ok()) {
        if (error)
            *error = reader.error();
        return JsonReadResult::FieldErrors;
    }
    return JsonReadResult::Read;
}

}  // namespace Tov::Base
