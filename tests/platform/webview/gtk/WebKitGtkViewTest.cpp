// Real WebKitGTK pages on an X server of the test program's own: page messages by
// navigation, load errors, refused links and windows, back navigation, and the news page's
// wrapper fed by the real view. Pages come from a loopback server.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <httplib.h>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "content/Build.h"
#include "crosspromotion/pages/CPPageWebViews.h"
#include "crosspromotion/webview/CPWebViewLoadingOverlay.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "framework/analytics/TovAnalytics.h"
#include "framework/core/TovBase.h"
#include "framework/core/TovLogger.h"
#include "platform/analytics/AnalyticsServices.h"
#include "platform/analytics/FakeFlurryClient.h"
#include "platform/webview/gtk/WebKitGtkView.h"
#include "platform/webview/gtk/WebKitGtkViewFactory.h"
#include "tests/testing/WorldFixture.h"

namespace {

namespace fs = std::filesystem;

// Starts Xvfb on a display it picks itself (-displayfd) for the whole program, and stops it.
class XvfbEnvironment : public ::testing::Environment {
public:
    // Set while the program's static objects are built and read by REQUIRE_DISPLAY. GoogleTest
    // owns the object and deletes it.
    static XvfbEnvironment* instance;
    std::string skip;   // no Xvfb on this machine
    std::string error;  // Xvfb is there but did not start

    // Looks for the binary, starts it in a child process and learns the display number through a
    // pipe. A missing binary only fills `skip`, so the tests are skipped; a failure after that
    // fills `error`, which makes them fail.
    void SetUp() override {
        std::string binary;
        const char* path = std::getenv("PATH");
        // An unset PATH leaves ":/usr/bin", whose first entry is empty and is passed over below.
        std::string dirs = std::string(path ? path : "") + ":/usr/bin";
        // For "/a:/usr/bin" the first entry ends at 2, the next begins at 3 and ends at the
        // length, 11, and start becomes 12, which ends the loop.
        for (std::size_t start = 0; start <= dirs.size();) {
            std::size_t end = dirs.find(':', start);
            if (end == std::string::npos)
                end = dirs.size();
            const fs::path candidate = fs::path(dirs.substr(start, end - start)) / "Xvfb";
            // An empty entry would turn the candidate into a plain "Xvfb" in the current
            // directory.
            if (!dirs.substr(start, end - start).empty() && access(candidate.c_str(), X_OK) == 0) {
                binary = candidate;
                break;
            }
            start = end + 1;
        }
        if (binary.empty()) {
            skip = "no Xvfb binary on this machine";
            return;
        }
        int fds[2];
        if (pipe(fds) != 0) {
            error = "pipe failed";
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            // The child keeps the write end open through execl and gets its number as text, so
            // Xvfb knows where to write the display number.
            const std::string fd = std::to_string(fds[1]);
            freopen("/dev/null", "w", stderr);
            execl(binary.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
                  "1024x768x24", static_cast<char*>(nullptr));
            // Reached only when execl fails. _exit leaves without running the exit handlers and
            // buffered output that the child copied from the test program.
            _exit(127);
        }
        // The parent must close its own write end. While that is open, the pipe does not end when
        // the child dies, and the loop below would wait out its full time instead of seeing the
        // end at once.
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        // Xvfb writes the display number once it accepts clients; a generous cap.
        while (poll(&p, 1, 20000) > 0) {
            char c;
            // Reads one byte at a time up to the newline. A read of 0 bytes means that the child
            // ended without an answer; `number` is then empty and becomes the error below. A
            // failed fork ends the same way, since nobody holds the write end.
            if (read(fds[0], &c, 1) != 1 || c == '\n')
                break;
            number += c;
        }
        close(fds[0]);
        if (number.empty()) {
            error = "Xvfb did not report a display";
            return;
        }
        // A reported 1 becomes ":1". Processes started later inherit the value, which is how the
        // game in the window run finds this server.
        setenv("DISPLAY", (":" + number).c_str(), 1);
        // With this set, GDK could choose the user's Wayland session instead of the X server
        // started here.
        unsetenv("WAYLAND_DISPLAY");
        setenv("NO_AT_BRIDGE", "1", 1);  // no accessibility bus on a bare server
    }
    void TearDown() override {
        // The check matters: pid_ stays -1 when nothing was started, and kill with -1 would signal
        // every process the user may signal. waitpid then collects the child, so no zombie is
        // left.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

private:
    pid_t pid_ = -1;
};
// Registers the environment before main runs, so its SetUp comes before the first test and its
// TearDown after the last.
XvfbEnvironment* XvfbEnvironment::instance =
    static_cast<XvfbEnvironment*>(::testing::AddGlobalTestEnvironment(new XvfbEnvironment));

// A macro and not a function, because GTEST_SKIP and ASSERT_TRUE return from the function they
// stand in. Used in a fixture's SetUp, either one keeps the test body from running. It fits only
// functions that return void.
#define REQUIRE_DISPLAY()                                                       \
    do {                                                                        \
        if (!XvfbEnvironment::instance->skip.empty())                           \
            GTEST_SKIP() << XvfbEnvironment::instance->skip;                    \
        ASSERT_TRUE(XvfbEnvironment::instance->error.empty()) << XvfbEnvironment::instance->error; \
    } while (0)

// The pages, and which addresses were asked for.
class PageServer {
public:
    PageServer() {
        // The port is bound before the thread starts, so Url gives the right address as soon as
        // the constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        server_.Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // Noted before the lookup, so a request answered with 404 counts as asked too. The
                // path comes without its query. The lock is needed because Asked reads the set
                // from the test's thread.
                asked_.insert(req.path);
            }
            auto it = pages_.find(req.path);
            if (it == pages_.end()) {
                res.status = 404;
                return;
            }
            res.set_content(it->second, "text/html");
        });
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~PageServer() {
        // stop makes the listening call return, and join waits for that; destroying a thread that
        // was not joined would end the program.
        server_.stop();
        thread_.join();
    }
    // Pages are set before the first load (the server thread only reads them).
    void Page(const std::string& path, const std::string& html) { pages_[path] = html; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    bool Asked(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        return asked_.count(path) > 0;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::map<std::string, std::string> pages_;
    std::mutex mutex_;
    std::set<std::string> asked_;
};

// A loopback port that refuses: bound, never listening, closed again.
int RefusingPort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed port lets the system pick a free one, and getsockname reads back which it was.
    // Closing the socket leaves a port where nobody listens, so a connection is refused.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    close(s);
    return ntohs(a.sin_port);
}

// Waits for GTK's next event, at most 20 ms; the caller's loop counts the rounds.
void WaitForEvents() {
    bool fired = false;
    // The timeout wakes the blocking iteration below when GTK has no event of its own.
    const guint id = g_timeout_add(
        20,
        [](gpointer p) -> gboolean {
            *static_cast<bool*>(p) = true;
            return G_SOURCE_REMOVE;
        },
        &fired);
    g_main_context_iteration(nullptr, TRUE);
    // A timeout that fired has already removed itself. One that did not must go now, because it
    // holds a pointer to `fired`, which dies with this function.
    if (!fired)
        g_source_remove(id);
}

// The key as GTK hands it to the page's window.
void PressEscape(GtkWidget* window) {
    GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
    // Freeing the event gives up one reference to its window. The root window is only borrowed
    // here, so the event needs a reference of its own.
    event->key.window = GDK_WINDOW(g_object_ref(gdk_get_default_root_window()));
    event->key.keyval = GDK_KEY_Escape;
    gboolean handled = FALSE;
    // Emits the signal straight on the window, so the key does not depend on which window has the
    // focus in X.
    g_signal_emit_by_name(window, "key-press-event", event, &handled);
    gdk_event_free(event);
}

// Rounds of waiting before a test gives up: at 20 ms a round, far beyond a loopback load.
constexpr int kMaxRounds = 1500;

bool CapturedContains(const std::string& text) {
    for (const engine::LogEntry& e : engine::Debug::Captured())
        if (e.message.find(text) != std::string::npos)
            return true;
    return false;
}

// Runs at the page's load event. The address stands in single quotes, so it must not contain one.
const char* kReadyScript = "<script>window.onload = function () { location.href = '%s'; };</script>";

std::string PageSending(const std::string& address, const std::string& body = "") {
    char script[1024];
    // The address is an argument and not part of the format, so a %20 in it passes through
    // unchanged. Script and address together must stay below 1024 characters: snprintf cuts off
    // what is longer, and the closing script tag with it.
    std::snprintf(script, sizeof script, kReadyScript, address.c_str());
    return "<!doctype html><html><head><title>t</title>" + std::string(script) + "</head><body>" + body +
           "</body></html>";
}

class WebKitGtkViewTest : public WorldTest {
protected:
    void SetUp() override {
        REQUIRE_DISPLAY();
        engine::Debug::SetStderr(false);
        std::string error;
        factory_ = platform::WebKitGtkViewFactory::Create(&error);
        ASSERT_TRUE(factory_) << error;
    }
    std::unique_ptr<platform::WebKitGtkView> NewView() {
        std::unique_ptr<platform::IWebView> v = factory_->Create();
        // The factory hands out the general interface, but the tests also need Page and Window.
        // The plain cast relies on factory_ being the WebKitGTK one made in SetUp.
        auto* raw = static_cast<platform::WebKitGtkView*>(v.release());
        std::unique_ptr<platform::WebKitGtkView> view(raw);
        // These handlers write into the fixture, so a view must be gone before the fixture is. The
        // views are locals of the test bodies, which takes care of that.
        view->onLoadComplete = [this](bool ok, const std::string& error) {
            loads.push_back(ok);
            loadError = error;
        };
        view->onMessageReceived = [this](const platform::WebViewMessage& m) { messages.push_back(m); };
        return view;
    }
    // Pumps as the game loop does until `done` holds; false when the cap is reached.
    bool PumpUntil(platform::IWebView& view, const std::function<bool()>& done) {
        for (int round = 0; round < kMaxRounds; ++round) {
            // The factory gives the toolkit its turn, then the view delivers what came in. The
            // condition is tested before waiting, so a result that is already there costs no extra
            // round.
            factory_->PumpFrame({0, 0, 800, 600});
            view.Pump();
            if (done())
                return true;
            WaitForEvents();
        }
        return false;
    }
    void RunScript(platform::WebKitGtkView& view, const std::string& js) {
        // Starts the script and ignores its result, so a test sees only the effects: a log line, a
        // message or a request. The -1 means that the text ends at its zero byte.
        webkit_web_view_evaluate_javascript(view.Page(), js.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
    }

    // Declared before factory_ and therefore destroyed after it, so the server outlives the
    // factory.
    PageServer server;
    std::unique_ptr<platform::IWebViewFactory> factory_;
    std::vector<bool> loads;
    std::string loadError;
    std::vector<platform::WebViewMessage> messages;
};

TEST_F(WebKitGtkViewTest, APageMessageByNavigationArrivesAndIsNeverLoaded) {
    server.Page("/news", PageSending("uniwebview://NewsPageLinkTap?TileID=7&PageName=Hello%20World&Url=https://"
                                     "store.example/app"));
    auto view = NewView();
    view->SetUrl(server.Url("/news"));
    view->Load();
    ASSERT_TRUE(PumpUntil(*view, [&] { return !messages.empty(); })) << "no page message";
    // The message is sent from the page's load event, and by the time it arrives the load has been
    // reported once, as a success.
    ASSERT_EQ(loads, std::vector<bool>{true});
    const platform::WebViewMessage& m = messages[0];
    EXPECT_EQ(m.scheme, "uniwebview");
    EXPECT_EQ(m.path, "NewsPageLinkTap");
    EXPECT_EQ(m.args.at("TileID"), "7");
    EXPECT_EQ(m.args.at("PageName"), "Hello World");
    EXPECT_EQ(m.args.at("Url"), "https://store.example/app");
    // rfind from position 0 finds only a match at the very start, so this checks the beginning of
    // the raw text.
    EXPECT_EQ(m.rawMessage.rfind("uniwebview://NewsPageLinkTap?", 0), 0u);
    EXPECT_EQ(view->CurrentUri(), server.Url("/news")) << "the page stays where it was";
    EXPECT_FALSE(view->IsShown()) << "nothing shows a page without being asked";
}

TEST_F(WebKitGtkViewTest, AutoShowShowsThePageOverTheGameWindowOnceLoaded) {
    server.Page("/page", "<!doctype html><p>hello</p>");
    auto view = NewView();
    // The game window is pumped as 800 x 600, which makes it landscape. The first and third insets
    // are taken from the height and the second and fourth from the width.
    view->onInsets = [](platform::WebViewOrientation o) {
        EXPECT_EQ(o, platform::WebViewOrientation::Landscape);
        return platform::WebViewEdgeInsets{10, 20, 30, 40};
    };
    view->SetAutoShow(true);
    view->SetUrl(server.Url("/page"));
    view->Load();
    ASSERT_TRUE(PumpUntil(*view, [&] { return !loads.empty(); }));
    EXPECT_TRUE(loads[0]);
    EXPECT_TRUE(view->IsShown());
    EXPECT_TRUE(gtk_widget_get_visible(view->Window()));
    EXPECT_FALSE(gtk_window_get_decorated(GTK_WINDOW(view->Window())));
    int w = 0, h = 0;
    // A window takes its new size only after some events, so the size is polled. 800 - 20 - 40
    // gives 740 and 600 - 10 - 30 gives 560.
    ASSERT_TRUE(PumpUntil(*view, [&] {
        gtk_window_get_size(GTK_WINDOW(view->Window()), &w, &h);
        return w == 800 - 20 - 40 && h == 600 - 10 - 30;
    })) << w << "x" << h;
    // No pump stands between this call and the checks: the view must be hidden at once, not when a
    // fade has ended.
    view->Hide(false, 0.4f);
    EXPECT_FALSE(view->IsShown());
    EXPECT_FALSE(gtk_widget_get_visible(view->Window()));
}

TEST_F(WebKitGtkViewTest, APortThatRefusesIsReportedAsALoadError) {
    auto view = NewView();
    view->SetUrl("http://127.0.0.1:" + std::to_string(RefusingPort()) + "/");
    view->Load();
    ASSERT_TRUE(PumpUntil(*view, [&] { return !loads.empty(); })) << "no report";
    EXPECT_EQ(loads, std::vector<bool>{false});
    EXPECT_FALSE(loadError.empty());
}

TEST_F(WebKitGtkViewTest, APageProcessThatEndsFailsTheLoadWaitingForIt) {
    server.Page("/busy", "<!doctype html><script>for (;;) {}</script>");
    auto view = NewView();
    view->SetUrl(server.Url("/busy"));
    view->Load();
    // The request shows that the page process is at work on this page. Its endless script blocks
    // only that process, so the test can go on pumping.
    ASSERT_TRUE(PumpUntil(*view, [&] { return server.Asked("/busy"); }));
    EXPECT_TRUE(loads.empty()) << "a page that never ends its script never finishes loading";
    webkit_web_view_terminate_web_process(view->Page());
    ASSERT_TRUE(PumpUntil(*view, [&] { return !loads.empty(); }));
    EXPECT_EQ(loads, std::vector<bool>{false});
    EXPECT_EQ(loadError, "the page's process ended");
}

TEST_F(WebKitGtkViewTest, AnAddressThatIsNotWebIsAnErrorWithoutALoad) {
    auto view = NewView();
    view->SetUrl("file:///etc/passwd");
    view->Load();
    // A single Pump is enough, with no toolkit rounds, because the address is turned down without
    // starting a load.
    view->Pump();
    EXPECT_EQ(loads, std::vector<bool>{false});
    EXPECT_NE(loadError.find("not an http or https address"), std::string::npos);
}

TEST_F(WebKitGtkViewTest, LinksNewWindowsAndOtherSchemesAreNotOpened) {
    // One link for each way out of the page. Two point at pages that the server does have, so a
    // link that was followed would show up in Asked.
    server.Page("/links", "<!doctype html><a id='same' href='/other'>same</a>"
                          "<a id='blank' href='/blank' target='_blank'>blank</a>"
                          "<a id='mail' href='mailto:someone@example.com'>mail</a>"
                          "<a id='msg' href='uniwebview://done'>done</a>");
    server.Page("/other", "<!doctype html>other");
    server.Page("/blank", "<!doctype html>blank");
    auto view = NewView();
    view->SetUrl(server.Url("/links"));
    view->Load();
    ASSERT_TRUE(PumpUntil(*view, [&] { return !loads.empty(); }));
    ASSERT_TRUE(loads[0]);

    RunScript(*view, "document.getElementById('same').click()");
    // The log line serves as the signal to go on: a refused navigation leaves no other trace that
    // could be waited for.
    EXPECT_TRUE(PumpUntil(*view, [&] { return CapturedContains("WebView: did not open " + server.Url("/other")); }));
    RunScript(*view, "document.getElementById('blank').click()");
    EXPECT_TRUE(PumpUntil(*view, [&] { return CapturedContains("did not open a new window for"); }));
    RunScript(*view, "window.open('" + server.Url("/blank") + "')");
    RunScript(*view, "document.getElementById('mail').click()");
    EXPECT_TRUE(PumpUntil(*view, [&] { return CapturedContains("WebView: did not open mailto:"); }));
    // A link to a page message still works, and everything before it has been decided.
    RunScript(*view, "document.getElementById('msg').click()");
    ASSERT_TRUE(PumpUntil(*view, [&] { return !messages.empty(); }));
    EXPECT_EQ(messages[0].rawMessage, "uniwebview://done");
    EXPECT_EQ(view->CurrentUri(), server.Url("/links"));
    EXPECT_FALSE(server.Asked("/other"));
    EXPECT_FALSE(server.Asked("/blank"));
    // No refused link may leave an entry in the history.
    EXPECT_FALSE(view->CanGoBack());
}

TEST_F(WebKitGtkViewTest, TheHistoryGoesBackToThePagesOwnEarlierPage) {
    // The first page moves on by itself (no tap: the view follows it), once per session.
    server.Page("/first", "<!doctype html>first<script>if (!sessionStorage.getItem('went')) {"
                          "sessionStorage.setItem('went', '1'); setTimeout(function () {"
                          "location.href = '/second'; }, 0); }</script>");
    server.Page("/second", PageSending("uniwebview://second"));
    auto view = NewView();
    view->SetUrl(server.Url("/first"));
    view->Load();
    ASSERT_TRUE(PumpUntil(*view, [&] { return !messages.empty(); }));
    EXPECT_EQ(view->CurrentUri(), server.Url("/second"));
    // The page's own move to /second finishes a load too, but onLoadComplete answers only the Load
    // call.
    EXPECT_EQ(loads.size(), 1u) << "only the load asked for is reported";
    ASSERT_TRUE(view->CanGoBack());
    view->GoBack();
    ASSERT_TRUE(PumpUntil(*view, [&] { return view->CurrentUri() == server.Url("/first"); }));
}

TEST_F(WebKitGtkViewTest, AViewDestroyedInItsOwnCallbackStopsDelivering) {
    server.Page("/twice", "<!doctype html><script>window.onload = function () {"
                          "location.href = 'uniwebview://one'; setTimeout(function () {"
                          "location.href = 'uniwebview://two'; }, 0); };</script>");
    std::unique_ptr<platform::WebKitGtkView> view = NewView();
    platform::WebKitGtkView* raw = view.get();
    int received = 0;
    // The count goes up before the reset, because the reset destroys the view that holds this
    // callback; its captures must not be used after that.
    view->onMessageReceived = [&](const platform::WebViewMessage&) {
        received++;
        view.reset();
    };
    view->SetUrl(server.Url("/twice"));
    view->Load();
    for (int round = 0; round < kMaxRounds && view; ++round) {
        factory_->PumpFrame({0, 0, 800, 600});
        // Goes through the raw pointer because the callback empties `view` while Pump is still
        // running. The loop condition and the check below keep a destroyed view from being pumped
        // again.
        raw->Pump();
        if (view)
            WaitForEvents();
    }
    EXPECT_FALSE(view);
    EXPECT_EQ(received, 1);
    // More toolkit frames with the view gone: events still queued for it must not reach the freed
    // object.
    for (int i = 0; i < 20; ++i) factory_->PumpFrame({0, 0, 800, 600});
}

TEST_F(WebKitGtkViewTest, PermissionsAreGrantedOnlyToTheTrustedOrigin) {
    // Error code 1 is a refusal; anything else (no position source here) means it was allowed.
    const std::string ask = "<!doctype html><script>navigator.geolocation.getCurrentPosition("
                            "function () { location.href = 'uniwebview://permission?answer=granted'; },"
                            "function (e) { location.href = 'uniwebview://permission?answer=' +"
                            "(e.code == 1 ? 'denied' : 'granted'); }, {timeout: 3000});</script>";
    server.Page("/ask", ask);
    for (const bool trusted : {false, true}) {
        SCOPED_TRACE(trusted ? "trusted" : "not trusted");
        // Both passes share the fixture's lists. Without this, the second would find the first
        // one's answer and stop waiting at once.
        messages.clear();
        loads.clear();
        auto view = NewView();
        // Another port of the same host is another origin.
        view->AddPermissionTrustDomain(trusted ? server.Url("/news") : "http://127.0.0.1:1/news");
        view->Show(false, 0);  // pages that are not seen ask for nothing
        view->SetUrl(server.Url("/ask"));
        view->Load();
        // Without a position source the page's own timeout of 3 s gives the answer, well within
        // the cap. On failure the inner function prints the captured log.
        ASSERT_TRUE(PumpUntil(*view, [&] { return !messages.empty(); })) << [] {
            std::string all;
            for (const engine::LogEntry& e : engine::Debug::Captured()) all += e.message + "\n";
            return all;
        }();
        EXPECT_EQ(messages[0].args["answer"], trusted ? "granted" : "denied");
    }
    // This entry comes from the first pass, whose view trusted only another port.
    EXPECT_TRUE(CapturedContains("WebView: refused a permission request of " + server.Url("/ask")));
}

TEST_F(WebKitGtkViewTest, EscapeInThePageAsksTheOwnerAndNeverClosesByItself) {
    auto view = NewView();
    int asked = 0;
    bool answer = false;
    view->onShouldClose = [&] {
        asked++;
        return answer;
    };
    // Sends the key and pumps once, so the owner's answer has taken effect when the checks run.
    auto press = [&] {
        PressEscape(view->Window());
        view->Pump();
    };
    view->Show(false, 0);
    press();
    EXPECT_EQ(asked, 0) << "without the back button the key is the page's";
    view->SetBackButtonEnabled(true);
    press();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(view->IsShown()) << "the owner said no";
    answer = true;
    press();
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(view->IsShown());
}

// The news page's wrapper over the real view: the page's ready message shows it, its
// messages reach the page's table, and its home message closes it.
class WebKitGtkNewsPageTest : public WorldTest {
protected:
    // The order counts: the scene and the base object exist before the services are set, and the
    // fake analytics client is in place before Initialize runs. Clear then drops what Initialize
    // sent, so the tests search only their own events.
    void SetUp() override {
        REQUIRE_DISPLAY();
        engine::Debug::SetStderr(false);
        content::RegisterBuild();
        engine::SceneManager::LoadScene("empty");
        Step();
        Tov::Base::TovBase::Instance();
        TovLogger::Enabled(true);
        std::string error;
        std::unique_ptr<platform::IWebViewFactory> factory = platform::WebKitGtkViewFactory::Create(&error);
        ASSERT_TRUE(factory) << error;
        platform::WebViewService::SetFactory(std::move(factory));
        platform::AnalyticsServices::SetFlurry(flurry);
        Tov::Base::TovBaseRuntimeCoreData data;
        data.analyticsInformationData.flurryEnabled = true;
        data.analyticsInformationData.keyFlurry = "KEY";
        Tov::Base::TovAnalytics::Initialize(data, false);
        flurry->Clear();
        news = engine::GameObject::Create("NewsPage")->AddComponent<Tov::CrossPromotion::CPNewsWebView>();
    }
    // The services are global, so the fake must not stay behind for the next test. TearDown also
    // runs when SetUp skipped.
    void TearDown() override { platform::AnalyticsServices::SetFlurry(nullptr); }

    // Deriving from CPWebView gives access to a member that the tests cannot name from outside; no
    // UrlSetter object is ever made.
    struct UrlSetter : Tov::CrossPromotion::CPWebView {
        // Through a member pointer: the views are no UrlSetter, so a downcast would be undefined.
        static void Set(CPWebView* w, const std::string& url) { w->*(&UrlSetter::urlAddress) = url; }
    };
    // Frames as the game runs them: the toolkit's work, then a short engine step (the
    // wrapper's load timer counts engine time, and must not decide the outcome here).
    bool RunUntil(const std::function<bool()>& done) {
        for (int round = 0; round < kMaxRounds; ++round) {
            platform::WebViewService::PumpFrame({0, 0, 1024, 768});
            // At 0.001 s a step, even the full 1500 rounds add up to only 1.5 s of engine time.
            Step(1, 0.001f);
            if (done())
                return true;
            WaitForEvents();
        }
        return false;
    }
    // True when one recorded event has this name and carries this parameter with this value; other
    // parameters of the event do not matter.
    bool Flurried(const std::string& name, const std::string& key, const std::string& value) {
        for (const auto& c : flurry->calls())
            for (const auto& [k, v] : c.record.parameters)
                if (c.record.name == name && k == key && v == value)
                    return true;
        return false;
    }

    PageServer server;
    std::shared_ptr<platform::FakeFlurryClient> flurry = std::make_shared<platform::FakeFlurryClient>();
    Tov::CrossPromotion::CPNewsWebView* news = nullptr;
};

TEST_F(WebKitGtkNewsPageTest, ThePagesMessagesReachTheNewsPage) {
    server.Page("/news", PageSending("uniwebview://onWebViewReadyToDisplay"));
    UrlSetter::Set(news, server.Url("/news"));
    int closed = 0;
    news->OnWebViewClose.Add(this, "closed", std::function<void()>([&closed] { closed++; }));
    news->OnButtonClicked();
    ASSERT_TRUE(RunUntil([&] { return news->WebViewRunning(); })) << "the ready message did not show the page";
    auto* view = static_cast<platform::WebKitGtkView*>(news->View());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(gtk_widget_get_visible(view->Window()));
    auto* overlay = Tov::CrossPromotion::CPWebViewLoadingOverlay::Existing();
    // The loading overlay may not exist at all; if it does, the page's ready message must have
    // hidden it.
    EXPECT_TRUE(overlay == nullptr || !overlay->IsVisible());

    // Three links are checked in one go: the page's navigation becomes a message, the wrapper
    // finds it in its table, and the analytics event carries the TileID from the address.
    webkit_web_view_evaluate_javascript(view->Page(), "location.href = 'uniwebview://NewsPageVideoTap?TileID=3'", -1,
                                        nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(RunUntil([&] { return Flurried("NewsPage_VideoTap", "TileID", "3"); }));
    webkit_web_view_evaluate_javascript(view->Page(), "location.href = 'uniwebview://home'", -1, nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
    ASSERT_TRUE(RunUntil([&] { return closed == 1; }));
    // `view` dangles from here on, so the wrapper is asked instead.
    EXPECT_EQ(news->View(), nullptr);
    EXPECT_FALSE(news->WebViewRunning());
}

TEST_F(WebKitGtkNewsPageTest, EscapeInThePageClosesIt) {
    server.Page("/news", PageSending("uniwebview://onWebViewReadyToDisplay"));
    UrlSetter::Set(news, server.Url("/news"));
    int closed = 0;
    news->OnWebViewClose.Add(this, "closed", std::function<void()>([&closed] { closed++; }));
    news->OnButtonClicked();
    ASSERT_TRUE(RunUntil([&] { return news->WebViewRunning(); }));
    // The test does not enable the back button itself, so closing depends on the wrapper having
    // done that.
    PressEscape(static_cast<platform::WebKitGtkView*>(news->View())->Window());
    ASSERT_TRUE(RunUntil([&] { return closed == 1; }));
    EXPECT_EQ(news->View(), nullptr);
}

// The game in a window on the test's X server, with a development backend on the loopback:
// the news teaser opens the studio's page in the real view over the game window.
class WebKitGtkWindowRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_DISPLAY();
        // The process id keeps runs at the same time apart. An old directory with the same name is
        // removed first, so that no earlier log can be read by mistake.
        dir_ = fs::temp_directory_path() / ("busgame_webkit_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // After a failure the directory stays, with the log that the message points to. dir_ is
        // empty when SetUp skipped before setting it.
        if (!HasFailure() && !dir_.empty())
            fs::remove_all(dir_);
    }
    fs::path dir_;
};

TEST_F(WebKitGtkWindowRunTest, TheNewsTeaserOpensTheRealPageOverTheGameWindow) {
    PageServer server;
    // The game gets this as its backend's answer; it points the news teaser at the page on the
    // same server.
    const std::string cp = "{\"newsPage\": {\"buttonText\": \"New!\", \"newsPageURL\": \"" + server.Url("/news.html") +
                           "\"}, \"crosspromotionModules\": [\"newsModule\", \"promotionModule\"]}";
    server.Page("/", "{\"crosspromotionData\": " + cp + "}");
    server.Page("/news.html", PageSending("uniwebview://onWebViewReadyToDisplay", "<h1>Bus News!</h1>"));
    const fs::path resources = dir_ / "resources";
    // The game runs on a copy, so changing the setting below leaves the source tree as it is.
    fs::copy(BUSGAME_SOURCE_DIR "/resources", resources, fs::copy_options::recursive);
    {
        // The one setting a developer changes to see pages from a local server.
        const fs::path config = resources / "TovBaseRuntimeData.json";
        std::ifstream in(config);
        nlohmann::json data = nlohmann::json::parse(in);
        // The same file is written two lines further down, so the reader is closed first.
        in.close();
        // Whatever follows the question mark is a query, so the request still has the path "/" and
        // gets the backend answer stored there.
        data["baseInformationData"]["developmentBackendUrl"] = server.Url("/?");
        std::ofstream(config) << data.dump(2);
    }
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // game starts.
    std::ofstream(dir_ / "script.txt") << "waitlog SplashUI: play button shown 30\n"
                                          "wait 2\n"
                                          "tapobj NewsTeaser\n"
                                          "waitlog WebView: showing 30\n"
                                          "quit\n";
    // Changing into dir_ first puts the script, the log and the output there under their short
    // names. Removing SDL_VIDEODRIVER lets the game open a real window on the test's display,
    // while the dummy audio driver needs no sound device.
    const std::string cmd = "cd " + dir_.string() + " && env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy BUSGAME_DATA_HOME=" +
                            (dir_ / "data").string() + " BUSGAME_RESOURCES=" + resources.string() + " " +
                            BUSGAME_BINARY + " --seconds 90 --script script.txt --log log.txt > out.txt 2>&1";
    // Blocks until the game ends. The page server answers meanwhile from its own thread in this
    // process.
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "see " << dir_ / "log.txt";
    EXPECT_TRUE(server.Asked("/news.html"));
    std::ifstream log(dir_ / "log.txt");
    // The extra parentheses keep this from being read as a function declaration.
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("WebView: showing " + server.Url("/news.html")), std::string::npos);
    // These words belong to the warning given when the desktop view cannot start, so their absence
    // shows that the real view was used.
    EXPECT_EQ(text.find("in-process view"), std::string::npos);
}

// Last in this program: a GTK that failed to start stays failed for the process.
TEST(WebKitGtkStartTest, WithoutADisplayThereIsNoViewAndAReason) {
    // GTK starts once for the whole process, so after any test that made a view this case cannot
    // be set up.
    if (platform::WebKitGtkViewFactory::GtkStarted())
        GTEST_SKIP() << "GTK already runs in this process";
    // Copied into a string, because the setenv below may invalidate the pointer that getenv
    // returned.
    const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    setenv("DISPLAY", ":65000", 1);
    std::string error;
    EXPECT_EQ(platform::WebKitGtkViewFactory::Create(&error), nullptr);
    EXPECT_NE(error.find("GTK cannot open the X display :65000"), std::string::npos) << error;
    // Emptied so that the second call has to give its own reason, not leave the first one
    // standing.
    error.clear();
    EXPECT_EQ(platform::WebKitGtkViewFactory::Create(&error), nullptr) << "the answer stays";
    EXPECT_FALSE(error.empty());
    setenv("DISPLAY", display.c_str(), 1);
}

}  // namespace
