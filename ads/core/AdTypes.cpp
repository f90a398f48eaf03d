/*
 * Prints ad types by name and reads network names or numbers back. The parser compares against
 * ToString, so the accepted names follow the printed ones.
 */
#include "ads/core/AdTypes.h"

#include <charconv>

namespace Tov::Advertisement {

std::string ToString(AdSDKType type) {
    switch (type) {
    case AdSDKType::None: return "None";
    case AdSDKType::VendorAds: return "VendorAds";
    case AdSDKType::AdMob: return "AdMob";
    case AdSDKType::SuperAwesome: return "SuperAwesome";
    }
    return std::to_string(static_cast<std::int32_t>(type));
}

std::string ToString(InterstitialType type) {
    switch (type) {
    case InterstitialType::Normal: return "Normal";
    case InterstitialType::Reward: return "Reward";
    }
    return std::to_string(static_cast<std::int32_t>(type));
}

// out is written only when the result is Ok, and number only when the text was numeric. "AdMob"
// and "10" both give AdMob; "5" gives UnknownNumber with number set to 5 and out untouched.
AdSDKParse ParseAdSDKType(std::string_view text, AdSDKType& out, std::int64_t* number) {
    for (AdSDKType t : {AdSDKType::None, AdSDKType::VendorAds, AdSDKType::AdMob, AdSDKType::SuperAwesome}) {
        if (text == ToString(t)) {
            out = t;
            return AdSDKParse::Ok;
        }
    }
    // Ten digits reach at most 9999999999, which fits the 64-bit value without overflow. Leading
    // zeros pass, so "010" reads as 10.
    if (text.empty() || text.size() > 10) return AdSDKParse::NotAName;
    for (char c : text)
        if (c < '0' || c > '9') return AdSDKParse::NotAName;
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return AdSDKParse::NotAName;
    if (number) *number = value;
    switch (value) {
    case 0: out = AdSDKType::None; return AdSDKParse::Ok;
    case 1: out = AdSDKType::VendorAds; return AdSDKParse::Ok;
    case 10: out = AdSDKType::AdMob; return AdSDKParse::Ok;
    case 20: out = AdSDKType::SuperAwesome; return AdSDKParse::Ok;
    default: return AdSDKParse::UnknownNumber;
    }
}

}  // namespace Tov::Advertisement
