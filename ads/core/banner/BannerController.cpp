/*
 * Runs the request and show cycle for banners. A request walks the priority list, with each
 * failure moving on to the next network, until one succeeds or the list ends. Success records the
 * network as ready, and ShowBanner uses that record up. The controller state works as a latch:
 * request results are ignored unless a request is running.
 */
#include "ads/core/banner/BannerController.h"

#include "ads/core/banner/SuperAwesomeBannerManager.h"
#include "ads/core/settings/TovAdvertisementSettings.h"

namespace Tov::Advertisement::Core::Banner {

// Other networks get no manager here, so a request passes over them as immediate failures.
std::unique_ptr<SDKManager> BannerController::CreateInstanceOfSDKManager(AdSDKType type) {
    if (type == AdSDKType::SuperAwesome) return std::make_unique<SuperAwesomeBannerManager>();
    return nullptr;
}

std::vector<AdSDKType> BannerController::GetActiveSDKsToUseList() {
    return Settings::TovAdvertisementSettings::BannerSDKPriorityList();
}

// The static casts in this class rely on the factory above, which must create nothing but banner
// managers.
bool BannerController::HasBanner() const {
    for (auto& [type, manager] : sdkManagersDictionary)
        if (static_cast<BannerManager*>(manager.get())->HasBanner()) return true;
    return false;
}

void BannerController::RequestBanner() {
    if (!adsEnabled) {
        PrintAdsDisabledMessage();
        return;
    }
    if (currentAdsControllerState == AdsControllerState::RequestingAd) return;
    // Set before the loop because HandleOnAdRequestComplete ignores reports in any other state,
    // including the direct call below.
    currentAdsControllerState = AdsControllerState::RequestingAd;
    // A banner already held by a manager completes the request at once, without asking a network
    // again.
    for (auto& [network, manager] : sdkManagersDictionary) {
        if (static_cast<BannerManager*>(manager.get())->HasBanner()) {
            currentAdSdkRequestingAd = network;
            HandleOnAdRequestComplete();
            return;
        }
    }
    if (sdksToUse.empty()) {
        Log("No SDKs To Request Banners From.");
        currentAdsControllerState = AdsControllerState::None;
        SendAdRequestFailedEvent();
        return;
    }
    Log("Will Try To Request Banner From " + ToString(sdksToUse[0]));
    RequestFrom(0);
}

// Index and network are stored before the manager is asked, since it may answer within the call
// and the handlers read both. The index must lie inside sdksToUse.
void BannerController::RequestFrom(int index) {
    currentSDKRequestingAdIndex = index;
    currentAdSdkRequestingAd = sdksToUse[index];
    if (auto* manager = static_cast<BannerManager*>(GetSDKManager(currentAdSdkRequestingAd)))
        manager->RequestBanner();
    else
        HandleOnAdRequestFailed();
}

// The state check drops late or repeated reports, so one request completes at most once.
void BannerController::HandleOnAdRequestComplete() {
    if (currentAdsControllerState != AdsControllerState::RequestingAd) return;
    currentAdsControllerState = AdsControllerState::HasAd;
    currentSDKWithAdReadyToPlay = currentAdSdkRequestingAd;
    currentAdInfo = AdInfo(ToString(currentSDKWithAdReadyToPlay), AdInfoAdType);
    Log("Banner Request Compelete " + ToString(currentSDKWithAdReadyToPlay));
    SendAdRequestCompleteEvent();
}

// With two networks, a failure at index 0 gives next = 1 and asks the second; its failure gives
// next = 2, which ends the walk. Listeners hear one failure for the whole walk, not one per
// network.
void BannerController::HandleOnAdRequestFailed() {
    if (currentAdsControllerState != AdsControllerState::RequestingAd) return;
    int next = currentSDKRequestingAdIndex + 1;
    if (next >= static_cast<int>(sdksToUse.size())) {
        currentSDKRequestingAdIndex = next;
        // Back to None before the event goes out, so a listener can start a new request straight
        // away.
        currentAdsControllerState = AdsControllerState::None;
        Log("Completely Failed To Request A Banner.");
        SendAdRequestFailedEvent();
        return;
    }
    Log("Failed To Request Banner From " + ToString(sdksToUse[currentSDKRequestingAdIndex]) + ", Will Try To Request From " +
        ToString(sdksToUse[next]));
    RequestFrom(next);
}

// Returns the record of the last completed request in every case, even when ads are disabled or
// showing failed, so a filled record does not prove that a banner is visible.
AdInfo BannerController::ShowBanner() {
    if (!adsEnabled) {
        PrintAdsDisabledMessage();
    } else if (currentSDKWithAdReadyToPlay != AdSDKType::None) {
        // Must precede the next assignment: HideBanner finds the old banner through
        // currentSDKShowingBanner, and a finish report made during the call resets that field.
        HideBanner();
        currentSDKShowingBanner = currentSDKWithAdReadyToPlay;
        // Cleared before showing, so each ready banner is shown at most once.
        currentSDKWithAdReadyToPlay = AdSDKType::None;
        if (auto* manager = static_cast<BannerManager*>(GetSDKManager(currentSDKShowingBanner)))
            manager->ShowBanner();
        else
            HandleOnAdShowingFailed();
    } else {
        Log("No Banners To Play");
        SendAdShowingFailedEvent();
    }
    return currentAdInfo;
}

// Only asks the manager to hide. The state and the showing network are reset when the manager
// reports the end through HandleOnAdFinished.
void BannerController::HideBanner() {
    if (!adsEnabled || currentSDKShowingBanner == AdSDKType::None) return;
    if (auto* manager = static_cast<BannerManager*>(GetSDKManager(currentSDKShowingBanner))) manager->HideBanner();
}

void BannerController::HandleOnAdShowing() {
    Log("Showing Banner From " + currentAdInfo.GetDebugString());
    currentAdsControllerState = AdsControllerState::ShowingAd;
    SendAdShowingEvent();
}

void BannerController::HandleOnAdShowingFailed() {
    Log("Failed To Show Banner From " + currentAdInfo.GetDebugString());
    currentAdsControllerState = AdsControllerState::None;
    currentSDKShowingBanner = AdSDKType::None;
    SendAdShowingFailedEvent();
}

void BannerController::HandleOnAdFinished() {
    Log("Finished Showing Banner From " + currentAdInfo.GetDebugString());
    currentAdsControllerState = AdsControllerState::None;
    currentSDKShowingBanner = AdSDKType::None;
    SendAdFinishedEvent();
}

}  // namespace Tov::Advertisement::Core::Banner
