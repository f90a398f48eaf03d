/*
 * Converts the settings record to JSON and back. Both directions spell out the same five member
 * names, so a new or renamed field has to be changed in both, or its value is lost between saving
 * and loading.
 */
#include "framework/settings/TovGameSettingsData.h"

#include "engine/io/Json.h"

namespace Tov::Base::GameSettings::Core {

std::string TovGameSettingsData::ToJson() const {
    engine::JsonFieldWriter w;
    w.Write("sfxEnabled", sfxEnabled)
        .Write("musicEnabled", musicEnabled)
        .Write("crossPromotionEnabled", crossPromotionEnabled)
        .Write("customEnabled", customEnabled)
        .Write("resetProgressEnabled", resetProgressEnabled);
    return w.ToString();
}

bool TovGameSettingsData::FromJson(std::string_view text, std::string* error) {
    return engine::Json::ReadRecord(
        text,
        [this](engine::JsonFieldReader& r) {
            // Reads straight into the fields: {"musicEnabled":false} read into a fresh record
            // turns music off and leaves the other four true.
            r.Read("sfxEnabled", sfxEnabled)
                .Read("musicEnabled", musicEnabled)
                .Read("crossPromotionEnabled", crossPromotionEnabled)
                .Read("customEnabled", customEnabled)
                .Read("resetProgressEnabled", resetProgressEnabled);
        },
        error);
}

}  // namespace Tov::Base::GameSettings::Core
