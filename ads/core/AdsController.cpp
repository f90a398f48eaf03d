/*
 * Keeps the network managers in step with the priority list and connects their callbacks to the
 * handlers of the derived controller. An update compares the old list with the new one, drops the
 * networks that left, creates those that joined and then adopts the new order. Managers are
 * disconnected before they are disposed, so their last reports cannot disturb the controller's
 * state.
 */
#include "ads/core/AdsController.h"

#include <algorithm>

#include "ads/core/logger/TovAdLogger.h"

namespace Tov::Advertisement::Core {

// The call is virtual, but inside this destructor it resolves to this class's version; an override
// in a derived class no longer runs. The managers themselves are freed with the dictionary.
AdsController::~AdsController() {
    for (auto& [type, manager] : sdkManagersDictionary) RegisterSDKManagerAdCallbacks(manager.get(), false);
}

void AdsController::Log(TovLogger::Message message) const { Logger::TovAdLogger::LogMessage(ClassName(), std::move(message)); }

void AdsController::PrintAdsDisabledMessage() const { Log("Ads are not enabled"); }

SDKManager* AdsController::GetSDKManager(AdSDKType type) const {
    for (auto& [t, m] : sdkManagersDictionary)
        if (t == type) return m.get();
    return nullptr;
}

SDKManager* AdsController::GetSDKManagerAtIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(sdksToUse.size())) return nullptr;
    return GetSDKManager(sdksToUse[index]);
}

// The handlers are virtual, so this one wiring serves every kind of controller.
void AdsController::RegisterSDKManagerAdCallbacks(SDKManager* manager, bool on) {
    if (!manager) return;
    using Events::TovAdEventsHelper;
    TovAdEventsHelper::ToggleEvent(manager->OnAdFinished, Callback([this] { HandleOnAdFinished(); }), on);
    TovAdEventsHelper::ToggleEvent(manager->OnAdShowing, Callback([this] { HandleOnAdShowing(); }), on);
    TovAdEventsHelper::ToggleEvent(manager->OnAdRequestComplete, Callback([this] { HandleOnAdRequestComplete(); }), on);
    TovAdEventsHelper::ToggleEvent(manager->AdRequestFailed, Callback([this] { HandleOnAdRequestFailed(); }), on);
    TovAdEventsHelper::ToggleEvent(manager->OnAdShowingFailed, Callback([this] { HandleOnAdShowingFailed(); }), on);
}

// Networks in both lists keep their manager and any ad it holds. Going from {AdMob, SuperAwesome}
// to {SuperAwesome, VendorAds} disposes AdMob, leaves SuperAwesome alone and initializes
// VendorAds. An empty new list disposes everything and leaves adsEnabled false.
void AdsController::UpdatedUsableSDKs() {
    std::vector<AdSDKType> oldList = sdksToUse;
    std::vector<AdSDKType> newList = GetActiveSDKsToUseList();
    adsEnabled = !newList.empty();
    if (newList.empty()) {
        Dispose();
        return;
    }
    for (AdSDKType type : oldList) {
        if (std::find(newList.begin(), newList.end(), type) != newList.end()) continue;
        auto it = std::find_if(sdkManagersDictionary.begin(), sdkManagersDictionary.end(),
                               [type](const auto& p) { return p.first == type; });
        if (it != sdkManagersDictionary.end()) {
            // Ownership moves to a local before the erase, which would otherwise destroy the
            // manager before it could be disconnected and disposed.
            auto manager = std::move(it->second);
            sdkManagersDictionary.erase(it);
            RegisterSDKManagerAdCallbacks(manager.get(), false);
            manager->Dispose();
        }
        Log("Removed " + ToString(type) + " from list usable sdk list.");
    }
    for (AdSDKType type : newList)
        if (std::find(oldList.begin(), oldList.end(), type) == oldList.end()) InitializeSDKManager(type);
    // The list is adopted whole, including types for which no manager could be made, so code that
    // walks it must expect GetSDKManager to return null.
    sdksToUse = newList;
}

void AdsController::InitializeSDKManager(AdSDKType type) {
    // Catches a type listed twice: the second entry finds the manager made for the first.
    if (GetSDKManager(type)) {
        Log(ToString(type) + " Advertisement SDK Manager is defined more than once Advertisement Settings");
        return;
    }
    auto manager = CreateInstanceOfSDKManager(type);
    if (!manager) {
        Log("No SDK found for type of " + ToString(type));
        return;
    }
    // Callbacks are attached after Initialize, so anything a manager reports during its own
    // start-up does not reach the handlers.
    manager->Initialize();
    RegisterSDKManagerAdCallbacks(manager.get(), true);
    sdkManagersDictionary.emplace_back(type, std::move(manager));
    Log("Added " + ToString(type) + " to list usable SDK list.");
}

void AdsController::Dispose() { DisposeSDKManagers(); }

void AdsController::DisposeSDKManagers() {
    // Both lists are emptied before any manager is disposed, so lookups made during disposal find
    // nothing.
    auto managers = std::move(sdkManagersDictionary);
    sdkManagersDictionary.clear();
    sdksToUse.clear();
    for (auto& [type, manager] : managers) {
        RegisterSDKManagerAdCallbacks(manager.get(), false);
        manager->Dispose();
    }
    // Nothing is asked or held any more: a request left running would block every later one.
    if (currentAdsControllerState == AdsControllerState::RequestingAd) currentAdsControllerState = AdsControllerState::None;
}

}  // namespace Tov::Advertisement::Core
