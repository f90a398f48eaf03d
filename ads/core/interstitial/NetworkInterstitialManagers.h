/*
 * Puts three ad networks behind one InterstitialManager interface, so a caller initializes,
 * requests, asks HasAd and shows with an InterstitialType and never touches network objects. The
 * classes differ in the state they keep between those calls. The AdMob manager holds ad objects,
 * the VendorAds one holds placement names plus a check counter and a delayed-call handle, and the
 * SuperAwesome one holds a list of numeric ids with a current index and several flags. A small
 * component passes regained focus on as an event.
 */
#pragma once
// The interstitial managers of the three networks.
#include <memory>
#include <string>
#include <vector>

#include "ads/core/interstitial/InterstitialManager.h"
#include "ads/core/invoke/TovAdInvokeHelper.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "platform/ads/AdNetworks.h"

namespace Tov::Advertisement::Core::Interstitial {

class AdMobInterstitialManager : public InterstitialManager {
public:
    ~AdMobInterstitialManager() override;
    void Initialize() override;
    void Dispose() override;
    void RequestInterstitial(InterstitialType type) override;
    void ShowInterstitial(InterstitialType type) override;
    bool HasAd(InterstitialType type) override;

private:
    void DestroyInterstitial();
    void SubscribeReward(bool on);
    std::shared_ptr<platform::ads::AdMobInterstitial> normalInterstitialAd;
    // Unlike the shared pointer above, this plain pointer releases nothing when the manager is
    // destroyed, and it is null until assigned.
    platform::ads::AdMobRewardVideo* rewardAd = nullptr;
    InterstitialType currentInterstitialTypePlaying = InterstitialType::Normal;
    std::string appID, normalInterstitialAdUnitID, rewardAdUnitID;
    // Lets a callback hold a weak_ptr to this token instead of trusting a raw manager pointer. The
    // weak_ptr expires with the manager as long as the shared_ptr itself is not copied into the
    // callback.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

class VendorAdsInterstitialManager : public InterstitialManager {
public:
    static constexpr int MaxAdRequestChecks = 10;
    // Multiplied by MaxAdRequestChecks this gives 10 * 0.3 = 3.0, so changing either constant
    // changes that total.
    static constexpr float AdRequestCheckInterval = 0.3f;

    ~VendorAdsInterstitialManager() override;
    void Initialize() override;
    void Dispose() override;
    void RequestInterstitial(InterstitialType type) override;
    void ShowInterstitial(InterstitialType type) override;
    bool HasAd(InterstitialType type) override;

private:
    void CheckReady();
    // Reward selects "rewardedVideo"; any other type falls back to "video". The result refers to a
    // member, so it must not outlive the manager.
    const std::string& Placement(InterstitialType type) const {
        return type == InterstitialType::Reward ? rewardedVideoID : normalVideoID;
    }
    std::string rewardedVideoID = "rewardedVideo";
    std::string normalVideoID = "video";
    InterstitialType currentInterstitialType = InterstitialType::Normal;
    InterstitialType currentRequestedAdType = InterstitialType::Normal;
    int currentAdRequestCheckCount = 0;
    // Empty until a delayed call is stored. The handle names a single call, so overwriting it
    // loses the means to cancel the previous one.
    InvokeHelper::InvokeHandle adRequestEnumerator;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

// Raises OnApplicationFocused when the application regains focus.
class SuperAwesomeInterstialHelper : public engine::Component {
public:
    engine::Event<> OnApplicationFocused;
    static SuperAwesomeInterstialHelper* CreateInstance();
    void OnApplicationFocus(bool focused) override;
};

class SuperAwesomeInterstitialManager : public InterstitialManager {
public:
    ~SuperAwesomeInterstitialManager() override;
    void Initialize() override;
    void Dispose() override;
    void RequestInterstitial(InterstitialType type) override;
    void ShowInterstitial(InterstitialType type) override;
    bool HasAd(InterstitialType type) override;

    // Returns the live list rather than a copy, so a caller sees later changes and must not keep
    // the reference beyond the manager.
    const std::vector<int>& AdIDPriorityList() const { return adIDPriorityList; }
    void OnApplicationFocused();
    void OnEditorAdFinished(InterstitialEditorAd* editorAd) override;

private:
    void LoadPosition(int position);
    void OnEvent(platform::ads::SAKind* kind, int placementId, platform::ads::SAEvent event);
    void EndOfAd();
    platform::ads::SAKind& KindOf(int id) const;

    int currentAdIDRequestIndex = 0;
    bool isRequestingInterstitialAd = false;
    std::vector<int> adIDPriorityList;
    int currentLoadedInterstitialAdID = 0;
    int videoAdID = 0;
    InterstitialType lastInterstitialTypePlayed = InterstitialType::Normal;
    bool handledEndOfAd = false;
    bool isShowingAd = false;
    bool requestingReward = false;
    int playingAdID = 0;
    engine::Ref<SuperAwesomeInterstialHelper> saInterstialHelper;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tov::Advertisement::Core::Interstitial
