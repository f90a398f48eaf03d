// A scripted headless run of the menu, whose framework bridge launches the framework.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

namespace fs = std::filesystem;

class FrameworkBridgeRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("busgame_bridge_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!HasFailure())
            fs::remove_all(dir_);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    int Run(const std::string& args, const std::string& env = "") {
        const std::string cmd = env + " BUSGAME_DATA_HOME=" + Path("data") + " " +
                                std::string(BUSGAME_BINARY) + " " + args + " --log " + Path("log.txt") +
                                " --report " + Path("report.json") + " > " + Path("out.txt") + " 2>&1";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    int CountLogLines(const std::string& text) const {
        std::ifstream in(Path("log.txt"));
        int n = 0;
        for (std::string line; std::getline(in, line);)
            if (line.find(text) != std::string::npos)
                ++n;
        return n;
    }
    fs::path dir_;
};

TEST_F(FrameworkBridgeRunTest, MenuLaunchesTheFrameworkWithNoModulesAndNoErrorLine) {
    const std::string script =
        std::string(BUSGAME_SOURCE_DIR) + "/tests/content/scripts/framework_launch.txt";
    ASSERT_EQ(Run("--headless --script " + script), 0) << "see " << Path("out.txt");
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

    const std::string script =
        std::string(BUSGAME_SOURCE_DIR) + "/tests/content/scripts/testmode_overlay.txt";
    ASSERT_EQ(Run("--headless --scene SplashScreen --script " + script + " --track Content",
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
