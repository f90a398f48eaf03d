#pragma once
// Stand-ins for the three ad network client libraries, shaped by what the ad module calls.
// Every call is recorded (Calls()). In scripted mode (tests) loads wait until the test
// answers them; in desktop mode (the default) loads answer at once and every placement is
// ready, so the module's placeholders appear on schedule. Callbacks are called through
// copies while the object is kept alive, so a receiver may destroy the object inside them.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace platform::ads {

// The log of calls of all three libraries, emptied with every new World.
std::vector<std::string>& Calls();
// Scripted (false) or answering as the desktop (true, the default of every new World).
bool AutoAnswer();
void SetAutoAnswer(bool on);

// ---- AdMob ----
class AdMobInterstitial : public std::enable_shared_from_this<AdMobInterstitial> {
public:
    explicit AdMobInterstitial(std::string adUnitId) : adUnitId(std::move(adUnitId)) {}
    std::function<void()> OnAdOpening, OnAdClosed, OnAdLoaded;
    std::function<void(const std::string&)> OnAdFailedToLoad;

    void LoadAd();
    bool IsLoaded() const { return loaded; }
    void Show();
    void Destroy();

    // Scripting.
    void FireLoaded();
    void FireFailedToLoad(const std::string& message = "No fill");
    void FireOpening();
    void FireClosed();

    const std::string adUnitId;
    bool loaded = false;
    bool destroyed = false;
    int loadCount = 0;
};

class AdMobRewardVideo {
public:
    std::function<void()> OnAdOpening, OnAdClosed, OnAdLoaded, OnAdRewarded;
    std::function<void(const std::string&)> OnAdFailedToLoad;

    void LoadAd(const std::string& adUnitId);
    bool IsLoaded() const { return loaded; }
    void Show();

    void FireLoaded();
    void FireFailedToLoad(const std::string& message = "No fill");
    void FireOpening();
    void FireRewarded();
    void FireClosed();

    bool loaded = false;
    int loadCount = 0;
};

class AdMob {
public:
    static void Initialize(const std::string& appId);
    static std::shared_ptr<AdMobInterstitial> CreateInterstitial(const std::string& adUnitId);
    static AdMobRewardVideo& RewardVideo();
    // Every interstitial object created in this World, oldest first.
    static std::vector<std::shared_ptr<AdMobInterstitial>>& Interstitials();
};

// ---- SuperAwesome ----
enum class SAEvent { adLoaded = 0, adEmpty = 1, adFailedToLoad = 2, adAlreadyLoaded = 3, adShown = 4,
                     adFailedToShow = 5, adClicked = 6, adEnded = 7, adClosed = 8 };

class SAKind {
public:
    using EventCallback = std::function<void(int placementId, SAEvent event)>;
    explicit SAKind(std::string name) : name(std::move(name)) {}

    void SetTestMode(bool on);
    void SetCallback(EventCallback callback) { this->callback = std::move(callback); }
    void Load(int placementId);
    bool HasAdAvailable(int placementId) const { return available.count(placementId) != 0; }
    void Play(int placementId);
    void SetCloseButton(bool enabled);

    // Scripting: a placement's availability, and an event as the library would send it.
    void SetAvailable(int placementId, bool on);
    void Fire(int placementId, SAEvent event);

    const std::string name;
    bool testMode = false;
    bool closeButton = true;
    std::vector<int> loads, plays;

private:
    EventCallback callback;
    std::set<int> available;
};

class SuperAwesome {
public:
    static void Initialize(bool logging);
    static SAKind& Interstitial();
    static SAKind& Video();
};

// A banner view: a scene object of its own.
class SABannerAd : public engine::Component {
public:
    using EventCallback = std::function<void(int placementId, SAEvent event)>;
    static SABannerAd* Create();

    void SetCallback(EventCallback callback) { this->callback = std::move(callback); }
    void SetColorTransparent() { transparent = true; }
    void EnableTestMode() { testMode = true; }
    void SetPositionTop(bool top) { onTop = top; }
    void Load(int placementId);
    void Play();
    void Close();

    void Fire(SAEvent event);
    // Every view created in this World that still exists, oldest first.
    static std::vector<SABannerAd*> All();

    bool transparent = false, testMode = false, onTop = false, loaded = false, playing = false, closed = false;
    int placementId = 0;
    std::vector<int> loads;

private:
    EventCallback callback;
};

// ---- the engine vendor's video ads ----
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

class VendorAds {
public:
    static void Initialize(const std::string& gameId, bool testMode);
    static bool IsReady(const std::string& placementId);
    static void Show(const std::string& placementId, std::function<void(ShowResult)> resultCallback);

    static void SetReady(const std::string& placementId, bool ready);
    // Answers the pending show (if any).
    static void FireResult(ShowResult result);
    static bool HasPendingShow();
};

}  // namespace platform::ads
