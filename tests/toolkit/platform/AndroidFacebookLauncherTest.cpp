/*
 * Checks which platform and URL combinations the Facebook launcher opens, and that the
 * scene-loaded hook of WindowsGateway can be called by default and replaced.
 */
#include "toolkit/platform/AndroidFacebookLauncher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/platform/WindowsGateway.h"

using engine::Application;

namespace {

class AndroidFacebookLauncherTest : public WorldTest {};

TEST_F(AndroidFacebookLauncherTest, OpensOnlyOnAndroidAndOnlyWhatCanBeShown) {
    // The first three rows keep one good URL and vary the platform; the rest stay on Android and
    // vary the URL. There only the https page opens, while other schemes, an embedded line break
    // and an empty string are refused.
    struct Case {
        Application::Platform platform;
        const char* url;
        bool opened;
    } cases[] = {
        {Application::Platform::Desktop, "https://example.org/page", false},
        {Application::Platform::IPhone, "https://example.org/page", false},
        {Application::Platform::Editor, "https://example.org/page", false},
        {Application::Platform::Android, "https://example.org/page", true},
        {Application::Platform::Android, "fb://page/12345", false},
        {Application::Platform::Android, "file:///etc/passwd", false},
        {Application::Platform::Android, "https://x\n; rm -rf ~", false},
        {Application::Platform::Android, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Starts each row with no opened URLs, so the list compared below holds this row's result
        // alone.
        Application::ResetState();
        Application::SetPlatform(c.platform);
        EXPECT_EQ(AndroidFacebookLauncher::OpenUrl(c.url), c.opened);
        EXPECT_EQ(Application::OpenedURLs(),
                  c.opened ? std::vector<std::string>{c.url} : std::vector<std::string>{});
    }
}

TEST(WindowsGatewayTest, SceneLoadedDoesNothingUntilReplaced) {
    ASSERT_TRUE(WindowsGateway::SceneLoaded);
    WindowsGateway::SceneLoaded();
    int calls = 0;
    auto saved = WindowsGateway::SceneLoaded;
    WindowsGateway::SceneLoaded = [&] { ++calls; };
    WindowsGateway::SceneLoaded();
    // The hook is static and the replacement captures a local by reference, so the saved one must
    // be put back before the test returns.
    WindowsGateway::SceneLoaded = saved;
    EXPECT_EQ(calls, 1);
}

}  // namespace
