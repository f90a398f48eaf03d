#pragma once
// A demo panel that exercises the ad facade by hand: it launches the framework, shows the
// settings and the interstitial priority list, and has buttons for every facade operation.
// No scene of the game carries it.
#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace Tov::Advertisement::Example {

class TovAdvertisementExample : public engine::Behaviour {
public:
    engine::Ref<engine::Text> adPriorityListText;
    engine::Ref<engine::Text> rewardsCountText;
    engine::Ref<engine::Text> adsInfo;
    engine::Ref<engine::GameObject> playAdButton;
    int totalRewards = 0;
    std::string hadAdToPlayStatus = "False";
    std::string adsInfoString;

    // Button handlers.
    void ShowInterstitialAd();
    void RequestNormalInterstitialAd();
    void RequestRewardInterstitialAd();
    void RequestBanner();
    void ShowBanner();
    void HideBanner();

    void Awake() override;
    void OnDestroy() override;
    static void describe(engine::ClassBuilder<TovAdvertisementExample>& b);

private:
    void OnSettingsUpdated(bool adsEnabled);
    void OnLaunched();
    void OnRewardPending();
    void OnRequestComplete();
    void OnAdStarted();
    void Refresh(bool adsEnabled);
    void WriteInfo(bool adsEnabled);
    void WritePriorityList(bool adsEnabled);
    void ShowInfo();
    bool subscribedToAds_ = false;
};

}  // namespace Tov::Advertisement::Example
