/*
 * Shows and hides a placeholder strip in place of a network's banner, but only where
 * InterstitialManager says placeholders are in use. The manager keeps a handle to its strip
 * between the two calls.
 */
#include "ads/core/banner/BannerManager.h"

#include "ads/core/banner/BannerEditorAd.h"
#include "ads/core/interstitial/InterstitialManager.h"
#include "ads/core/settings/TovAdvertisementSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"

namespace Tov::Advertisement::Core::Banner {

// False means no strip was put up: placeholders are off, the template gave no object, or the
// object has no BannerEditorAd.
bool BannerManager::ShowBannerForEditor() {
    if (!Interstitial::InterstitialManager::UsesPlaceholders()) return false;
    // One placeholder per manager: a second show replaces the first instead of piling up.
    HideEditorBanner();
    engine::GameObject* object = engine::Templates::Instantiate(EditorInterstitialAdObjectName);
    auto* ad = object ? object->GetComponent<BannerEditorAd>() : nullptr;
    if (!ad) return false;
    bannerEditorAd = ad;
    ad->ShowBanner(ToString(adSDKType),
                   Settings::TovAdvertisementSettings::RuntimeData().generalAdsConfiguration.ShowBannersOnTop());
    return true;
}

// False also when there is no strip to hide, so calling it twice is harmless.
bool BannerManager::HideEditorBanner() {
    if (!Interstitial::InterstitialManager::UsesPlaceholders()) return false;
    auto* ad = bannerEditorAd.Get();
    if (!ad) return false;
    ad->HideBanner();
    bannerEditorAd = nullptr;
    return true;
}

}  // namespace Tov::Advertisement::Core::Banner
