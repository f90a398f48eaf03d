// What the desktop view loads, turns into a page message, or refuses.
#include <gtest/gtest.h>

#include <string>

#include "platform/webview/WebViewNavigationPolicy.h"
#include "tests/testing/ParamNames.h"

namespace platform {
namespace {

using Kind = WebViewNavigationKind;
using Decision = WebViewNavigationDecision;

// The page the view was asked to show, passed to Decide as its last argument. The anchor rows
// compare with it: the same address with #games added loads, while /other#games is refused.
constexpr const char* kPage = "http://127.0.0.1:8080/news/index.html";

// One navigation and the decision expected for it. The gesture flag says whether the user's own
// tap led to it, and it can change the answer for the same kind: Kind::Other loads a web address
// without a gesture and refuses one with it.
struct PolicyCase {
    const char* name;
    const char* address;
    Kind kind;
    bool gesture;
    Decision decision;
};

class WebViewNavigationPolicyTest : public ::testing::TestWithParam<PolicyCase> {};

// Decide is static and takes all it needs as arguments, so a row needs no view and no set-up, and
// the rows do not depend on their order.
TEST_P(WebViewNavigationPolicyTest, Decides) {
    const PolicyCase& c = GetParam();
    EXPECT_EQ(WebViewNavigationPolicy::Decide(c.address, c.kind, c.gesture, kPage), c.decision);
}

INSTANTIATE_TEST_SUITE_P(
    Navigations, WebViewNavigationPolicyTest,
    ::testing::Values(
        PolicyCase{"MessageByScript", "uniwebview://home", Kind::Other, false, Decision::Message},
        PolicyCase{"MessageByLink", "uniwebview://NewsPageLinkTap?Url=https://x", Kind::LinkClick, true,
                   Decision::Message},
        PolicyCase{"MessageSchemeInCapitals", "UniWebView://home", Kind::Other, false, Decision::Message},
        PolicyCase{"MessageAsNewWindow", "uniwebview://home", Kind::NewWindow, true, Decision::Message},
        PolicyCase{"ThePagesOwnLoad", "http://127.0.0.1:8080/news/index.html", Kind::Other, false, Decision::Load},
        PolicyCase{"ScriptNavigation", "https://studio.example/next", Kind::Other, false, Decision::Load},
        PolicyCase{"HistoryBack", "https://studio.example/prev", Kind::BackForward, false, Decision::Load},
        PolicyCase{"Reload", kPage, Kind::Reload, false, Decision::Load},
        PolicyCase{"EmptyFrame", "about:blank", Kind::Other, false, Decision::Load},
        PolicyCase{"LinkClick", "https://elsewhere.example/", Kind::LinkClick, true, Decision::Refuse},
        PolicyCase{"LinkClickFromScript", "http://127.0.0.1:8080/other", Kind::LinkClick, false, Decision::Refuse},
        PolicyCase{"FormSubmit", "https://elsewhere.example/form", Kind::FormSubmit, true, Decision::Refuse},
        PolicyCase{"ScriptOnATap", "https://elsewhere.example/", Kind::Other, true, Decision::Refuse},
        PolicyCase{"AnchorOfThePage", "http://127.0.0.1:8080/news/index.html#games", Kind::LinkClick, true,
                   Decision::Load},
        PolicyCase{"AnchorOfAnotherPage", "http://127.0.0.1:8080/other#games", Kind::LinkClick, true,
                   Decision::Refuse},
        PolicyCase{"NewWindow", "https://elsewhere.example/", Kind::NewWindow, false, Decision::Refuse},
        PolicyCase{"Mail", "mailto:someone@example.com", Kind::LinkClick, true, Decision::Refuse},
        PolicyCase{"StoreScheme", "itms-apps://itunes.apple.com/app/id1", Kind::Other, false, Decision::Refuse},
        PolicyCase{"File", "file:///etc/passwd", Kind::Other, false, Decision::Refuse},
        PolicyCase{"Script", "javascript:alert(1)", Kind::Other, false, Decision::Refuse},
        PolicyCase{"Data", "data:text/html,hi", Kind::Other, false, Decision::Refuse},
        PolicyCase{"OtherAbout", "about:config", Kind::Other, false, Decision::Refuse},
        PolicyCase{"NoScheme", "news/index.html", Kind::Other, false, Decision::Refuse}),
    testing_support::ParamName());

// Lower case lets callers compare with plain literals. A space cannot be part of a scheme, so "no
// scheme:x" gives an empty string, as does text without a colon.
TEST(WebViewNavigationPolicySchemeTest, ReadsTheSchemeInLowerCase) {
    EXPECT_EQ(WebViewNavigationPolicy::SchemeOf("HTTPS://a"), "https");
    EXPECT_EQ(WebViewNavigationPolicy::SchemeOf("itms-apps://x"), "itms-apps");
    EXPECT_EQ(WebViewNavigationPolicy::SchemeOf("no scheme:x"), "");
    EXPECT_EQ(WebViewNavigationPolicy::SchemeOf("plain"), "");
    EXPECT_EQ(WebViewNavigationPolicy::SchemeOf(""), "");
}

}  // namespace
}  // namespace platform
