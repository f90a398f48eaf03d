#pragma once
// The ad settings in force: the packaged configuration, the cached remote settings and,
// once per run, the remote "AdsSettings"; they give the controllers their priority lists.
#include <memory>
#include <string>
#include <vector>

#include "ads/core/AdTypes.h"
#include "ads/core/settings/TovAdsRemoteSettings.h"
#include "ads/core/settings/TovAdsRuntimeData.h"
#include "engine/core/Event.h"

namespace Tov::Advertisement::Core::Settings {

class TovAdRemoteSettingsHandler {
public:
    static constexpr const char* RSAdSettingsKey = "AdsSettings";
    static constexpr const char* RSAdsAPIVersionKey = "AdsAPIVersion";

    static engine::Event<std::string, int>& OnRemoteSettingsLoaded();

    TovAdRemoteSettingsHandler();
    ~TovAdRemoteSettingsHandler();
    TovAdRemoteSettingsHandler(const TovAdRemoteSettingsHandler&) = delete;
    TovAdRemoteSettingsHandler& operator=(const TovAdRemoteSettingsHandler&) = delete;

    bool IsLoaded();

private:
    void Deliver();
    void Unsubscribe();
    int listenerId = 0;
    bool delivered = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

class TovAdvertisementSettings {
public:
    static constexpr const char* CachedRemoteSettingsPlayerPrefsID = "CachedRemoteSettings";

    static engine::Event<bool>& OnSettingsUpdated();

    static void LoadSettings();
    static const std::vector<AdSDKType>& InterstitialSDKPriorityList();
    static const std::vector<AdSDKType>& BannerSDKPriorityList();
    static const TovAdsRuntimeData& RuntimeData();
    static std::string GetCurrentAdsRSSegment();
    static void DeleteAdvertisementPlayPrefs() {}

    // Builds a priority list from network names; public for its own tests.
    static std::vector<AdSDKType> GetSDKPriorityList(const std::vector<std::string>& array, const char* listName);
};

}  // namespace Tov::Advertisement::Core::Settings
