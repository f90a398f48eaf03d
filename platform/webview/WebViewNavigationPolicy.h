#pragma once
// What the desktop view does with a navigation the page starts. "uniwebview" addresses
// become page messages and are never loaded. The view opens no new window, no other
// scheme and no link the user follows by a click or a form: only the page's own loads,
// its scripts' navigations, redirects, reloads and history steps over http and https.
// A jump to an anchor of the page it shows stays allowed.
#include <string>

namespace platform {

enum class WebViewNavigationKind { LinkClick, FormSubmit, BackForward, Reload, Other, NewWindow };

enum class WebViewNavigationDecision { Load, Message, Refuse };

class WebViewNavigationPolicy {
public:
    static WebViewNavigationDecision Decide(const std::string& address, WebViewNavigationKind kind, bool userGesture,
                                            const std::string& currentAddress);
    // The scheme before ':' in lower case, or empty when there is none.
    static std::string SchemeOf(const std::string& address);
    // Both addresses equal up to the fragment, and the target has one.
    static bool IsAnchorOf(const std::string& address, const std::string& currentAddress);
};

}  // namespace platform
