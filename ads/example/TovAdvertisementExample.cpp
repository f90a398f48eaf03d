/*
 * Drives the ad facade from buttons and shows what comes back in three text fields. Awake
 * subscribes and launches the framework; the launch and each settings update lead to Refresh,
 * which rewrites the info text and the priority list. The button handlers call TovAdvertisement,
 * whose events return through OnRequestComplete, OnAdStarted and OnRewardPending to update the ad
 * status, the play button and the reward count. The info text is kept in two parts, adsInfoString
 * and hadAdToPlayStatus, which ShowInfo joins.
 */
#include "ads/example/TovAdvertisementExample.h"

#include "ads/TovAdvertisement.h"
#include "ads/core/settings/TovAdvertisementSettings.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/core/TovBase.h"

namespace Tov::Advertisement::Example {

using Core::Settings::TovAdvertisementSettings;

void TovAdvertisementExample::describe(engine::ClassBuilder<TovAdvertisementExample>& b) {
    b.Handler("ShowInterstitialAd", &TovAdvertisementExample::ShowInterstitialAd);
    b.Handler("RequestNormalInterstitialAd", &TovAdvertisementExample::RequestNormalInterstitialAd);
    b.Handler("RequestRewardInterstitialAd", &TovAdvertisementExample::RequestRewardInterstitialAd);
    b.Handler("RequestBanner", &TovAdvertisementExample::RequestBanner);
    b.Handler("ShowBanner", &TovAdvertisementExample::ShowBanner);
    b.Handler("HideBanner", &TovAdvertisementExample::HideBanner);
}

void TovAdvertisementExample::Awake() {
    // The play button stays hidden until OnRequestComplete reports a loaded ad.
    if (engine::GameObject* button = playAdButton.Get())
        button->SetActive(false);
    // Both subscriptions come before the launch, so that an event raised while it runs is not
    // missed.
    TovAdvertisementSettings::OnSettingsUpdated().Add(this, &TovAdvertisementExample::OnSettingsUpdated);
    Base::TovBase::Instance()->OnUtilitiesAndModulesLaunched.Add(this, &TovAdvertisementExample::OnLaunched);
    Base::TovBase::Instance()->LaunchUtilitiesAndModules();
}

void TovAdvertisementExample::OnDestroy() {
    // Undoes the subscriptions of Awake and OnLaunched, so that no event calls into a destroyed
    // panel. The root is tested because it may already be null at teardown.
    TovAdvertisementSettings::OnSettingsUpdated().RemoveAll(this);
    if (Base::TovBase* root = Base::TovBase::Instance())
        root->OnUtilitiesAndModulesLaunched.RemoveAll(this);
    TovAdvertisement& ads = TovAdvertisement::Instance();
    ads.OnInterstitialRewardPending.RemoveAll(this);
    ads.OnInterstitialAdRequestComplete.RemoveAll(this);
    ads.OnInterstitialAdStarted.RemoveAll(this);
}

void TovAdvertisementExample::OnSettingsUpdated(bool adsEnabled) { Refresh(adsEnabled); }

void TovAdvertisementExample::OnLaunched() {
    TovAdvertisement& ads = TovAdvertisement::Instance();
    // Redraws on each launch, even when the subscriptions below already exist.
    Refresh(ads.AdvertisementEnabled());
    if (subscribedToAds_)
        return;  // a later launch keeps the one set of subscriptions
    // Without this flag a second launch would subscribe again and count each reward twice.
    subscribedToAds_ = true;
    ads.OnInterstitialRewardPending.Add(this, &TovAdvertisementExample::OnRewardPending);
    ads.OnInterstitialAdRequestComplete.Add(this, &TovAdvertisementExample::OnRequestComplete);
    ads.OnInterstitialAdStarted.Add(this, &TovAdvertisementExample::OnAdStarted);
}

void TovAdvertisementExample::Refresh(bool adsEnabled) {
    WriteInfo(adsEnabled);
    WritePriorityList(adsEnabled);
}

void TovAdvertisementExample::WriteInfo(bool adsEnabled) {
    // The string ends with an open label on purpose: ShowInfo appends "True" or "False" to it.
    adsInfoString = "Ads Info \n\nAPI Version: " + std::to_string(TovAdvertisement::APIVersion) +
                    "\nSegment: " + TovAdvertisementSettings::GetCurrentAdsRSSegment() +
                    "\nAds Enabled: " + (adsEnabled ? "True" : "False") + "\nHas Ad To Play: ";
    ShowInfo();
}

void TovAdvertisementExample::ShowInfo() {
    if (engine::Text* text = adsInfo.Get())
        text->SetText(adsInfoString + hadAdToPlayStatus);
}

void TovAdvertisementExample::WritePriorityList(bool adsEnabled) {
    std::string list = "Interstitial SDK Priority:\n\n";
    // With ads disabled just the heading is written, which also wipes a list shown earlier.
    if (adsEnabled) {
        int position = 1;
        // Positions start at 1 and follow the priority order, so two networks give a line starting
        // "1. " and then one starting "2. ".
        for (AdSDKType type : TovAdvertisementSettings::InterstitialSDKPriorityList())
            list += std::to_string(position++) + ". " + Advertisement::ToString(type) + "\n";
    }
    if (engine::Text* text = adPriorityListText.Get())
        text->SetText(list);
}

void TovAdvertisementExample::OnRewardPending() {
    // The count goes up even when no text field is set to show it.
    ++totalRewards;
    if (engine::Text* text = rewardsCountText.Get())
        text->SetText("Rewards Count: " + std::to_string(totalRewards));
}

void TovAdvertisementExample::OnRequestComplete() {
    if (engine::GameObject* button = playAdButton.Get())
        button->SetActive(true);
    // Only the status half changes, so the stored adsInfoString is reused without asking the
    // settings again.
    hadAdToPlayStatus = "True";
    ShowInfo();
}

void TovAdvertisementExample::OnAdStarted() {
    hadAdToPlayStatus = "False";
    ShowInfo();
}

void TovAdvertisementExample::ShowInterstitialAd() {
    // Hidden before the show, so that one loaded ad is not asked for twice; the next completed
    // request brings the button back.
    if (engine::GameObject* button = playAdButton.Get())
        button->SetActive(false);
    TovAdvertisement::Instance().ShowInterstitialAd();
}
void TovAdvertisementExample::RequestNormalInterstitialAd() { TovAdvertisement::Instance().RequestNormalInterstitialAd(); }
void TovAdvertisementExample::RequestRewardInterstitialAd() { TovAdvertisement::Instance().RequestRewardInterstitialAd(); }
void TovAdvertisementExample::RequestBanner() { TovAdvertisement::Instance().RequestBanner(); }
void TovAdvertisementExample::ShowBanner() { TovAdvertisement::Instance().ShowBanner(); }
void TovAdvertisementExample::HideBanner() { TovAdvertisement::Instance().HideBanner(); }

}  // namespace Tov::Advertisement::Example
