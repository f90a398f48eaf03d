/*
 * Sends one address through the message parser, the origin reader with its trust list, and the
 * navigation policy, and traps when an answer breaks a rule that the rest of the web view can
 * build on.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCommon.h"
#include "platform/webview/WebView.h"
#include "platform/webview/WebViewNavigationPolicy.h"
#include "platform/webview/WebViewOrigin.h"

// Addresses a web page navigates to: page messages, origins for the permission trust list,
// and what the desktop view does with them.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace platform;
    fuzzing::Quiet();
    const std::string address(reinterpret_cast<const char*>(data), size);

    WebViewMessage message;
    const bool isMessage = WebViewMessageParser::Parse(address, message);
    if (isMessage) {
        // An accepted message keeps the address unchanged and has a path within the length cap.
        if (message.rawMessage != address || message.scheme != WebViewMessageParser::Scheme ||
            message.path.size() > WebViewMessageParser::kMaxPartLength)
            __builtin_trap();
        for (const auto& [key, value] : message.args)
            if (key.size() > WebViewMessageParser::kMaxPartLength || value.size() > WebViewMessageParser::kMaxPartLength)
                __builtin_trap();
    }

    // No origin is a valid answer. One that exists must be http or https, with a host and a port
    // from 1 to 65535.
    if (auto origin = WebViewOrigin::Of(address)) {
        if ((origin->scheme != "http" && origin->scheme != "https") || origin->host.empty() || origin->port < 1 ||
            origin->port > 65535)
            __builtin_trap();
        WebViewTrustList trust;
        // An address that has an origin must be accepted by the list and trusted straight after.
        if (!trust.Add(address) || !trust.Trusts(address))
            __builtin_trap();
    }

    const std::string scheme = WebViewNavigationPolicy::SchemeOf(address);
    // Assumes NewWindow is the last kind; one added after it would not be tried.
    for (int kind = 0; kind <= static_cast<int>(WebViewNavigationKind::NewWindow); ++kind) {
        const auto decision = WebViewNavigationPolicy::Decide(address, static_cast<WebViewNavigationKind>(kind),
                                                              kind % 2 == 0, "http://127.0.0.1/page");
        // Compares two truths, so it fails both ways: a message with another scheme, or the
        // message scheme with another decision.
        if ((decision == WebViewNavigationDecision::Message) != (scheme == WebViewMessageParser::Scheme))
            __builtin_trap();
        if (decision == WebViewNavigationDecision::Load && scheme != "http" && scheme != "https" &&
            address != "about:blank")
            __builtin_trap();
    }
    return 0;
}
