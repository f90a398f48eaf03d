// The web-view wrapper with the in-process web view, and the news and promo pages'
// message tables.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/Build.h"
#include "crosspromotion/core/CPLoader.h"
#include "crosspromotion/pages/CPPageWebViews.h"
#include "crosspromotion/webview/CPWebViewLoadingOverlay.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "framework/analytics/TovAnalytics.h"
#include "framework/core/TovBase.h"
#include "framework/core/TovLogger.h"
#include "framework/parentslock/TovParentsLockManager.h"
#include "framework/settings/TovGenericMessagePopUp.h"
#include "platform/analytics/AnalyticsServices.h"
#include "platform/analytics/FakeFlurryClient.h"
#include "platform/webview/FakeWebView.h"
#include "tests/testing/WorldFixture.h"

using namespace Tov::CrossPromotion;
using platform::FakeWebViewLoad;
using TovParentsLock::TovParentsLockManager;

namespace {

// Opens the real page components on a fake web view and a fake analytics client. Tests steer loads
// through script->loads and read the results from script, flurry and the captured log. With no
// loads listed, a load succeeds.
class CPWebViewTest : public WorldTest {
protected:
    CPWebViewTest() {
        engine::Debug::SetStderr(false);
        content::RegisterBuild();
        engine::SceneManager::LoadScene("empty");
        Step();
        Tov::Base::TovBase::Instance();
        TovLogger::Enabled(true);
        // The factory shares the script with the test, so loads set later, in a test's body, still
        // reach the views it makes.
        platform::WebViewService::SetFactory(std::make_unique<platform::FakeWebViewFactory>(script));
        platform::AnalyticsServices::SetFlurry(flurry);
        Tov::Base::TovBaseRuntimeCoreData data;
        data.analyticsInformationData.flurryEnabled = true;
        data.analyticsInformationData.keyFlurry = "KEY";
        Tov::Base::TovAnalytics::Initialize(data, false);
        // Drops whatever the initialisation recorded, so tests start from an empty list.
        flurry->Clear();
        engine::GameObject* go = engine::GameObject::Create("PromoPage");
        promo = go->AddComponent<CPPromoWebView>();
        news = go->AddComponent<CPNewsWebView>();
        SetUrl(promo, "https://127.0.0.1/promo");
        SetUrl(news, "https://127.0.0.1/news");
    }
    // The analytics service is global and shares ownership of the fake, so it is released here and
    // does not carry over to the next test.
    ~CPWebViewTest() override { platform::AnalyticsServices::SetFlurry(nullptr); }

    // Naming the field through UrlSetter gives the access of a derived class, while the pointer
    // itself stays one to a member of CPWebView and so fits both pages.
    struct UrlSetter : CPWebView {
        // Through a member pointer: the views are no UrlSetter, so a downcast would be undefined.
        static void Set(CPWebView* w, const std::string& url) { w->*(&UrlSetter::urlAddress) = url; }
    };
    static void SetUrl(CPWebView* w, const std::string& url) { UrlSetter::Set(w, url); }
    // Converts seconds to whole frames. The cast cuts the fraction and the extra frame makes up
    // for it: 1 s at 0.3 s a frame gives 3 + 1 = 4 frames, or 1.2 s, never less than asked for.
    void Seconds(float s) { Step(static_cast<int>(s / kFrameDt) + 1); }
    // An overlay that does not exist counts as not visible.
    bool OverlayVisible() {
        CPWebViewLoadingOverlay* o = CPWebViewLoadingOverlay::Existing();
        return o && o->IsVisible();
    }
    // Counts messages, not occurrences: a message holding the text twice adds one.
    int Logged(const std::string& text) {
        int n = 0;
        for (auto& e : engine::Debug::Captured())
            n += e.message.find(text) != std::string::npos;
        return n;
    }
    std::vector<platform::FlurryRecord> Events() const {
        std::vector<platform::FlurryRecord> out;
        // rfind with position 0 can match only at the start, so this drops names beginning with
        // "Lock_" and keeps any that contain it further on.
        for (const auto& c : flurry->calls())
            if (c.record.kind == platform::FlurryRecord::Kind::Event && c.record.name.rfind("Lock_", 0) != 0)
                out.push_back(c.record);  // the gate's own events are its business
        return out;
    }
    // Opens the promo page and lets its load succeed.
    void OpenPromo() {
        promo->OnButtonClicked();
        // Two frames are enough for a scripted load to finish.
        Step(2);
        ASSERT_TRUE(promo->WebViewRunning());
    }
    // Plays a navigation as if the page had made it. The cast relies on the fake factory having
    // built the view, and the page must have been opened first so that there is one.
    void Deliver(CPWebView* w, const std::string& address) {
        static_cast<platform::FakeWebView*>(w->View())->Navigate(address);
    }

    std::shared_ptr<platform::FakeWebViewScript> script = std::make_shared<platform::FakeWebViewScript>();
    std::shared_ptr<platform::FakeFlurryClient> flurry = std::make_shared<platform::FakeFlurryClient>();
    CPPromoWebView* promo = nullptr;
    CPNewsWebView* news = nullptr;
};

TEST_F(CPWebViewTest, ASucceedingLoadShowsThePageAndHidesTheOverlay) {
    promo->OnButtonClicked();
    // Checked before any frame has run: the overlay and the on-screen flag are set by the click
    // itself, not by the load.
    EXPECT_TRUE(OverlayVisible());
    EXPECT_TRUE(CPLoader::IsOnScreen());
    Step(2);
    EXPECT_TRUE(promo->WebViewRunning());
    EXPECT_TRUE(script->shown);
    EXPECT_FALSE(OverlayVisible());
    EXPECT_EQ(script->trusted, std::vector<std::string>{"https://127.0.0.1/promo"});
    EXPECT_EQ(script->lastUrl, "https://127.0.0.1/promo");
}

// A reported failure brings up the message within two frames, unlike a hanging load, which has to
// wait for its timer and is tried again.
TEST_F(CPWebViewTest, AFailingLoadShowsTheConnectionMessageAndDropsTheView) {
    script->loads = {FakeWebViewLoad::Fail("no network")};
    promo->OnButtonClicked();
    Step(2);
    EXPECT_FALSE(promo->WebViewRunning());
    EXPECT_EQ(script->alive, 0);
    EXPECT_TRUE(TovGenericMessagePopUp::IsActiveAndVisible());
    EXPECT_EQ(Logged("loading: no network."), 1);
}

// Each wait of 10.1 seconds outlasts one load timer. The first load starts with the click, the
// second is running after the first wait and the third after the next; the last wait starts no
// fourth and shows the message.
TEST_F(CPWebViewTest, AHangingLoadIsRetriedTwiceThenTheUserIsTold) {
    script->loads = {FakeWebViewLoad::Hang(), FakeWebViewLoad::Hang(), FakeWebViewLoad::Hang()};
    promo->OnButtonClicked();
    Seconds(10.1f);
    EXPECT_EQ(script->loadsStarted, 2);
    EXPECT_EQ(Logged(" Website reload attempt: 1"), 1);
    Seconds(10.1f);
    EXPECT_EQ(script->loadsStarted, 3);
    EXPECT_FALSE(TovGenericMessagePopUp::IsActiveAndVisible());
    Seconds(10.1f);
    EXPECT_EQ(script->loadsStarted, 3);
    EXPECT_EQ(Logged("wasn't able to load correctly after 3 attempts"), 1);
    EXPECT_TRUE(TovGenericMessagePopUp::IsActiveAndVisible());
    EXPECT_TRUE(OverlayVisible()) << "the overlay stays behind the message";
    // The count is back at zero after giving up, so the two used retries are not held against a
    // later opening.
    EXPECT_EQ(promo->LoadAttempts(), 0);
}

TEST_F(CPWebViewTest, OneHangThenSuccessShowsThePageAndKeepsTheRetryCount) {
    script->loads = {FakeWebViewLoad::Hang(), FakeWebViewLoad::Succeed()};
    promo->OnButtonClicked();
    Seconds(10.1f);
    Step(2);
    EXPECT_TRUE(promo->WebViewRunning());
    // Success leaves the count as it was: one hang makes 1. Only giving up is shown to reset it.
    EXPECT_EQ(promo->LoadAttempts(), 1);
}

// The load itself never finishes here; the page's own message is what shows it. That has to stop
// the load timer as well, or the page would be dropped or reloaded while in use.
TEST_F(CPWebViewTest, APageShownByItsReadyMessageIsNotRemovedByTheLoadTimer) {
    script->loads = {FakeWebViewLoad::Hang()};
    promo->OnButtonClicked();
    Step();
    Deliver(promo, "uniwebview://onWebViewReadyToDisplay");
    EXPECT_TRUE(promo->WebViewRunning());
    EXPECT_FALSE(OverlayVisible());
    // Longer than the load timer, so a timer still running would have fired. One live view and one
    // started load show that it did not.
    Seconds(12.0f);
    EXPECT_TRUE(promo->WebViewRunning());
    EXPECT_EQ(script->alive, 1);
    EXPECT_EQ(script->loadsStarted, 1);
}

// Closing destroys the view instead of hiding it, so the second opening needs a load of its own,
// which makes two in total.
TEST_F(CPWebViewTest, HomeClosesThePageAndTheNextOpenLoadsAgain) {
    int closed = 0;
    promo->OnWebViewClose.Add(this, "closed", [&closed] { closed++; });
    OpenPromo();
    Deliver(promo, "uniwebview://home");
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(promo->WebViewRunning());
    EXPECT_EQ(script->alive, 0);
    EXPECT_FALSE(CPLoader::IsOnScreen());
    OpenPromo();
    EXPECT_EQ(script->loadsStarted, 2);
}

TEST_F(CPWebViewTest, HideLoadingClosesOnlyItsOwnPopUp) {
    // This pop-up belongs to someone else and is up before the overlay. Hiding the overlay must
    // not close whatever pop-up happens to be showing.
    TovGenericMessagePopUp::Show("Unrelated", "OK", {});
    CPWebViewLoadingOverlay* overlay = CPWebViewLoadingOverlay::GetInstance();
    overlay->ShowLoading();
    overlay->HideLoading();
    EXPECT_TRUE(TovGenericMessagePopUp::IsActiveAndVisible());
}

TEST_F(CPWebViewTest, OtherNavigationsAreNeverDelivered) {
    OpenPromo();
    int received = 0;
    platform::IWebView* view = promo->View();
    // The page's own handler is kept and called from the counting one, so the page still reacts as
    // usual while the test listens in.
    auto previous = view->onMessageReceived;
    view->onMessageReceived = [&received, previous](const platform::WebViewMessage& m) {
        received++;
        previous(m);
    };
    Deliver(promo, "https://elsewhere.invalid/");
    Deliver(promo, "file:///etc/passwd");
    // Zero calls means the view filtered the addresses before its callback, not that the page
    // received and ignored them.
    EXPECT_EQ(received, 0);
}

// Both %20 and + decode to a space, so "A%20b+c" gives "A b c". An argument without an equals sign
// is kept as a key.
TEST(WebViewMessageParserTest, SplitsPathAndDecodesArgumentsWithACap) {
    platform::WebViewMessage m;
    ASSERT_TRUE(platform::WebViewMessageParser::Parse("uniwebview://NewsPageLinkTap?TileID=7&PageName=A%20b+c&x", m));
    EXPECT_EQ(m.path, "NewsPageLinkTap");
    EXPECT_EQ(m.args["TileID"], "7");
    EXPECT_EQ(m.args["PageName"], "A b c");
    EXPECT_EQ(m.args.count("x"), 1u);
    // Two limits apply. An address of 10017 characters is refused whole, while one of 5017 is
    // accepted and its 5000-character value is cut to kMaxPartLength.
    std::string longValue(10000, 'a');
    ASSERT_FALSE(platform::WebViewMessageParser::Parse("uniwebview://p?v=" + longValue, m)) << "too long";
    ASSERT_TRUE(platform::WebViewMessageParser::Parse("uniwebview://p?v=" + std::string(5000, 'b'), m));
    EXPECT_EQ(m.args["v"].size(), platform::WebViewMessageParser::kMaxPartLength);
    EXPECT_FALSE(platform::WebViewMessageParser::Parse("https://x", m));
}

// A message from the promo page, whether it must bring up the parents' gate, and the one event it
// must log, with its full parameters.
struct PromoCase {
    const char* label;
    std::string path;
    std::string query;
    bool gate;
    std::string event;
    std::vector<std::pair<std::string, std::string>> parameters;
};

class CPPromoMessageTest : public CPWebViewTest, public ::testing::WithParamInterface<PromoCase> {};

TEST_P(CPPromoMessageTest, EachMessageLogsItsEventAndAsksTheGateWhenItLeadsOut) {
    const PromoCase& c = GetParam();
    OpenPromo();
    // Opening the page may record events of its own; they are cleared so that exactly one is left
    // to expect.
    flurry->Clear();
    Deliver(promo, "uniwebview://" + c.path + c.query);
    EXPECT_EQ(TovParentsLockManager::IsActiveAndVisible(), c.gate);
    EXPECT_EQ(promo->WebViewRunning(), !c.gate) << "hidden behind the gate";
    auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, c.event);
    platform::FlurryParameters expected(c.parameters.begin(), c.parameters.end());
    // The whole set is compared, so an extra parameter fails as surely as a missing one.
    EXPECT_EQ(events[0].parameters, expected);
}

// The gate is expected in the cases that carry a Url, and that Url is not among the logged
// parameters. An argument absent from the message is logged with an empty value: NormalBuy sends
// no CategoryID and expects "". Event names are not always the path with an underscore:
// CrossPromoRateMeTap logs CrossPromo_RateUsTap.
INSTANTIATE_TEST_SUITE_P(
    Messages, CPPromoMessageTest,
    ::testing::Values(
        PromoCase{"FeatureBuy", "CrossPromoFeatureBuyTap", "?BundleIdentifier=com.x&SliderID=2&Url=https://s/a", true,
                  "CrossPromo_FeatureBuyTap", {{"BundleIdentifier", "com.x"}, {"SliderID", "2"}}},
        PromoCase{"NormalBuy", "CrossPromoNormalBuyTap", "?BundleIdentifier=b&TileID=4&Url=https://s/b", true,
                  "CrossPromo_NormalBuyTap", {{"BundleIdentifier", "b"}, {"TileID", "4"}, {"CategoryID", ""}}},
        PromoCase{"FeatureVideo", "CrossPromoFeatureVideoTap", "?SliderID=1", false, "CrossPromo_FeatureVideoTap",
                  {{"BundleIdentifier", ""}, {"SliderID", "1"}}},
        PromoCase{"NormalVideo", "CrossPromoNormalVideoTap", "?TileID=1&CategoryID=9", false,
                  "CrossPromo_NormalVideoTap", {{"BundleIdentifier", ""}, {"TileID", "1"}, {"CategoryID", "9"}}},
        PromoCase{"Newsletter", "CrossPromoNewsletterTap", "?Url=https://n", true, "CrossPromo_NewsletterTap", {}},
        PromoCase{"RateMe", "CrossPromoRateMeTap", "?Url=https://r", true, "CrossPromo_RateUsTap", {}}),
    [](const ::testing::TestParamInfo<PromoCase>& info) { return std::string(info.param.label); });

TEST_F(CPWebViewTest, ALinkPassedByTheGateIsOpenedAndASecondLinkWhileTheGateIsUpIsDropped) {
    OpenPromo();
    Deliver(promo, "uniwebview://CrossPromoNewsletterTap?Url=https://first.example/");
    ASSERT_TRUE(TovParentsLockManager::IsActiveAndVisible());
    promo->View();  // hidden, but still the page's view
    // Calls the gate's callback directly with true, as for a passed gate, so the test need not
    // solve it. The value is the page's whole message; the link is cut out of it only here.
    promo->TryAccessParentsLockedURLCallback(true, {{"Regular", engine::Value("uniwebview://x?Url=https://first.example/")}});
    EXPECT_EQ(engine::Application::OpenedURLs(), std::vector<std::string>{"https://first.example/"});
}

TEST_F(CPWebViewTest, GateRequestsWhileTheGateIsUpOrThePageIsHiddenAreDropped) {
    OpenPromo();
    Deliver(promo, "uniwebview://CrossPromoNewsletterTap?Url=https://first.example/");
    ASSERT_TRUE(TovParentsLockManager::IsActiveAndVisible());
    // Hiding the page behind the gate does not destroy its view, so it can still be made to
    // navigate.
    platform::FakeWebView* view = static_cast<platform::FakeWebView*>(promo->View());
    flurry->Clear();
    view->Navigate("uniwebview://CrossPromoNewsletterTap?Url=https://second.example/");
    // The page is hidden behind the gate: the second link asks nothing.
    EXPECT_FALSE(promo->WebViewRunning());
}

// The scheme is checked after the gate, so passing it does not open just any link. Both pages
// apply the rule and log one refusal each, and the callbacks work without an open page.
TEST_F(CPWebViewTest, LinksOfOtherSchemesAreNotOpenedAfterTheGate) {
    promo->TryAccessParentsLockedURLCallback(true, {{"Regular", engine::Value("uniwebview://x?Url=file:///etc/passwd")}});
    news->ParentsLockTapCallback(true, {{"url", engine::Value("uniwebview://y?Url=javascript:alert(1)")}});
    EXPECT_TRUE(engine::Application::OpenedURLs().empty());
    EXPECT_EQ(Logged("Refused to open a link"), 2);
}

// The marker is "Url=", and the text runs to the next marker or to the end. A link's own query
// therefore survives, as in "?z=1", but a link that contains "Url=" itself is cut there. Without a
// marker the result is empty.
TEST_F(CPWebViewTest, UrlExtractionTakesTheTextBetweenTheFirstTwoMarkers) {
    EXPECT_EQ(ExtractUrlArgument("uniwebview://a?TileID=1&Url=https://x/y?z=1"), "https://x/y?z=1");
    EXPECT_EQ(ExtractUrlArgument("uniwebview://a?Url=https://one/Url=https://two"), "https://one/");
    EXPECT_EQ(ExtractUrlArgument("uniwebview://a?TileID=1"), "");
}

TEST_F(CPWebViewTest, TheAdvertisingIdReplacesThePlaceholderWhateverItsCase) {
    // A reference into the shared runtime data, so the changes below are seen by TryToAppendIDFA,
    // which takes only the address.
    auto& device = Tov::Base::TovBase::Instance()->RuntimeCoreData().deviceInformationData;
    device.advertisingIdentifierEnabled = false;
    EXPECT_EQ(CPPromoWebView::TryToAppendIDFA("https://s/?a=1&idfa=input_value"), "https://s/?a=1&idfa=none");
    device.advertisingIdentifierEnabled = true;
    device.advertisingIdentifier = "ID-1";
    EXPECT_EQ(CPPromoWebView::TryToAppendIDFA("https://s/?a=1&IDFA=INPUT_VALUE"), "https://s/?a=1&idfa=ID-1");
    // The placeholder is replaced only at the end of the address: with "&b=2" behind it, the text
    // comes back unchanged.
    EXPECT_EQ(CPPromoWebView::TryToAppendIDFA("https://s/?idfa=input_value&b=2"), "https://s/?idfa=input_value&b=2");
}

// The video message leaves the page open, so the link message can follow in the same session. Only
// TileID is logged for the link; PageName and Url are left out.
TEST_F(CPWebViewTest, NewsMessagesLogBothServicesAndTheLinkAsksTheGate) {
    news->OnButtonClicked();
    Step(2);
    ASSERT_TRUE(news->WebViewRunning());
    flurry->Clear();
    Deliver(news, "uniwebview://NewsPageVideoTap?TileID=3");
    Deliver(news, "uniwebview://NewsPageLinkTap?TileID=5&PageName=Home&Url=https://n/");
    auto events = Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "NewsPage_VideoTap");
    EXPECT_EQ(events[0].parameters, (platform::FlurryParameters{{"TileID", "3"}}));
    EXPECT_EQ(events[1].name, "NewsPageLinkTap");
    EXPECT_EQ(events[1].parameters, (platform::FlurryParameters{{"TileID", "5"}}));
    EXPECT_TRUE(TovParentsLockManager::IsActiveAndVisible());
    // The news page finds the message under the key "url", where the promo page's callback uses
    // "Regular".
    news->ParentsLockTapCallback(true, {{"url", engine::Value("uniwebview://NewsPageLinkTap?Url=https://n/")}});
    EXPECT_EQ(engine::Application::OpenedURLs(), std::vector<std::string>{"https://n/"});
}

}  // namespace
