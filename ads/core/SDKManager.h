/*
 * A controller starts and stops a manager through Initialize and Dispose, and the manager answers
 * through callback slots that the controller fills. A manager therefore needs no knowledge of the
 * controller's type.
 */
#pragma once
// The contract between a controller and one ad network's manager.
#include "ads/core/AdTypes.h"
#include "ads/core/events/TovAdEventsHelper.h"

namespace Tov::Advertisement::Core {

class ITovAdInitializable {
public:
    virtual ~ITovAdInitializable() = default;
    virtual void Initialize() = 0;
};

class SDKManager : public ITovAdInitializable {
public:
    using Callback = Events::Callback;

    // AdRequestFailed lacks the prefix its counterpart in AdsController has; the controller's
    // wiring connects it to HandleOnAdRequestFailed.
    Callback OnAdShowing, OnAdShowingFailed, OnAdFinished, OnAdRequestComplete, AdRequestFailed;

    ~SDKManager() override = default;
    void Initialize() override = 0;
    virtual void Dispose() {}

    AdSDKType GetAdSDKType() const { return adSDKType; }

    void SendAdShowingEvent() { Events::TovAdEventsHelper::InvokeAction(OnAdShowing); }
    void SendAdShowingFailedEvent() { Events::TovAdEventsHelper::InvokeAction(OnAdShowingFailed); }
    void SendAdFinishedEvent() { Events::TovAdEventsHelper::InvokeAction(OnAdFinished); }
    void SendAdRequestCompleteEvent() { Events::TovAdEventsHelper::InvokeAction(OnAdRequestComplete); }
    void SendAdRequestFailedEvent() { Events::TovAdEventsHelper::InvokeAction(AdRequestFailed); }

protected:
    // Stays None unless a derived manager sets it. The placeholder banner prints it as the network
    // name.
    AdSDKType adSDKType = AdSDKType::None;
};

}  // namespace Tov::Advertisement::Core
