// Origins of page addresses and the permission trust list.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/webview/WebViewOrigin.h"
#include "tests/testing/ParamNames.h"

namespace platform {
namespace {

// An address and the origin read from it; nullopt stands for an address that has no web origin.
struct OriginCase {
    const char* name;
    const char* address;
    std::optional<WebViewOrigin> origin;
};

class WebViewOriginTest : public ::testing::TestWithParam<OriginCase> {};

// Compares two optionals, so a row fails both when an origin is wrong and when one is found where
// none should be.
TEST_P(WebViewOriginTest, ReadsSchemeHostAndPort) {
    const OriginCase& c = GetParam();
    EXPECT_EQ(WebViewOrigin::Of(c.address), c.origin);
}

// Scheme and host come out in lower case, and a missing port becomes 443 for https and 80 for
// http. The brackets of an IPv6 host are dropped, and so is what stands before an @. A bad port,
// such as 80x or 70000 (above 65535), rejects the whole address instead of falling back to the
// default.
INSTANTIATE_TEST_SUITE_P(
    Addresses, WebViewOriginTest,
    ::testing::Values(
        OriginCase{"HttpsDefaultPort", "https://Studio.Example/news?x=1", WebViewOrigin{"https", "studio.example", 443}},
        OriginCase{"HttpDefaultPort", "HTTP://127.0.0.1/", WebViewOrigin{"http", "127.0.0.1", 80}},
        OriginCase{"ExplicitPort", "http://127.0.0.1:8080/page#top", WebViewOrigin{"http", "127.0.0.1", 8080}},
        OriginCase{"NoPath", "https://a.example", WebViewOrigin{"https", "a.example", 443}},
        OriginCase{"Ipv6", "http://[::1]:81/x", WebViewOrigin{"http", "::1", 81}},
        OriginCase{"CredentialsAreNotTheHost", "https://trusted.example@evil.example/",
                   WebViewOrigin{"https", "evil.example", 443}},
        OriginCase{"FileScheme", "file:///etc/passwd", std::nullopt},
        OriginCase{"OwnScheme", "uniwebview://home", std::nullopt},
        OriginCase{"NoScheme", "studio.example/news", std::nullopt},
        OriginCase{"EmptyHost", "https:///path", std::nullopt},
        OriginCase{"PortNotANumber", "http://a.example:80x/", std::nullopt},
        OriginCase{"PortOutOfRange", "http://a.example:70000/", std::nullopt},
        OriginCase{"ControlInHost", "http://a.exa\tmple/", std::nullopt}),
    testing_support::ParamName());

TEST(WebViewTrustListTest, TrustsOnlyTheSameSchemeHostAndPort) {
    WebViewTrustList trust;
    EXPECT_FALSE(trust.Trusts("https://studio.example/news")) << "nothing is trusted at first";
    // The address of a page is added, but its origin is what counts: the path plays no part, and a
    // written :443 equals the default port.
    ASSERT_TRUE(trust.Add("https://studio.example/news/index.html"));
    EXPECT_TRUE(trust.Trusts("https://studio.example/other/page"));
    EXPECT_TRUE(trust.Trusts("https://STUDIO.example:443/"));
    EXPECT_FALSE(trust.Trusts("http://studio.example/news")) << "another scheme";
    EXPECT_FALSE(trust.Trusts("https://studio.example:8443/news")) << "another port";
    EXPECT_FALSE(trust.Trusts("https://evil.studio.example/news")) << "a sub-domain";
    EXPECT_FALSE(trust.Trusts("https://studio.example.evil/news"));
    EXPECT_FALSE(trust.Trusts("https://studio.example@evil.example/"));
    EXPECT_FALSE(trust.Trusts(""));
}

TEST(WebViewTrustListTest, RefusesAddressesThatAreNotWebOrigins) {
    WebViewTrustList trust;
    EXPECT_FALSE(trust.Add(""));
    EXPECT_FALSE(trust.Add("file:///"));
    EXPECT_FALSE(trust.Trusts("file:///"));
    trust.Add("http://127.0.0.1:9000/a");
    trust.Clear();
    EXPECT_FALSE(trust.Trusts("http://127.0.0.1:9000/a"));
}

}  // namespace
}  // namespace platform
