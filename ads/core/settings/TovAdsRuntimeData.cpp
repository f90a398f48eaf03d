/*
 * Maps the packaged JSON configuration onto typed records and picks the record for the running
 * platform. FromJson walks the nested objects with one callback per level, each writing straight
 * into a local TovAdsRuntimeData that is returned only if the whole read succeeds. GetData later
 * chooses between the iOS and Google halves. Two path helpers build the location of the JSON file.
 */
#include "ads/core/settings/TovAdsRuntimeData.h"

#include <filesystem>

#include "engine/core/Application.h"
#include <nlohmann/json.hpp>

#include "engine/io/Json.h"
#include "engine/io/JsonFieldReader.h"
#include "engine/io/Resources.h"

namespace Tov::Advertisement::Core::Settings {

template <class Data>
const Data& PlatformConfiguration<Data>::GetData() const {
    // The platform is asked for once per configuration object, and later reads reuse the stored
    // answer. Any platform other than Android gets the iOS record.
    if (!currentIsGoogle) currentIsGoogle = engine::Application::platform() == engine::Application::Platform::Android;
    return *currentIsGoogle ? googleData : iosData;
}

// The body of GetData lives in this source file, so each Data type needs an explicit instantiation
// here or its users fail to link. VendorAdsData is an alias of AdMobData and is covered by this
// line.
template class PlatformConfiguration<AdMobData>;
template class PlatformConfiguration<SuperAwesomeAdsData>;

namespace {

void ReadIds(engine::JsonFieldReader& r, AdMobData& d) {
    r.Read("AppID", d.AppID).Read("InterstitialID", d.InterstitialID).Read("RewardInterstitialID", d.RewardInterstitialID);
}

// The keys must match the packaged JSON exactly; a key that is missing leaves its id at 0.
void ReadPlacements(engine::JsonFieldReader& r, SuperAwesomeAdsData& d) {
    r.Read("MobileLeaderboardPlacementID", d.MobileLeaderboardPlacementID)
        .Read("MobileSmallLeaderboardPlacementID", d.MobileSmallLeaderboardPlacementID)
        .Read("MobileInterstitialPlacementID", d.MobileInterstitialPlacementID)
        .Read("MobileInterstitialLSPlacementID", d.MobileInterstitialLSPlacementID)
        .Read("TabletLeaderboardPlacementID", d.TabletLeaderboardPlacementID)
        .Read("TabletMPUPlacementID", d.TabletMPUPlacementID)
        .Read("TabletInterstitialPlacementID", d.TabletInterstitialPlacementID)
        .Read("TabletInterstitialLSPlacementID", d.TabletInterstitialLSPlacementID)
        .Read("VideoPlacementID", d.VideoPlacementID);
}

}  // namespace

std::optional<TovAdsRuntimeData> TovAdsRuntimeData::FromJson(std::string_view text, std::string* error) {
    TovAdsRuntimeData data;
    bool ok = engine::Json::ReadRecord(
        text,
        [&](engine::JsonFieldReader& r) {
            r.Object("GeneralAdsConfiguration", [&](engine::JsonFieldReader& g) {
                g.Object("adsData", [&](engine::JsonFieldReader& a) {
                    a.Read("UseTestAds", data.generalAdsConfiguration.adsData.UseTestAds)
                        .Read("ShowBannersOnTop", data.generalAdsConfiguration.adsData.ShowBannersOnTop);
                });
            });
            // One lambda serves both networks because VendorAdsConfiguration is an alias of
            // AdMobConfiguration. The SuperAwesome record has other fields and is therefore read
            // separately below.
            auto ids = [&](const char* key, AdMobConfiguration& c) {
                r.Object(key, [&](engine::JsonFieldReader& n) {
                    n.Object("iosData", [&](engine::JsonFieldReader& d) { ReadIds(d, c.iosData); });
                    n.Object("googleData", [&](engine::JsonFieldReader& d) { ReadIds(d, c.googleData); });
                });
            };
            ids("AdMobConfiguration", data.adMobConfiguration);
            ids("VendorAdsConfiguration", data.vendorAdsConfiguration);
            r.Object("SuperAwesomeAdsConfiguration", [&](engine::JsonFieldReader& n) {
                n.Object("iosData", [&](engine::JsonFieldReader& d) { ReadPlacements(d, data.superAwesomeAdsConfiguration.iosData); });
                n.Object("googleData", [&](engine::JsonFieldReader& d) { ReadPlacements(d, data.superAwesomeAdsConfiguration.googleData); });
            });
        },
        error);
    // The callbacks may have filled part of data before an error, so a failed read returns no
    // record and the caller keeps what it had.
    if (!ok) return std::nullopt;
    return data;
}

std::string TovAdsConsts::TovAdConfigurationFolderPath() {
    return (engine::Resources::root() / "Resources").string();
}

// The extension is added here because the constant is also the resource name passed to LoadText,
// which takes it without one.
std::string TovAdsConsts::TovAdConfigurationJsonDataFilePath() {
    return (std::filesystem::path(TovAdConfigurationFolderPath()) / (std::string(TovAdsRuntimeDataFileName) + ".json")).string();
}

}  // namespace Tov::Advertisement::Core::Settings
