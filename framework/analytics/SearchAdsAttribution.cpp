/*
 * Requests the search-ad attribution from the platform, parses the answer and stores its raw text
 * in the player preferences. The parsed record and the sent flag are class-wide, while the raw
 * text read back from the preferences belongs to the component. Instance() creates that component
 * on demand, and the reset registry clears the class-wide parts.
 */
#include "framework/analytics/SearchAdsAttribution.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "framework/core/TovLogger.h"
#include "platform/analytics/AnalyticsServices.h"

namespace Tov::Base::SearchAds {

namespace {

struct ClassState {
    std::optional<SearchAdsData> data;
    bool isSearchAdsDataBeenSend = false;
};

// The state is created on first use, and its reset hook is added once at the same moment, so later
// calls only return the reference.
ClassState& S() {
    static ClassState state;
    static const bool registered = [] {
        engine::ResetRegistry::Add([] { state = ClassState{}; });
        return true;
    }();
    (void)registered;
    return state;
}

}  // namespace

engine::Ref<SearchAdsAttribution>& SearchAdsAttribution::instance() {
    static engine::Ref<SearchAdsAttribution> ref;
    static const bool registered = [] {
        engine::ResetRegistry::Add([] { SearchAdsAttribution::instance() = nullptr; });
        return true;
    }();
    (void)registered;
    return ref;
}

SearchAdsAttribution* SearchAdsAttribution::Instance() {
    auto& ref = instance();
    // The reference is empty on the first call, after a reset and once the object has been
    // destroyed; each case creates a new persistent object.
    if (!ref) {
        engine::GameObject* go = engine::GameObject::Create("SearchAdsAttribution");
        ref = go->AddComponent<SearchAdsAttribution>();
        engine::DontDestroyOnLoad(go);
    }
    return ref.Get();
}

const std::optional<SearchAdsData>& SearchAdsAttribution::Data() {
    return S().data;
}

bool SearchAdsAttribution::IsSearchAdsDataBeenSend() {
    return S().isSearchAdsDataBeenSend;
}

void SearchAdsAttribution::RequestSearchAdsAttributionData() {
    platform::ISearchAdsAttributionService& service = platform::AnalyticsServices::SearchAds();
    if (!service.IsAvailable()) {
        TovLogger::Log("SearchAdsAttribution: not available");
        return;
    }
    // The answer may come after this object is gone: go through the reference.
    engine::Ref<SearchAdsAttribution> self = this;
    // On failure the reason is logged and the stored data stays as it was.
    service.RequestAttribution(
        [self](const std::string& attributionJson) {
            if (SearchAdsAttribution* alive = self.Get())
                alive->OnReceivedSearchAdsAttribution(attributionJson);
        },
        [](const std::string& reason) { TovLogger::Log("SearchAdsAttribution: " + reason); });
}

void SearchAdsAttribution::OnReceivedSearchAdsAttribution(const std::string& attributionData) {
    // Text that cannot be parsed yields none, which also clears an earlier record. The raw text is
    // saved below either way.
    S().data = searchAdsDataParser.ConvertSearchAdsJSONDataToSearchAdsData(attributionData);
    engine::PlayerPrefs::SetString(SearchAdsDataKey, attributionData);
    engine::PlayerPrefs::Save();
    TovLogger::Log("OnReceivedSearchAdsAttribution: " + attributionJSONdata_);
}

// Leaves the marker that CheckSearchAdsLocalDataStatus() looks for, and saves at once so that it
// outlasts this run.
void SearchAdsAttribution::SearchAdsDataBeenSend() {
    engine::PlayerPrefs::SetString(SearchAdsDataHasBeenSendKey, SearchAdsDataHasBeenSendValue);
    engine::PlayerPrefs::Save();
}

// Restores the raw text without parsing it, so Data() is unaffected. Any non-empty marker counts
// as sent, and a missing one does not turn the flag off.
void SearchAdsAttribution::CheckSearchAdsLocalDataStatus() {
    attributionJSONdata_ = engine::PlayerPrefs::GetString(SearchAdsDataKey);
    if (!engine::PlayerPrefs::GetString(SearchAdsDataHasBeenSendKey).empty())
        S().isSearchAdsDataBeenSend = true;
}

}  // namespace Tov::Base::SearchAds
