/*
 * Drives the ad managers of several networks and checks which callbacks they raise and in what
 * order. A typical test initializes a manager, hooks its callbacks into one list of strings, then
 * plays the network's part by firing load, show and close events or by letting game time run.
 * Automatic answers are off unless a test turns them on, so waits, fallbacks and stray events can
 * be placed exactly. Screen size and density matter as well, because they decide which placements
 * are tried. The desktop tests replace the real ad with a placeholder object.
 */
#include "ads/core/interstitial/NetworkInterstitialManagers.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "ads/core/banner/BannerEditorAd.h"
#include "ads/core/banner/SuperAwesomeBannerManager.h"
#include "ads/core/interstitial/InterstitialEditorAd.h"
#include "ads/core/settings/TovAdvertisementSettings.h"
#include "ads/utils/TovAdUtils.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "engine/render/Screen.h"
#include "platform/ads/AdNetworks.h"
#include "platform/ads/RemoteSettings.h"
#include "tests/testing/WorldFixture.h"

using namespace Tov::Advertisement;
using namespace Tov::Advertisement::Core;
using namespace Tov::Advertisement::Core::Interstitial;
using namespace Tov::Advertisement::Core::Banner;
using platform::ads::SAEvent;
using engine::Application;

namespace {

// Sets up an Android phone in landscape with automatic network answers off. Tests that need a
// tablet or the desktop change the density or platform before they create their manager.
class NetworkTest : public WorldTest {
protected:
    NetworkTest() {
        // LoadSettings takes remote values that are already present, so a fresh service goes in
        // first; values left by another test would otherwise leak into this one.
        platform::RemoteSettings::SetService(std::make_unique<platform::RemoteSettingsService>());
        Settings::TovAdvertisementSettings::LoadSettings();
        platform::ads::SetAutoAnswer(false);
        Application::SetPlatform(Application::Platform::Android);
        engine::Screen::SetResolution(1920, 1080);
        engine::Screen::SetDpi(480);  // 4.6 inches: a phone
        engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
    }
    // The platform is static and outlives the fixture, so it is put back for whichever test runs
    // next.
    ~NetworkTest() override { Application::SetPlatform(Application::Platform::Desktop); }

    // Records each callback as a word, so one comparison checks both which callbacks came and
    // their order. The lambdas hold this; that works because the managers are locals of the test
    // body and are gone before the fixture.
    template <class M>
    void Watch(M& m) {
        m.OnAdRequestComplete = [this] { events.push_back("complete"); };
        m.AdRequestFailed = [this] { events.push_back("failed"); };
        m.OnAdShowing = [this] { events.push_back("showing"); };
        m.OnAdShowingFailed = [this] { events.push_back("showing failed"); };
        m.OnAdFinished = [this] { events.push_back("finished"); };
        // For a type not derived from InterstitialManager this branch is dropped at compile time,
        // so a banner manager needs no reward callback.
        if constexpr (std::is_base_of_v<InterstitialManager, M>) m.InterstitialHasReward = [this] { events.push_back("reward"); };
    }
    // Seconds of game time in 0.1 s frames.
    void Seconds(float s) { Step(static_cast<int>(s / 0.1f + 0.5f), 0.1f); }
    std::vector<std::string> events;
};

// The manager finds out about a loaded ad by polling in game time, so the answer comes some frames
// after SetReady and not inside it.
TEST_F(NetworkTest, VendorAdsPollsReadinessAndGivesUpAfterElevenChecks) {
    VendorAdsInterstitialManager m;
    m.Initialize();
    Watch(m);
    m.RequestInterstitial(InterstitialType::Normal);
    Seconds(1.0f);
    EXPECT_TRUE(events.empty());
    platform::ads::VendorAds::SetReady("video", true);
    Seconds(0.3f);
    EXPECT_EQ(events, std::vector<std::string>{"complete"});

    events.clear();
    // Only "video" is ready, so a reward request still has to fail: the two types are checked
    // separately. The failure must fall between 3.2 s and 3.5 s after the request.
    m.RequestInterstitial(InterstitialType::Reward);
    Seconds(3.2f);
    EXPECT_TRUE(events.empty());
    Seconds(0.3f);
    EXPECT_EQ(events, std::vector<std::string>{"failed"});
    // Two more seconds without a second event show that the polling stopped with the failure.
    Seconds(2.0f);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(NetworkTest, VendorAdsRewardFlow) {
    VendorAdsInterstitialManager m;
    m.Initialize();
    Watch(m);
    platform::ads::VendorAds::SetReady("rewardedVideo", true);
    // No request comes before this: a show only needs the network to be ready. "showing" is
    // reported inside the call, while the reward waits for the Finished result and comes ahead of
    // "finished".
    m.ShowInterstitial(InterstitialType::Reward);
    EXPECT_EQ(events, std::vector<std::string>{"showing"});
    platform::ads::VendorAds::FireResult(platform::ads::ShowResult::Finished);
    EXPECT_EQ(events, (std::vector<std::string>{"showing", "reward", "finished"}));
    events.clear();
    // "video" was not made ready in this test, so the normal ad cannot start although the rewarded
    // one could.
    m.ShowInterstitial(InterstitialType::Normal);
    EXPECT_EQ(events, std::vector<std::string>{"showing failed"});
}

TEST_F(NetworkTest, AdMobClosedNormalAdPreloadsTheNextBeforeFinishing) {
    AdMobInterstitialManager m;
    m.Initialize();
    Watch(m);
    m.RequestInterstitial(InterstitialType::Normal);
    // Held by reference so that the size follows objects the manager creates later. Destroyed
    // objects stay in the list, which is why made[0] can still be read after its close.
    auto& made = platform::ads::AdMob::Interstitials();
    ASSERT_EQ(made.size(), 1u);
    made[0]->FireLoaded();
    m.RequestInterstitial(InterstitialType::Normal);  // loaded: complete at once, no new object
    EXPECT_EQ(made.size(), 1u);
    EXPECT_EQ(events, (std::vector<std::string>{"complete", "complete"}));
    events.clear();
    m.ShowInterstitial(InterstitialType::Normal);
    made[0]->FireOpening();
    made[0]->FireClosed();  // the manager destroys this object inside its own callback
    ASSERT_EQ(made.size(), 2u);
    EXPECT_TRUE(made[0]->destroyed);
    // The replacement is not just created but already loading. It has had no answer yet, so no
    // "complete" appears in the next check.
    EXPECT_EQ(made[1]->loadCount, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"showing", "finished"}));
    made[1]->FireLoaded();
    EXPECT_TRUE(m.HasAd(InterstitialType::Normal));
    // Dispose also has to release an ad that was loaded but not shown.
    m.Dispose();
    EXPECT_TRUE(made[1]->destroyed);
}

// Walks the priority list one placement at a time: 209 is empty, 204 fails, 203 loads and ends the
// walk with a single "complete". An empty answer and a failed load both move it on.
TEST_F(NetworkTest, SuperAwesomeWalksPlacementsAndIgnoresStrayEvents) {
    SuperAwesomeInterstitialManager m;
    m.Initialize();
    Watch(m);
    // A phone in landscape: video, then the landscape placement, then the portrait one.
    EXPECT_EQ(m.AdIDPriorityList(), (std::vector<int>{209, 204, 203}));
    auto& video = platform::ads::SuperAwesome::Video();
    auto& inter = platform::ads::SuperAwesome::Interstitial();
    m.RequestInterstitial(InterstitialType::Normal);
    // The second request fails at once and leaves the first one running, as the events fired below
    // still drive it.
    m.RequestInterstitial(InterstitialType::Normal);  // one request at a time
    EXPECT_EQ(events, std::vector<std::string>{"failed"});
    events.clear();
    video.Fire(209, SAEvent::adEmpty);
    inter.Fire(204, SAEvent::adFailedToLoad);
    // By now 203, the last in the list, is loading. Taking this event as its answer would end the
    // walk as failed before 203 could load.
    inter.Fire(209, SAEvent::adFailedToLoad);  // not the placement being loaded: ignored
    EXPECT_EQ(inter.loads, (std::vector<int>{204, 203}));
    inter.Fire(203, SAEvent::adLoaded);
    EXPECT_EQ(events, std::vector<std::string>{"complete"});
    inter.Fire(204, SAEvent::adFailedToLoad);  // late answer after the walk: ignored
    EXPECT_EQ(events.size(), 1u);

    events.clear();
    m.ShowInterstitial(InterstitialType::Normal);
    // The show uses the placement that loaded, not the first of the priority list.
    EXPECT_EQ(inter.plays, std::vector<int>{203});
    inter.Fire(203, SAEvent::adShown);
    inter.Fire(203, SAEvent::adClosed);
    m.OnApplicationFocused();  // the focus return after a closed ad reports nothing more
    EXPECT_EQ(events, (std::vector<std::string>{"showing", "finished"}));
}

// Showing without a loaded ad must still report back, for either type, or a caller waiting for the
// end of the ad would hang.
TEST_F(NetworkTest, SuperAwesomeWithNothingPlayableReportsTheShowAsFailed) {
    SuperAwesomeInterstitialManager m;
    m.Initialize();
    Watch(m);
    m.ShowInterstitial(InterstitialType::Normal);
    m.ShowInterstitial(InterstitialType::Reward);
    EXPECT_EQ(events, (std::vector<std::string>{"showing failed", "showing failed"}));
}

// Covers an ad whose closed event does not arrive. The return of focus after adShown then ends it,
// and the reward is still paid before "finished".
TEST_F(NetworkTest, SuperAwesomeFocusReturnEndsAnAdWithoutClosedEvent) {
    SuperAwesomeInterstitialManager m;
    m.Initialize();
    Watch(m);
    auto& video = platform::ads::SuperAwesome::Video();
    m.RequestInterstitial(InterstitialType::Reward);
    video.Fire(209, SAEvent::adLoaded);
    events.clear();
    m.ShowInterstitial(InterstitialType::Reward);
    EXPECT_FALSE(video.closeButton);
    video.Fire(209, SAEvent::adShown);
    m.OnApplicationFocused();
    // The first focus return already ended the ad; a repeat must not pay the reward twice.
    m.OnApplicationFocused();
    EXPECT_EQ(events, (std::vector<std::string>{"showing", "reward", "finished"}));
}

// The limit is 6.5 inches, inclusive: 1950 pixels at 300 DPI is exactly 6.5 and counts as a
// tablet, while 6.4 does not.
TEST_F(NetworkTest, TabletDecision) {
    engine::Screen::SetResolution(1560, 1170);  // a 1950-pixel diagonal
    struct Case { float diagonal; bool tablet; };
    for (Case c : {Case{6.4f, false}, Case{6.5f, true}}) {
        engine::Screen::SetDpi(1950.0f / c.diagonal);
        EXPECT_EQ(Utils::TovAdUtils::IsTablet(), c.tablet) << c.diagonal;
    }
    // With a DPI of 0 no size in inches can be worked out; the expected answer is then tablet.
    engine::Screen::SetDpi(0);
    EXPECT_TRUE(Utils::TovAdUtils::IsTablet());
}

// A banner placement is given up by time alone. It is still 201 after 2.9 s and has moved to 202
// by 3.1 s, with the same view loading both.
TEST_F(NetworkTest, BannerFallsToTheNextPlacementAfterTheTimeOut) {
    SuperAwesomeBannerManager m;
    m.Initialize();
    Watch(m);
    EXPECT_EQ(m.BannerIDPriorityList(), (std::vector<int>{201, 202}));
    m.RequestBanner();
    m.RequestBanner();  // ignored while the load runs
    auto views = platform::ads::SABannerAd::All();
    ASSERT_EQ(views.size(), 1u);
    views[0]->Fire(SAEvent::adEmpty);  // no answer but the time-out
    Seconds(2.9f);
    EXPECT_EQ(views[0]->loads, std::vector<int>{201});
    Seconds(0.2f);
    EXPECT_EQ(views[0]->loads, (std::vector<int>{201, 202}));
    views[0]->Fire(SAEvent::adLoaded);
    EXPECT_EQ(events, std::vector<std::string>{"complete"});
    EXPECT_TRUE(m.HasBanner());
    Seconds(5.0f);  // the time-out was cancelled
    EXPECT_EQ(events.size(), 1u);
}

// The tablet list has four placements. At about 3 s each the walk lasts 12 s, so nothing is
// reported at 11.9 s and one failure for the whole walk at 12.1 s.
TEST_F(NetworkTest, TabletBannerFailsOnceAfterFourTimeOuts) {
    engine::Screen::SetDpi(100);  // 22 inches
    SuperAwesomeBannerManager m;
    m.Initialize();
    Watch(m);
    EXPECT_EQ(m.BannerIDPriorityList(), (std::vector<int>{205, 206, 201, 202}));
    m.RequestBanner();
    Seconds(11.9f);
    EXPECT_TRUE(events.empty());
    Seconds(0.2f);
    EXPECT_EQ(events, std::vector<std::string>{"failed"});
}

TEST_F(NetworkTest, HidingClosesEveryBannerOnScreenAndReportsOnce) {
    SuperAwesomeBannerManager m;
    m.Initialize();
    Watch(m);
    // Runs two full rounds without hiding in between; back() picks the newest view, the one the
    // latest request works with.
    for (int i = 0; i < 2; ++i) {
        m.RequestBanner();
        platform::ads::SABannerAd::All().back()->Fire(SAEvent::adLoaded);
        m.ShowBanner();
        platform::ads::SABannerAd::All().back()->Fire(SAEvent::adShown);
    }
    events.clear();
    m.HideBanner();
    EXPECT_EQ(events, std::vector<std::string>{"finished"});
    EXPECT_EQ(m.SlotCount(), 0);
    // With no slot left there is nothing to close, so a second hide stays silent.
    m.HideBanner();
    EXPECT_EQ(events.size(), 1u);
    // Views are given one frame to go away before the list is checked.
    Step();
    EXPECT_TRUE(platform::ads::SABannerAd::All().empty());
}

TEST_F(NetworkTest, DesktopPlaceholderBannerIsOnScreenUntilHidden) {
    Application::SetPlatform(Application::Platform::Desktop);
    BannerEditorAd::RegisterTemplate();
    // With automatic answers on, the request completes inside the call, so the show can follow
    // directly without a fired event.
    platform::ads::SetAutoAnswer(true);
    SuperAwesomeBannerManager m;
    m.Initialize();
    Watch(m);
    m.RequestBanner();
    m.ShowBanner();
    EXPECT_EQ(events, (std::vector<std::string>{"complete", "showing"}));
    ASSERT_NE(m.GetBannerEditorAd(), nullptr);
    EXPECT_EQ(m.GetBannerEditorAd()->bannerText->text(), "SuperAwesome Banner");
    m.HideBanner();
    EXPECT_EQ(events.back(), "finished");
    Step();
    int placeholders = 0;
    // Searching backwards from position 0 can match only at the start of the name, so objects
    // whose name has something added after it are counted too.
    for (auto* o : world.AllGameObjects())
        if (o->name().rfind(BannerManager::EditorInterstitialAdObjectName, 0) == 0) ++placeholders;
    EXPECT_EQ(placeholders, 0);
}

// The desktop placeholder shows without an earlier request. It stops game time while it is up, and
// its close button restores the time scale and raises the reward and the end.
TEST_F(NetworkTest, DesktopPlaceholderInterstitialPausesAndAFocusReturnRaisesNothing) {
    Application::SetPlatform(Application::Platform::Desktop);
    InterstitialEditorAd::RegisterTemplate();
    SuperAwesomeInterstitialManager m;
    m.Initialize();
    Watch(m);
    m.ShowInterstitial(InterstitialType::Reward);
    EXPECT_EQ(events, std::vector<std::string>{"showing"});
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    engine::GameObject* object = nullptr;
    // Objects already marked for destruction can still be listed, so they are skipped to find the
    // live placeholder.
    for (auto* o : world.AllGameObjects())
        if (o->name().rfind(InterstitialManager::EditorInterstitialAdObjectName, 0) == 0 && !o->IsDestroying()) object = o;
    ASSERT_NE(object, nullptr);
    object->GetComponent<InterstitialEditorAd>()->OnCloseButtonPressed();
    EXPECT_EQ(events, (std::vector<std::string>{"showing", "reward", "finished"}));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    m.OnApplicationFocused();
    EXPECT_EQ(events.size(), 3u);
}

}  // namespace
