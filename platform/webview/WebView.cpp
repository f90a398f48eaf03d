/*
 * Keeps the web view factory that the program uses and splits page message addresses into a path
 * and arguments. Views come from whatever factory the slot holds; SetFactory replaces it, and
 * UseDesktopView does so through a maker that must have been set beforehand. Parsing uses none of
 * this state.
 */
#include "platform/webview/WebView.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/io/Http.h"

#include "platform/webview/FakeWebView.h"

namespace platform {

namespace {
ServiceSlot<IWebViewFactory, FakeWebViewFactory>& Slot() {
    static ServiceSlot<IWebViewFactory, FakeWebViewFactory> slot;
    return slot;
}

}  // namespace

IWebViewFactory& WebViewService::Factory() {
    return Slot().Get();
}

void WebViewService::SetFactory(std::unique_ptr<IWebViewFactory> factory) {
    Slot().Set(std::move(factory));
}

namespace {
WebViewService::DesktopFactoryMaker g_desktopMaker = nullptr;
}

void WebViewService::SetDesktopFactoryMaker(DesktopFactoryMaker maker) {
    g_desktopMaker = maker;
}

bool WebViewService::UseDesktopView() {
    if (!g_desktopMaker)
        return false;
    std::string error;
    std::unique_ptr<IWebViewFactory> factory = g_desktopMaker(&error);
    // On failure the slot is not touched, so the current factory stays in use.
    if (!factory) {
        engine::Debug::LogWarning("WebView: " + error + "; web pages run in the in-process view");
        return false;
    }
    SetFactory(std::move(factory));
    return true;
}

std::string WebViewMessageParser::PercentDecode(const std::string& text, std::size_t maxLength) {
    return engine::Http::PercentDecode(text, maxLength);
}

bool WebViewMessageParser::Parse(const std::string& address, WebViewMessage& out) {
    const std::string prefix = std::string(Scheme) + "://";
    // The lower bound also keeps the prefix loop inside the address.
    if (address.size() > kMaxAddressLength || address.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(address[i])) != prefix[i])
            return false;
    // Written only once the prefix has matched, so a refused address leaves the caller's message
    // unchanged.
    out = WebViewMessage{};
    out.rawMessage = address;
    out.scheme = Scheme;
    const std::string rest = address.substr(prefix.size());
    const std::size_t q = rest.find('?');
    out.path = PercentDecode(rest.substr(0, q), kMaxPartLength);
    if (q == std::string::npos)
        return true;
    const std::string query = rest.substr(q + 1);
    std::size_t start = 0;
    // Splitting comes before decoding, so an encoded "%26" inside a value does not start a new
    // argument. For "a=1&&b&a=3" the empty piece is skipped, b gets an empty value and the later a
    // wins, giving a = 3.
    while (start <= query.size()) {
        std::size_t amp = query.find('&', start);
        if (amp == std::string::npos)
            amp = query.size();
        const std::string pair = query.substr(start, amp - start);
        if (!pair.empty()) {
            const std::size_t eq = pair.find('=');
            std::string key = PercentDecode(pair.substr(0, eq), kMaxPartLength);
            std::string value = eq == std::string::npos ? "" : PercentDecode(pair.substr(eq + 1), kMaxPartLength);
            out.args[key] = value;
        }
        start = amp + 1;
    }
    return true;
}

}  // namespace platform
