/*
 * Starts GTK at most once per process and makes the web views, which share one WebKitGtkHost. Once
 * per frame PumpFrame() stores the game window's frame, places the views again if it changed, and
 * then runs GTK's pending work, during which the views' signal handlers are called. g_gtk keeps
 * the outcome of the one start, and the private constructor makes sure the host's web context is
 * created only after it succeeded.
 */
#include "platform/webview/gtk/WebKitGtkViewFactory.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "platform/webview/gtk/WebKitGtkView.h"

namespace platform {

namespace {

enum class GtkState { Untried, Ready, Failed };
GtkState g_gtk = GtkState::Untried;

void OnDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer) {
    // Pages never save files on the player's machine.
    WebKitURIRequest* request = webkit_download_get_request(download);
    const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    engine::Debug::LogWarning(std::string("WebView: refused a download of ") + (uri ? uri : "(unknown)"));
    webkit_download_cancel(download);
}

bool StartGtk(std::string* error) {
    if (g_gtk == GtkState::Untried) {
        // The game formats numbers in the C locale; GTK must not switch it to the user's.
        gtk_disable_setlocale();
        // The game window is an X11 one (SDL's default), and only there can a window be
        // placed over another.
        gdk_set_allowed_backends("x11");
        // The two settings above count only if made before this call. Unlike gtk_init, it returns
        // false when the display cannot be opened instead of ending the process.
        g_gtk = gtk_init_check(nullptr, nullptr) ? GtkState::Ready : GtkState::Failed;
    }
    if (g_gtk == GtkState::Failed) {
        const char* display = std::getenv("DISPLAY");
        *error = std::string("GTK cannot open the X display") + (display && *display ? " " : "") +
                 (display ? display : "");
        return false;
    }
    return true;
}

}  // namespace

WebKitGtkHost::WebKitGtkHost() {
    context = webkit_web_context_new_ephemeral();
    g_signal_connect(context, "download-started", G_CALLBACK(OnDownloadStarted), nullptr);
}

WebKitGtkHost::~WebKitGtkHost() {
    // The null must match the data given when connecting, or no handler is found.
    g_signal_handlers_disconnect_by_func(context, reinterpret_cast<gpointer>(OnDownloadStarted), nullptr);
    g_object_unref(context);
}

std::unique_ptr<IWebViewFactory> WebKitGtkViewFactory::Create(std::string* error) {
    std::string ignored;
    // StartGtk writes its reason without checking the pointer, so a caller that passes null gets a
    // local string in its place.
    if (!StartGtk(error ? error : &ignored))
        return nullptr;
    return std::unique_ptr<IWebViewFactory>(new WebKitGtkViewFactory());
}

bool WebKitGtkViewFactory::GtkStarted() {
    return g_gtk == GtkState::Ready;
}

void WebKitGtkViewFactory::Register() {
    WebViewService::SetDesktopFactoryMaker([](std::string* error) { return Create(error); });
}

WebKitGtkViewFactory::WebKitGtkViewFactory() : host_(std::make_shared<WebKitGtkHost>()) {}

// Each view shares ownership of the host, so the web context outlives the factory while a view
// remains.
std::unique_ptr<IWebView> WebKitGtkViewFactory::Create() {
    return std::make_unique<WebKitGtkView>(host_);
}

void WebKitGtkViewFactory::PumpFrame(const WebViewHostFrame& frame) {
    if (!(frame == host_->frame)) {
        host_->frame = frame;
        // Walks a copy because Place() calls the owner's onInsets, and a view made there would
        // grow the list.
        for (WebKitGtkView* view : std::vector(host_->views)) view->Place();
    }
    Iterate();
}

int WebKitGtkViewFactory::Iterate(int maxIterations) {
    int n = 0;
    while (n < maxIterations && g_main_context_iteration(nullptr, FALSE)) ++n;
    return n;
}

}  // namespace platform
