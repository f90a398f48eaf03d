#pragma once
// The desktop web view: WebKitGTK pages, each in an undecorated window of its own over the
// game's window. GTK runs on the game's main thread: PumpFrame runs its pending work once
// per frame without waiting, and the views hand their reports over in their own Pump.
#include <memory>
#include <string>
#include <vector>

#include "platform/webview/WebView.h"

typedef struct _WebKitWebContext WebKitWebContext;

namespace platform {

class WebKitGtkView;

// What the views of one factory share: the web context (pages' data kept in memory only,
// nothing on disk) and the game window's frame they cover.
struct WebKitGtkHost {
    WebKitGtkHost();
    ~WebKitGtkHost();
    WebKitGtkHost(const WebKitGtkHost&) = delete;
    WebKitGtkHost& operator=(const WebKitGtkHost&) = delete;

    WebKitWebContext* context = nullptr;
    WebViewHostFrame frame;
    std::vector<WebKitGtkView*> views;
};

class WebKitGtkViewFactory : public IWebViewFactory {
public:
    // Upper bound of GLib dispatches in one frame, so that a busy page cannot hold the game.
    static constexpr int kMaxIterationsPerFrame = 200;

    // Starts GTK on the first call (on X11, where the game's window is). Null, with the
    // reason in *error, when GTK cannot open the display; that answer stays for the process.
    static std::unique_ptr<IWebViewFactory> Create(std::string* error);
    // Whether GTK has been started in this process (it cannot be started twice).
    static bool GtkStarted();
    // Names this view as the desktop one for window runs.
    static void Register();

    std::unique_ptr<IWebView> Create() override;
    void PumpFrame(const WebViewHostFrame& frame) override;
    // Runs GTK's pending work without waiting; returns how many dispatches ran.
    static int Iterate(int maxIterations = kMaxIterationsPerFrame);

private:
    WebKitGtkViewFactory();
    std::shared_ptr<WebKitGtkHost> host_;
};

}  // namespace platform
