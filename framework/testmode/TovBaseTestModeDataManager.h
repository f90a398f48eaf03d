#pragma once
// Loads and saves the test-mode state in the device preferences. Key and value are
// scrambled with the product name; neither the key nor the record's text is ever logged.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/testmode/TovBaseTestModeData.h"

namespace Tov::Base::TestMode::Services {

class TovBaseTestModeDataManager {
public:
    // The 12-character record name the preference key is made from (a build setting).
    static const std::string& PrefsStoringKey();

    // Loads the saved record; applies the forced switch-on of the runtime configuration, and
    // with test mode off resets the tier to Production.
    TovBaseTestModeDataManager();

    const TovBaseTestModeData& Data() const { return data; }
    void SetIsEnabled(bool isEnabled);
    void SetTierType(TovBaseTestModeTierType tierType);

    // A new record overwritten by the saved one; unreadable saved text gives the defaults.
    TovBaseTestModeData LoadData();
    void SaveData(const TovBaseTestModeData& record);

    // UTF-8 bytes XOR the low byte of the key's UTF-16 code units, as standard Base64.
    // An empty key leaves the bytes as they are.
    static std::string XORencrypt(const std::string& text, const std::string& key);
    // Empty when the text is not Base64 or the result is not UTF-8.
    static std::optional<std::string> XORdecrypt(const std::string& text, const std::string& key);

    static std::string ToBase64(const std::vector<std::uint8_t>& bytes);
    static std::optional<std::vector<std::uint8_t>> FromBase64(const std::string& text);

private:
    TovBaseTestModeData data;
};

}  // namespace Tov::Base::TestMode::Services
