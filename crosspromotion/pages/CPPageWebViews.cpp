/*
 * Turns messages from the news and promo web pages into analytics events and parent-gated links.
 * OnMessageReceived picks the action by the message's path; a tap that leads to a link hands its
 * raw text to the parents lock as a custom argument and hides the web view. The lock's callback
 * gets that text back, cuts the address out with ExtractUrlArgument and, if the parent passed,
 * opens it or starts the rating prompt. Whatever the answer, the callback shows the web view
 * again.
 */
#include "crosspromotion/pages/CPPageWebViews.h"

#include <cctype>

#include "crosspromotion/core/CPUrlPolicy.h"
#include "crosspromotion/data/CPDataManager.h"
#include "framework/analytics/TovAnalytics.h"
#include "framework/core/TovBase.h"
#include "framework/parentslock/TovParentsLockManager.h"
#include "framework/settings/TovBaseVersionChecker.h"
#include "framework/settings/TovRateUs.h"

namespace Tov::CrossPromotion {

namespace {
using TovParentsLock::TovParentsLockManager;
using Parameters = Base::TovAnalytics::Parameters;

// A missing key gives an empty string, so a caller cannot tell it from an argument sent empty.
std::string Arg(const platform::WebViewMessage& m, const std::string& key) {
    auto it = m.args.find(key);
    return it == m.args.end() ? std::string() : it->second;
}

// Keeps the order of the keys and adds a blank value for one the message lacks, so an event
// carries the same set of parameters whatever the page sent.
Parameters Params(const platform::WebViewMessage& m, std::initializer_list<const char*> keys) {
    Parameters p;
    for (const char* k : keys)
        p.emplace_back(k, Arg(m, k));
    return p;
}

std::string ArgumentText(const std::map<std::string, engine::Value>& arguments, const std::string& key) {
    auto it = arguments.find(key);
    return it == arguments.end() ? std::string() : it->second.AsString();
}

bool EndsWithNoCase(const std::string& text, const std::string& suffix) {
    // Needed before the loop: the sizes are unsigned, so with a shorter text the subtraction in
    // the index would wrap round to a huge number.
    if (text.size() < suffix.size())
        return false;
    // The casts to unsigned char matter because tolower is undefined for negative values other
    // than EOF, and plain char may be signed.
    for (std::size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - suffix.size() + i])) !=
            std::tolower(static_cast<unsigned char>(suffix[i])))
            return false;
    return true;
}
}  // namespace

std::string ExtractUrlArgument(const std::string& rawMessage) {
    const std::string key = "Url=";
    const std::size_t start = rawMessage.find(key);
    if (start == std::string::npos)
        return {};
    // For "Url=abc&Url=def" start is 0, from is 4 and next is 8, so the result is "abc&". With no
    // second key the rest of the message is taken, including parameters that follow the address.
    const std::size_t from = start + key.size();
    const std::size_t next = rawMessage.find(key, from);
    return rawMessage.substr(from, next == std::string::npos ? std::string::npos : next - from);
}

// --- news ---

void CPNewsWebView::Initialize() {
    // The address is read from the data present at this moment and is empty if there is none.
    urlAddress = SetURLAdresssforWebView();
}

std::string CPNewsWebView::SetURLAdresssforWebView() {
    const CPData* data = CPDataManager::IsPresent() ? CPDataManager::Data() : nullptr;
    return data ? data->newsPage.newsPageURL : std::string();
}

void CPNewsWebView::OnMessageReceived(platform::IWebView* webView, const platform::WebViewMessage& message) {
    // The base class sees every message first; a path not matched below gets no further handling
    // here.
    CPWebView::OnMessageReceived(webView, message);
    if (message.path == "NewsPageVideoTap") {
        Base::TovAnalytics::LogEventFlurry("NewsPage_VideoTap", Params(message, {"TileID"}));
    } else if (message.path == "NewsPageLinkTap") {
        // The events below are logged even when OnMessageBuy drops the request, so they count taps
        // and not opened links.
        OnMessageBuy(webView, message.rawMessage);
        Base::TovAnalytics::LogEventFlurry("NewsPageLinkTap", Params(message, {"TileID"}));
        Base::TovAnalytics::LogEventLocalytics(
            "News Page Link Tap", {{"Page Name", Arg(message, "PageName")}, {"Tile Id", Arg(message, "TileID")}});
    }
}

void CPNewsWebView::OnMessageBuy(platform::IWebView* webView, const std::string& rawMessage) {
    // A page may send one link and then another while the parent answers: the gate would
    // hand the first callback the latest arguments, so a second request is dropped.
    if (webView != View() || !WebViewRunning() || TovParentsLockManager::IsActiveAndVisible())
        return;
    // The answer arrives later, when this view may be gone, so the callback holds a Ref and tests
    // it instead of capturing a bare pointer.
    engine::Ref<CPNewsWebView> self(this);
    TovParentsLockManager::Show(
        [self](bool passed, const std::optional<TovParentsLock::CustomArguments>& arguments) {
            if (CPNewsWebView* w = self.Get())
                w->ParentsLockTapCallback(passed, arguments ? *arguments : TovParentsLock::CustomArguments{});
        },
        false, false, {{"url", engine::Value(rawMessage)}});
    // Out of sight while the gate is up; both branches of ParentsLockTapCallback bring it back.
    HideWebView();
}

void CPNewsWebView::ParentsLockTapCallback(bool passed, const std::map<std::string, engine::Value>& arguments) {
    if (!passed) {
        ShowWebView();
        return;
    }
    // Despite its key, the "url" argument holds the whole raw message, so the address still has to
    // be cut out of it.
    const std::string url = ExtractUrlArgument(ArgumentText(arguments, "url"));
    // The view returns and the gate closes even when no address was found; only the opening
    // depends on one.
    ShowWebView();
    TovParentsLockManager::ForceClose();
    if (!url.empty())
        CPUrlPolicy::Open(url);
}

// --- promo ---

void CPPromoWebView::Initialize() {
    urlAddress = SetURLAdresssforWebView();
}

std::string CPPromoWebView::SetURLAdresssforWebView() {
    const CPData* data = CPDataManager::IsPresent() ? CPDataManager::Data() : nullptr;
    return data ? data->promoPage.promoPageUrl : std::string();
}

// Buy, newsletter and rating taps go through the parents lock, while video taps are only logged.
void CPPromoWebView::OnMessageReceived(platform::IWebView* webView, const platform::WebViewMessage& message) {
    CPWebView::OnMessageReceived(webView, message);
    const std::string& path = message.path;
    if (path == "CrossPromoFeatureBuyTap") {
        OnTryAccessToParentsLockedURL(webView, UrlType::Regular, message.rawMessage);
        Base::TovAnalytics::LogEventFlurry("CrossPromo_FeatureBuyTap", Params(message, {"BundleIdentifier", "SliderID"}));
        // Featured and normal games share this Localytics event and are told apart by "Featured".
        // The tile id comes from SliderID here and from TileID for a normal game.
        Base::TovAnalytics::LogEventLocalytics("Promo Page Game Tap", {{"Featured", "TRUE"},
                                                                        {"Game Id", Arg(message, "BundleIdentifier")},
                                                                        {"Tile Id", Arg(message, "SliderID")}});
    } else if (path == "CrossPromoNormalBuyTap") {
        OnTryAccessToParentsLockedURL(webView, UrlType::Regular, message.rawMessage);
        Base::TovAnalytics::LogEventFlurry("CrossPromo_NormalBuyTap",
                                           Params(message, {"BundleIdentifier", "TileID", "CategoryID"}));
        Base::TovAnalytics::LogEventLocalytics("Promo Page Game Tap", {{"Featured", "FALSE"},
                                                                        {"Game Id", Arg(message, "BundleIdentifier")},
                                                                        {"Tile Id", Arg(message, "TileID")}});
    } else if (path == "CrossPromoFeatureVideoTap") {
        Base::TovAnalytics::LogEventFlurry("CrossPromo_FeatureVideoTap",
                                           Params(message, {"BundleIdentifier", "SliderID"}));
    } else if (path == "CrossPromoNormalVideoTap") {
        Base::TovAnalytics::LogEventFlurry("CrossPromo_NormalVideoTap",
                                           Params(message, {"BundleIdentifier", "TileID", "CategoryID"}));
    } else if (path == "CrossPromoNewsletterTap") {
        OnTryAccessToParentsLockedURL(webView, UrlType::Regular, message.rawMessage);
        Base::TovAnalytics::LogEventFlurry("CrossPromo_NewsletterTap");
    } else if (path == "CrossPromoRateMeTap") {
        OnTryAccessToParentsLockedURL(webView, UrlType::RateUs, message.rawMessage);
        // The native review prompt exists from iOS 10.3 on: named as the parents page names it.
        Base::TovAnalytics::LogEventFlurry(TovBaseVersionChecker::IsEqualOrHigheriOSVersionThan("10.3")
                                               ? "CrossPromo_RateUsTap_NativeIOS"
                                               : "CrossPromo_RateUsTap");
    }
}

void CPPromoWebView::OnTryAccessToParentsLockedURL(platform::IWebView* webView, UrlType kind,
                                                   const std::string& rawMessage) {
    // Drops a message from a view other than the current one, one that comes while the view is not
    // running, and one sent while the gate is already up.
    if (webView != View() || !WebViewRunning() || TovParentsLockManager::IsActiveAndVisible())
        return;
    engine::Ref<CPPromoWebView> self(this);
    // The kind of link travels as the argument's key, so the callback can tell a rating request
    // from an ordinary link without state kept in the view.
    const std::string key = kind == UrlType::RateUs ? "RateUs" : "Regular";
    TovParentsLockManager::Show(
        [self](bool passed, const std::optional<TovParentsLock::CustomArguments>& arguments) {
            if (CPPromoWebView* w = self.Get())
                w->TryAccessParentsLockedURLCallback(passed,
                                                     arguments ? *arguments : TovParentsLock::CustomArguments{});
        },
        false, false, {{key, engine::Value(TryToAppendIDFA(rawMessage))}});
    HideWebView();
}

// Works on the whole raw message, before the gate is shown. With the identifier disabled,
// "Url=abc&idfa=input_value" becomes "Url=abc&idfa=none"; a message that does not end in the
// placeholder comes back unchanged.
std::string CPPromoWebView::TryToAppendIDFA(const std::string& address) {
    const std::string placeholder = IDFAUrlPlaceholder;
    if (!EndsWithNoCase(address, placeholder))
        return address;
    const auto& device = Base::TovBase::Instance()->RuntimeCoreData().deviceInformationData;
    // A disabled identifier is sent as "none", so the parameter itself stays in the address.
    const std::string value = device.advertisingIdentifierEnabled ? device.advertisingIdentifier : IDFANone;
    // The placeholder matched at the end without regard to case, so it is replaced there.
    return address.substr(0, address.size() - placeholder.size()) + IDFAParameter + value;
}

void CPPromoWebView::TryAccessParentsLockedURLCallback(bool passed,
                                                       const std::map<std::string, engine::Value>& arguments) {
    if (passed) {
        // "Regular" is looked for first and wins if both keys are there. With neither, the lookup
        // below finds nothing, the address is empty and nothing opens.
        const bool regular = arguments.count("Regular") > 0;
        const bool rateUs = !regular && arguments.count("RateUs") > 0;
        const std::string url = ExtractUrlArgument(ArgumentText(arguments, regular ? "Regular" : "RateUs"));
        if (!url.empty()) {
            if (rateUs)
                Base::TovRateUs::ShowRateUsOrRequestReviewPopup(url);
            else if (regular)
                CPUrlPolicy::Open(url);
        }
    }
    // Outside the test for passed, so a refused gate also brings the view back and is closed.
    ShowWebView();
    TovParentsLockManager::ForceClose(true);
}

}  // namespace Tov::CrossPromotion
