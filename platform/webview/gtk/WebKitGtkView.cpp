/*
 * Drives one WebKitGTK page in a GTK window laid over the game's. WebKit's and GTK's signals reach
 * the static handlers in Signals, which answer the library at once but put the owner's callbacks
 * into pending_, for Pump() to run later. loadPending_ ties a Load() to one report: the finished,
 * failed or terminated handler that finds it set clears it and queues the outcome. Place() works
 * out the window's rectangle from the host's frame and the page's insets, and StayAbove() ties the
 * window to the game's.
 */
#include "platform/webview/gtk/WebKitGtkView.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "platform/webview/WebViewNavigationPolicy.h"
#include "platform/webview/gtk/WebKitGtkViewFactory.h"
#include "platform/webview/gtk/WebKitGtkX11.h"

namespace platform {

namespace {

// Addresses in log lines come from pages: keep the lines short.
std::string Shorten(const char* text) {
    // A null address, which WebKit may hand over, becomes an empty string here; std::string cannot
    // be built from null.
    std::string s = text ? text : "";
    constexpr std::size_t kMax = 200;
    // The limit counts bytes: an address of 250 is logged as its first 200 and three dots, 203 in
    // all, while one of exactly 200 stays whole.
    if (s.size() > kMax)
        s = s.substr(0, kMax) + "...";
    return s;
}

// Sending a form again counts as sending it. New windows are not told apart here: DecidePolicy
// knows them by the type of the decision and does not call this for them.
WebViewNavigationKind KindOf(WebKitNavigationType type) {
    switch (type) {
        case WEBKIT_NAVIGATION_TYPE_LINK_CLICKED:
            return WebViewNavigationKind::LinkClick;
        case WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED:
        case WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED:
            return WebViewNavigationKind::FormSubmit;
        case WEBKIT_NAVIGATION_TYPE_BACK_FORWARD:
            return WebViewNavigationKind::BackForward;
        case WEBKIT_NAVIGATION_TYPE_RELOAD:
            return WebViewNavigationKind::Reload;
        default:
            return WebViewNavigationKind::Other;
    }
}

}  // namespace

// Nested in the view so that the handlers reach its private members through the user data. Where a
// handler returns gboolean, TRUE means the signal has been dealt with and the default handling is
// skipped; FALSE leaves it to WebKit or GTK.
struct WebKitGtkView::Signals {
    // Called before WebKit follows an address or shows a response. Each path that returns TRUE has
    // first told the decision to use or ignore, since WebKit then takes no step of its own.
    static gboolean DecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                 gpointer data) {
        auto* self = static_cast<WebKitGtkView*>(data);
        if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
            // What the view cannot show would become a download: refuse it.
            auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
            if (!webkit_response_policy_decision_is_mime_type_supported(response)) {
                engine::Debug::LogWarning("WebView: refused a response it cannot show");
                webkit_policy_decision_ignore(decision);
                return TRUE;
            }
            // WebKit's default for a response is to go on loading it.
            return FALSE;
        }
        // Only navigations and new windows are left at this point, and both carry a navigation
        // decision, so the cast holds for either.
        auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
        WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
        WebKitURIRequest* request = webkit_navigation_action_get_request(action);
        const char* raw = webkit_uri_request_get_uri(request);
        const std::string uri = raw ? raw : "";
        const WebViewNavigationKind kind = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION
                                               ? WebViewNavigationKind::NewWindow
                                               : KindOf(webkit_navigation_action_get_navigation_type(action));
        const bool gesture = webkit_navigation_action_is_user_gesture(action);
        switch (WebViewNavigationPolicy::Decide(uri, kind, gesture, self->CurrentUri())) {
            case WebViewNavigationDecision::Load:
                webkit_policy_decision_use(decision);
                return TRUE;
            case WebViewNavigationDecision::Message: {
                // A message is an address the page navigates to, not a page to open: ignoring the
                // navigation keeps the current page in place while the address is parsed.
                webkit_policy_decision_ignore(decision);
                WebViewMessage message;
                if (WebViewMessageParser::Parse(uri, message)) {
                    // The message is captured by value because this handler has returned by the
                    // time Pump() runs the event. The callback is looked up only then, and called
                    // through a copy, so that it lives on if the owner replaces it or destroys the
                    // view meanwhile.
                    self->Queue([self, message] {
                        if (auto cb = self->onMessageReceived)
                            cb(message);
                    });
                } else {
                    engine::Debug::LogWarning("WebView: dropped a page message that cannot be read: " +
                                              Shorten(raw));
                }
                return TRUE;
            }
            case WebViewNavigationDecision::Refuse:
                webkit_policy_decision_ignore(decision);
                engine::Debug::LogWarning(std::string("WebView: did not open ") +
                                          (kind == WebViewNavigationKind::NewWindow ? "a new window for " : "") +
                                          Shorten(raw));
                return TRUE;
        }
        return FALSE;
    }

    // Earlier stages of a load are passed over, and so is the end of one that no Load() waits for,
    // such as a link the player followed. WebKit also signals the finish after a failure;
    // LoadFailed has cleared loadPending_ by then, so a failed load is not reported as complete
    // too.
    static void LoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
        auto* self = static_cast<WebKitGtkView*>(data);
        if (event != WEBKIT_LOAD_FINISHED || !self->loadPending_)
            return;
        self->loadPending_ = false;
        self->Queue([self] {
            // Showing comes before the callback, so the owner finds the view already shown there.
            // Nothing may use the view after the callback, which may have destroyed it.
            if (self->autoShow_)
                self->Show(false, 0);
            if (auto cb = self->onLoadComplete)
                cb(true, "");
        });
    }

    // Reports the failure of a waiting Load() to the owner; any other failed navigation is only
    // logged. The error's text is copied because WebKit frees the GError after the signal.
    static gboolean LoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer data) {
        auto* self = static_cast<WebKitGtkView*>(data);
        const std::string text = error && error->message ? error->message : "unknown error";
        if (!self->loadPending_) {
            engine::Debug::LogWarning("WebView: " + Shorten(uri) + " did not load: " + text);
            return TRUE;  // no error page in place of the page being shown
        }
        self->loadPending_ = false;
        self->Queue([self, text] {
            if (auto cb = self->onLoadComplete)
                cb(false, text);
        });
        return TRUE;
    }

    // A page process that crashed or was killed for its memory: a load waiting for it fails.
    static void ProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data) {
        auto* self = static_cast<WebKitGtkView*>(data);
        const std::string text = reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "the page used too much memory"
                                                                                    : "the page's process ended";
        engine::Debug::LogWarning("WebView: " + text + " (" + Shorten(self->CurrentUri().c_str()) + ")");
        // With no load waiting, the log line above is the only report: the owner gets no callback.
        if (!self->loadPending_)
            return;
        self->loadPending_ = false;
        self->Queue([self, text] {
            if (auto cb = self->onLoadComplete)
                cb(false, text);
        });
    }

    // WebKit asks here for a view to hold a new window. Returning null gives it none, so nothing
    // opens and the current page stays.
    static GtkWidget* Create(WebKitWebView*, WebKitNavigationAction* action, gpointer) {
        WebKitURIRequest* request = webkit_navigation_action_get_request(action);
        engine::Debug::LogWarning("WebView: did not open a new window for " +
                                  Shorten(request ? webkit_uri_request_get_uri(request) : nullptr));
        return nullptr;
    }

    // Trust is looked up at each request, for the address the page has at that moment, so a page
    // that moves on to another origin does not keep the answer of the one before.
    static gboolean Permission(WebKitWebView*, WebKitPermissionRequest* request, gpointer data) {
        auto* self = static_cast<WebKitGtkView*>(data);
        const std::string page = self->CurrentUri();
        if (self->trust_.Trusts(page)) {
            webkit_permission_request_allow(request);
        } else {
            engine::Debug::LogWarning("WebView: refused a permission request of " + Shorten(page.c_str()));
            webkit_permission_request_deny(request);
        }
        return TRUE;
    }

    // The menu would offer to open links in new windows and to save files.
    static gboolean ContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer) {
        return TRUE;
    }

    // Runs before the window passes the key to the page. FALSE lets the key go on to it, as Escape
    // does while the back button is off; TRUE keeps it from the page.
    static gboolean KeyPress(GtkWidget*, GdkEventKey* event, gpointer data) {
        auto* self = static_cast<WebKitGtkView*>(data);
        if (event->keyval != GDK_KEY_Escape || !self->backButton_)
            return FALSE;
        // Escape is the device's back key: the owner decides, the view never closes itself.
        std::shared_ptr<bool> alive = self->alive_;
        // The owner may destroy the view inside onShouldClose. The captured flag outlives the
        // view, and it is read after cb() has returned: if the callback destroys the view and
        // returns true, *alive is false and Hide() is skipped.
        self->Queue([self, alive] {
            auto cb = self->onShouldClose;
            if (cb && cb() && *alive)
                self->Hide(false, 0);
        });
        return TRUE;
    }

    // Window managers' close buttons and shortcuts: the page closes only through the game.
    static gboolean DeleteEvent(GtkWidget*, GdkEvent*, gpointer) { return TRUE; }
};

// Builds the window and page without showing them; Show() does that. The handlers get this view as
// a raw pointer, so the destructor has to disconnect them.
WebKitGtkView::WebKitGtkView(std::shared_ptr<WebKitGtkHost> host) : host_(std::move(host)) {
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_decorated(GTK_WINDOW(window_), FALSE);
    gtk_window_set_skip_taskbar_hint(GTK_WINDOW(window_), TRUE);
    gtk_window_set_skip_pager_hint(GTK_WINDOW(window_), TRUE);
    // Static gravity makes the position given to gtk_window_move that of the window's content,
    // whatever frame a window manager adds.
    gtk_window_set_gravity(GTK_WINDOW(window_), GDK_GRAVITY_STATIC);
    gtk_window_set_title(GTK_WINDOW(window_), "busgame web page");
    page_ = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(host_->context));
    WebKitSettings* settings = webkit_web_view_get_settings(page_);
    // This stops windows that scripts open without a user's action; those opened by a click still
    // come to DecidePolicy.
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    // The window takes over the page's floating reference, so page_ needs no unref of its own and
    // goes when the window is destroyed.
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(page_));
    g_signal_connect(page_, "decide-policy", G_CALLBACK(Signals::DecidePolicy), this);
    g_signal_connect(page_, "load-changed", G_CALLBACK(Signals::LoadChanged), this);
    g_signal_connect(page_, "load-failed", G_CALLBACK(Signals::LoadFailed), this);
    g_signal_connect(page_, "create", G_CALLBACK(Signals::Create), this);
    g_signal_connect(page_, "web-process-terminated", G_CALLBACK(Signals::ProcessTerminated), this);
    g_signal_connect(page_, "permission-request", G_CALLBACK(Signals::Permission), this);
    g_signal_connect(page_, "context-menu", G_CALLBACK(Signals::ContextMenu), this);
    g_signal_connect(window_, "key-press-event", G_CALLBACK(Signals::KeyPress), this);
    g_signal_connect(window_, "delete-event", G_CALLBACK(Signals::DeleteEvent), this);
    // PumpFrame() places the listed views again when the game's frame changes. The list holds raw
    // pointers, so the destructor must take this one out.
    host_->views.push_back(this);
}

// May run inside a callback called by Pump(). Clearing the flag first tells Pump() to stop; events
// still in pending_ go with the view and never run.
WebKitGtkView::~WebKitGtkView() {
    *alive_ = false;
    auto& views = host_->views;
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
    // Disconnected before the load is stopped, because stopping can emit load-failed, whose
    // handler would then queue an event on a view being destroyed.
    g_signal_handlers_disconnect_by_data(page_, this);
    g_signal_handlers_disconnect_by_data(window_, this);
    webkit_web_view_stop_loading(page_);
    gtk_widget_destroy(window_);
    if (ownerWindow_)
        g_object_unref(ownerWindow_);
}

// Events hold the view as a raw pointer, which works because they wait in the view's own list and
// Pump() runs none after its destruction.
void WebKitGtkView::Queue(std::function<void()> event) {
    pending_.push_back(std::move(event));
}

// Runs the events in the order they were queued. With A and B waiting, a C that A queues is left
// for the next Pump(); if A destroys the view, B is dropped.
void WebKitGtkView::Pump() {
    if (pending_.empty())
        return;
    // A copy of the pointer, since the member goes with the view and the flag must be readable
    // afterwards.
    std::shared_ptr<bool> alive = alive_;
    std::vector<std::function<void()>> events;
    // Callbacks may queue more, for instance by calling Load() with a bad address; that must not
    // grow the vector being walked.
    events.swap(pending_);
    for (auto& event : events) {
        event();
        if (!*alive)
            return;
    }
}

// An address of another scheme never reaches WebKit. Its failure goes through the queue like any
// other outcome, so the owner is not called back from inside Load().
void WebKitGtkView::Load() {
    const std::string scheme = WebViewNavigationPolicy::SchemeOf(url_);
    if (scheme != "http" && scheme != "https") {
        loadPending_ = false;
        const std::string error = "not an http or https address: " + Shorten(url_.c_str());
        Queue([this, error] {
            if (auto cb = onLoadComplete)
                cb(false, error);
        });
        return;
    }
    loadPending_ = true;
    webkit_web_view_load_uri(page_, url_.c_str());
}

void WebKitGtkView::Stop() {
    // A stopped load reports nothing: its owner has given it up.
    loadPending_ = false;
    // Stopping can emit load-failed; as the flag is already cleared, LoadFailed only logs it.
    webkit_web_view_stop_loading(page_);
}

// Fade and duration are ignored. The window is placed before it is shown, so it does not first
// appear elsewhere. Calling this on a shown view places and raises it again without another log
// line.
void WebKitGtkView::Show(bool, float) {
    if (!shown_)
        engine::Debug::Log("WebView: showing " + Shorten(CurrentUri().c_str()));
    shown_ = true;
    Place();
    gtk_widget_show_all(window_);
    gtk_window_present(GTK_WINDOW(window_));
}

// Only the window goes: the page stays loaded and can be shown again without a Load().
void WebKitGtkView::Hide(bool, float) {
    shown_ = false;
    gtk_widget_hide(window_);
}

// A frame of 1280 x 720 at 0,0 with insets of 10 left, 40 top, 10 right and 0 bottom gives a
// window of 1260 x 680 at 10,40. A square frame asks for the portrait insets, and negative insets
// count as 0, so the page does not reach beyond the frame.
void WebKitGtkView::Place() {
    WebViewHostFrame frame = host_->frame;
    if (frame.width <= 0 || frame.height <= 0)
        frame = {0, 0, 1024, 768};  // no game window known yet
    WebViewEdgeInsets insets;
    if (auto cb = onInsets)
        insets = cb(frame.width > frame.height ? WebViewOrientation::Landscape : WebViewOrientation::Portrait);
    WebViewHostFrame rect{frame.x + std::max(0, insets.left), frame.y + std::max(0, insets.top),
                          frame.width - std::max(0, insets.left) - std::max(0, insets.right),
                          frame.height - std::max(0, insets.top) - std::max(0, insets.bottom)};
    // Insets may take more than the frame has: a width of 100 less 60 on both sides is -20, and
    // GTK accepts no size below 1.
    rect.width = std::max(1, rect.width);
    rect.height = std::max(1, rect.height);
    // Comes before the early return, since the game's window can change while the rectangle stays
    // the same.
    StayAbove(frame.x11Window);
    if (rect == placed_)
        return;
    // placed_ starts with a width of -1, which no rectangle has after the clamp above, so the
    // first call always moves the window.
    placed_ = rect;
    gtk_window_move(GTK_WINDOW(window_), rect.x, rect.y);
    gtk_window_resize(GTK_WINDOW(window_), rect.width, rect.height);
}

// Zero is a valid argument, meaning that no game window is known. kNoOwner is a separate value so
// that a first call with 0 is not taken for a repeat and still sets keep-above.
void WebKitGtkView::StayAbove(unsigned long x11Window) {
    if (x11Window == owner_ && owner_ != kNoOwner)
        return;
    owner_ = x11Window;
    if (ownerWindow_) {
        g_object_unref(ownerWindow_);
        ownerWindow_ = nullptr;
    }
    GdkWindow* game = ForeignX11Window(x11Window);
    if (!game) {
        // No game window to belong to: above everything, as a page over the game would be.
        gtk_window_set_keep_above(GTK_WINDOW(window_), TRUE);
        return;
    }
    // A dialog of the game window: window managers keep it over the game, and only there.
    gtk_window_set_keep_above(GTK_WINDOW(window_), FALSE);
    // A widget has a GdkWindow only once it is realized, and the first Place() comes before the
    // window is shown.
    gtk_widget_realize(window_);
    gdk_window_set_transient_for(gtk_widget_get_window(window_), game);
    ownerWindow_ = game;  // GDK keeps the parent unreferenced: it lives as long as the view
}

// Clears the memory and disk caches only, leaving cookies and other site data. The 0 means entries
// of any age; with no callback given, the work ends later and unreported.
void WebKitGtkView::CleanCache() {
    WebKitWebsiteDataManager* data = webkit_web_view_get_website_data_manager(page_);
    webkit_website_data_manager_clear(
        data, static_cast<WebKitWebsiteDataTypes>(WEBKIT_WEBSITE_DATA_MEMORY_CACHE | WEBKIT_WEBSITE_DATA_DISK_CACHE), 0,
        nullptr, nullptr, nullptr);
}

bool WebKitGtkView::CanGoBack() const {
    return webkit_web_view_can_go_back(page_);
}

// Not a Load(): loadPending_ is left alone, so going back alone brings no onLoadComplete.
void WebKitGtkView::GoBack() {
    webkit_web_view_go_back(page_);
}

void WebKitGtkView::AddPermissionTrustDomain(const std::string& address) {
    if (!trust_.Add(address))
        engine::Debug::LogWarning("WebView: cannot trust " + Shorten(address.c_str()) +
                                  " for permissions: not an http or https address");
}

// Returns a copy because WebKit owns the string and replaces it as the page moves on.
std::string WebKitGtkView::CurrentUri() const {
    const char* uri = webkit_web_view_get_uri(page_);
    return uri ? uri : "";
}

}  // namespace platform
