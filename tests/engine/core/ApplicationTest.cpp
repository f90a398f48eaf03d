/*
 * Checks the process-wide Application settings against a live world: where saved data goes, which
 * URLs get through to the opener, and what a new world resets. The environment variables and the
 * opener are shared by the whole process, so the tests that change them put them back before they
 * return. The tables hold one input and its expected outcome per row.
 */
#include "engine/core/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "tests/testing/ParamNames.h"
#include "tests/testing/WorldFixture.h"

using namespace engine;

namespace {

class ApplicationTest : public WorldTest {};

struct EnvCase {
    const char* name;
    const char* dataHome;
    const char* xdg;
    const char* home;
    const char* expected;
};

class DataPathTest : public ApplicationTest, public ::testing::WithParamInterface<EnvCase> {};

// Null removes the variable while "" sets it to an empty string; the EmptyOverrideIgnored row
// needs that difference to reach persistentDataPath.
void SetOrUnset(const char* var, const char* value) {
    if (value)
        setenv(var, value, 1);
    else
        unsetenv(var);
}

TEST_P(DataPathTest, PersistentDataPathFollowsTheEnvironment) {
    const EnvCase& c = GetParam();
    // getenv's pointer may go stale once the variable changes, so the values are copied. Unset and
    // empty both become "" and are restored as unset.
    std::string savedXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    SetOrUnset("BUSGAME_DATA_HOME", c.dataHome);
    SetOrUnset("XDG_DATA_HOME", c.xdg);
    SetOrUnset("HOME", c.home);
    EXPECT_EQ(Application::persistentDataPath(), c.expected);
    setenv("BUSGAME_DATA_HOME", dataHome().c_str(), 1);
    SetOrUnset("XDG_DATA_HOME", savedXdg.empty() ? nullptr : savedXdg.c_str());
    SetOrUnset("HOME", savedHome.empty() ? nullptr : savedHome.c_str());
}

INSTANTIATE_TEST_SUITE_P(Env, DataPathTest,
                         ::testing::Values(EnvCase{"Override", "/tmp/bg", "/x", "/h", "/tmp/bg"},
                                           EnvCase{"Xdg", nullptr, "/x", "/h", "/x/Busgame"},
                                           EnvCase{"EmptyOverrideIgnored", "", "/x", "/h", "/x/Busgame"},
                                           EnvCase{"Home", nullptr, nullptr, "/h",
                                                   "/h/.local/share/Busgame"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ApplicationTest, TheFixturePointsTheDataPathAtAFreshFolder) {
    EXPECT_EQ(Application::persistentDataPath(), dataHome());
    EXPECT_FALSE(dataHome().empty());
}

struct UrlCase {
    const char* url;
    bool allowed;
};

class OpenUrlTest : public ApplicationTest, public ::testing::WithParamInterface<UrlCase> {};

TEST_P(OpenUrlTest, OnlyAllowListedSchemesReachTheOpener) {
    std::vector<std::string> opened;
    Application::SetURLOpener([&](const std::string& u) { opened.push_back(u); });
    EXPECT_EQ(Application::OpenURL(GetParam().url), GetParam().allowed);
    EXPECT_EQ(opened.size(), GetParam().allowed ? 1u : 0u);
    EXPECT_EQ(Application::OpenedURLs().size(), GetParam().allowed ? 1u : 0u);
    EXPECT_EQ(Debug::Count(LogType::Error), GetParam().allowed ? 0 : 1);
    // The opener captures the local vector by reference, so it has to go before the vector does.
    Application::SetURLOpener(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Urls, OpenUrlTest,
    ::testing::Values(UrlCase{"https://example.com/a?b=c", true}, UrlCase{"HTTP://example.com", true},
                      UrlCase{"mailto:parents@example.com", true}, UrlCase{"market://details?id=x", true},
                      UrlCase{"itms-apps://itunes.apple.com/app/id1", true},
                      UrlCase{"file:///etc/passwd", false}, UrlCase{"javascript:alert(1)", false},
                      UrlCase{"example.com", false}, UrlCase{"", false},
                      UrlCase{"https://x.com/\n; rm -rf /", false}),
    testing_support::NameBy([](const UrlCase& c) { return std::string(c.url); }));

TEST_F(ApplicationTest, EachWorldStartsOnTheDesktop) {
    Application::SetPlatform(Application::Platform::Android);
    Application::Quit();
    EXPECT_TRUE(Application::isMobilePlatform());
    // Constructing the world is what resets the statics; nothing else runs between the mobile
    // check and the desktop one.
    World fresh;
    EXPECT_EQ(Application::platform(), Application::Platform::Desktop);
    EXPECT_FALSE(Application::quitRequested());
    EXPECT_EQ(Application::productName(), "Busgame");
}

}  // namespace
