/*
 * Tests how the interstitial controller walks a priority list of ad networks, using managers whose
 * answers are scripted. TestInterstitialController supplies the list and builds the managers,
 * which record what they are asked in the global calls, while the fixture records the controller's
 * callbacks in events. Use() has to come before a request, as it brings the managers into being;
 * tests often clear calls after it to leave the inits out. Where the answer is "wait", the test
 * sends the network's events by hand.
 */
#include "ads/core/interstitial/InterstitialController.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ads/core/banner/BannerController.h"
#include "engine/core/Log.h"
#include "tests/testing/WorldFixture.h"

using namespace Tov::Advertisement;
using namespace Tov::Advertisement::Core;
using namespace Tov::Advertisement::Core::Interstitial;

namespace {

// Global because the managers have no link to the fixture, whose constructor empties it so that no
// test sees another's calls.
std::vector<std::string> calls;

// A network whose answers the test scripts: "ok" completes within the request, "fail" fails
// within it, "wait" leaves the answer to the test.
class ScriptedInterstitialManager : public InterstitialManager {
public:
    explicit ScriptedInterstitialManager(AdSDKType t, std::string answer) : answer(std::move(answer)) { adSDKType = t; }
    void Initialize() override { calls.push_back("init " + ToString(adSDKType)); }
    void Dispose() override { calls.push_back("dispose " + ToString(adSDKType)); }
    // With "ok" or "fail" the controller hears the answer while its own request call is still
    // running. The ad is stored before the event is sent, so that HasAd() is already true for
    // whoever asks during it.
    void RequestInterstitial(InterstitialType type) override {
        calls.push_back("request " + ToString(adSDKType) + " " + ToString(type));
        if (answer == "ok") {
            loaded = type;
            hasAd = true;
            SendAdRequestCompleteEvent();
        } else if (answer == "fail") {
            SendAdRequestFailedEvent();
        }
    }
    // The ad is used up by showing it, so HasAd() is false from here on.
    void ShowInterstitial(InterstitialType) override {
        calls.push_back("show " + ToString(adSDKType));
        hasAd = false;
        SendAdShowingEvent();
    }
    // An ad answers only for its own type: with a Reward ad loaded, asking for Normal gives false.
    bool HasAd(InterstitialType type) override { return hasAd && loaded == type; }

    std::string answer;
    bool hasAd = false;
    InterstitialType loaded = InterstitialType::Normal;
};

class TestInterstitialController : public InterstitialController {
public:
    std::vector<AdSDKType> list;
    std::map<AdSDKType, std::string> answers;
    // Plain pointers to managers the controller owns; an entry may be used only while the
    // controller keeps that manager.
    std::map<AdSDKType, ScriptedInterstitialManager*> made;

    ScriptedInterstitialManager* M(AdSDKType t) { return made[t]; }

protected:
    std::unique_ptr<SDKManager> CreateInstanceOfSDKManager(AdSDKType type) override {
        // A network without a scripted answer gets no manager, which is how the tests stand in for
        // one that is listed but not available.
        if (!answers.count(type)) return nullptr;
        auto m = std::make_unique<ScriptedInterstitialManager>(type, answers[type]);
        made[type] = m.get();
        return m;
    }
    std::vector<AdSDKType> GetActiveSDKsToUseList() override { return list; }
};

class AdsControllerTest : public WorldTest {
protected:
    AdsControllerTest() {
        calls.clear();
        c.OnAdRequestComplete = [this] { events.push_back("complete"); };
        c.OnAdRequestFailed = [this] { events.push_back("failed"); };
        c.OnAdShowing = [this] { events.push_back("showing"); };
        c.OnAdShowingFailed = [this] { events.push_back("showing failed"); };
        c.OnAdFinished = [this] { events.push_back("finished"); };
    }
    // Fill in answers first: a manager copies its answer when it is made, so a later change
    // reaches only managers made after it.
    void Use(std::vector<AdSDKType> list) {
        c.list = std::move(list);
        c.UpdatedUsableSDKs();
    }
    TestInterstitialController c;
    std::vector<std::string> events;
};

// One run of the priority list: the answers of the two networks, then the expected requests,
// callbacks, final state and network holding an ad.
struct FallCase {
    const char* name;
    std::string admob, superAwesome;
    std::vector<std::string> calls;
    std::vector<std::string> events;
    AdsControllerState state;
    AdSDKType ready;
};

class InterstitialFallThroughTest : public AdsControllerTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(InterstitialFallThroughTest, WalksThePriorityList) {
    const auto& p = GetParam();
    c.answers = {{AdSDKType::AdMob, p.admob}, {AdSDKType::SuperAwesome, p.superAwesome}};
    // VendorAds has no manager here: it counts as failed at once.
    Use({AdSDKType::AdMob, AdSDKType::VendorAds, AdSDKType::SuperAwesome});
    // Drops the inits that Use() caused, leaving only the requests to compare.
    calls.clear();
    c.RequestAd(InterstitialType::Normal);
    EXPECT_EQ(calls, p.calls);
    EXPECT_EQ(events, p.events);
    EXPECT_EQ(c.State(), p.state);
    EXPECT_EQ(c.SDKWithAdReadyToPlay(), p.ready);
}

// In SecondLoads, AdMob fails, VendorAds is passed over without a call and SuperAwesome completes,
// so the owner hears one "complete" and nothing of the failure. AllFail expects a single "failed"
// for the whole list, not one per network. In Waiting the walk stays at AdMob, so SuperAwesome is
// not asked although it would answer.
INSTANTIATE_TEST_SUITE_P(
    Cases, InterstitialFallThroughTest,
    ::testing::Values(
        FallCase{"FirstLoads", "ok", "ok", {"request AdMob Normal"}, {"complete"}, AdsControllerState::HasAd, AdSDKType::AdMob},
        FallCase{"SecondLoads", "fail", "ok", {"request AdMob Normal", "request SuperAwesome Normal"}, {"complete"},
                 AdsControllerState::HasAd, AdSDKType::SuperAwesome},
        FallCase{"AllFail", "fail", "fail", {"request AdMob Normal", "request SuperAwesome Normal"}, {"failed"},
                 AdsControllerState::None, AdSDKType::None},
        FallCase{"Waiting", "wait", "ok", {"request AdMob Normal"}, {}, AdsControllerState::RequestingAd, AdSDKType::None}),
    [](const auto& info) { return std::string(info.param.name); });

// Follows one ad from request to finish and repeats calls at moments when they must not start
// anything new.
TEST_F(AdsControllerTest, ReentryRules) {
    c.answers = {{AdSDKType::AdMob, "wait"}, {AdSDKType::SuperAwesome, "ok"}};
    Use({AdSDKType::AdMob, AdSDKType::SuperAwesome});
    c.RequestAd(InterstitialType::Normal);
    c.RequestAd(InterstitialType::Normal);  // ignored while the first runs
    EXPECT_EQ(calls.size(), 3u);            // two inits, one request
    // A "wait" manager never sets this itself. Its loaded type is Normal by default, which matches
    // the request.
    c.M(AdSDKType::AdMob)->hasAd = true;
    c.M(AdSDKType::AdMob)->SendAdRequestCompleteEvent();
    // A late failure of the same network must not move the walk on.
    c.M(AdSDKType::AdMob)->SendAdRequestFailedEvent();
    EXPECT_EQ(c.State(), AdsControllerState::HasAd);
    EXPECT_EQ(events, std::vector<std::string>{"complete"});
    // Ready: a new request (even of another type) completes again without asking anyone.
    calls.clear();
    c.RequestAd(InterstitialType::Reward);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(events, (std::vector<std::string>{"complete", "complete"}));

    AdInfo shown = c.ShowInterstitialAd();
    EXPECT_EQ(shown.GetDebugString(), "Publisher : AdMob - Normal");
    EXPECT_TRUE(c.IsShowingAd());
    // Showing during ShowingAd fails but hands back the ad on screen.
    AdInfo again = c.ShowInterstitialAd();
    EXPECT_EQ(again.AdPublisher(), "AdMob");
    EXPECT_EQ(events.back(), "showing failed");
    EXPECT_TRUE(engine::Debug::Contains("No Interstitials To Play."));
    // The end of the ad clears both the state and the info about it, so the next request starts
    // afresh.
    c.M(AdSDKType::AdMob)->SendAdFinishedEvent();
    EXPECT_EQ(c.State(), AdsControllerState::None);
    EXPECT_TRUE(c.CurrentAdInfo().empty());
}

// The second network holds a Reward ad that the test put there. The request must find it without
// first asking AdMob, which comes earlier in the list. The ad counts as a reward ad only, so
// HasInterstitialAd() stays false.
TEST_F(AdsControllerTest, HeldAdCompletesAtOnceWithoutMovingTheList) {
    c.answers = {{AdSDKType::AdMob, "wait"}, {AdSDKType::SuperAwesome, "wait"}};
    Use({AdSDKType::AdMob, AdSDKType::SuperAwesome});
    c.M(AdSDKType::SuperAwesome)->hasAd = true;
    c.M(AdSDKType::SuperAwesome)->loaded = InterstitialType::Reward;
    calls.clear();
    c.RequestAd(InterstitialType::Reward);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(c.HasRewardAd());
    EXPECT_FALSE(c.HasInterstitialAd());
}

// Takes the controller through four lists: two networks, the same two again, one kept with one
// dropped and one unknown, and none.
TEST_F(AdsControllerTest, SyncingListsKeepsAddsAndRemovesManagers) {
    c.answers = {{AdSDKType::AdMob, "ok"}, {AdSDKType::SuperAwesome, "ok"}};
    Use({AdSDKType::AdMob, AdSDKType::SuperAwesome});
    EXPECT_EQ(calls, (std::vector<std::string>{"init AdMob", "init SuperAwesome"}));
    calls.clear();
    Use({AdSDKType::AdMob, AdSDKType::SuperAwesome});
    EXPECT_TRUE(calls.empty());
    Use({AdSDKType::SuperAwesome, AdSDKType::VendorAds});
    // The exact match also shows that SuperAwesome was kept: a manager made anew would have added
    // an init.
    EXPECT_EQ(calls, std::vector<std::string>{"dispose AdMob"});
    EXPECT_TRUE(engine::Debug::Contains("Removed AdMob from list usable sdk list."));
    EXPECT_TRUE(engine::Debug::Contains("No SDK found for type of VendorAds"));
    calls.clear();
    Use({});
    EXPECT_EQ(calls, std::vector<std::string>{"dispose SuperAwesome"});
    EXPECT_FALSE(c.AdsEnabled());
    EXPECT_EQ(c.ManagerCount(), 0);
    c.RequestAd(InterstitialType::Normal);
    EXPECT_TRUE(engine::Debug::Contains("Ads are not enabled"));
}

// A request left in RequestingAd would make the controller ignore the next one, as ReentryRules
// shows, so Dispose() has to reset the state.
TEST_F(AdsControllerTest, DisposeWhileRequestingLeavesTheControllerRequestable) {
    c.answers = {{AdSDKType::AdMob, "wait"}};
    Use({AdSDKType::AdMob});
    c.RequestAd(InterstitialType::Normal);
    ASSERT_EQ(c.State(), AdsControllerState::RequestingAd);
    c.Dispose();
    EXPECT_EQ(c.State(), AdsControllerState::None);
    // Reaching HasAd below proves that Use() made a new manager, since the old one would still
    // wait.
    c.answers[AdSDKType::AdMob] = "ok";
    Use({AdSDKType::AdMob});
    c.RequestAd(InterstitialType::Normal);
    EXPECT_EQ(c.State(), AdsControllerState::HasAd);
}

// Fixes an order: the callback runs before the controller forgets the ready network, so the
// receiver can still tell which one failed. AdMob is seen inside the callback and None after it.
TEST_F(AdsControllerTest, ShowingFailedReceiverStillSeesTheReadyNetwork) {
    c.answers = {{AdSDKType::AdMob, "ok"}};
    Use({AdSDKType::AdMob});
    c.RequestAd(InterstitialType::Normal);
    AdSDKType seen = AdSDKType::None;
    // Takes the place of the fixture's callback, so this failure is not recorded in events.
    c.OnAdShowingFailed = [&] { seen = c.SDKWithAdReadyToPlay(); };
    c.M(AdSDKType::AdMob)->SendAdShowingFailedEvent();
    EXPECT_EQ(seen, AdSDKType::AdMob);
    EXPECT_EQ(c.SDKWithAdReadyToPlay(), AdSDKType::None);
}

}  // namespace
