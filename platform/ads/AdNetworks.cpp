/*
 * Simulates three ad networks in memory, without showing an ad. Most requests are logged as text
 * in one shared State, and what follows depends on autoAnswer. When it is on, a load or show
 * raises its events at once, inside the call; when it is off, the caller plays the network's part
 * through the Fire methods, SetAvailable and SetReady. A world reset replaces the whole State,
 * including the log and the switch.
 */
#include "platform/ads/AdNetworks.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace platform::ads {

namespace {

struct State {
    std::vector<std::string> calls;
    bool autoAnswer = true;
    std::vector<std::shared_ptr<AdMobInterstitial>> interstitials;
    // A reset destroys this object and the two below and makes new ones, so references from
    // RewardVideo, Interstitial or Video must not be kept across worlds.
    std::unique_ptr<AdMobRewardVideo> rewardVideo = std::make_unique<AdMobRewardVideo>();
    std::unique_ptr<SAKind> saInterstitial = std::make_unique<SAKind>("interstitial");
    std::unique_ptr<SAKind> saVideo = std::make_unique<SAKind>("video");
    std::vector<engine::Ref<SABannerAd>> banners;
    std::set<std::string> vendorReady;
    std::function<void(ShowResult)> vendorPending;
};

State& S() {
    static State state;
    // The static makes the reset hook register once, on first use.
    static const bool registered = [] {
        engine::ResetRegistry::Add([] { S() = State{}; });
        return true;
    }();
    (void)registered;
    return state;
}

void Record(std::string call) { S().calls.push_back(std::move(call)); }

// Calls a callback through a copy: the receiver may replace or destroy its holder.
template <class F, class... A>
void Raise(const F& f, A&&... args) {
    if (!f) return;
    auto copy = f;
    copy(std::forward<A>(args)...);
}

}  // namespace

std::vector<std::string>& Calls() { return S().calls; }
bool AutoAnswer() { return S().autoAnswer; }
void SetAutoAnswer(bool on) { S().autoAnswer = on; }

// ---- AdMob ----
void AdMob::Initialize(const std::string& appId) { Record("AdMob.Initialize " + appId); }

std::shared_ptr<AdMobInterstitial> AdMob::CreateInterstitial(const std::string& adUnitId) {
    Record("AdMob.CreateInterstitial " + adUnitId);
    auto ad = std::make_shared<AdMobInterstitial>(adUnitId);
    // The list shares ownership, so an ad stays reachable through Interstitials after its creator
    // lets go.
    S().interstitials.push_back(ad);
    return ad;
}

AdMobRewardVideo& AdMob::RewardVideo() { return *S().rewardVideo; }
std::vector<std::shared_ptr<AdMobInterstitial>>& AdMob::Interstitials() { return S().interstitials; }

void AdMobInterstitial::LoadAd() {
    Record("AdMob.Interstitial.LoadAd " + adUnitId);
    ++loadCount;
    if (AutoAnswer()) FireLoaded();
}

void AdMobInterstitial::Show() {
    Record("AdMob.Interstitial.Show " + adUnitId);
    // Closing clears loaded, so after one load a second Show is logged but raises nothing until
    // LoadAd runs again.
    if (AutoAnswer() && loaded) {
        FireOpening();
        FireClosed();
    }
}

void AdMobInterstitial::Destroy() {
    Record("AdMob.Interstitial.Destroy " + adUnitId);
    destroyed = true;
    loaded = false;
}

void AdMobInterstitial::FireLoaded() {
    // An answer that comes after Destroy is dropped.
    if (destroyed) return;
    // A handler may release the last other pointer to this ad; this one keeps it alive until the
    // call returns. It requires the ad to be owned by a shared_ptr, as CreateInterstitial
    // arranges.
    auto keep = shared_from_this();
    loaded = true;
    Raise(OnAdLoaded);
}

void AdMobInterstitial::FireFailedToLoad(const std::string& message) {
    if (destroyed) return;
    auto keep = shared_from_this();
    loaded = false;
    Raise(OnAdFailedToLoad, message);
}

void AdMobInterstitial::FireOpening() {
    auto keep = shared_from_this();
    Raise(OnAdOpening);
}

void AdMobInterstitial::FireClosed() {
    auto keep = shared_from_this();
    // Cleared before the event, so a handler that loads again at once does not have its new loaded
    // flag overwritten.
    loaded = false;
    Raise(OnAdClosed);
}

void AdMobRewardVideo::LoadAd(const std::string& adUnitId) {
    Record("AdMob.RewardVideo.LoadAd " + adUnitId);
    ++loadCount;
    if (AutoAnswer()) FireLoaded();
}

void AdMobRewardVideo::Show() {
    Record("AdMob.RewardVideo.Show");
    if (AutoAnswer() && loaded) {
        FireOpening();
        // The reward comes between opening and closing, so a close handler can already tell
        // whether it was earned.
        FireRewarded();
        FireClosed();
    }
}

void AdMobRewardVideo::FireLoaded() { loaded = true; Raise(OnAdLoaded); }
void AdMobRewardVideo::FireFailedToLoad(const std::string& message) { loaded = false; Raise(OnAdFailedToLoad, message); }
void AdMobRewardVideo::FireOpening() { Raise(OnAdOpening); }
void AdMobRewardVideo::FireRewarded() { Raise(OnAdRewarded); }
void AdMobRewardVideo::FireClosed() { loaded = false; Raise(OnAdClosed); }

// ---- SuperAwesome ----
void SuperAwesome::Initialize(bool logging) { Record(std::string("SuperAwesome.Initialize logging=") + (logging ? "True" : "False")); }
SAKind& SuperAwesome::Interstitial() { return *S().saInterstitial; }
SAKind& SuperAwesome::Video() { return *S().saVideo; }

void SAKind::SetTestMode(bool on) {
    Record("SuperAwesome." + name + ".SetTestMode " + (on ? "True" : "False"));
    testMode = on;
}

void SAKind::Load(int placementId) {
    Record("SuperAwesome." + name + ".Load " + std::to_string(placementId));
    loads.push_back(placementId);
    if (AutoAnswer()) {
        available.insert(placementId);
        Fire(placementId, SAEvent::adLoaded);
    }
}

void SAKind::Play(int placementId) {
    Record("SuperAwesome." + name + ".Play " + std::to_string(placementId));
    plays.push_back(placementId);
    if (AutoAnswer()) {
        // Taken away before the events, so a handler that reloads the same placement on adClosed
        // keeps it available.
        available.erase(placementId);
        Fire(placementId, SAEvent::adShown);
        Fire(placementId, SAEvent::adClosed);
    }
}

void SAKind::SetCloseButton(bool enabled) { closeButton = enabled; }

void SAKind::SetAvailable(int placementId, bool on) {
    if (on) available.insert(placementId);
    else available.erase(placementId);
}

void SAKind::Fire(int placementId, SAEvent event) {
    // Firing adLoaded by hand also marks the placement available, as an automatic load does.
    if (event == SAEvent::adLoaded) available.insert(placementId);
    Raise(callback, placementId, event);
}

SABannerAd* SABannerAd::Create() {
    Record("SuperAwesome.Banner.Create");
    auto* object = engine::GameObject::Create("SABannerAd");
    auto* view = object->AddComponent<SABannerAd>();
    // The list holds a Ref beside the view's own game object; All leaves out views that are gone
    // or being destroyed.
    S().banners.emplace_back(view);
    return view;
}

void SABannerAd::Load(int id) {
    Record("SuperAwesome.Banner.Load " + std::to_string(id));
    placementId = id;
    loads.push_back(id);
    if (AutoAnswer()) Fire(SAEvent::adLoaded);
}

void SABannerAd::Play() {
    Record("SuperAwesome.Banner.Play " + std::to_string(placementId));
    // Playing a banner that was never loaded answers with adFailedToShow.
    if (AutoAnswer()) Fire(loaded ? SAEvent::adShown : SAEvent::adFailedToShow);
}

void SABannerAd::Close() {
    Record("SuperAwesome.Banner.Close " + std::to_string(placementId));
    playing = false;
    closed = true;
}

void SABannerAd::Fire(SAEvent event) {
    if (event == SAEvent::adLoaded) loaded = true;
    if (event == SAEvent::adShown) playing = true;
    engine::Ref<SABannerAd> self(this);
    // The callback and the id are copied first because the handler may replace the callback or
    // destroy the view.
    auto copy = callback;
    int id = placementId;
    if (copy) copy(id, event);
    (void)self;
}

std::vector<SABannerAd*> SABannerAd::All() {
    std::vector<SABannerAd*> views;
    for (auto& ref : S().banners)
        if (auto* v = ref.Get(); v && !v->IsDestroying()) views.push_back(v);
    return views;
}

// ---- vendor video ads ----
void VendorAds::Initialize(const std::string& gameId, bool testMode) {
    Record("VendorAds.Initialize " + gameId + (testMode ? " test" : ""));
}

bool VendorAds::IsReady(const std::string& placementId) {
    // With automatic answers every placement counts as ready, whatever SetReady was told.
    return AutoAnswer() || S().vendorReady.count(placementId) != 0;
}

void VendorAds::Show(const std::string& placementId, std::function<void(ShowResult)> resultCallback) {
    Record("VendorAds.Show " + placementId);
    if (AutoAnswer()) {
        Raise(resultCallback, ShowResult::Finished);
        return;
    }
    // A manual show uses up the placement's readiness and waits for FireResult. There is one
    // pending slot, so a second Show replaces the first callback.
    S().vendorReady.erase(placementId);
    S().vendorPending = std::move(resultCallback);
}

void VendorAds::SetReady(const std::string& placementId, bool ready) {
    if (ready) S().vendorReady.insert(placementId);
    else S().vendorReady.erase(placementId);
}

void VendorAds::FireResult(ShowResult result) {
    // The slot is emptied before the call, so a callback that starts another Show keeps its new
    // pending entry. The explicit null is needed because a moved-from std::function has no
    // specified content.
    auto pending = std::move(S().vendorPending);
    S().vendorPending = nullptr;
    Raise(pending, result);
}

bool VendorAds::HasPendingShow() { return static_cast<bool>(S().vendorPending); }

}  // namespace platform::ads
