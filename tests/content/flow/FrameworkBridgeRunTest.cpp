// A scripted headless run of the menu, whose framework bridge launches the framework.
#include <fstream>
#include <string>

#include "tests/testing/BusgameRun.h"

namespace {

namespace fs = std::filesystem;

class FrameworkBridgeRunTest : public BusgameRun {};

TEST_F(FrameworkBridgeRunTest, MenuLaunchesTheFrameworkWithNoModulesAndNoErrorLine) {
    ASSERT_EQ(Run("--headless --script " + Script("framework_launch.txt")), 0) << "see " << Path("out.txt");
    std::ifstream in(Path("report.json"));
    const nlohmann::json r = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(r.is_discarded());
    EXPECT_EQ(r["log"]["errors"], 0);
    EXPECT_EQ(r["log"]["exceptions"], 0);
    EXPECT_EQ(r["activeScene"], "SplashScreen");
    // The root was built (its first lines come before test mode switches the framework log
    // off) and the launch completed: the bridge applied the sound and music switches.
    EXPECT_EQ(CountLogLines("<color=orange>TovBase</color>: Initializing!"), 1);
    EXPECT_EQ(CountLogLines("Disabling test mode."), 1);
    EXPECT_EQ(CountLogLines("Data saved!!!"), 2);
    // The play-time tracker lives in the menu; the pause at the end of the run stores its
    // (untracked, so zero) time.
    std::ifstream prefsFile(Path("data/prefs.json"));
    const nlohmann::json prefs = nlohmann::json::parse(prefsFile, nullptr, false);
    ASSERT_FALSE(prefs.is_discarded());
    EXPECT_NE(prefs.dump().find("\"GamePlayingTime\""), std::string::npos) << prefs.dump();
}

TEST_F(FrameworkBridgeRunTest, ForcedTestModeShowsTheOverlayWhichDragsSnapsAndToggles) {
    // The build's resources with test mode forced on.
    const fs::path resources = dir_ / "resources";
    fs::copy(BUSGAME_SOURCE_DIR "/resources", resources, fs::copy_options::recursive);
    const fs::path config = resources / "TovBaseRuntimeData.json";
    std::ifstream in(config);
    nlohmann::json data = nlohmann::json::parse(in);
    in.close();
    data["baseInformationData"]["forceTestModeOn"] = true;
    std::ofstream(config) << data.dump(2);

    ASSERT_EQ(Run("--headless --scene SplashScreen --script " + Script("testmode_overlay.txt") + " --track Content",
                  "BUSGAME_RESOURCES=" + resources.string()),
              0)
        << "see " << Path("out.txt");
    std::ifstream reportIn(Path("report.json"));
    const nlohmann::json r = nlohmann::json::parse(reportIn, nullptr, false);
    ASSERT_FALSE(r.is_discarded());
    EXPECT_EQ(r["log"]["errors"], 0);
    EXPECT_EQ(CountLogLines("Test mode is enabled."), 1);
    EXPECT_EQ(CountLogLines("Toggled!"), 1);
    EXPECT_EQ(CountLogLines("Disabling test mode."), 1);
    // Let go near the left edge: turned by +90 degrees against it.
    const auto& content = r["tracked"]["Content"];
    ASSERT_TRUE(content["found"].get<bool>());
    EXPECT_NEAR(content["rotation"][2].get<double>(), 90.0, 0.5);
    EXPECT_NEAR(content["position"][0].get<double>(), 0.0, 1.0);
}

}  // namespace
