/*
 * Checks when the starter's expansion-file step lets it go on to playing, and when it holds it
 * back. A test writes a settings file into its own directory, usually installs a fake downloader
 * that counts calls, and then brings up the starter or a lone handler. The settings and the fake
 * must be in place before that, since the step reads them as it runs. Progress is judged by the
 * "Playing." log line together with the fake's counters.
 */
#include "framework/starter/GoogleOBBHandler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/obb/IExpansionFileDownloader.h"
#include "tests/framework/starter/StarterTestScene.h"

namespace starter_test {
namespace {

namespace fs = std::filesystem;

// Deployment settings of the test's own, with the platform and expansion-file mode given.
class OBBTest : public StarterTest {
protected:
    void SetUp() override {
        StarterTest::SetUp();
        // The base SetUp has to come first. The directory is private to the test, and the
        // environment variable directs the settings lookup to it.
        dir_ = fs::path(dataHome()) / "resources";
        fs::create_directories(dir_);
        if (const char* old = std::getenv("BUSGAME_RESOURCES"))
            oldRoot_ = old;
        ::setenv("BUSGAME_RESOURCES", dir_.c_str(), 1);
    }
    void TearDown() override {
        // An absent optional means that the variable was not set before, which differs from being
        // set to an empty string; the two are restored differently.
        if (oldRoot_)
            ::setenv("BUSGAME_RESOURCES", oldRoot_->c_str(), 1);
        else
            ::unsetenv("BUSGAME_RESOURCES");
    }
    // The values go into the JSON unescaped, so pass plain words without quotes or backslashes.
    // The bundle version code 42 and the expansion-file version 7 differ on purpose of the tests,
    // which tell by the number which one was used. The stream is a temporary, so the file is
    // closed when the statement ends.
    void WriteSettings(const std::string& platformName, const std::string& obbMode) {
        std::ofstream(dir_ / "TovRuntimeSettings.json")
            << "{\"EngineVersion\":\"e\",\"VCSVersion\":\"v\",\"Platform\":\"" << platformName
            << "\",\"Plan\":\"Unknown\",\"BuildEnvironment\":\"Local\",\"BundleVersion\":\"1.0\","
               "\"BundleIdentifier\":\"org.example.bus\",\"BundleVersionCode\":\"42\",\"OverlayMode\":"
               "\"Full\","
               "\"AdvertisementEnabled\":\"False\",\"OBBMode\":\""
            << obbMode << "\",\"OBBVersion\":\"7\"}";
    }
    // Ownership passes to the downloader service, so the returned pointer is good only while this
    // fake stays installed. An empty optional stands for a main file that is not on the device.
    platform::FakeExpansionFileDownloader* InstallFake(std::optional<std::string> mainFile) {
        auto fake = std::make_unique<platform::FakeExpansionFileDownloader>();
        fake->mainFile = std::move(mainFile);
        auto* raw = fake.get();
        platform::ExpansionFileDownloader::SetService(std::move(fake));
        return raw;
    }

    fs::path dir_;
    std::optional<std::string> oldRoot_;
};

TEST_F(OBBTest, GoogleWithoutADownloaderGoesOnWithAnErrorLine) {
    WriteSettings("Google", "Downloader");
    LoadStarter();
    // StepUntilLog gives -1 on a timeout, so a result of 0 or more means that the line appeared.
    ASSERT_GE(StepUntilLog("Playing."), 0);
    EXPECT_EQ(Count("no expansion-file downloader on this device"), 1);
    EXPECT_TRUE(engine::FindObjectOfType<GoogleOBBHandler>()->initialized);
    ASSERT_GE(StepUntilLog("Waiting to be released."), 0);
}

class OBBModeTest : public OBBTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(OBBModeTest, OtherPlatformsCompleteTheStepAtOnce) {
    WriteSettings("Amazon", GetParam());
    auto* fake = InstallFake(std::nullopt);
    LoadStarter();
    // No stepping beyond LoadStarter is needed. The fake has no main file, so consulting it would
    // show in the counters below.
    EXPECT_EQ(Count("Playing."), 1);
    EXPECT_EQ(fake->initializeCalls, 0);
    EXPECT_EQ(fake->fetchCalls, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, OBBModeTest, ::testing::Values("None", "TextAsset", "Downloader"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(OBBTest, AMissingMainFileStartsTheDownloadAndEveryResumeLooksAgain) {
    WriteSettings("Google", "TextAsset");
    auto* fake = InstallFake(std::nullopt);
    LoadStarter();
    EXPECT_EQ(fake->packageName, "org.example.bus");
    EXPECT_EQ(fake->obbVersion, 7);  // the setting's version in mode TextAsset
    EXPECT_EQ(fake->initializeCalls, 1);
    EXPECT_EQ(fake->fetchCalls, 1);
    EXPECT_EQ(Count("OBBDownloader.Initialize: org.example.bus 7"), 1);
    // Fifty more frames without "Playing." show that the starter waits for the file instead of
    // timing out quickly.
    Step(50);
    EXPECT_EQ(Count("Playing."), 0);

    // Back from the downloader, still without the file: the download starts again.
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(false);
    EXPECT_EQ(fake->fetchCalls, 2);
    EXPECT_EQ(Count("Playing."), 0);

    // The file is looked for again on resume, so the pause and resume must follow this assignment.
    // Fetches go from 1 at load to 2 after the first resume and stay at 2, because the file is now
    // found.
    fake->mainFile = "/obb/fake/main.7.org.example.bus.obb";
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(false);
    EXPECT_EQ(fake->fetchCalls, 2);
    EXPECT_EQ(Count("Playing."), 1);
    EXPECT_EQ(GoogleOBBHandler::GetFilePathInOBB("data/a.bin"),
              "jar:file:///obb/fake/main.7.org.example.bus.obb!/data/a.bin");
}

TEST_F(OBBTest, AResumeBeforeInitializeLooksForNothing) {
    WriteSettings("Google", "Downloader");
    auto* fake = InstallFake(std::nullopt);
    // Created without a starter, so nothing calls its initialization before the pause and resume
    // arrive.
    auto* handler = engine::GameObject::Create("OBB")->AddComponent<GoogleOBBHandler>();
    Step(1);
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(false);
    EXPECT_FALSE(handler->initialized);
    EXPECT_EQ(fake->fetchCalls, 0);
    EXPECT_EQ(Count("OBBDownloader.FetchOBB"), 0);
}

TEST_F(OBBTest, DownloaderModeUsesTheBundleVersionCode) {
    WriteSettings("Google", "Downloader");
    auto* fake = InstallFake(std::string("/obb/fake/main.obb"));
    LoadStarter();
    // This mode takes 42 from the bundle version code, not the 7 used in mode TextAsset. The main
    // file already exists, so no fetch is made.
    EXPECT_EQ(fake->obbVersion, 42);
    EXPECT_EQ(fake->fetchCalls, 0);
    EXPECT_EQ(Count("Playing."), 1);
}

}  // namespace
}  // namespace starter_test
