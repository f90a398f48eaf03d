/*
 * Declares the banner manager that owns its slots and tracks the single load in progress, shared
 * between the request, the timeout and the event handler.
 */
#pragma once
// Banners from SuperAwesome: a pool of banner views loaded through a placement list that
// depends on the device class; a load without an answer within 3 seconds has failed.
#include <memory>
#include <vector>

#include "ads/core/banner/BannerManager.h"
#include "ads/core/invoke/TovAdInvokeHelper.h"
#include "platform/ads/AdNetworks.h"

namespace Tov::Advertisement::Core::Banner {

class SuperAwesomeBannerManager : public BannerManager {
public:
    static constexpr float BannerRequestTimeout = 3.0f;

    // Both flags false means free or loading, hasAd alone means ready to show, and isPlaying means
    // on screen.
    struct SABannerController {
        engine::Ref<platform::ads::SABannerAd> banner;
        bool hasAd = false;
        bool isPlaying = false;
    };

    ~SuperAwesomeBannerManager() override;
    void Initialize() override;
    void Dispose() override;
    bool HasBanner() override;
    void RequestBanner() override;
    void ShowBanner() override;
    void HideBanner() override;

    const std::vector<int>& BannerIDPriorityList() const { return bannerIDPriorityList; }
    int SlotCount() const { return static_cast<int>(activeBanners.size()); }

private:
    SABannerController* CreateBannerInstance();
    void LoadPosition(SABannerController* slot, int position);
    void OnBannerEvent(SABannerController* slot, int placementId, platform::ads::SAEvent event);
    void OnLoadFailed(SABannerController* slot);

    std::vector<int> bannerIDPriorityList;
    // Held by unique_ptr because callbacks and loadingSlot keep raw slot addresses.
    std::vector<std::unique_ptr<SABannerController>> activeBanners;
    // Position in bannerIDPriorityList of the id being loaded; meaningful while isRequestingBanner
    // is true.
    int currentAdIDRequestIndex = 0;
    bool isRequestingBanner = false;
    bool showBannersOnTopOfScreen = false;
    bool useTestBanners = false;
    InvokeHelper::InvokeHandle timeOutEnumerator;
    SABannerController* loadingSlot = nullptr;
    // Callbacks hold this weakly; it expires with the manager and turns them into no-ops.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tov::Advertisement::Core::Banner
