/*
 * Runs the ad module, the scheduling on top of it and the demo panel through simulated time, and
 * mostly judges them by the calls that reach the networks. A test puts values into the remote
 * service, loads the module, calls InitializeAds and then StartAds, and steps the clock while
 * counting plays, shows and closes. InitializeAds already requests ads, but showing waits for
 * StartAds, and StopCurrentAds ends the cycles. Timings come from remote values where usable and
 * from defaults otherwise.
 */
#include "ads/scheduling/AdsScheduling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ads/TovAdvertisement.h"
#include "ads/core/interstitial/InterstitialController.h"
#include "ads/core/invoke/TovAdInvokeHelper.h"
#include "ads/example/TovAdvertisementExample.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/io/PlayerPrefs.h"
#include "framework/core/OnModuleInitializedEvent.h"
#include "framework/core/OnModuleOnScreenEvent.h"
#include "framework/core/TovBaseEventAggregator.h"
#include "platform/ads/AdNetworks.h"
#include "platform/ads/RemoteSettings.h"
#include "tests/testing/WorldFixture.h"

using namespace Tov::Advertisement;
using engine::Application;
using Tov::Base::EventAggregator::TovBaseEventAggregator;

namespace {

// One network for each kind of ad, so a count of one network's calls is the count for that kind.
const char* kAdsOn =
    R"({"adsEnabled":true,"interstitialSDKPriorityArray":["AdMob"],"bannerSDKPriorityArray":["SuperAwesome"]})";

// Starts without remote values, which means ads off until a test calls AdsOn. Declared last, the
// module is also destroyed first among the members.
class AdsSchedulingTest : public WorldTest {
protected:
    AdsSchedulingTest() {
        auto owned = std::make_unique<platform::RemoteSettingsService>();
        remote = owned.get();
        platform::RemoteSettings::SetService(std::move(owned));
        Application::SetPlatform(Application::Platform::Android);  // the networks' own ads, answered at once
    }
    ~AdsSchedulingTest() override { Application::SetPlatform(Application::Platform::Desktop); }

    // Only stores the values. They take effect if Load follows, or through RaiseUpdated once the
    // module is loaded.
    void AdsOn() {
        remote->Set("AdsAPIVersion", std::int64_t{2});
        remote->Set("AdsSettings", std::string(kAdsOn));
    }
    void Load() {
        module = std::make_unique<TovAdvertisement>();
        module->LoadAndInitializeModule();
    }
    // Counts over the whole call log, so results add up during a test and a check has to allow for
    // earlier calls.
    static int Count(const std::string& prefix) {
        int n = 0;
        for (auto& c : platform::ads::Calls())
            if (c.rfind(prefix, 0) == 0) ++n;
        return n;
    }
    static int Banners() { return Count("SuperAwesome.Banner.Play"); }
    static int Interstitials() { return Count("AdMob.Interstitial.Show"); }
    // Game seconds in 0.5 s frames.
    void Seconds(float s) { Step(static_cast<int>(std::lround(s / 0.5f)), 0.5f); }

    platform::RemoteSettingsService* remote = nullptr;
    std::unique_ptr<TovAdvertisement> module;
};

// Follows the default timings from StartAds: banners rotate every 30 s for 90 s and then pause for
// 180 s, while interstitials come every 300 s. The checks sit on both sides of each limit, for
// example at 29.5 s and 30.5 s for the first rotation.
TEST_F(AdsSchedulingTest, BannerAndInterstitialCyclesWithTheDefaults) {
    AdsOn();
    Load();
    AdsController::InitializeAds();
    ASSERT_NE(AdsController::PlaybackHandler(), nullptr);
    EXPECT_EQ(AdsController::PlaybackHandler()->InterstitialCoolDownTime, 300);
    // Loaded but not shown: no scene that shows ads is up yet.
    EXPECT_EQ(Banners(), 0);
    EXPECT_EQ(Interstitials(), 0);

    AdsController::StartAds();
    EXPECT_EQ(Banners(), 1);
    EXPECT_EQ(Interstitials(), 1);
    Seconds(29.5f);
    EXPECT_EQ(Banners(), 1);
    Seconds(1.0f);
    EXPECT_EQ(Banners(), 2);  // rotated at 30 s
    Seconds(30.0f);
    EXPECT_EQ(Banners(), 3);  // and at 60 s
    Seconds(30.0f);           // 90 s: the period ends
    // Three banners were played up to here, and the end of the period must leave none of them
    // open.
    EXPECT_EQ(Count("SuperAwesome.Banner.Close"), 3);
    const int atEnd = Banners();
    // The clock stands at 90.5 s, so this reaches 269.5 s, half a second before the pause ends at
    // 90 + 180 = 270 s.
    Seconds(179.0f);
    EXPECT_EQ(Banners(), atEnd);  // cool-down: nothing
    EXPECT_EQ(Interstitials(), 1);
    Seconds(2.0f);                // 270 s: a banner is requested and shown again
    EXPECT_EQ(Banners(), atEnd + 1);
    Seconds(30.0f);               // 300 s: the next interstitial
    EXPECT_EQ(Interstitials(), 2);
}

TEST_F(AdsSchedulingTest, RemoteTimingsOverrideAndAreCached) {
    AdsOn();
    remote->Set("AdsInterstitialCoolDownTime", 20.0);
    // Whole numbers arrive as integers and others as doubles; a timing must be read from either.
    remote->Set("AdsBannerLifeTime", std::int64_t{10});
    remote->Set("AdsBannerRotationTime", 4.0);
    Load();
    AdsController::InitializeAds();
    auto* h = AdsController::PlaybackHandler();
    EXPECT_EQ(h->InterstitialCoolDownTime, 20);
    EXPECT_EQ(h->BannerLifeTime, 10);
    EXPECT_EQ(h->BannerCoolDownTime, 180);  // missing key: default
    EXPECT_EQ(h->BannerRotationTime, 4);
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("CachedInterstitialCoolDownTime"), 20);
    // A timing without a remote value is cached as well, with the default that was used.
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("CachedBannerCoolDownTime"), 180);
    AdsController::StartAds();
    // The first interstitial came with StartAds, the second when the 20 s cool-down ran out.
    Seconds(20.0f);
    EXPECT_EQ(Interstitials(), 2);
}

// Zero, negative, NaN and infinite timings are each replaced by their own default, so one bad
// value does not affect the others.
TEST_F(AdsSchedulingTest, TimingsThatCannotWorkFallBackToTheDefaults) {
    AdsOn();
    remote->Set("AdsInterstitialCoolDownTime", 0.0);
    remote->Set("AdsBannerLifeTime", -5.0);
    remote->Set("AdsBannerCoolDownTime", std::numeric_limits<double>::quiet_NaN());
    remote->Set("AdsBannerRotationTime", std::numeric_limits<double>::infinity());
    // The cached lifetime is bad too, so neither source can supply a value and the default of 90
    // has to be used.
    engine::PlayerPrefs::SetFloat("CachedBannerLifeTime", -1.0f);
    Load();
    AdsController::InitializeAds();
    auto* h = AdsController::PlaybackHandler();
    EXPECT_EQ(h->InterstitialCoolDownTime, 300);
    EXPECT_EQ(h->BannerLifeTime, 90);
    EXPECT_EQ(h->BannerCoolDownTime, 180);
    EXPECT_EQ(h->BannerRotationTime, 30);
    AdsController::StartAds();
    Step(5, 0.5f);
    EXPECT_EQ(Interstitials(), 1);  // a zero cool-down would show again at once
}

// Timings that arrive after InitializeAds are still applied to the existing handler, but only from
// the first update: 90 becomes 50, and the later 70 is ignored.
TEST_F(AdsSchedulingTest, LateRemoteTimingsAreTakenOnce) {
    AdsOn();
    Load();
    AdsController::InitializeAds();
    EXPECT_EQ(AdsController::PlaybackHandler()->BannerLifeTime, 90);
    remote->Set("AdsInterstitialCoolDownTime", 40.0);
    remote->Set("AdsBannerLifeTime", 50.0);
    remote->RaiseUpdated();
    EXPECT_EQ(AdsController::PlaybackHandler()->BannerLifeTime, 50);
    remote->Set("AdsBannerLifeTime", 70.0);
    remote->RaiseUpdated();
    EXPECT_EQ(AdsController::PlaybackHandler()->BannerLifeTime, 50);
}

TEST_F(AdsSchedulingTest, SceneEndHidesTheBannerAndCancelsTheInterstitialCoolDown) {
    AdsOn();
    Load();
    AdsController::InitializeAds();
    AdsController::StartAds();
    AdsController::StopCurrentAds();
    EXPECT_EQ(Count("SuperAwesome.Banner.Close"), 1);
    // 400 s is longer than both the interstitial cool-down of 300 s and the banner pause of 180 s,
    // so a timer left running would show up in the counts.
    Seconds(400.0f);
    EXPECT_EQ(Interstitials(), 1);
    EXPECT_EQ(Banners(), 1);
    // The next scene that shows ads shows the next interstitial at once.
    AdsController::StartAds();
    EXPECT_EQ(Interstitials(), 2);
    EXPECT_EQ(Banners(), 2);
}

TEST_F(AdsSchedulingTest, NothingHappensWithoutSetUpOrWithAdsOff) {
    // Scenes may start and stop ads before the module is loaded; both calls must then do nothing.
    AdsController::StartAds();
    AdsController::StopCurrentAds();
    Load();  // no remote settings: ads off
    AdsController::InitializeAds();
    AdsController::StartAds();
    Seconds(10.0f);
    EXPECT_EQ(Banners(), 0);
    EXPECT_EQ(Interstitials(), 0);
    EXPECT_FALSE(module->AdvertisementEnabled());
}

TEST_F(AdsSchedulingTest, FailedRequestsAreRepeatedEveryFiveSeconds) {
    AdsOn();
    // Has to come before InitializeAds, whose request would otherwise be answered at once and
    // leave nothing to fail.
    platform::ads::SetAutoAnswer(false);
    Load();
    AdsController::InitializeAds();
    // Each new request after a failure makes a new AdMob object, so the number of objects gives
    // the number of attempts.
    auto made = [] { return static_cast<int>(platform::ads::AdMob::Interstitials().size()); };
    ASSERT_EQ(made(), 1);
    platform::ads::AdMob::Interstitials().back()->FireFailedToLoad();
    // At 4.5 s the retry is not due yet; one more second passes the 5 s mark and allows exactly
    // one.
    Seconds(4.5f);
    EXPECT_EQ(made(), 1);
    Seconds(1.0f);
    EXPECT_EQ(made(), 2);
}

TEST_F(AdsSchedulingTest, ModuleLoadsAnnounceItselfAndReportOnScreen) {
    AdsOn();
    std::vector<std::string> initialized;
    std::vector<bool> onScreen;
    auto& init = TovBaseEventAggregator::GetEvent<Tov::Base::EventAggregator::OnModuleInitializedEvent>();
    auto& screen = TovBaseEventAggregator::GetEvent<Tov::Base::EventAggregator::OnModuleOnScreenEvent>();
    init.Subscribe(Tov::Base::EventAggregator::OnModuleInitializedEvent::EventAction(
        this, "t", [&](const std::string& key) { initialized.push_back(key); }));
    screen.Subscribe(Tov::Base::EventAggregator::OnModuleOnScreenEvent::EventAction(
        this, "t", [&](const std::string&, bool on) { onScreen.push_back(on); }));
    Load();
    // Loading a second time announces the module again but keeps the same object as the instance.
    module->LoadAndInitializeModule();
    EXPECT_EQ(initialized, (std::vector<std::string>{"TovAdvertisement", "TovAdvertisement"}));
    EXPECT_EQ(&TovAdvertisement::Instance(), module.get());
    module->RequestNormalInterstitialAd();
    bool seenOnScreen = false;
    // The networks answer at once, so the whole ad runs inside ShowInterstitialAd. The on-screen
    // state can be seen only from a callback in between; after the call it is already false again.
    module->OnInterstitialAdStarted.Add(this, "t", std::function<void()>([&] { seenOnScreen = module->IsModuleOnScreen(); }));
    EXPECT_FALSE(module->ShowInterstitialAd().empty());
    EXPECT_TRUE(seenOnScreen);
    EXPECT_FALSE(module->IsModuleOnScreen());
    EXPECT_EQ(onScreen, (std::vector<bool>{true, false}));
}

// A remote delivery can turn on a module that started with ads off, without loading it again.
TEST_F(AdsSchedulingTest, CachedOffThenRemoteOnEnablesTheModule) {
    Load();  // cached defaults: ads off
    EXPECT_FALSE(module->AdvertisementEnabled());
    EXPECT_FALSE(module->HasBanner());
    AdsOn();
    remote->RaiseUpdated();
    EXPECT_TRUE(module->AdvertisementEnabled());
    module->RequestBanner();
    EXPECT_TRUE(module->HasBanner());
    // Disabling also drops the banner that is already loaded, and a later show returns an empty
    // result.
    module->PermanentlyDisableAdvertment();
    EXPECT_FALSE(module->HasBanner());
    EXPECT_TRUE(module->ShowBanner().empty());
}

// Checks the panel's texts and play button against the module's events. From the reward on, events
// are raised directly on the module, so no real ad is needed.
TEST_F(AdsSchedulingTest, TheDemoPanelShowsSettingsListsAndAdEvents) {
    using Example::TovAdvertisementExample;
    AdsOn();
    Load();
    engine::GameObject* go = engine::GameObject::Create("AdsExample");
    engine::GameObject* info = engine::GameObject::Create("Info");
    engine::GameObject* list = engine::GameObject::Create("List");
    engine::GameObject* rewards = engine::GameObject::Create("Rewards");
    engine::GameObject* play = engine::GameObject::Create("Play");
    go->SetActive(false);  // the panel wakes once its fields are set, as in a scene
    auto* panel = go->AddComponent<TovAdvertisementExample>();
    panel->adsInfo = info->AddComponent<engine::Text>();
    panel->adPriorityListText = list->AddComponent<engine::Text>();
    panel->rewardsCountText = rewards->AddComponent<engine::Text>();
    panel->playAdButton = play;
    go->SetActive(true);  // wakes the panel: it hides the button and launches the framework
    Step();
    EXPECT_FALSE(play->activeSelf());

    remote->RaiseUpdated();  // a settings update refreshes the panel
    EXPECT_NE(panel->adsInfo->text().find("Ads Enabled: True"), std::string::npos) << panel->adsInfo->text();
    EXPECT_NE(panel->adsInfo->text().find("Has Ad To Play: False"), std::string::npos);
    EXPECT_EQ(panel->adPriorityListText->text(), "Interstitial SDK Priority:\n\n1. AdMob\n");

    // One pending reward raises the counter to 1, independent of whether an ad is ready.
    module->OnInterstitialRewardPending.Raise();
    EXPECT_EQ(panel->rewardsCountText->text(), "Rewards Count: 1");
    module->OnInterstitialAdRequestComplete.Raise();
    EXPECT_TRUE(play->activeSelf());
    EXPECT_EQ(panel->hadAdToPlayStatus, "True");
    // A started ad is used up, so the panel goes back to showing that none is ready.
    module->OnInterstitialAdStarted.Raise();
    EXPECT_NE(panel->adsInfo->text().find("Has Ad To Play: False"), std::string::npos);
}

// DelayRun only prepares the call; its delay begins with Start. The same 20 frames that are enough
// after Start pass without effect before it, which shows that no timer was running.
TEST_F(AdsSchedulingTest, ADelayedRunStartsOnlyWhenAsked) {
    int runs = 0;
    auto delayed = Core::InvokeHelper::TovAdInvokeHelper::DelayRun([&runs] { ++runs; }, 0.1f);
    Step(20);
    EXPECT_EQ(runs, 0);
    // Start hands back a handle that tests true while the call is pending.
    EXPECT_TRUE(static_cast<bool>(delayed.Start()));
    Step(20);
    EXPECT_EQ(runs, 1);
}

}  // namespace
