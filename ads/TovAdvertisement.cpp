/*
 * Puts one gate in front of the interstitial and banner controllers: requests, queries and shows
 * reach them only while advertising is enabled and the controller exists. Loading builds both
 * controllers, relays their callbacks to the module's public events and listens for settings
 * updates, which later switch advertising on or off. A small shared state holds the loaded module,
 * a placeholder used before loading, and the permanent off switch.
 */
#include "ads/TovAdvertisement.h"

#include "ads/core/banner/BannerController.h"
#include "ads/core/banner/BannerEditorAd.h"
#include "ads/core/interstitial/InterstitialController.h"
#include "ads/core/interstitial/InterstitialEditorAd.h"
#include "ads/core/logger/TovAdLogger.h"
#include "ads/core/settings/TovAdvertisementSettings.h"
#include "engine/core/World.h"
#include "framework/core/OnModuleInitializedEvent.h"
#include "framework/core/OnModuleOnScreenEvent.h"
#include "framework/core/TovBase.h"
#include "framework/core/TovBaseEventAggregator.h"
#include "framework/core/TovBaseReflectionHelper.h"

namespace Tov::Advertisement {

using Core::Banner::BannerController;
using Core::Interstitial::InterstitialController;
using Core::Settings::TovAdvertisementSettings;
using Base::EventAggregator::TovBaseEventAggregator;

namespace {

// The placeholder is owned here, but instance is a plain pointer that owns nothing, so the
// module's destructor has to clear it.
struct State {
    std::unique_ptr<TovAdvertisement> placeholder;
    TovAdvertisement* instance = nullptr;
    bool advertisementPermanentlyDisabled = false;
};

// The static initializer adds the reset hook once, on the first call. The hook itself calls S(),
// so it must not run while that initialization is still in progress.
State& S() {
    static State state;
    static const bool registered = [] {
        engine::ResetRegistry::Add([] {
            // The pointer is cleared before the placeholder is destroyed, so it cannot be left
            // pointing at a dead object if the two are the same.
            S().instance = nullptr;
            S().placeholder.reset();
            S().advertisementPermanentlyDisabled = false;
        });
        return true;
    }();
    (void)registered;
    return state;
}

void Log(TovLogger::Message m) { Core::Logger::TovAdLogger::LogMessage("TovAdvertisement", std::move(m)); }

}  // namespace

TovAdvertisement::TovAdvertisement() = default;

// Also runs for a placeholder that was never loaded. The comparison keeps the end of such an
// object from unregistering a different module that is in use.
TovAdvertisement::~TovAdvertisement() {
    TovAdvertisementSettings::OnSettingsUpdated().Remove(this, &TovAdvertisement::OnAdvertisementSettingsUpdated);
    if (S().instance == this) S().instance = nullptr;
}

// The result changes once a module has loaded. A reference or event handler taken earlier stays
// with the placeholder, because nothing here carries handlers over to the loaded module.
TovAdvertisement& TovAdvertisement::Instance() {
    auto& s = S();
    if (s.instance) return *s.instance;
    if (!s.placeholder) s.placeholder = std::make_unique<TovAdvertisement>();
    return *s.placeholder;
}

// Set-up is skipped when an initialized module is already registered, but the initialized event at
// the end is published on every call.
void TovAdvertisement::LoadAndInitializeModule() {
    auto& s = S();
    if (!s.instance || !s.instance->isInitialized) {
        Log("Initializing TovAdvertisement");
        if (auto* base = Base::TovBase::Instance()) {
            auto& record = base->RuntimeCoreData().advertisementInformationData;
            record.version = TovAdvertisementModuleVersion::ModuleVersion;
            record.apiVersion = TovAdvertisementModuleVersion::APIVersion;
        }
        s.instance = this;
        isInitialized = true;
        // Has to be true before the settings load: an update that says "off" calls Deactivate only
        // if advertising currently counts as enabled.
        advertisementEnabled = true;
        interstitialController = std::make_unique<InterstitialController>();
        bannerController = std::make_unique<BannerController>();
        ToggleInterstitialControllerEvents(true);
        // Subscribing comes before LoadSettings so that an update raised during the load is heard,
        // and after both controllers exist because the handler uses them unchecked.
        TovAdvertisementSettings::OnSettingsUpdated().Add(this, &TovAdvertisement::OnAdvertisementSettingsUpdated);
        TovAdvertisementSettings::LoadSettings();
        Log("TovAdvertisement Initialization Complete!");
    }
    TovBaseEventAggregator::GetEvent<Base::EventAggregator::OnModuleInitializedEvent>().Publish("TovAdvertisement");
}

// Only a showing interstitial counts. A visible banner does not make the module report itself as
// on screen.
bool TovAdvertisement::IsModuleOnScreen() const {
    return advertisementEnabled && interstitialController && interstitialController->IsShowingAd();
}

// Despite the name, this covers the banner controller as well. Each slot holds one callable, so
// switching on twice replaces the relay instead of doubling it. The relays capture this, which
// holds because the module owns the controllers.
void TovAdvertisement::ToggleInterstitialControllerEvents(bool on) {
    auto relay = [this, on](std::function<void()>& callback, engine::Event<> TovAdvertisement::*event,
                            std::function<void()> after = nullptr) {
        if (!on) {
            callback = nullptr;
            return;
        }
        // The module's own event is raised first and the framework-wide notice follows. When an
        // interstitial starts, for example, OnInterstitialAdStarted runs before
        // OnModuleOnScreenEvent is published with true.
        callback = [this, event, after] {
            (this->*event).Raise();
            if (after) after();
        };
    };
    auto onScreen = [](bool value) {
        return [value] {
            TovBaseEventAggregator::GetEvent<Base::EventAggregator::OnModuleOnScreenEvent>().Publish("TovAdvertisement", value);
        };
    };
    if (auto* c = interstitialController.get()) {
        relay(c->OnAdShowing, &TovAdvertisement::OnInterstitialAdStarted, onScreen(true));
        relay(c->OnAdFinished, &TovAdvertisement::OnInterstitialAdFinished, onScreen(false));
        relay(c->OnAdShowingFailed, &TovAdvertisement::OnInterstitialAdFailed);
        relay(c->OnAdRewardPending, &TovAdvertisement::OnInterstitialRewardPending);
        relay(c->OnAdRequestComplete, &TovAdvertisement::OnInterstitialAdRequestComplete);
        relay(c->OnAdRequestFailed, &TovAdvertisement::OnInterstitialAdRequestFailed);
    }
    if (auto* c = bannerController.get()) {
        relay(c->OnAdShowing, &TovAdvertisement::OnBannerShown);
        relay(c->OnAdFinished, &TovAdvertisement::OnBannerClosed);
        relay(c->OnAdShowingFailed, &TovAdvertisement::OnBannerShowningFailed);
        relay(c->OnAdRequestComplete, &TovAdvertisement::OnBannerRequestComplete);
        relay(c->OnAdRequestFailed, &TovAdvertisement::OnBannerRequestFailed);
    }
}

// Switching on clears and refills the relays, which a previous Deactivate may have removed, and
// only then refreshes the network lists, so that reports made during the refresh reach the game. A
// repeated "off" does nothing, and after a permanent disable every update is ignored.
void TovAdvertisement::OnAdvertisementSettingsUpdated(bool adsEnabled) {
    if (S().advertisementPermanentlyDisabled) return;
    if (adsEnabled) {
        advertisementEnabled = true;
        ToggleInterstitialControllerEvents(false);
        ToggleInterstitialControllerEvents(true);
        interstitialController->UpdatedUsableSDKs();
        bannerController->UpdatedUsableSDKs();
    } else if (advertisementEnabled) {
        Deactivate();
    }
}

// Relays are cut first, so whatever the controllers report while being disposed does not reach the
// game. The controller objects themselves stay, which lets a later settings update start them
// again. The null checks matter for a placeholder, which has no controllers until it is loaded.
void TovAdvertisement::Deactivate() {
    ToggleInterstitialControllerEvents(false);
    if (interstitialController) interstitialController->Dispose();
    if (bannerController) bannerController->Dispose();
    advertisementEnabled = false;
    Log("Deactivated Advertising!");
}

// The flag sits in the shared state and not in the object, so it applies to whichever module
// receives the next settings update. It lasts until the reset hook clears it; nothing here saves
// it.
void TovAdvertisement::PermanentlyDisableAdvertment() {
    if (S().advertisementPermanentlyDisabled) return;
    Deactivate();
    S().advertisementPermanentlyDisabled = true;
}

void TovAdvertisement::RequestNormalInterstitialAd() {
    if (advertisementEnabled && interstitialController) interstitialController->RequestAd(InterstitialType::Normal);
}
void TovAdvertisement::RequestRewardInterstitialAd() {
    if (advertisementEnabled && interstitialController) interstitialController->RequestAd(InterstitialType::Reward);
}
bool TovAdvertisement::HasInterstitialAd() const {
    return advertisementEnabled && interstitialController && interstitialController->HasInterstitialAd();
}
bool TovAdvertisement::HasRewardInterstitialAd() const {
    return advertisementEnabled && interstitialController && interstitialController->HasRewardAd();
}
// A closed gate yields an empty AdInfo, whose empty() returns true, so callers can test the result
// without asking first whether ads are enabled.
AdInfo TovAdvertisement::ShowInterstitialAd() {
    if (!advertisementEnabled || !interstitialController) return {};
    return interstitialController->ShowInterstitialAd();
}
void TovAdvertisement::RequestBanner() {
    if (advertisementEnabled && bannerController) bannerController->RequestBanner();
}
AdInfo TovAdvertisement::ShowBanner() {
    if (!advertisementEnabled || !bannerController) return {};
    return bannerController->ShowBanner();
}
void TovAdvertisement::HideBanner() {
    if (advertisementEnabled && bannerController) bannerController->HideBanner();
}
bool TovAdvertisement::HasBanner() const { return advertisementEnabled && bannerController && bannerController->HasBanner(); }

}  // namespace Tov::Advertisement
