#pragma once
// The advertisement module: the framework's module proxy "TovAdvertisement" and the game's
// facade over the interstitial and banner controllers. Ads switch on and off as the ad
// settings say.
#include <memory>
#include <string>

#include "ads/core/AdTypes.h"
#include "engine/core/Event.h"
#include "framework/core/ITovBaseModuleProxy.h"

namespace Tov::Advertisement {

namespace Core::Interstitial {
class InterstitialController;
}
namespace Core::Banner {
class BannerController;
}

struct TovAdvertisementModuleVersion {
    static constexpr const char* ModuleVersion = "2.1.0_16";
    static constexpr const char* APIVersion = "2";
};

class TovAdvertisement : public Base::ITovBaseModuleProxy {
public:
    static constexpr int APIVersion = 2;

    engine::Event<> OnInterstitialAdFinished, OnInterstitialAdFailed, OnInterstitialRewardPending,
        OnInterstitialAdRequestComplete, OnInterstitialAdRequestFailed, OnInterstitialAdStarted, OnBannerClosed,
        OnBannerShowningFailed, OnBannerRequestComplete, OnBannerRequestFailed, OnBannerShown;

    TovAdvertisement();
    ~TovAdvertisement() override;

    // The module as the game sees it: a placeholder object until the framework's proxy loads.
    static TovAdvertisement& Instance();

    void LoadAndInitializeModule() override;
    std::string GetModuleKey() const override { return "TovAdvertisement"; }
    bool IsModuleOnScreen() const override;

    void RequestNormalInterstitialAd();
    void RequestRewardInterstitialAd();
    bool HasInterstitialAd() const;
    bool HasRewardInterstitialAd() const;
    AdInfo ShowInterstitialAd();
    void RequestBanner();
    AdInfo ShowBanner();
    void HideBanner();
    bool HasBanner() const;
    bool AdvertisementEnabled() const { return advertisementEnabled; }
    void PermanentlyDisableAdvertment();
    void SendAdvertisementEvent(engine::Event<>& event) { event.Raise(); }

    Core::Interstitial::InterstitialController* GetInterstitialController() const { return interstitialController.get(); }
    Core::Banner::BannerController* GetBannerController() const { return bannerController.get(); }

    // Registers the proxy class, the placeholder templates and the game's ad entry point.
    static void RegisterModule();

private:
    void ToggleInterstitialControllerEvents(bool on);
    void OnAdvertisementSettingsUpdated(bool adsEnabled);
    void Deactivate();

    std::unique_ptr<Core::Interstitial::InterstitialController> interstitialController;
    std::unique_ptr<Core::Banner::BannerController> bannerController;
    bool advertisementEnabled = false;
    bool isInitialized = false;
};

}  // namespace Tov::Advertisement
