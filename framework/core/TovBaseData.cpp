/*
 * Loads the packaged JSON into a new shared record, then asks the platform for the advertising
 * identifier and writes the answer into that same record. The record is returned without waiting,
 * so its identifier fields may change later. Problems with the resource are logged and still leave
 * a usable record.
 */
#include "framework/core/TovBaseData.h"

#include <optional>

#include "engine/io/Resources.h"
#include "framework/core/TovLogger.h"
#include "platform/device/AdvertisingIdentifier.h"

namespace Tov::Base::Data {

const std::string TovBaseData::tag = TovLogger::ColorTag("orange", "TovBaseData");

std::shared_ptr<TovBaseRuntimeCoreData> TovBaseData::GetRuntimeCoreData() {
    TovLogger::Log(tag, "Reading runtime core data.");
    coreData = std::make_shared<TovBaseRuntimeCoreData>();

    std::optional<std::string> text = engine::Resources::LoadText(BaseRuntimeDataResource);
    // Malformed text is kept here as it was read; a missing resource gives an empty string.
    jsonData = text ? *text : std::string();
    if (!text) {
        TovLogger::LogError(tag, std::string("Runtime core data \"") + BaseRuntimeDataResource +
                                     "\" is missing; using defaults.");
    } else {
        // Parsing fills a separate record, which replaces coreData only if the text was a JSON
        // object.
        auto mapped = std::make_shared<TovBaseRuntimeCoreData>();
        std::string error;
        auto result = TovBaseRuntimeCoreData::FromJson(*text, *mapped, &error);
        if (result != TovBaseRuntimeCoreData::JsonReadResult::Read)
            TovLogger::LogError(tag, std::string("Runtime core data \"") + BaseRuntimeDataResource +
                                         "\" is malformed (" + error + ").");
        // With wrong-typed fields the others still count; a text that is no JSON object gives all defaults.
        if (result != TovBaseRuntimeCoreData::JsonReadResult::NotAnObject)
            coreData = mapped;
    }

    TovLogger::Log(tag, "Reading device information data.");
    // Taken after the possible swap above; a pointer to the earlier record would expire and the
    // answer would be dropped.
    std::weak_ptr<TovBaseRuntimeCoreData> target = coreData;
    bool requested = platform::AdvertisingIdentifier::Service().RequestAdvertisingIdentifierAsync(
        [target](const std::string& advertisingId, bool trackingEnabled, const std::string& /*errorMsg*/) {
            // The record may be gone by the time the device answers.
            if (auto data = target.lock()) {
                data->deviceInformationData.advertisingIdentifier = advertisingId;
                data->deviceInformationData.advertisingIdentifierEnabled = trackingEnabled;
            }
        });
    // The JSON may have filled these fields too, so without a request they are reset.
    if (!requested) {
        coreData->deviceInformationData.advertisingIdentifier.clear();
        coreData->deviceInformationData.advertisingIdentifierEnabled = false;
    }
    return coreData;
}

}  // namespace Tov::Base::Data
