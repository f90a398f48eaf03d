#pragma once
// The stored settings record; its JSON members are the field names, in field order.
#include <string>
#include <string_view>

namespace Tov::Base::GameSettings::Core {

class TovGameSettingsData {
public:
    bool sfxEnabled = true;
    bool musicEnabled = true;
    bool crossPromotionEnabled = true;
    bool customEnabled = true;
    bool resetProgressEnabled = true;

    TovGameSettingsData() = default;
    TovGameSettingsData(const TovGameSettingsData& other) = default;
    TovGameSettingsData& operator=(const TovGameSettingsData& other) = default;
    bool operator==(const TovGameSettingsData&) const = default;

    // Compact JSON with every field.
    std::string ToJson() const;
    // Reads the members present by name into this record; members missing or of another
    // type keep their current values. False with the first problem in error.
    bool FromJson(std::string_view text, std::string* error = nullptr);
};

}  // namespace Tov::Base::GameSettings::Core
