/*
 * Takes one full-screen ad at a time from request to end, asking the networks in sdksToUse in turn
 * until one delivers. RequestAd starts the walk, RequestFrom asks one network, and the complete
 * and failed handlers end it or move it on. currentAdsControllerState guards this path, going from
 * None through RequestingAd, HasAd and ShowingAd back to None. The network, type and AdInfo of the
 * held ad are set together when the request completes.
 */
#include "ads/core/interstitial/InterstitialController.h"

#include "ads/core/interstitial/NetworkInterstitialManagers.h"
#include "ads/core/settings/TovAdvertisementSettings.h"

namespace Tov::Advertisement::Core::Interstitial {

// The callbacks given to the managers capture this, so they are removed while the object is still
// whole. A base destructor could not do it all, as virtual calls from there no longer reach this
// class's override.
InterstitialController::~InterstitialController() {
    for (auto& [type, manager] : sdkManagersDictionary) RegisterSDKManagerAdCallbacks(manager.get(), false);
}

// Each manager made here derives from InterstitialManager, and the static_casts elsewhere in this
// class rely on that. A type without an interstitial manager gives null.
std::unique_ptr<SDKManager> InterstitialController::CreateInstanceOfSDKManager(AdSDKType type) {
    switch (type) {
    case AdSDKType::VendorAds: return std::make_unique<VendorAdsInterstitialManager>();
    case AdSDKType::AdMob: return std::make_unique<AdMobInterstitialManager>();
    case AdSDKType::SuperAwesome: return std::make_unique<SuperAwesomeInterstitialManager>();
    default: return nullptr;
    }
}

std::vector<AdSDKType> InterstitialController::GetActiveSDKsToUseList() {
    return Settings::TovAdvertisementSettings::InterstitialSDKPriorityList();
}

// Adds the reward callback to the ones the base class handles. With on false, ToggleEvent ignores
// the receiver passed in and clears the callback.
void InterstitialController::RegisterSDKManagerAdCallbacks(SDKManager* manager, bool on) {
    AdsController::RegisterSDKManagerAdCallbacks(manager, on);
    if (auto* m = dynamic_cast<InterstitialManager*>(manager))
        Events::TovAdEventsHelper::ToggleEvent(m->InterstitialHasReward, Callback([this] { OnInterstitialHasReward(); }), on);
}

// The ready type keeps its old value after an ad ends, so it counts just while a network is
// recorded as ready.
bool InterstitialController::HasInterstitialAd() const {
    return currentSDKWithAdReadyToPlay != AdSDKType::None && currentInterstitialTypeReadyToShow == InterstitialType::Normal;
}

bool InterstitialController::HasRewardAd() const {
    return currentSDKWithAdReadyToPlay != AdSDKType::None && currentInterstitialTypeReadyToShow == InterstitialType::Reward;
}

void InterstitialController::RequestAd(InterstitialType type) {
    if (!adsEnabled) {
        PrintAdsDisabledMessage();
        return;
    }
    if (currentAdsControllerState == AdsControllerState::HasAd) {
        Log("Already Has Ad Waiting To Be Played From " + currentAdInfo.GetDebugString());
        SendAdRequestCompleteEvent();
        return;
    }
    // While a request is running or an ad is on screen, the call is dropped without an event.
    if (currentAdsControllerState != AdsControllerState::None) return;
    currentAdsControllerState = AdsControllerState::RequestingAd;
    currentInterstitialTypeBeingRequested = type;
    // A network may already hold a suitable ad, for instance one it loaded ahead when the last ad
    // closed. It is then used without a new request.
    for (auto& [network, manager] : sdkManagersDictionary) {
        if (static_cast<InterstitialManager*>(manager.get())->HasAd(type)) {
            // Must come before the handler, which copies this value into
            // currentSDKWithAdReadyToPlay.
            currentAdSdkRequestingAd = network;
            HandleOnAdRequestComplete();
            return;
        }
    }
    if (sdksToUse.empty()) {
        Log("No SDKs To Request Interstitials From.");
        // Nothing can answer: stay requestable once networks come back.
        currentAdsControllerState = AdsControllerState::None;
        SendAdRequestFailedEvent();
        return;
    }
    currentSDKRequestingAdIndex = 0;
    currentAdSdkRequestingAd = sdksToUse[0];
    Log("Will Try To Request Ad Of Type " + ToString(type) + " From " + ToString(currentAdSdkRequestingAd));
    RequestFrom(0);
}

// A network in the list without a manager counts as a failed one. The handler then calls back into
// RequestFrom with the next index, and this recursion ends when the list does.
void InterstitialController::RequestFrom(int index) {
    currentSDKRequestingAdIndex = index;
    currentAdSdkRequestingAd = sdksToUse[index];
    if (auto* manager = static_cast<InterstitialManager*>(GetSDKManager(currentAdSdkRequestingAd)))
        manager->RequestInterstitial(currentInterstitialTypeBeingRequested);
    else
        HandleOnAdRequestFailed();
}

void InterstitialController::HandleOnAdRequestComplete() {
    // Managers can report a load that nobody here waits for, such as one they started themselves;
    // outside RequestingAd it changes nothing.
    if (currentAdsControllerState != AdsControllerState::RequestingAd) return;
    currentAdsControllerState = AdsControllerState::HasAd;
    currentSDKWithAdReadyToPlay = currentAdSdkRequestingAd;
    currentInterstitialTypeReadyToShow = currentInterstitialTypeBeingRequested;
    currentAdInfo = AdInfo(ToString(currentSDKWithAdReadyToPlay), ToString(currentInterstitialTypeReadyToShow));
    Log("Interstitial Request Compelete " + currentAdInfo.GetDebugString());
    SendAdRequestCompleteEvent();
}

void InterstitialController::HandleOnAdRequestFailed() {
    if (currentAdsControllerState != AdsControllerState::RequestingAd) return;
    // With three networks, a failure at index 1 asks index 2; a failure there gives next = 3,
    // which is not below the size, so the state returns to None and the failure is reported once
    // for the whole walk.
    int next = currentSDKRequestingAdIndex + 1;
    if (next >= static_cast<int>(sdksToUse.size())) {
        currentSDKRequestingAdIndex = next;
        currentAdsControllerState = AdsControllerState::None;
        Log("Completely Failed To Request Ad Of Type " + ToString(currentInterstitialTypeBeingRequested));
        SendAdRequestFailedEvent();
        return;
    }
    Log("Failed To Request Ad Of Type " + ToString(currentInterstitialTypeBeingRequested) + ", Will Try To Request From " +
        ToString(sdksToUse[next]));
    RequestFrom(next);
}

AdInfo InterstitialController::ShowInterstitialAd() {
    if (!adsEnabled) {
        PrintAdsDisabledMessage();
    } else if (currentAdsControllerState == AdsControllerState::HasAd) {
        // A network may show and finish the ad within this call; the caller still learns
        // which ad went on screen (an ad that failed to show gives the empty record).
        AdInfo shown = currentAdInfo;
        // Reset before the manager runs, because HandleOnAdShowing may set it within the call. If
        // the network starts the ad later, the flag is still false on return, but currentAdInfo is
        // untouched and names the same ad.
        showingReported = false;
        if (auto* manager = static_cast<InterstitialManager*>(GetSDKManager(currentSDKWithAdReadyToPlay)))
            manager->ShowInterstitial(currentInterstitialTypeReadyToShow);
        else
            HandleOnAdShowingFailed();  // its network has left the list since it loaded
        if (showingReported) return shown;
    } else {
        Log("No Interstitials To Play.");
        SendAdShowingFailedEvent();
    }
    return currentAdInfo;
}

void InterstitialController::HandleOnAdShowing() {
    Log("Started Playing Interstitial " + currentAdInfo.GetDebugString());
    showingReported = true;
    currentAdsControllerState = AdsControllerState::ShowingAd;
    SendAdShowingEvent();
}

void InterstitialController::HandleOnAdFinished() {
    Log("Finished Playing Interstitial " + currentAdInfo.GetDebugString());
    // The record is cleared before the event, so that a receiver can request the next ad from
    // inside it.
    currentSDKWithAdReadyToPlay = AdSDKType::None;
    currentAdInfo = AdInfo();
    currentAdsControllerState = AdsControllerState::None;
    SendAdFinishedEvent();
}

void InterstitialController::HandleOnAdShowingFailed() {
    Log("Failed To Play " + currentAdInfo.GetDebugString());
    currentAdsControllerState = AdsControllerState::None;
    SendAdShowingFailedEvent();
    currentSDKWithAdReadyToPlay = AdSDKType::None;
    currentAdInfo = AdInfo();
    currentAdsControllerState = AdsControllerState::None;
}

void InterstitialController::OnInterstitialHasReward() {
    // Managers raise the reward before the finished event, so currentAdInfo still names the ad
    // here.
    Log("Reward Received From " + currentAdInfo.GetDebugString());
    Events::TovAdEventsHelper::InvokeAction(OnAdRewardPending);
}

}  // namespace Tov::Advertisement::Core::Interstitial
