/*
 * Divides the work between a shared base and its derived controllers. The base owns the managers,
 * their wiring and the state fields; a derived class supplies the manager factory, the priority
 * list and the handlers that move the state. Managers report into the Handle functions, and the
 * Send functions pass the outcome on to whoever filled the public callbacks. adsEnabled starts
 * false, so UpdatedUsableSDKs has to run before requests can work.
 */
#pragma once
// A controller asks the networks of its priority list for an ad in order, falls through on
// failure, remembers which network holds the ready ad and reports every step.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/core/AdTypes.h"
#include "ads/core/SDKManager.h"
#include "framework/core/TovLogger.h"

namespace Tov::Advertisement::Core {

class AdsController {
public:
    using Callback = Events::Callback;

    // Single slots, not lists: assigning one replaces the previous listener.
    Callback OnAdShowing, OnAdFinished, OnAdShowingFailed, OnAdRequestComplete, OnAdRequestFailed;

    virtual ~AdsController();
    AdsController() = default;
    // Copying is ruled out because the managers' callbacks capture this controller's address.
    AdsController(const AdsController&) = delete;
    AdsController& operator=(const AdsController&) = delete;

    virtual void Dispose();
    void UpdatedUsableSDKs();
    bool IsShowingAd() const { return currentAdsControllerState == AdsControllerState::ShowingAd; }
    // Null for an index outside the list, and also for a valid entry whose network has no manager.
    SDKManager* GetSDKManagerAtIndex(int index) const;
    SDKManager* GetSDKManager(AdSDKType type) const;
    void PrintAdsDisabledMessage() const;

    AdsControllerState State() const { return currentAdsControllerState; }
    bool AdsEnabled() const { return adsEnabled; }
    const std::vector<AdSDKType>& SdksToUse() const { return sdksToUse; }
    const AdInfo& CurrentAdInfo() const { return currentAdInfo; }
    AdSDKType SDKWithAdReadyToPlay() const { return currentSDKWithAdReadyToPlay; }
    int ManagerCount() const { return static_cast<int>(sdkManagersDictionary.size()); }

    void SendAdShowingEvent() { Events::TovAdEventsHelper::InvokeAction(OnAdShowing); }
    void SendAdShowingFailedEvent() { Events::TovAdEventsHelper::InvokeAction(OnAdShowingFailed); }
    void SendAdFinishedEvent() { Events::TovAdEventsHelper::InvokeAction(OnAdFinished); }
    void SendAdRequestCompleteEvent() { Events::TovAdEventsHelper::InvokeAction(OnAdRequestComplete); }
    void SendAdRequestFailedEvent() { Events::TovAdEventsHelper::InvokeAction(OnAdRequestFailed); }

protected:
    // May return null for a network the controller does not support; the type then stays in
    // sdksToUse without a manager.
    virtual std::unique_ptr<SDKManager> CreateInstanceOfSDKManager(AdSDKType type) = 0;
    virtual std::vector<AdSDKType> GetActiveSDKsToUseList() = 0;
    virtual void RegisterSDKManagerAdCallbacks(SDKManager* manager, bool registerCallbacks);
    virtual void HandleOnAdShowing() = 0;
    virtual void HandleOnAdShowingFailed() = 0;
    virtual void HandleOnAdFinished() = 0;
    virtual void HandleOnAdRequestComplete() = 0;
    virtual void HandleOnAdRequestFailed() = 0;
    virtual const char* ClassName() const = 0;

    void Log(TovLogger::Message message) const;
    void InitializeSDKManager(AdSDKType type);
    void DisposeSDKManagers();
    // Asks the network at `index` and on down the list; entries without a manager fail at once.
    // Returns false when the walk ran past the end.
    template <class Ask>
    bool AskFrom(int index, Ask ask);

    // Highest priority first: a request starts at index 0.
    std::vector<AdSDKType> sdksToUse;
    // Looked up by linear search and kept in order of creation, which can differ from the priority
    // order after an update.
    std::vector<std::pair<AdSDKType, std::unique_ptr<SDKManager>>> sdkManagersDictionary;
    AdsControllerState currentAdsControllerState = AdsControllerState::None;
    // The network asked last; a successful report is credited to it.
    AdSDKType currentAdSdkRequestingAd = AdSDKType::None;
    // None means there is no ad waiting to be shown.
    AdSDKType currentSDKWithAdReadyToPlay = AdSDKType::None;
    AdInfo currentAdInfo;
    int currentSDKRequestingAdIndex = 0;
    bool adsEnabled = false;
};

}  // namespace Tov::Advertisement::Core
