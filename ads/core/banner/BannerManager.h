/*
 * Sets the request, show and hide contract for a network's banner manager, and adds a placeholder
 * banner that such a manager can put up in place of the network's own view.
 */
#pragma once
// Base of the banner managers, with the desktop placeholder banner.
#include "ads/core/SDKManager.h"
#include "engine/core/Object.h"
#include "ads/core/banner/BannerEditorAd.h"

namespace Tov::Advertisement::Core::Banner {


class BannerManager : public SDKManager {
public:
    static constexpr const char* EditorInterstitialAdObjectName = "TovAdvertisement_EditorBannerAd";

    virtual bool HasBanner() = 0;
    virtual void RequestBanner() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;

    // When this returns true the placeholder stands in for the banner, so the caller must not play
    // the network's view as well.
    bool ShowBannerForEditor();
    bool HideEditorBanner();
    BannerEditorAd* GetBannerEditorAd() const { return bannerEditorAd.Get(); }

protected:
    engine::Ref<BannerEditorAd> bannerEditorAd;
};

}  // namespace Tov::Advertisement::Core::Banner
