/*
 * Adapts three ad networks to the common request, show and event interface that the interstitial
 * controller drives. Each manager reads its ids in Initialize, answers a request with a complete
 * or failed event, and reports showing, reward and finish. On the editor and desktop,
 * ShowInterstitial puts up the placeholder instead of the network's ad. They differ in loading:
 * one uses ad objects with callbacks, one polls for readiness, and one walks a list of placements.
 * Initialize must come before any request.
 */
#include "ads/core/interstitial/NetworkInterstitialManagers.h"

#include "ads/core/interstitial/InterstitialEditorAd.h"
#include "ads/core/logger/TovAdLogger.h"
#include "ads/core/settings/TovAdvertisementSettings.h"
#include "ads/utils/TovAdUtils.h"
#include "engine/core/GameObject.h"

namespace Tov::Advertisement::Core::Interstitial {

using Settings::TovAdvertisementSettings;
using platform::ads::SAEvent;

namespace {
// Wraps a member call so that it does nothing once the manager is gone.
template <class Self, class F>
auto Guard(Self* self, const std::shared_ptr<bool>& alive, F f) {
    // The token is held weakly so that a stored callback does not keep it alive, and the raw self
    // is used just after the check. The arguments pass through, so one wrapper serves callbacks of
    // different signatures.
    return [self, weak = std::weak_ptr<bool>(alive), f](auto&&... args) {
        if (!weak.expired()) f(self, args...);
    };
}
}  // namespace

// ---- AdMob ----
AdMobInterstitialManager::~AdMobInterstitialManager() = default;

void AdMobInterstitialManager::Initialize() {
    adSDKType = AdSDKType::AdMob;
    auto& config = TovAdvertisementSettings::RuntimeData().adMobConfiguration;
    appID = config.AppID();
    normalInterstitialAdUnitID = config.InterstitialID();
    rewardAdUnitID = config.RewardInterstitialID();
    platform::ads::AdMob::Initialize(appID);
    // This points at an object the library hands out by reference, so the manager subscribes to it
    // but does not own it.
    rewardAd = &platform::ads::AdMob::RewardVideo();
    SubscribeReward(true);
}

// Sets or clears the whole group of reward callbacks. OnAdFailedToLoad stands apart from the
// chained assignment because it takes a string argument.
void AdMobInterstitialManager::SubscribeReward(bool on) {
    if (!rewardAd) return;
    if (!on) {
        rewardAd->OnAdOpening = rewardAd->OnAdClosed = rewardAd->OnAdLoaded = rewardAd->OnAdRewarded = nullptr;
        rewardAd->OnAdFailedToLoad = nullptr;
        return;
    }
    rewardAd->OnAdOpening = Guard(this, alive, [](auto* m) { m->SendAdShowingEvent(); });
    rewardAd->OnAdLoaded = Guard(this, alive, [](auto* m) { m->SendAdRequestCompleteEvent(); });
    rewardAd->OnAdFailedToLoad = Guard(this, alive, [](auto* m, const std::string&) { m->SendAdRequestFailedEvent(); });
    rewardAd->OnAdRewarded = Guard(this, alive, [](auto* m) { m->SendInterstitialHasRewardEvent(); });
    rewardAd->OnAdClosed = Guard(this, alive, [](auto* m) { m->SendAdFinishedEvent(); });
}

void AdMobInterstitialManager::DestroyInterstitial() {
    if (!normalInterstitialAd) return;
    Logger::TovAdLogger::LogMessage("AdMobInterstitialManager", "Destroying Last Interstitial");
    // The member is emptied first and the callbacks are cleared before Destroy, so nothing raised
    // during destruction reaches this manager or finds the old ad.
    auto ad = std::move(normalInterstitialAd);
    ad->OnAdOpening = ad->OnAdClosed = ad->OnAdLoaded = nullptr;
    ad->OnAdFailedToLoad = nullptr;
    ad->Destroy();
}

// An ad that is already loaded is reported complete at once, possibly before this call returns.
// The reward ad is one object loaded again and again, while a normal ad gets a new object for each
// load.
void AdMobInterstitialManager::RequestInterstitial(InterstitialType type) {
    if (type == InterstitialType::Reward) {
        if (!rewardAd->IsLoaded()) rewardAd->LoadAd(rewardAdUnitID);
        else SendAdRequestCompleteEvent();
        return;
    }
    if (normalInterstitialAd && normalInterstitialAd->IsLoaded()) {
        SendAdRequestCompleteEvent();
        return;
    }
    // Drops the used or still loading ad, so that its late events cannot be taken for those of the
    // new one.
    DestroyInterstitial();
    normalInterstitialAd = platform::ads::AdMob::CreateInterstitial(normalInterstitialAdUnitID);
    normalInterstitialAd->OnAdOpening = Guard(this, alive, [](auto* m) { m->SendAdShowingEvent(); });
    normalInterstitialAd->OnAdLoaded = Guard(this, alive, [](auto* m) { m->SendAdRequestCompleteEvent(); });
    normalInterstitialAd->OnAdFailedToLoad =
        Guard(this, alive, [](auto* m, const std::string&) { m->SendAdRequestFailedEvent(); });
    normalInterstitialAd->OnAdClosed = Guard(this, alive, [](auto* m) {
        // The next normal ad is requested as soon as one closes, so a later RequestAd can find it
        // through HasAd. The controller ignores the load event this causes unless it is waiting
        // for a request.
        if (m->currentInterstitialTypePlaying == InterstitialType::Normal) m->RequestInterstitial(InterstitialType::Normal);
        m->SendAdFinishedEvent();
    });
    normalInterstitialAd->LoadAd();
}

bool AdMobInterstitialManager::HasAd(InterstitialType type) {
    if (type == InterstitialType::Reward) return rewardAd && rewardAd->IsLoaded();
    return normalInterstitialAd && normalInterstitialAd->IsLoaded();
}

// The placeholder raises no showing event of its own, so it is sent here. For a real ad it comes
// from OnAdOpening.
void AdMobInterstitialManager::ShowInterstitial(InterstitialType type) {
    if (ShowInterstitialForEditor(type)) {
        SendAdShowingEvent();
        return;
    }
    currentInterstitialTypePlaying = type;
    if (!HasAd(type)) {
        SendAdShowingFailedEvent();
        return;
    }
    if (type == InterstitialType::Reward) rewardAd->Show();
    else normalInterstitialAd->Show();
}

void AdMobInterstitialManager::Dispose() {
    // The base part detaches a placeholder that is still up; the rest detaches the network's
    // callbacks.
    InterstitialManager::Dispose();
    DestroyInterstitial();
    SubscribeReward(false);
}

// ---- vendor video ads ----
VendorAdsInterstitialManager::~VendorAdsInterstitialManager() { InvokeHelper::TovAdInvokeHelper::CancelInvoke(adRequestEnumerator); }

// The test setting is passed on to the library together with the game id, so it has to be known
// before Initialize is called.
void VendorAdsInterstitialManager::Initialize() {
    adSDKType = AdSDKType::VendorAds;
    auto& config = TovAdvertisementSettings::RuntimeData().vendorAdsConfiguration;
    normalVideoID = config.InterstitialID();
    rewardedVideoID = config.RewardInterstitialID();
    std::string gameId = config.AppID();
    bool test = TovAdvertisementSettings::RuntimeData().generalAdsConfiguration.UseTestAds();
    Logger::TovAdLogger::LogMessage("VendorAdsInterstitialManager",
                                    "Using Game ID: " + gameId + " Local Test Mode Enabled: " + (test ? "True" : "False"));
    platform::ads::VendorAds::Initialize(gameId, test);
}

bool VendorAdsInterstitialManager::HasAd(InterstitialType type) { return platform::ads::VendorAds::IsReady(Placement(type)); }

// No load is asked for here: the request waits by polling HasAd at a fixed interval. A new request
// cancels the previous poll, so a single one runs and it checks the latest type.
void VendorAdsInterstitialManager::RequestInterstitial(InterstitialType type) {
    InvokeHelper::TovAdInvokeHelper::CancelInvoke(adRequestEnumerator);
    if (HasAd(type)) {
        SendAdRequestCompleteEvent();
        return;
    }
    currentRequestedAdType = type;
    currentAdRequestCheckCount = 0;
    adRequestEnumerator = InvokeHelper::TovAdInvokeHelper::Invoke(Guard(this, alive, [](auto* m) { m->CheckReady(); }),
                                                                 AdRequestCheckInterval);
}

void VendorAdsInterstitialManager::CheckReady() {
    // The handle has just fired, so it is emptied before a new one may be stored.
    adRequestEnumerator = {};
    if (HasAd(currentRequestedAdType)) {
        SendAdRequestCompleteEvent();
        return;
    }
    // The counter is compared before it is raised, so the first check comes on top of the maximum.
    // With a maximum of 3, checks run at counts 0, 1, 2 and 3, and the fourth one that finds no ad
    // reports the failure.
    if (currentAdRequestCheckCount < MaxAdRequestChecks) {
        ++currentAdRequestCheckCount;
        adRequestEnumerator = InvokeHelper::TovAdInvokeHelper::Invoke(Guard(this, alive, [](auto* m) { m->CheckReady(); }),
                                                                     AdRequestCheckInterval);
        return;
    }
    SendAdRequestFailedEvent();
}

void VendorAdsInterstitialManager::ShowInterstitial(InterstitialType type) {
    if (ShowInterstitialForEditor(type)) {
        SendAdShowingEvent();
        return;
    }
    // Kept because the result arrives later through a callback that does not carry the type.
    currentInterstitialType = type;
    if (!HasAd(type)) {
        SendAdShowingFailedEvent();
        return;
    }
    platform::ads::VendorAds::Show(Placement(type), Guard(this, alive, [](auto* m, platform::ads::ShowResult result) {
        switch (result) {
        case platform::ads::ShowResult::Failed: m->SendAdShowingFailedEvent(); break;
        // A skipped ad ends normally but earns no reward, even if it was a reward ad.
        case platform::ads::ShowResult::Skipped: m->SendAdFinishedEvent(); break;
        case platform::ads::ShowResult::Finished:
            // The reward precedes the finished event, on which the controller clears its record of
            // the ad.
            if (m->currentInterstitialType == InterstitialType::Reward) m->SendInterstitialHasRewardEvent();
            m->SendAdFinishedEvent();
            break;
        }
    }));
    // The callback above reports just how the ad ended, so its start is announced here.
    SendAdShowingEvent();
}

void VendorAdsInterstitialManager::Dispose() {
    InterstitialManager::Dispose();
    // Stops a waiting poll, so that no request result arrives after disposal.
    InvokeHelper::TovAdInvokeHelper::CancelInvoke(adRequestEnumerator);
}

// ---- SuperAwesome ----
SuperAwesomeInterstialHelper* SuperAwesomeInterstialHelper::CreateInstance() {
    // A component on an object that survives scene loads, so focus changes still reach the manager
    // after a scene change.
    auto* object = engine::GameObject::Create("SuperAwesomeInterstialHelper");
    engine::DontDestroyOnLoad(object);
    return object->AddComponent<SuperAwesomeInterstialHelper>();
}

void SuperAwesomeInterstialHelper::OnApplicationFocus(bool focused) {
    // Just the return to the game is passed on; losing focus raises nothing.
    if (focused) OnApplicationFocused.Raise();
}

SuperAwesomeInterstitialManager::~SuperAwesomeInterstitialManager() {
    // The helper object can outlive the manager, so its event must not keep a pointer to it. The
    // reference is empty if the helper has already gone.
    if (auto* h = saInterstialHelper.Get()) h->OnApplicationFocused.Remove(this, &SuperAwesomeInterstitialManager::OnApplicationFocused);
}

void SuperAwesomeInterstitialManager::Initialize() {
    adSDKType = AdSDKType::SuperAwesome;
    auto* helper = SuperAwesomeInterstialHelper::CreateInstance();
    saInterstialHelper = helper;
    helper->OnApplicationFocused.Add(this, &SuperAwesomeInterstitialManager::OnApplicationFocused);
    adIDPriorityList.clear();
    bool test = TovAdvertisementSettings::RuntimeData().generalAdsConfiguration.UseTestAds();
    platform::ads::SuperAwesome::Initialize(test);
    auto& interstitial = platform::ads::SuperAwesome::Interstitial();
    auto& video = platform::ads::SuperAwesome::Video();
    if (test) {
        interstitial.SetTestMode(true);
        video.SetTestMode(true);
    }
    // Each callback carries the address of the object it was set on, which lets OnEvent tell video
    // and interstitial events apart even if their ids were equal.
    interstitial.SetCallback(Guard(this, alive, [k = &interstitial](auto* m, int id, SAEvent e) { m->OnEvent(k, id, e); }));
    video.SetCallback(Guard(this, alive, [k = &video](auto* m, int id, SAEvent e) { m->OnEvent(k, id, e); }));

    const auto& ids = TovAdvertisementSettings::RuntimeData().superAwesomeAdsConfiguration.GetData();
    bool portrait = !Utils::TovAdUtils::IsGameInLandscape();
    int portraitId = Utils::TovAdUtils::IsTablet() ? ids.TabletInterstitialPlacementID : ids.MobileInterstitialPlacementID;
    int landscapeId = Utils::TovAdUtils::IsTablet() ? ids.TabletInterstitialLSPlacementID : ids.MobileInterstitialLSPlacementID;
    videoAdID = ids.VideoPlacementID;
    // The video comes first, then the placement for the current orientation, then the other one.
    // With ids 11 for video, 12 for portrait and 13 for landscape, a portrait game gets 11, 12, 13
    // and a landscape game 11, 13, 12. The orientation is read once, here.
    adIDPriorityList = {videoAdID, portrait ? portraitId : landscapeId, portrait ? landscapeId : portraitId};
}

// The id alone selects the library object: videoAdID belongs to the video one, every other id to
// the interstitial one.
platform::ads::SAKind& SuperAwesomeInterstitialManager::KindOf(int id) const {
    return id == videoAdID ? platform::ads::SuperAwesome::Video() : platform::ads::SuperAwesome::Interstitial();
}

void SuperAwesomeInterstitialManager::RequestInterstitial(InterstitialType type) {
    // A second request during a walk is answered with a failure, which lets the controller go on
    // to its next network; the first walk keeps running.
    if (isRequestingInterstitialAd) {
        SendAdRequestFailedEvent();
        return;
    }
    isRequestingInterstitialAd = true;
    requestingReward = type == InterstitialType::Reward;
    // A reward request has a single candidate, the video, and does not use the priority list.
    if (requestingReward) platform::ads::SuperAwesome::Video().Load(videoAdID);
    else LoadPosition(0);
}

void SuperAwesomeInterstitialManager::LoadPosition(int position) {
    // Stored before Load, because OnEvent compares the answer with the id at this position.
    currentAdIDRequestIndex = position;
    int id = adIDPriorityList[position];
    KindOf(id).Load(id);
}

// A reward needs the video, while a normal request is satisfied by any placement in the list, the
// video included.
bool SuperAwesomeInterstitialManager::HasAd(InterstitialType type) {
    if (type == InterstitialType::Reward) return platform::ads::SuperAwesome::Video().HasAdAvailable(videoAdID);
    for (int id : adIDPriorityList)
        if (KindOf(id).HasAdAvailable(id)) return true;
    return false;
}

void SuperAwesomeInterstitialManager::ShowInterstitial(InterstitialType type) {
    if (ShowInterstitialForEditor(type)) {
        // Set by hand as the network sends no adShown for a placeholder.
        handledEndOfAd = false;
        isShowingAd = true;
        SendAdShowingEvent();
        return;
    }
    lastInterstitialTypePlayed = type;
    auto& video = platform::ads::SuperAwesome::Video();
    // Zero means that nothing playable was found, so a usable placement id must not be zero.
    int toPlay = 0;
    if (type == InterstitialType::Reward) {
        if (video.HasAdAvailable(videoAdID)) {
            // EndOfAd grants the reward for any reward ad that ends, so the viewer gets no button
            // to close it early. Both ad types share this video object, so the button is set
            // before each play and not left as the last one had it.
            video.SetCloseButton(false);
            toPlay = videoAdID;
        }
    } else if (currentLoadedInterstitialAdID == videoAdID && video.HasAdAvailable(videoAdID)) {
        video.SetCloseButton(true);
        toPlay = videoAdID;
    } else if (currentLoadedInterstitialAdID != videoAdID &&
               platform::ads::SuperAwesome::Interstitial().HasAdAvailable(currentLoadedInterstitialAdID)) {
        toPlay = currentLoadedInterstitialAdID;
    }
    if (!toPlay) {
        // Silence here would leave the controller holding an ad that can never play.
        SendAdShowingFailedEvent();
        return;
    }
    // Set before Play, so that an adShown raised within that call is matched.
    playingAdID = toPlay;
    KindOf(toPlay).Play(toPlay);
}

// Load answers are checked against the running request, and show answers against playingAdID, so
// events for other placements are ignored.
void SuperAwesomeInterstitialManager::OnEvent(platform::ads::SAKind* kind, int placementId, SAEvent event) {
    switch (event) {
    case SAEvent::adLoaded:
    case SAEvent::adEmpty:
    case SAEvent::adFailedToLoad: {
        if (!isRequestingInterstitialAd) return;  // late answer of a finished walk
        int expected = requestingReward ? videoAdID : adIDPriorityList[currentAdIDRequestIndex];
        // Both the id and the library object must match the step the walk is on; an answer from an
        // earlier step is dropped.
        if (placementId != expected || kind != &KindOf(expected)) return;
        if (event == SAEvent::adLoaded) {
            // Cleared before the event: a receiver that requests again at once would otherwise be
            // refused.
            isRequestingInterstitialAd = false;
            currentLoadedInterstitialAdID = expected;
            SendAdRequestCompleteEvent();
        } else if (!requestingReward && currentAdIDRequestIndex + 1 < static_cast<int>(adIDPriorityList.size())) {
            LoadPosition(currentAdIDRequestIndex + 1);
        } else {
            isRequestingInterstitialAd = false;
            SendAdRequestFailedEvent();
        }
        return;
    }
    case SAEvent::adShown:
        if (placementId != playingAdID) return;
        // Opens the end-of-ad gate for this ad; EndOfAd closes it again.
        handledEndOfAd = false;
        isShowingAd = true;
        SendAdShowingEvent();
        return;
    case SAEvent::adFailedToShow:
        if (placementId != playingAdID) return;
        playingAdID = 0;
        SendAdShowingFailedEvent();
        return;
    case SAEvent::adClosed:
        if (placementId != playingAdID) return;
        EndOfAd();
        return;
    default: return;
    }
}

// The end can be noticed twice, by adClosed and by the return of focus. The first one wins: it
// sets handledEndOfAd and clears playingAdID, so reward and finished events go out once per ad.
void SuperAwesomeInterstitialManager::EndOfAd() {
    if (handledEndOfAd) return;
    handledEndOfAd = true;
    isShowingAd = false;
    playingAdID = 0;
    // The ad counts as watched once it has ended; no watch result is looked at here.
    if (lastInterstitialTypePlayed == InterstitialType::Reward) SendInterstitialHasRewardEvent();
    SendAdFinishedEvent();
}

void SuperAwesomeInterstitialManager::OnApplicationFocused() {
    // A returning focus while an ad is marked as showing is taken as its end, so the controller is
    // released even without an adClosed. At other times it does nothing.
    if (isShowingAd) EndOfAd();
}

void SuperAwesomeInterstitialManager::OnEditorAdFinished(InterstitialEditorAd* ad) {
    // The placeholder has ended the ad: a later focus return must not end it again.
    handledEndOfAd = true;
    isShowingAd = false;
    // The base method sends the reward and finished events, so the flags are settled before a
    // receiver can start the next ad.
    InterstitialManager::OnEditorAdFinished(ad);
}

void SuperAwesomeInterstitialManager::Dispose() {
    InterstitialManager::Dispose();
    // Removing the handler here and again in the destructor covers both a disposed manager and one
    // destroyed without Dispose.
    if (auto* h = saInterstialHelper.Get()) h->OnApplicationFocused.Remove(this, &SuperAwesomeInterstitialManager::OnApplicationFocused);
    auto& interstitial = platform::ads::SuperAwesome::Interstitial();
    auto& video = platform::ads::SuperAwesome::Video();
    // Both library objects are shared and remain after this manager, so its callbacks are taken
    // off them.
    interstitial.SetCallback(nullptr);
    video.SetCallback(nullptr);
}

}  // namespace Tov::Advertisement::Core::Interstitial
