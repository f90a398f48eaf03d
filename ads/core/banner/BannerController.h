/*
 * Adds to the shared controller what is particular to banners: the factory, the priority list, the
 * handlers and a record of the network on screen. Keeping that record apart from the ready network
 * lets a new banner be fetched while the old one is still visible.
 */
#pragma once
#include "ads/core/AdsController.h"
#include "ads/core/banner/BannerManager.h"

namespace Tov::Advertisement::Core::Banner {

class BannerController : public AdsController {
public:
    static constexpr const char* AdInfoAdType = "Banner";

    void RequestBanner();
    AdInfo ShowBanner();
    void HideBanner();
    bool HasBanner() const;
    AdSDKType SDKShowingBanner() const { return currentSDKShowingBanner; }

protected:
    std::unique_ptr<SDKManager> CreateInstanceOfSDKManager(AdSDKType type) override;
    std::vector<AdSDKType> GetActiveSDKsToUseList() override;
    void HandleOnAdShowing() override;
    void HandleOnAdShowingFailed() override;
    void HandleOnAdFinished() override;
    void HandleOnAdRequestComplete() override;
    void HandleOnAdRequestFailed() override;
    const char* ClassName() const override { return "BannerController"; }

private:
    void RequestFrom(int index);
    // Set by ShowBanner and back to None when the banner finishes or fails.
    AdSDKType currentSDKShowingBanner = AdSDKType::None;
};

}  // namespace Tov::Advertisement::Core::Banner
