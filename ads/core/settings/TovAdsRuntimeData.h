/*
 * Defines the value types that the packaged configuration is read into. Each network has a
 * PlatformConfiguration holding an iOS and a Google record side by side, and accessors such as
 * AppID() go through GetData, so callers never name a platform. TovAdsRuntimeData groups these
 * with the general switches, and FromJson builds it in one step.
 */
#pragma once
// The packaged ad configuration "TovAdsRuntimeData": network identifiers per platform and
// two general switches. Each network's record for the running platform is chosen on the
// first read (Android records on Android, iOS records elsewhere) and kept.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tov::Advertisement::Core::Settings {

// Both switches stay off when the configuration is missing or leaves them out.
struct GeneralAdsData {
    bool UseTestAds = false;
    bool ShowBannersOnTop = false;
};

class GeneralAdsConfiguration {
public:
    GeneralAdsConfiguration() = default;
    explicit GeneralAdsConfiguration(GeneralAdsData data) : adsData(data) {}
    GeneralAdsData adsData;
    bool UseTestAds() const { return adsData.UseTestAds; }
    bool ShowBannersOnTop() const { return adsData.ShowBannersOnTop; }
};

template <class Data>
class PlatformConfiguration {
public:
    PlatformConfiguration() = default;
    PlatformConfiguration(Data ios, Data google) : iosData(std::move(ios)), googleData(std::move(google)) {}
    Data iosData;
    Data googleData;
    // Returns a reference into this object, so it is valid only while the configuration lives.
    // Assigning a new configuration changes the contents behind it.
    const Data& GetData() const;

private:
    // Empty until the first GetData call; mutable so that a const read can store the choice.
    // Copying the configuration copies a choice already made.
    mutable std::optional<bool> currentIsGoogle;
};

struct AdMobData {
    std::string AppID, InterstitialID, RewardInterstitialID;
};
using VendorAdsData = AdMobData;

// An id of 0 is what remains when the JSON has no such key, so it cannot be told apart from a
// configured 0.
struct SuperAwesomeAdsData {
    std::int32_t MobileLeaderboardPlacementID = 0;
    std::int32_t MobileSmallLeaderboardPlacementID = 0;
    std::int32_t MobileInterstitialPlacementID = 0;
    std::int32_t MobileInterstitialLSPlacementID = 0;
    std::int32_t TabletLeaderboardPlacementID = 0;
    std::int32_t TabletMPUPlacementID = 0;
    std::int32_t TabletInterstitialPlacementID = 0;
    std::int32_t TabletInterstitialLSPlacementID = 0;
    std::int32_t VideoPlacementID = 0;
};

// The accessors return references to strings inside the chosen record. An empty string is the
// default for an identifier that was not configured.
class AdMobConfiguration : public PlatformConfiguration<AdMobData> {
public:
    using PlatformConfiguration::PlatformConfiguration;
    const std::string& AppID() const { return GetData().AppID; }
    const std::string& InterstitialID() const { return GetData().InterstitialID; }
    const std::string& RewardInterstitialID() const { return GetData().RewardInterstitialID; }
};
using VendorAdsConfiguration = AdMobConfiguration;
using SuperAwesomeAdsConfiguration = PlatformConfiguration<SuperAwesomeAdsData>;

class TovAdsRuntimeData {
public:
    GeneralAdsConfiguration generalAdsConfiguration;
    AdMobConfiguration adMobConfiguration;
    VendorAdsConfiguration vendorAdsConfiguration;
    SuperAwesomeAdsConfiguration superAwesomeAdsConfiguration;

    // Fields of the wrong type are errors; missing ones keep their defaults.
    static std::optional<TovAdsRuntimeData> FromJson(std::string_view text, std::string* error = nullptr);
};

struct TovAdsConsts {
    static constexpr const char* TovAdsRuntimeDataFileName = "TovAdsRuntimeData";
    static std::string TovAdConfigurationFolderPath();
    static std::string TovAdConfigurationJsonDataFilePath();
};

}  // namespace Tov::Advertisement::Core::Settings
