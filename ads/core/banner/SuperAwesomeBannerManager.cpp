/*
 * Keeps banner slots and fills one at a time by walking a list of placement ids. RequestBanner
 * picks or creates a slot, LoadPosition asks for one id and starts a timeout, and OnBannerEvent or
 * OnLoadFailed ends the walk or moves it on. isRequestingBanner, loadingSlot and
 * currentAdIDRequestIndex together describe the running load, and answers that do not match all
 * three are dropped. Initialize must run first, because it fills the id list that LoadPosition
 * indexes.
 */
#include "ads/core/banner/SuperAwesomeBannerManager.h"

#include <algorithm>

#include "ads/core/settings/TovAdvertisementSettings.h"
#include "ads/utils/TovAdUtils.h"
#include "engine/core/GameObject.h"

namespace Tov::Advertisement::Core::Banner {

using platform::ads::SAEvent;
using Settings::TovAdvertisementSettings;

// The views were marked to survive scene loads and may outlive this object, so their callbacks,
// which hold a raw this, are cleared.
SuperAwesomeBannerManager::~SuperAwesomeBannerManager() {
    InvokeHelper::TovAdInvokeHelper::CancelInvoke(timeOutEnumerator);
    for (auto& slot : activeBanners)
        if (auto* view = slot->banner.Get()) view->SetCallback(nullptr);
}

void SuperAwesomeBannerManager::Initialize() {
    adSDKType = AdSDKType::SuperAwesome;
    bannerIDPriorityList.clear();
    activeBanners.clear();
    const auto& general = TovAdvertisementSettings::RuntimeData().generalAdsConfiguration;
    useTestBanners = general.UseTestAds();
    showBannersOnTopOfScreen = general.ShowBannersOnTop();
    const auto& ids = TovAdvertisementSettings::RuntimeData().superAwesomeAdsConfiguration.GetData();
    // A tablet tries four ids, its own two first and then the two mobile ones; other devices try
    // just the mobile two. The list therefore has an entry at position 0 after Initialize.
    if (Utils::TovAdUtils::IsTablet()) {
        bannerIDPriorityList.push_back(ids.TabletLeaderboardPlacementID);
        bannerIDPriorityList.push_back(ids.TabletMPUPlacementID);
    }
    bannerIDPriorityList.push_back(ids.MobileLeaderboardPlacementID);
    bannerIDPriorityList.push_back(ids.MobileSmallLeaderboardPlacementID);
}

SuperAwesomeBannerManager::SABannerController* SuperAwesomeBannerManager::CreateBannerInstance() {
    auto slot = std::make_unique<SABannerController>();
    auto* view = platform::ads::SABannerAd::Create();
    engine::DontDestroyOnLoad(view->gameObject());
    slot->banner = view;
    // The raw pointer stays valid when activeBanners grows, since the vector moves the unique_ptr
    // and not the slot it owns.
    SABannerController* raw = slot.get();
    view->SetCallback([this, raw, weak = std::weak_ptr<bool>(alive)](int id, SAEvent e) {
        if (!weak.expired()) OnBannerEvent(raw, id, e);
    });
    view->SetColorTransparent();
    if (useTestBanners) view->EnableTestMode();
    view->SetPositionTop(showBannersOnTopOfScreen);
    activeBanners.push_back(std::move(slot));
    return raw;
}

// Returns without an event while a load is running. A slot is reused when it is neither loaded nor
// playing and its view still exists; a loaded slot that waits to be shown is left alone, so a
// request then adds a second one.
void SuperAwesomeBannerManager::RequestBanner() {
    if (isRequestingBanner) return;
    SABannerController* slot = nullptr;
    for (auto& s : activeBanners)
        if (!s->hasAd && !s->isPlaying && s->banner) {
            slot = s.get();
            break;
        }
    if (!slot) slot = CreateBannerInstance();
    // The load state is set before LoadPosition, so an answer that arrives inside the Load call is
    // already recognised as belonging to this request.
    isRequestingBanner = true;
    loadingSlot = slot;
    LoadPosition(slot, 0);
}

void SuperAwesomeBannerManager::LoadPosition(SABannerController* slot, int position) {
    currentAdIDRequestIndex = position;
    InvokeHelper::TovAdInvokeHelper::CancelInvoke(timeOutEnumerator);
    // The timeout starts before Load: an answer given within that call can then cancel it, where a
    // later start would leave a timer running for a finished load.
    timeOutEnumerator = InvokeHelper::TovAdInvokeHelper::Invoke(
        [this, slot, weak = std::weak_ptr<bool>(alive)] {
            if (weak.expired()) return;
            timeOutEnumerator = {};
            OnLoadFailed(slot);
        },
        BannerRequestTimeout);
    // With the view gone nothing is loaded, and the timeout moves the walk on.
    if (auto* view = slot->banner.Get()) view->Load(bannerIDPriorityList[position]);
}

// Reached from a failed load and from the timeout. With four ids, a failure at position 2 loads
// position 3, and a failure there ends the request, as 3 + 1 is not below 4. If no id answers,
// that takes 4 x 3 = 12 seconds.
void SuperAwesomeBannerManager::OnLoadFailed(SABannerController* slot) {
    InvokeHelper::TovAdInvokeHelper::CancelInvoke(timeOutEnumerator);
    if (currentAdIDRequestIndex + 1 < static_cast<int>(bannerIDPriorityList.size())) {
        LoadPosition(slot, currentAdIDRequestIndex + 1);
        return;
    }
    // Cleared before the event, so that its receiver can call RequestBanner at once.
    isRequestingBanner = false;
    loadingSlot = nullptr;
    SendAdRequestFailedEvent();
}

void SuperAwesomeBannerManager::OnBannerEvent(SABannerController* slot, int placementId, SAEvent event) {
    // The slot is looked up by address before it is read, because an event may name a slot that
    // HideBanner has already removed.
    bool known = std::any_of(activeBanners.begin(), activeBanners.end(), [slot](const auto& s) { return s.get() == slot; });
    if (!known) return;
    bool isLoad = isRequestingBanner && slot == loadingSlot &&
                  placementId == bannerIDPriorityList[currentAdIDRequestIndex];
    switch (event) {
    case SAEvent::adLoaded:
        if (!isLoad) return;  // a late answer for a placement the walk has left
        isRequestingBanner = false;
        loadingSlot = nullptr;
        InvokeHelper::TovAdInvokeHelper::CancelInvoke(timeOutEnumerator);
        slot->hasAd = true;
        SendAdRequestCompleteEvent();
        return;
    case SAEvent::adFailedToLoad:
        if (!isLoad) return;
        OnLoadFailed(slot);
        return;
    case SAEvent::adShown:
        slot->isPlaying = true;
        SendAdShowingEvent();
        return;
    case SAEvent::adFailedToShow:
        slot->isPlaying = false;
        // Without its ad the slot is free again for RequestBanner.
        slot->hasAd = false;
        SendAdShowingFailedEvent();
        return;
    default: return;
    }
}

bool SuperAwesomeBannerManager::HasBanner() {
    return std::any_of(activeBanners.begin(), activeBanners.end(), [](const auto& s) { return s->hasAd && !s->isPlaying; });
}

void SuperAwesomeBannerManager::ShowBanner() {
    for (auto& s : activeBanners) {
        if (!s->hasAd || s->isPlaying) continue;
        if (ShowBannerForEditor()) {
            // The placeholder is this slot's banner on screen, so hiding removes it again.
            s->isPlaying = true;
            SendAdShowingEvent();
        } else if (auto* view = s->banner.Get()) {
            // isPlaying is not set here; the adShown event does that for a network view.
            view->Play();
        }
        return;
    }
    SendAdShowingFailedEvent();
}

void SuperAwesomeBannerManager::HideBanner() {
    // Playing slots leave activeBanners before any view is closed, so code reached from Close or
    // from the finished event no longer finds them. They are destroyed, not reused.
    std::vector<std::unique_ptr<SABannerController>> closed;
    for (auto it = activeBanners.begin(); it != activeBanners.end();) {
        if ((*it)->isPlaying) {
            closed.push_back(std::move(*it));
            it = activeBanners.erase(it);
        } else {
            ++it;
        }
    }
    // With no banner on screen there is no finished event; with several, one event covers them
    // all.
    if (closed.empty()) return;
    for (auto& s : closed) {
        s->hasAd = false;
        s->isPlaying = false;
        if (auto* view = s->banner.Get()) {
            view->SetCallback(nullptr);
            view->Close();
            engine::Destroy(view->gameObject());
        }
        if (loadingSlot == s.get()) loadingSlot = nullptr;
    }
    HideEditorBanner();
    SendAdFinishedEvent();
}

void SuperAwesomeBannerManager::Dispose() {
    HideBanner();
    InvokeHelper::TovAdInvokeHelper::CancelInvoke(timeOutEnumerator);
    // From here on, late load answers fail the isLoad test in OnBannerEvent.
    isRequestingBanner = false;
}

}  // namespace Tov::Advertisement::Core::Banner
