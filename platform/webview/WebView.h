#pragma once
// The embedded web view: one page view over the game's window. Navigations to the scheme
// "uniwebview" are never loaded: they arrive as page messages. The view opens no ordinary
// link, new window or other scheme by itself. Pump() is called once per frame; callbacks
// run from it (or from the call that caused them) on the main thread, and it is safe to
// destroy a view inside one of its own callbacks.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/ServiceSlot.h"

namespace platform {

struct WebViewMessage {
    std::string rawMessage;  // the whole address
    std::string scheme;
    std::string path;  // between "<scheme>://" and the query
    std::map<std::string, std::string> args;
};

// Splits a "uniwebview://path?a=1&b=2" address; arguments are percent-decoded and every
// part is cut to kMaxPartLength. False when the address is not of that scheme or too long.
class WebViewMessageParser {
public:
    static constexpr const char* Scheme = "uniwebview";
    static constexpr std::size_t kMaxAddressLength = 8192;
    static constexpr std::size_t kMaxPartLength = 2048;
    static bool Parse(const std::string& address, WebViewMessage& out);
    static std::string PercentDecode(const std::string& text, std::size_t maxLength);
};

enum class WebViewOrientation { Portrait, Landscape };

struct WebViewEdgeInsets {
    int top = 0, left = 0, bottom = 0, right = 0;
};

// The game window's client area in screen pixels: a view in a window of its own covers it,
// less the page's insets.
struct WebViewHostFrame {
    int x = 0, y = 0, width = 0, height = 0;
    unsigned long x11Window = 0;  // the game window's X11 id when known, so a view can stay above it
    bool operator==(const WebViewHostFrame&) const = default;
};

class IWebView {
public:
    virtual ~IWebView() = default;
    virtual void SetUrl(const std::string& url) = 0;
    virtual void SetAutoShow(bool autoShow) = 0;
    virtual void SetShowSpinnerWhileLoading(bool show) = 0;
    virtual void SetImmersiveMode(bool on) = 0;
    virtual void SetBackButtonEnabled(bool on) = 0;
    virtual void HideToolBar() = 0;
    virtual void Load() = 0;
    virtual void Stop() = 0;
    virtual void Show(bool fade, float duration) = 0;
    virtual void Hide(bool fade, float duration) = 0;
    virtual void CleanCache() = 0;
    virtual bool CanGoBack() const = 0;
    virtual void GoBack() = 0;
    // Permission requests (camera, microphone) of pages under this address are granted; all others refused.
    virtual void AddPermissionTrustDomain(const std::string& address) = 0;
    virtual bool IsShown() const = 0;
    virtual void Pump() = 0;

    std::function<void(bool success, const std::string& error)> onLoadComplete;
    std::function<void(const WebViewMessage&)> onMessageReceived;
    std::function<bool()> onShouldClose;
    std::function<WebViewEdgeInsets(WebViewOrientation)> onInsets;
};

class IWebViewFactory {
public:
    virtual ~IWebViewFactory() = default;
    virtual std::unique_ptr<IWebView> Create() = 0;
    // Once per frame from the game loop: a view with a toolkit of its own runs that
    // toolkit's pending work here, without waiting, and follows the game window.
    virtual void PumpFrame(const WebViewHostFrame&) {}
};

class WebViewService {
public:
    using DesktopFactoryMaker = std::unique_ptr<IWebViewFactory> (*)(std::string* error);

    static IWebViewFactory& Factory();
    static void SetFactory(std::unique_ptr<IWebViewFactory> factory);
    static std::unique_ptr<IWebView> Create() { return Factory().Create(); }
    static void PumpFrame(const WebViewHostFrame& frame) { Factory().PumpFrame(frame); }

    // The executable names the desktop view (tests and headless runs never do); a window
    // run asks for it once its window is up. When none is named, or it cannot start
    // (no display for its toolkit), pages keep running in the in-process view, and the
    // reason is logged once.
    static void SetDesktopFactoryMaker(DesktopFactoryMaker maker);
    static bool UseDesktopView();
};

}  // namespace platform
