/*
 * Declares the pieces of ad scheduling: a set of times, the handler that loads them, the handler
 * that plays ads by them, and the entry points that own both. AdsController connects the two
 * handlers, which do not know each other, by copying times from one to the other. AdsSceneHandler
 * turns the life of a scene into start and stop calls. Both handlers hand out callbacks that refer
 * to themselves and guard them with a weak pointer to their alive member.
 */
#pragma once
// The game's side of advertising: when interstitials and banners appear. The module only
// requests and shows; these classes decide, on game time, in scenes that carry an
// AdsSceneHandler.
#include <memory>
#include <string>

#include "ads/core/invoke/TovAdInvokeHelper.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

// All four times are in seconds, and the defaults equal the fallbacks used for missing or unusable
// settings.
struct AdsRemoteSettingsTimeData {
    float InterstitialCoolDownTime = 300;
    float BannerLifeTime = 90;
    float BannerCoolDownTime = 180;
    float BannerRotationTime = 30;
    AdsRemoteSettingsTimeData() = default;
    AdsRemoteSettingsTimeData(float interstitialCoolDown, float bannerLife, float bannerCoolDown, float bannerRotation)
        : InterstitialCoolDownTime(interstitialCoolDown), BannerLifeTime(bannerLife), BannerCoolDownTime(bannerCoolDown),
          BannerRotationTime(bannerRotation) {}
    std::string ToJson() const;
};

class AdsRemoteSettingsTimeDataHandler {
public:
    // Raised at most once per handler, and not for the cached times. A subscriber added after the
    // remote values were taken hears nothing, so call IsLoaded first.
    engine::Event<AdsRemoteSettingsTimeData> OnRemoteSettingsLoaded;

    AdsRemoteSettingsTimeDataHandler();  // loads the cached timing
    ~AdsRemoteSettingsTimeDataHandler();
    AdsRemoteSettingsTimeDataHandler(const AdsRemoteSettingsTimeDataHandler&) = delete;
    AdsRemoteSettingsTimeDataHandler& operator=(const AdsRemoteSettingsTimeDataHandler&) = delete;

    // May read the remote values or start listening for them, so it is more than a query.
    bool IsLoaded();
    const AdsRemoteSettingsTimeData& GetCurrentRemoteSettingsTimeData() const { return currentSettingsTimeData; }
    AdsRemoteSettingsTimeData currentSettingsTimeData;

private:
    void ReadRemote();
    // 0 means that no listener is registered.
    int listenerId = 0;
    bool taken = false;
    // Callbacks test whether this pointer still exists, not the bool it holds.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

class AdsPlaybackHandler {
public:
    static constexpr float FailedAdRequestRetryDelay = 5.0f;
    const std::string LogTag = "AdsPlaybackHandler ";

    // Copies made by SetTimeData, in seconds, read at the moment a timer is armed.
    float InterstitialCoolDownTime = 300, BannerLifeTime = 90, BannerCoolDownTime = 180, BannerRotationTime = 30;

    ~AdsPlaybackHandler();
    void SetTimeData(const AdsRemoteSettingsTimeData& data);
    void Initialize();

    void ShowInterstitial();
    void LoadInterstitial();
    void PlayBannerAd();
    void LoadNewBanner();
    void ChangeBanner();
    void CloseBannersAndCoolDown();
    void OnCoolDownComplete();
    void StopBannerPlayback();
    void StopInterstitialPlayback();
    void StopCurrentAds();
    void ActivateBanners();
    void DeactivateAds();

    // Gate for showing and for interstitial requests; false after DeactivateAds until Initialize
    // runs again.
    bool adsEnabled = true;
    bool bannerPlaybackActive = false;
    // A rotation found no banner, and the next completed request should finish it.
    bool waitingToPlayBanner = false;
    // False from StopBannerPlayback until the cool-down ends, StartAds runs or ActivateBanners is
    // called.
    bool canShowBanner = true;
    bool waitingToShowInterstitial = false;

private:
    using Handle = Tov::Advertisement::Core::InvokeHelper::InvokeHandle;
    void Log(const std::string& text) const;
    Handle Arm(void (AdsPlaybackHandler::*method)(), float seconds);
    void OnInterstitialRequestComplete();
    void OnInterstitialRequestFailed();
    void OnBannerRequestComplete();
    void OnBannerRequestFailed();
    void Subscribe(bool on);
    void Cancel(Handle& handle);

    // One handle per kind of timer. Cancel the old one before arming anew, or two timers of a kind
    // would run.
    Handle stopBannerEnumerator, rotateBannerEnumerator, bannerCooldownEnumerator, interstitialCoolDownEnumerator,
        interstitialRequestEnumerator, bannerRequestEnumerator;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

class AdsController {
public:
    static void InitializeAds();
    static void StartAds();
    static void StopCurrentAds();
    static AdsPlaybackHandler* PlaybackHandler();
    static AdsRemoteSettingsTimeDataHandler* TimeDataHandler();
};

// In scenes that show ads: starts them when created and stops them when destroyed.
class AdsSceneHandler : public engine::Component {
public:
    void Awake() override;
    void OnDestroy() override;
};
