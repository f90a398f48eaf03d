/*
 * Declares the controller that callers use to request and show interstitials, while the protected
 * overrides receive what the network managers report.
 */
#pragma once
#include "ads/core/AdsController.h"
#include "ads/core/interstitial/InterstitialManager.h"

namespace Tov::Advertisement::Core::Interstitial {

class InterstitialController : public AdsController {
public:
    // Raised when a network grants the reward, ahead of the ad's finished event.
    Callback OnAdRewardPending;

    ~InterstitialController() override;
    void RequestAd(InterstitialType interstitialTypeToRequest);
    AdInfo ShowInterstitialAd();
    bool HasInterstitialAd() const;
    bool HasRewardAd() const;

protected:
    std::unique_ptr<SDKManager> CreateInstanceOfSDKManager(AdSDKType type) override;
    std::vector<AdSDKType> GetActiveSDKsToUseList() override;
    void RegisterSDKManagerAdCallbacks(SDKManager* manager, bool registerCallbacks) override;
    void HandleOnAdShowing() override;
    void HandleOnAdShowingFailed() override;
    void HandleOnAdFinished() override;
    void HandleOnAdRequestComplete() override;
    void HandleOnAdRequestFailed() override;
    void OnInterstitialHasReward();
    const char* ClassName() const override { return "InterstitialController"; }

private:
    void RequestFrom(int index);
    InterstitialType currentInterstitialTypeBeingRequested = InterstitialType::Normal;
    // Copied from the requested type when a request completes, so it describes the ad being held.
    InterstitialType currentInterstitialTypeReadyToShow = InterstitialType::Normal;
    // Tells ShowInterstitialAd whether the ad started during its own call, even if it has also
    // finished by then.
    bool showingReported = false;
};

}  // namespace Tov::Advertisement::Core::Interstitial
