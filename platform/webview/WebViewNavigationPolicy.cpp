/*
 * Decides from the address, the kind of navigation and the user's gesture whether a page may go
 * somewhere, and keeps no state. The tests in Decide run in order and the first that fits settles
 * it, so their order is part of the rule.
 */
#include "platform/webview/WebViewNavigationPolicy.h"

#include <cctype>

#include "platform/webview/WebView.h"

namespace platform {

std::string WebViewNavigationPolicy::SchemeOf(const std::string& address) {
    std::string scheme;
    for (char c : address) {
        if (c == ':')
            return scheme;
        // A character that no scheme can hold, met before any ':', means there is none: "/a:b"
        // gives an empty string.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return "";
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return "";
}

bool WebViewNavigationPolicy::IsAnchorOf(const std::string& address, const std::string& currentAddress) {
    const std::size_t hash = address.find('#');
    if (hash == std::string::npos || currentAddress.empty())
        return false;
    // Each side is cut at its own '#': "p#x" against "p#y" compares "p" with "p" and matches.
    return address.compare(0, hash, currentAddress, 0, currentAddress.find('#')) == 0;
}

WebViewNavigationDecision WebViewNavigationPolicy::Decide(const std::string& address, WebViewNavigationKind kind,
                                                          bool userGesture, const std::string& currentAddress) {
    const std::string scheme = SchemeOf(address);
    // Tested before the new-window rule, so a message address still arrives when the page opens it
    // as a new window.
    if (scheme == WebViewMessageParser::Scheme)
        return WebViewNavigationDecision::Message;
    if (kind == WebViewNavigationKind::NewWindow)
        return WebViewNavigationDecision::Refuse;
    if (scheme == "about" && address == "about:blank")
        return WebViewNavigationDecision::Load;  // empty frames
    if (scheme != "http" && scheme != "https")
        return WebViewNavigationDecision::Refuse;
    // A navigation of kind Other made during a user gesture is treated like a click.
    const bool followsUser = kind == WebViewNavigationKind::LinkClick || kind == WebViewNavigationKind::FormSubmit ||
                             (kind == WebViewNavigationKind::Other && userGesture);
    if (followsUser && !IsAnchorOf(address, currentAddress))
        return WebViewNavigationDecision::Refuse;
    return WebViewNavigationDecision::Load;
}

}  // namespace platform
