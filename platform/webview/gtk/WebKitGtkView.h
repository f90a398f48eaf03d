#pragma once
// One WebKitGTK page in an undecorated window over the game's. WebKit's signals arrive
// while the factory runs GTK's pending work; they are queued and handed to the callbacks
// from Pump(), so that an owner may destroy the view inside any of its callbacks.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/webview/WebView.h"
#include "platform/webview/WebViewOrigin.h"

typedef struct _GdkWindow GdkWindow;
typedef struct _GtkWidget GtkWidget;
typedef struct _WebKitWebView WebKitWebView;

namespace platform {

struct WebKitGtkHost;

class WebKitGtkView : public IWebView {
public:
    explicit WebKitGtkView(std::shared_ptr<WebKitGtkHost> host);
    ~WebKitGtkView() override;
    WebKitGtkView(const WebKitGtkView&) = delete;
    WebKitGtkView& operator=(const WebKitGtkView&) = delete;

    void SetUrl(const std::string& url) override { url_ = url; }
    void SetAutoShow(bool autoShow) override { autoShow_ = autoShow; }
    void SetShowSpinnerWhileLoading(bool) override {}  // the game shows its own overlay
    void SetImmersiveMode(bool) override {}             // a desktop window has no system bars
    void SetBackButtonEnabled(bool on) override { backButton_ = on; }
    void HideToolBar() override {}                      // the view has no toolbar
    void Load() override;
    void Stop() override;
    void Show(bool fade, float duration) override;
    void Hide(bool fade, float duration) override;
    void CleanCache() override;
    bool CanGoBack() const override;
    void GoBack() override;
    void AddPermissionTrustDomain(const std::string& address) override;
    bool IsShown() const override { return shown_; }
    void Pump() override;

    // Covers the host frame less the page's insets.
    void Place();
    // The page's address as WebKit has it now (empty before the first load).
    std::string CurrentUri() const;
    // Test hooks: the native window and page.
    GtkWidget* Window() const { return window_; }
    WebKitWebView* Page() const { return page_; }

    // Signal handlers (static, with the view as user data).
    struct Signals;

private:
    void Queue(std::function<void()> event);
    void StayAbove(unsigned long x11Window);
    static constexpr unsigned long kNoOwner = ~0ul;

    std::shared_ptr<WebKitGtkHost> host_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    GtkWidget* window_ = nullptr;
    WebKitWebView* page_ = nullptr;
    std::vector<std::function<void()>> pending_;
    std::string url_;
    WebViewTrustList trust_;
    bool autoShow_ = false;
    bool backButton_ = false;
    bool shown_ = false;
    bool loadPending_ = false;  // a Load() whose outcome is not reported yet
    WebViewHostFrame placed_{-1, -1, -1, -1, 0};
    GdkWindow* ownerWindow_ = nullptr;
    unsigned long owner_ = kNoOwner;  // the X11 window this view stays above (0: none known)
};

}  // namespace platform
