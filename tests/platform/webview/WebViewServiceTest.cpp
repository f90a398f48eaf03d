// Which web view serves the pages: the in-process one unless a window run asks for the
// desktop view and that view can start.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "platform/webview/FakeWebView.h"
#include "platform/webview/WebView.h"
#include "tests/testing/WorldFixture.h"

namespace platform {
namespace {

// Takes the place of the desktop view's factory. It counts the pumped frames and keeps the last
// one; both are static, so a test can read them although the service owns the factory object.
struct DesktopStandIn : IWebViewFactory {
    static inline int pumps = 0;
    static inline WebViewHostFrame lastFrame;
    std::unique_ptr<IWebView> Create() override { return std::make_unique<FakeWebView>(std::make_shared<FakeWebViewScript>()); }
    void PumpFrame(const WebViewHostFrame& frame) override {
        pumps++;
        lastFrame = frame;
    }
};

class WebViewServiceTest : public WorldTest {
protected:
    WebViewServiceTest() {
        engine::Debug::SetStderr(false);
        // Static counts outlive a test, so they start from zero here.
        DesktopStandIn::pumps = 0;
    }
    // The maker is global to the service. Clearing it in the destructor works even when a test
    // stopped at a failed ASSERT.
    ~WebViewServiceTest() override { WebViewService::SetDesktopFactoryMaker(nullptr); }
    // Casting the address gives null for another type; casting the reference would throw.
    static bool IsFake() { return dynamic_cast<FakeWebViewFactory*>(&WebViewService::Factory()) != nullptr; }
    static int Warnings(const std::string& text) {
        int n = 0;
        for (const engine::LogEntry& e : engine::Debug::Captured())
            n += e.type == engine::LogType::Warning && e.message.find(text) != std::string::npos;
        return n;
    }
};

TEST_F(WebViewServiceTest, WithoutADesktopViewThePagesRunInProcess) {
    EXPECT_TRUE(IsFake());
    // No maker is set, so the request fails quietly: the factory stays as it was and the log stays
    // empty.
    EXPECT_FALSE(WebViewService::UseDesktopView());
    EXPECT_TRUE(IsFake());
    WebViewService::PumpFrame({0, 0, 10, 10});  // nothing to run, and no harm
    EXPECT_TRUE(engine::Debug::Captured().empty());
}

TEST_F(WebViewServiceTest, ADesktopViewThatCannotStartLeavesTheInProcessViewWithOneWarning) {
    WebViewService::SetDesktopFactoryMaker([](std::string* error) -> std::unique_ptr<IWebViewFactory> {
        *error = "GTK cannot open the X display :99";
        return nullptr;
    });
    // The maker returned null and gave a reason. That reason ends up inside the warning, and the
    // captured total of 1 shows that nothing else was logged.
    EXPECT_FALSE(WebViewService::UseDesktopView());
    EXPECT_TRUE(IsFake());
    EXPECT_EQ(Warnings("WebView: GTK cannot open the X display :99; web pages run in the in-process view"), 1);
    EXPECT_EQ(engine::Debug::Captured().size(), 1u);
}

TEST_F(WebViewServiceTest, ADesktopViewThatStartsServesThePagesAndIsPumpedEachFrame) {
    WebViewService::SetDesktopFactoryMaker(
        [](std::string*) -> std::unique_ptr<IWebViewFactory> { return std::make_unique<DesktopStandIn>(); });
    ASSERT_TRUE(WebViewService::UseDesktopView());
    EXPECT_NE(dynamic_cast<DesktopStandIn*>(&WebViewService::Factory()), nullptr);
    // Two equal frames must both get through: the toolkit needs its turn each frame, even when the
    // window has not moved.
    WebViewService::PumpFrame({5, 6, 800, 600});
    WebViewService::PumpFrame({5, 6, 800, 600});
    EXPECT_EQ(DesktopStandIn::pumps, 2);
    EXPECT_EQ(DesktopStandIn::lastFrame, (WebViewHostFrame{5, 6, 800, 600}));
    // The next world (a test's, or the next run) starts with the in-process view again.
    engine::ResetRegistry::RunAll();
    EXPECT_TRUE(IsFake());
}

}  // namespace
}  // namespace platform
