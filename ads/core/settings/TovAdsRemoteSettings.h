#pragma once
// The remote "AdsSettings" record, also the form of the cached copy.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tov::Advertisement::Core::Settings {

class TovAdsRemoteSettings {
public:
    // Remote text larger than this is refused unread.
    static constexpr std::size_t MaxTextBytes = 16 * 1024;

    std::string segmentNameName = "All";
    bool adsEnabled = false;
    std::vector<std::string> interstitialSDKPriorityArray;
    std::vector<std::string> bannerSDKPriorityArray;

    const std::string& SegmentName() const { return segmentNameName; }
    bool AdsEnabled() const { return adsEnabled; }
    std::vector<std::string> InterstitialSDKPriorityArray() const { return interstitialSDKPriorityArray; }
    std::vector<std::string> BannerSDKPriorityArray() const { return bannerSDKPriorityArray; }

    // Only a JSON object of bounded size whose known fields have their types maps; anything
    // else (including a field of the wrong type) is no record. error names why.
    static std::optional<TovAdsRemoteSettings> FromJson(std::string_view text, std::string* error = nullptr);
    std::string ToJson() const;
};

}  // namespace Tov::Advertisement::Core::Settings
