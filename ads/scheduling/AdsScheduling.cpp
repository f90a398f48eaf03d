/*
 * Schedules interstitials and banners with timers, on top of a facade that requests and shows
 * them. AdsController holds one timing handler and one playback handler in a static State;
 * InitializeAds must succeed before StartAds has any effect. Timing comes first from PlayerPrefs,
 * then once from the remote settings, and reaches the playback handler through SetTimeData.
 * Playback is a loop of request, completion event, show and timer: the flags say whether a
 * completed request may be shown, and the handles let a stop cancel what is pending.
 */
#include "ads/scheduling/AdsScheduling.h"

#include <charconv>
#include <cmath>

#include "ads/TovAdvertisement.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "framework/core/TovBase.h"
#include "framework/core/TovLogger.h"
#include "platform/ads/RemoteSettings.h"

using Tov::Advertisement::TovAdvertisement;
using Tov::Advertisement::Core::InvokeHelper::TovAdInvokeHelper;

namespace {

// Gives the shortest text that reads back as the same float, always with a point as decimal mark,
// so 300 becomes "300" and 0.5 becomes "0.5". That keeps the JSON short and independent of the
// locale.
std::string Shortest(float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

const char* Flag(bool b) { return b ? "True" : "False"; }

// One timing value in seconds: its key in the remote settings, its key in PlayerPrefs and the
// default used when neither gives a usable number.
struct TimingKey {
    const char* remote;
    const char* cached;
    float fallback;
};
constexpr TimingKey kInterstitialCoolDown{"AdsInterstitialCoolDownTime", "CachedInterstitialCoolDownTime", 300};
constexpr TimingKey kBannerLife{"AdsBannerLifeTime", "CachedBannerLifeTime", 90};
constexpr TimingKey kBannerCoolDown{"AdsBannerCoolDownTime", "CachedBannerCoolDownTime", 180};
constexpr TimingKey kBannerRotation{"AdsBannerRotationTime", "CachedBannerRotationTime", 30};

// A time of 0, below 0, NaN or infinite would re-arm at once or never: use the default.
float Sane(float value, float fallback) { return std::isfinite(value) && value > 0.0f ? value : fallback; }

// Owns both handlers; the pointers that AdsController hands out are borrowed from here.
struct State {
    std::unique_ptr<AdsPlaybackHandler> adsPlaybackHandler;
    std::unique_ptr<AdsRemoteSettingsTimeDataHandler> adsRemoteSettingsTimeDataHandler;
    bool isInitialized = false;
};

State& S() {
    static State state;
    static const bool registered = [] {
        // Registered once, on the first use of S(). The callback assigns a fresh State, which
        // frees both handlers and clears isInitialized, so that InitializeAds can build them
        // again.
        engine::ResetRegistry::Add([] { S() = State{}; });
        return true;
    }();
    (void)registered;
    return state;
}

}  // namespace

std::string AdsRemoteSettingsTimeData::ToJson() const {
    return "{\"InterstitialCoolDownTime\":" + Shortest(InterstitialCoolDownTime) + ",\"BannerLifeTime\":" +
           Shortest(BannerLifeTime) + ",\"BannerCoolDownTime\":" + Shortest(BannerCoolDownTime) +
           ",\"BannerRotationTime\":" + Shortest(BannerRotationTime) + "}";
}

// ---- timing ----
AdsRemoteSettingsTimeDataHandler::AdsRemoteSettingsTimeDataHandler() {
    // Cached values are checked like remote ones, so a stored 0 for the banner life becomes 90.
    auto read = [](const TimingKey& k) { return Sane(engine::PlayerPrefs::GetFloat(k.cached, k.fallback), k.fallback); };
    currentSettingsTimeData = AdsRemoteSettingsTimeData(read(kInterstitialCoolDown), read(kBannerLife), read(kBannerCoolDown),
                                                        read(kBannerRotation));
    engine::Debug::Log("AdsRemoteSettings LoadCachedRemoteSettingsTimeData " + currentSettingsTimeData.ToJson());
}

// A listener still registered with the service is not removed here. It finds alive expired and
// returns before it touches this object.
AdsRemoteSettingsTimeDataHandler::~AdsRemoteSettingsTimeDataHandler() = default;

// Despite its name this also does the loading. If the interstitial key is present, all four values
// are read at once; otherwise a listener is added, at most one at a time, and the result is false.
// That one key stands for the whole set.
bool AdsRemoteSettingsTimeDataHandler::IsLoaded() {
    auto& service = platform::RemoteSettings::Service();
    if (service.HasKey(kInterstitialCoolDown.remote)) {
        ReadRemote();
        return true;
    }
    if (!listenerId && !taken)
        listenerId = service.AddUpdatedListener([this, weak = std::weak_ptr<bool>(alive)] {
            if (!weak.expired()) ReadRemote();
        });
    return false;
}

void AdsRemoteSettingsTimeDataHandler::ReadRemote() {
    // Set before anything else, so that a nested or later update cannot read the values and raise
    // the event again.
    if (taken) return;  // only the first update of a run
    taken = true;
    auto& service = platform::RemoteSettings::Service();
    // The service is given the built-in default for a missing key, not the cached value, so a
    // remote set lacking one key resets that time to its default.
    auto read = [&](const TimingKey& k) { return Sane(service.GetFloat(k.remote, k.fallback), k.fallback); };
    AdsRemoteSettingsTimeData data(read(kInterstitialCoolDown), read(kBannerLife), read(kBannerCoolDown), read(kBannerRotation));
    if (listenerId) service.RemoveUpdatedListener(listenerId);
    listenerId = 0;
    // Stored and cached before the event is raised, so that a subscriber sees the new times here
    // as well as in its argument.
    currentSettingsTimeData = data;
    engine::PlayerPrefs::SetFloat(kInterstitialCoolDown.cached, data.InterstitialCoolDownTime);
    engine::PlayerPrefs::SetFloat(kBannerLife.cached, data.BannerLifeTime);
    engine::PlayerPrefs::SetFloat(kBannerCoolDown.cached, data.BannerCoolDownTime);
    engine::PlayerPrefs::SetFloat(kBannerRotation.cached, data.BannerRotationTime);
    engine::Debug::Log("AdsRemoteSettings CachedRemoteSettingsTimeData " + data.ToJson());
    OnRemoteSettingsLoaded.Raise(data);
}

// ---- playback ----
AdsPlaybackHandler::~AdsPlaybackHandler() {
    *alive = false;
    // The facade's events were given this object, so they must let go of it before it is freed.
    // Pending timers are stopped by the weak pointer they hold.
    Subscribe(false);
}

void AdsPlaybackHandler::Log(const std::string& text) const { TovLogger::Log(LogTag + text); }

// Checks the values again because a caller can pass any numbers. New times apply to timers armed
// from now on; one already running keeps the delay it was started with.
void AdsPlaybackHandler::SetTimeData(const AdsRemoteSettingsTimeData& d) {
    InterstitialCoolDownTime = Sane(d.InterstitialCoolDownTime, kInterstitialCoolDown.fallback);
    BannerLifeTime = Sane(d.BannerLifeTime, kBannerLife.fallback);
    BannerCoolDownTime = Sane(d.BannerCoolDownTime, kBannerCoolDown.fallback);
    BannerRotationTime = Sane(d.BannerRotationTime, kBannerRotation.fallback);
}

// Runs a method of this object after the given seconds. The callback holds a weak pointer to
// alive, so a timer that outlasts the handler does nothing. The returned handle must be kept for
// Cancel to reach the timer.
AdsPlaybackHandler::Handle AdsPlaybackHandler::Arm(void (AdsPlaybackHandler::*method)(), float seconds) {
    return TovAdInvokeHelper::Invoke(
        [this, method, weak = std::weak_ptr<bool>(alive)] {
            if (!weak.expired()) (this->*method)();
        },
        seconds);
}

void AdsPlaybackHandler::Cancel(Handle& handle) { TovAdInvokeHelper::CancelInvoke(handle); }

void AdsPlaybackHandler::Subscribe(bool on) {
    auto& ads = TovAdvertisement::Instance();
    // Removing first makes a repeated Subscribe(true) harmless: without it each event would call
    // its handler twice.
    ads.OnInterstitialAdRequestComplete.Remove(this, &AdsPlaybackHandler::OnInterstitialRequestComplete);
    ads.OnInterstitialAdRequestFailed.Remove(this, &AdsPlaybackHandler::OnInterstitialRequestFailed);
    ads.OnBannerRequestComplete.Remove(this, &AdsPlaybackHandler::OnBannerRequestComplete);
    ads.OnBannerRequestFailed.Remove(this, &AdsPlaybackHandler::OnBannerRequestFailed);
    if (!on) return;
    // Only the interstitial events are added here; Initialize adds the banner ones, while the
    // removal above covers both kinds.
    ads.OnInterstitialAdRequestComplete.Add(this, &AdsPlaybackHandler::OnInterstitialRequestComplete);
    ads.OnInterstitialAdRequestFailed.Add(this, &AdsPlaybackHandler::OnInterstitialRequestFailed);
}

void AdsPlaybackHandler::Initialize() {
    adsEnabled = true;
    Subscribe(true);
    LoadInterstitial();
    auto& ads = TovAdvertisement::Instance();
    // The banner handlers are in place before the first banner request, so that even an answer
    // given during the call is heard.
    ads.OnBannerRequestComplete.Add(this, &AdsPlaybackHandler::OnBannerRequestComplete);
    ads.OnBannerRequestFailed.Add(this, &AdsPlaybackHandler::OnBannerRequestFailed);
    LoadNewBanner();
}

void AdsPlaybackHandler::LoadInterstitial() {
    if (!adsEnabled) return;
    Log("Requesting Interstitial Ad!");
    TovAdvertisement::Instance().RequestNormalInterstitialAd();
}

void AdsPlaybackHandler::ShowInterstitial() {
    // When the cool-down timer made this call its handle is spent, so it is dropped.
    interstitialCoolDownEnumerator = {};
    if (!adsEnabled) return;
    Log("Trying To Show An Interstitial Ad!");
    auto info = TovAdvertisement::Instance().ShowInterstitialAd();
    if (info.empty()) {
        Log("Failed To Show Interstitial Ad!");
        // Set before the request, since OnInterstitialRequestComplete uses it to decide whether to
        // come back here. An empty info means that nothing was shown, so no cool-down starts.
        waitingToShowInterstitial = true;
        LoadInterstitial();
        return;
    }
    Cancel(interstitialCoolDownEnumerator);
    // The cool-down counts from the show, not from the moment the ad closes: with 300, the next
    // attempt comes 300 seconds after this one.
    interstitialCoolDownEnumerator = Arm(&AdsPlaybackHandler::ShowInterstitial, InterstitialCoolDownTime);
}

void AdsPlaybackHandler::OnInterstitialRequestComplete() {
    Log(std::string("Requesting Complete! ") + Flag(waitingToShowInterstitial));
    if (waitingToShowInterstitial) {
        // Cleared before the show, because a failed show sets it again; clearing it afterwards
        // would lose that wish. When the flag is off, the loaded ad simply waits for the next
        // ShowInterstitial.
        waitingToShowInterstitial = false;
        ShowInterstitial();
    }
}

void AdsPlaybackHandler::OnInterstitialRequestFailed() {
    Log("Requesting Normal Interstitial Ad!");
    // Replaces a retry already waiting, so that several failures in a row leave one request
    // pending, 5 seconds after the last of them.
    Cancel(interstitialRequestEnumerator);
    interstitialRequestEnumerator = TovAdInvokeHelper::Invoke(
        [weak = std::weak_ptr<bool>(alive)] {
            if (!weak.expired()) TovAdvertisement::Instance().RequestNormalInterstitialAd();
        },
        FailedAdRequestRetryDelay);
}

void AdsPlaybackHandler::LoadNewBanner() {
    Log("Requesting Banner!");
    TovAdvertisement::Instance().RequestBanner();
}

void AdsPlaybackHandler::PlayBannerAd() {
    if (!adsEnabled) return;
    auto& ads = TovAdvertisement::Instance();
    Log(std::string("Play Banner Ad! can show banner") + Flag(canShowBanner));
    bool has = ads.HasBanner();
    Log(std::string("Play Banner Ad! ") + Flag(has));
    // Starts a banner period with two timers. With the defaults the banner changes at 30 and 60
    // seconds and closes at 90; after a cool-down of 180 the next request goes out at 270. If
    // nothing can be shown, a request is made and OnBannerRequestComplete continues from there.
    if (canShowBanner && has) {
        ads.ShowBanner();
        Cancel(rotateBannerEnumerator);
        Cancel(stopBannerEnumerator);
        rotateBannerEnumerator = Arm(&AdsPlaybackHandler::ChangeBanner, BannerRotationTime);
        stopBannerEnumerator = Arm(&AdsPlaybackHandler::CloseBannersAndCoolDown, BannerLifeTime);
    } else {
        LoadNewBanner();
    }
}

void AdsPlaybackHandler::OnBannerRequestComplete() {
    Log(std::string("Request Complete! Has Banner ") + Flag(TovAdvertisement::Instance().HasBanner()));
    // Until StartAds sets bannerPlaybackActive, and during a cool-down, a loaded banner is kept
    // but not shown.
    if (!bannerPlaybackActive || !canShowBanner) return;
    // A pending change belongs to a period already running, so ChangeBanner leaves the life timer
    // alone; otherwise PlayBannerAd starts a new period.
    if (!waitingToPlayBanner) {
        PlayBannerAd();
    } else {
        waitingToPlayBanner = false;
        ChangeBanner();
    }
}

void AdsPlaybackHandler::ChangeBanner() {
    auto& ads = TovAdvertisement::Instance();
    bool has = ads.HasBanner();
    Log(std::string("Chaging Banner! Has Banner ") + Flag(has));
    if (!has) {
        // No rotation timer is armed here: the completed request resumes the rotation through this
        // flag.
        waitingToPlayBanner = true;
        LoadNewBanner();
        return;
    }
    ads.ShowBanner();
    Cancel(rotateBannerEnumerator);
    rotateBannerEnumerator = Arm(&AdsPlaybackHandler::ChangeBanner, BannerRotationTime);
}

void AdsPlaybackHandler::OnBannerRequestFailed() {
    Log("Request Fail!");
    Cancel(bannerRequestEnumerator);
    bannerRequestEnumerator = Arm(&AdsPlaybackHandler::LoadNewBanner, FailedAdRequestRetryDelay);
}

void AdsPlaybackHandler::CloseBannersAndCoolDown() {
    // This timer has just fired, so its handle is dropped before StopBannerPlayback cancels the
    // rest.
    stopBannerEnumerator = {};
    Log("Banner Cooldown started For " + Shortest(BannerCoolDownTime) + " seconds.");
    StopBannerPlayback();
    Cancel(bannerCooldownEnumerator);
    bannerCooldownEnumerator = Arm(&AdsPlaybackHandler::OnCoolDownComplete, BannerCoolDownTime);
    // A retry left over from a failed request would otherwise load a banner in the middle of the
    // cool-down.
    Cancel(bannerRequestEnumerator);
}

void AdsPlaybackHandler::OnCoolDownComplete() {
    bannerCooldownEnumerator = {};
    Log("Banner CoolDown Complete!");
    // Must be set before the request, or its completion would be ignored. If the scene has stopped
    // its ads meanwhile, bannerPlaybackActive is false and the banner is loaded but not shown.
    canShowBanner = true;
    LoadNewBanner();
}

void AdsPlaybackHandler::StopBannerPlayback() {
    canShowBanner = false;
    // A change pending from the stopped period must not swallow the next period's start.
    waitingToPlayBanner = false;
    Cancel(stopBannerEnumerator);
    Cancel(rotateBannerEnumerator);
    Log("Hide Banner");
    TovAdvertisement::Instance().HideBanner();
}

void AdsPlaybackHandler::StopInterstitialPlayback() {
    Log("Stop Interstitial");
    waitingToShowInterstitial = false;
    Cancel(interstitialCoolDownEnumerator);
    Cancel(interstitialRequestEnumerator);
}

void AdsPlaybackHandler::StopCurrentAds() {
    // Cleared first, so that a banner request answered later does not bring a banner back. Unlike
    // DeactivateAds this keeps adsEnabled and the subscriptions, so StartAds can resume.
    bannerPlaybackActive = false;
    StopBannerPlayback();
    StopInterstitialPlayback();
}

void AdsPlaybackHandler::ActivateBanners() {
    // Gives permission without showing anything; the next completed request or PlayBannerAd call
    // acts on it.
    bannerPlaybackActive = adsEnabled;
    canShowBanner = true;
}

void AdsPlaybackHandler::DeactivateAds() {
    adsEnabled = false;
    Subscribe(false);
    StopBannerPlayback();
    Cancel(bannerCooldownEnumerator);
    Cancel(interstitialCoolDownEnumerator);
    Log("Deactivating Ads!");
}

// ---- entry points ----
void AdsController::InitializeAds() {
    auto& s = S();
    if (s.isInitialized) return;
    auto* base = Tov::Base::TovBase::Instance();
    // Returns without setting isInitialized, so that a later call can try again once the framework
    // is up and ads are enabled.
    if (!base || !base->RuntimeCoreData().advertisementInformationData.enabled) return;
    s.isInitialized = true;
    s.adsPlaybackHandler = std::make_unique<AdsPlaybackHandler>();
    s.adsRemoteSettingsTimeDataHandler = std::make_unique<AdsRemoteSettingsTimeDataHandler>();
    auto* playback = s.adsPlaybackHandler.get();
    auto* timing = s.adsRemoteSettingsTimeDataHandler.get();
    // Cached times go in first, so that playback has usable values even if the remote ones come
    // late or not at all.
    playback->SetTimeData(timing->currentSettingsTimeData);
    if (timing->IsLoaded()) {
        playback->SetTimeData(timing->currentSettingsTimeData);
    } else {
        timing->OnRemoteSettingsLoaded.Add(timing, "playback", [timing](AdsRemoteSettingsTimeData data) {
            // Looks the playback handler up again instead of capturing it, so a handler that is
            // gone by then is skipped. The subscription is removed after its first use.
            if (auto* handler = S().adsPlaybackHandler.get()) handler->SetTimeData(data);
            timing->OnRemoteSettingsLoaded.Remove(timing, "playback");
        });
    }
    playback->Initialize();
}

void AdsController::StartAds() {
    auto* h = S().adsPlaybackHandler.get();
    if (!h) return;
    // Both flags are set before PlayBannerAd, which tests canShowBanner; if it has to request a
    // banner, the completion handler tests both.
    h->bannerPlaybackActive = h->adsEnabled;
    h->canShowBanner = true;
    h->PlayBannerAd();
    h->ShowInterstitial();
}

void AdsController::StopCurrentAds() {
    auto* h = S().adsPlaybackHandler.get();
    if (!h) return;
    h->StopCurrentAds();
}

// Null until InitializeAds has succeeded, and invalid after a reset, so callers should not store
// it.
AdsPlaybackHandler* AdsController::PlaybackHandler() { return S().adsPlaybackHandler.get(); }
AdsRemoteSettingsTimeDataHandler* AdsController::TimeDataHandler() { return S().adsRemoteSettingsTimeDataHandler.get(); }

void AdsSceneHandler::Awake() { AdsController::StartAds(); }
void AdsSceneHandler::OnDestroy() { AdsController::StopCurrentAds(); }
