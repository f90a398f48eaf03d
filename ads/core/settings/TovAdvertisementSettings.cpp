/*
 * Decides which ad settings are in force and tells listeners whether ads are enabled. LoadSettings
 * reads the packaged configuration, then the cached record or a default, builds both priority
 * lists, and finally asks the handler for remote settings. The handler delivers at most once,
 * through an event whose listener validates the text, replaces the record and cache, rebuilds the
 * lists and raises OnSettingsUpdated. All of this shares one State object, and LoadSettings must
 * run first because the later steps dereference currentSettings.
 */
#include "ads/core/settings/TovAdvertisementSettings.h"

#include <algorithm>
#include <optional>

#include "ads/core/logger/TovAdLogger.h"
#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Resources.h"
#include "platform/ads/RemoteSettings.h"

namespace Tov::Advertisement::Core::Settings {

using Logger::TovAdLogger;

namespace {

// Remote settings are accepted only when their version equals this number exactly; a higher one is
// turned down just like a lower one.
constexpr int ModuleAPIVersion = 2;

struct State {
    engine::Event<bool> onSettingsUpdated;
    engine::Event<std::string, int> onRemoteSettingsLoaded;
    std::vector<AdSDKType> interstitialSDKPriorityList;
    std::vector<AdSDKType> bannerSDKPriorityList;
    TovAdsRuntimeData runtimeData;
    std::optional<TovAdsRemoteSettings> currentSettings;
    std::unique_ptr<TovAdRemoteSettingsHandler> handler;
};

State& S() {
    static State state;
    static const bool registered = [] {
        engine::ResetRegistry::Add([] {
            // The handler goes first, while the rest of the state is still intact; the assignment
            // then replaces events, lists and records with fresh ones.
            S().handler.reset();
            S() = State{};
        });
        return true;
    }();
    (void)registered;
    return state;
}

void Log(TovLogger::Message message) { TovAdLogger::LogMessage("TovAdvertisementSettings", std::move(message)); }

// Requires currentSettings to hold a record. Must be called after every change of that record, or
// the lists describe the previous one.
void RebuildLists() {
    auto& s = S();
    s.interstitialSDKPriorityList =
        TovAdvertisementSettings::GetSDKPriorityList(s.currentSettings->interstitialSDKPriorityArray, "interstitial");
    s.bannerSDKPriorityList = TovAdvertisementSettings::GetSDKPriorityList(s.currentSettings->bannerSDKPriorityArray, "banner");
}

void OnRemoteSettingsLoaded(std::string settingsString, int apiVersion) {
    auto& s = S();
    // Removes itself so that one subscription handles one delivery; LoadSettings adds it again.
    s.onRemoteSettingsLoaded.Remove(&OnRemoteSettingsLoaded);
    Log("Remote Settings String Received:\n" + settingsString);
    if (apiVersion == ModuleAPIVersion) {
        if (auto record = TovAdsRemoteSettings::FromJson(settingsString)) {
            Log("Using Remote Settings version for APIVersion: " + std::to_string(ModuleAPIVersion));
            s.currentSettings = std::move(record);
            // The text is cached only after it has mapped to a record, so a broken delivery cannot
            // overwrite a working cache.
            engine::PlayerPrefs::SetString(TovAdvertisementSettings::CachedRemoteSettingsPlayerPrefsID, settingsString);
            RebuildLists();
        } else {
            Log("Received broken settings from Remote Settings\n" + settingsString);
        }
    } else {
        Log("Received settings for different API version\nCurrent API: " + std::to_string(ModuleAPIVersion) +
            " Target API: " + std::to_string(apiVersion));
    }
    // Raised on every path. After a version mismatch or broken text it reports the value of the
    // record already in use, so listeners get an answer either way.
    s.onSettingsUpdated.Raise(s.currentSettings->adsEnabled);
}

}  // namespace

engine::Event<bool>& TovAdvertisementSettings::OnSettingsUpdated() { return S().onSettingsUpdated; }
const std::vector<AdSDKType>& TovAdvertisementSettings::InterstitialSDKPriorityList() { return S().interstitialSDKPriorityList; }
const std::vector<AdSDKType>& TovAdvertisementSettings::BannerSDKPriorityList() { return S().bannerSDKPriorityList; }
const TovAdsRuntimeData& TovAdvertisementSettings::RuntimeData() { return S().runtimeData; }

// Empty before LoadSettings has run, whereas a default record reports "All".
std::string TovAdvertisementSettings::GetCurrentAdsRSSegment() {
    return S().currentSettings ? S().currentSettings->segmentNameName : std::string();
}

// Keeps the order of the input, skips what cannot be parsed and keeps the first of any duplicates.
// For valid names A and B, the input A, bad, B, A gives A, B, with B logged at position 1.
std::vector<AdSDKType> TovAdvertisementSettings::GetSDKPriorityList(const std::vector<std::string>& array,
                                                                   const char* listName) {
    std::vector<AdSDKType> list;
    for (auto& text : array) {
        AdSDKType type{};
        std::int64_t number = 0;
        switch (ParseAdSDKType(text, type, &number)) {
        case AdSDKParse::NotAName:
            // The continue statements here move on to the next text of the loop, while the break
            // for Ok only leaves the switch.
            Log("Error Parsing string: " + text + " to type AdSDKType");
            continue;
        case AdSDKParse::UnknownNumber:
            Log("No SDK found for type of " + std::to_string(number));
            continue;
        case AdSDKParse::Ok: break;
        }
        if (std::find(list.begin(), list.end(), type) != list.end()) continue;
        Log("Adding " + text + " to " + listName + " priority list at " + std::to_string(list.size()));
        list.push_back(type);
    }
    return list;
}

void TovAdvertisementSettings::LoadSettings() {
    auto& s = S();
    // 1. Packaged configuration; a missing or broken resource leaves every identifier empty.
    if (auto text = engine::Resources::LoadText(TovAdsConsts::TovAdsRuntimeDataFileName)) {
        std::string error;
        if (auto data = TovAdsRuntimeData::FromJson(*text, &error)) s.runtimeData = std::move(*data);
        else TovAdLogger::LogError("TovAdvertisementSettings", "TovAdsRuntimeData does not map: " + error);
    } else {
        TovAdLogger::LogError("TovAdvertisementSettings", "TovAdsRuntimeData resource is missing");
    }

    // 2. Cached settings; a cache that no longer maps is replaced by the default record.
    std::string cachedText;
    if (engine::PlayerPrefs::HasKey(CachedRemoteSettingsPlayerPrefsID)) {
        cachedText = engine::PlayerPrefs::GetString(CachedRemoteSettingsPlayerPrefsID);
        s.currentSettings = TovAdsRemoteSettings::FromJson(cachedText);
        if (!s.currentSettings) TovAdLogger::LogError("TovAdvertisementSettings", "Cached settings do not map; using the defaults");
    }
    // Reached both without a cache and with one that failed to map. The default record has ads
    // disabled and empty lists, so ads stay off until a usable remote record arrives. Writing it
    // back gives the next start a cache that can be read.
    if (!s.currentSettings) {
        s.currentSettings = TovAdsRemoteSettings{};
        cachedText = s.currentSettings->ToJson();
        engine::PlayerPrefs::SetString(CachedRemoteSettingsPlayerPrefsID, cachedText);
    }
    Log("Loading Cached settings:\n" + cachedText);
    // The lists must be ready before the remote step, since a rejected delivery leaves them as
    // they are.
    RebuildLists();

    // 3-4. Remote settings, once per run.
    s.handler = std::make_unique<TovAdRemoteSettingsHandler>();
    // Removing before adding keeps a second LoadSettings from subscribing twice. The subscription
    // has to precede IsLoaded, which may raise the event before it returns.
    s.onRemoteSettingsLoaded.Remove(&OnRemoteSettingsLoaded);
    s.onRemoteSettingsLoaded.Add(&OnRemoteSettingsLoaded);
    // If IsLoaded returns true, the delivery has already raised the update. Only the waiting case
    // announces the cached value here, and a later delivery raises a second update.
    if (!s.handler->IsLoaded()) {
        Log(" using Cached Settings");
        s.onSettingsUpdated.Raise(s.currentSettings->adsEnabled);
    }
}

engine::Event<std::string, int>& TovAdRemoteSettingsHandler::OnRemoteSettingsLoaded() { return S().onRemoteSettingsLoaded; }

TovAdRemoteSettingsHandler::TovAdRemoteSettingsHandler() = default;
// The service may already be gone (a new world): the listener checks `alive` instead.
TovAdRemoteSettingsHandler::~TovAdRemoteSettingsHandler() = default;

void TovAdRemoteSettingsHandler::Unsubscribe() {
    // Id 0 means no listener is registered, so calling this without one, or twice, does nothing.
    if (listenerId) platform::RemoteSettings::Service().RemoveUpdatedListener(listenerId);
    listenerId = 0;
}

// Delivers at once when the service already has the settings key; otherwise it registers a
// listener and returns false. Calling it again is harmless to listeners, as Deliver ignores
// repeats.
bool TovAdRemoteSettingsHandler::IsLoaded() {
    auto& service = platform::RemoteSettings::Service();
    if (service.HasKey(RSAdSettingsKey)) {
        Deliver();
        return true;
    }
    // The two conditions prevent a second registration while one is waiting or after delivery. The
    // weak pointer is checked before this is used, because the listener can outlast the handler.
    if (!listenerId && !delivered) listenerId = service.AddUpdatedListener([this, weak = std::weak_ptr<bool>(alive)] {
            if (!weak.expired()) Deliver();
        });
    return false;
}

void TovAdRemoteSettingsHandler::Deliver() {
    if (delivered) return;  // only the first delivery of a run counts
    // Set before the event is raised, so a listener that leads back here finds the delivery
    // already done.
    delivered = true;
    auto& service = platform::RemoteSettings::Service();
    // A missing version reads as 0, which differs from ModuleAPIVersion, so such settings are not
    // applied.
    int version = service.GetInt(RSAdsAPIVersionKey, 0);
    std::string text = service.GetString(RSAdSettingsKey, "");
    Unsubscribe();
    // Works on local copies and touches no member afterwards, so a listener may replace the
    // handler during the call.
    OnRemoteSettingsLoaded().Raise(text, version);
}

}  // namespace Tov::Advertisement::Core::Settings
