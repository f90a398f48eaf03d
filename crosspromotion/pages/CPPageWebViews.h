#pragma once
// The news and promo pages' web views: their addresses and their page-message tables.
// Links after the gate are opened only when CPUrlPolicy allows them.
#include <map>
#include <string>

#include "crosspromotion/webview/CPWebView.h"
#include "engine/core/Value.h"

namespace Tov::CrossPromotion {

// The text after the first "Url=" of a raw message, up to a further "Url=" if any;
// empty when there is none.
std::string ExtractUrlArgument(const std::string& rawMessage);

class CPNewsWebView : public CPWebView {
public:
    void Initialize() override;
    std::string SetURLAdresssforWebView() override;
    void OnMessageReceived(platform::IWebView* webView, const platform::WebViewMessage& message) override;
    void OnMessageBuy(platform::IWebView* webView, const std::string& rawMessage);
    void ParentsLockTapCallback(bool passed, const std::map<std::string, engine::Value>& arguments);
};

class CPPromoWebView : public CPWebView {
public:
    enum class UrlType { None = 0, Regular = 1, RateUs = 2 };
    static constexpr const char* IDFAParameter = "&idfa=";
    static constexpr const char* IDFAInputValue = "input_value";
    static constexpr const char* IDFANone = "none";
    static constexpr const char* IDFAUrlPlaceholder = "&idfa=input_value";

    void Initialize() override;
    std::string SetURLAdresssforWebView() override;
    void OnMessageReceived(platform::IWebView* webView, const platform::WebViewMessage& message) override;
    void OnTryAccessToParentsLockedURL(platform::IWebView* webView, UrlType kind, const std::string& rawMessage);
    void TryAccessParentsLockedURLCallback(bool passed, const std::map<std::string, engine::Value>& arguments);
    static std::string TryToAppendIDFA(const std::string& address);
};

}  // namespace Tov::CrossPromotion
