#pragma once
// The ad networks, controller states and interstitial kinds, and the record of a held ad.
// Enumeration value names are also the network names of logs and remote priority arrays.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tov::Advertisement {

enum class AdSDKType : std::int32_t { None = 0, VendorAds = 1, AdMob = 10, SuperAwesome = 20 };

namespace Core {
enum class AdsControllerState : std::int32_t { None = 0, RequestingAd = 1, HasAd = 2, ShowingAd = 3 };
}

enum class InterstitialType : std::int32_t { Normal = 0, Reward = 1 };

// A value without a name prints as its number.
std::string ToString(AdSDKType type);
std::string ToString(InterstitialType type);

// Exact value names, or a plain decimal of a named value. No whitespace, signs or
// comma-joined flags: remote text is not trusted to follow the enumeration's looser parsers.
enum class AdSDKParse { Ok, NotAName, UnknownNumber };
AdSDKParse ParseAdSDKType(std::string_view text, AdSDKType& out, std::int64_t* number = nullptr);

class AdInfo {
public:
    AdInfo() = default;
    AdInfo(std::string adPublisher, std::string adType)
        : adPublisher(std::move(adPublisher)), adType(std::move(adType)), present(true) {}

    const std::string& AdPublisher() const { return adPublisher; }
    const std::string& AdType() const { return adType; }
    std::string GetDebugString() const { return "Publisher : " + adPublisher + " - " + adType; }
    // An empty record stands for "no ad held".
    bool empty() const { return !present; }

private:
    std::string adPublisher;
    std::string adType;
    bool present = false;
};

}  // namespace Tov::Advertisement
