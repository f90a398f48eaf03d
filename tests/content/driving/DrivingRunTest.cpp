// Scripted headless runs of the real executable through the build's scenes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

namespace fs = std::filesystem;

class DrivingRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("busgame_content_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!HasFailure())
            fs::remove_all(dir_);  // kept for a look when something failed
    }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    static std::string Script(const std::string& name) {
        return std::string(BUSGAME_SOURCE_DIR) + "/tests/content/scripts/" + name;
    }

    // Runs busgame with `args` plus a log and a report in the test's folder; returns the exit code.
    int Run(const std::string& args) {
        // A data folder of its own: the menu saves preferences, and runs go on in parallel.
        const std::string cmd = "BUSGAME_DATA_HOME=" + Path("data") + " " + std::string(BUSGAME_BINARY) + " " + args + " --log " + Path("log.txt") +
                                " --report " + Path("report.json") + " > " + Path("out.txt") + " 2>&1";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    nlohmann::json Report() const {
        std::ifstream in(Path("report.json"));
        return nlohmann::json::parse(in, nullptr, false);
    }
    int CountLogLines(const std::string& text) const {
        std::ifstream in(Path("log.txt"));
        int n = 0;
        for (std::string line; std::getline(in, line);)
            if (line.find(text) != std::string::npos)
                ++n;
        return n;
    }
    static void ExpectCleanLog(const nlohmann::json& report) {
        EXPECT_EQ(report["log"]["errors"], 0);
        EXPECT_EQ(report["log"]["exceptions"], 0);
    }

    fs::path dir_;
};

TEST_F(DrivingRunTest, AMinuteAtFullThrottleWithSteeringCrossesFivePatchSeams) {
    ASSERT_EQ(
        Run("--headless --scene newdriving3 --seed 88 --script " + Script("drive.txt") + " --track Bus"), 0)
        << "see " << Path("out.txt");
    const nlohmann::json r = Report();
    ASSERT_FALSE(r.is_discarded());
    ExpectCleanLog(r);
    EXPECT_GE(r["seconds"].get<double>(), 60.0);
    EXPECT_EQ(r["activeScene"], "newdriving3");

    // The lever took the finger, and the road moved on under the bus at every seam.
    EXPECT_GE(CountLogLines("newGearShifter received touch"), 1);
    EXPECT_GE(CountLogLines("bus entered patch"), 5);
    EXPECT_EQ(CountLogLines("Bus entered but am not active"), 0);

    const auto& bus = r["tracked"]["Bus"];
    ASSERT_TRUE(bus["found"].get<bool>());
    const auto& p = bus["position"];
    const double distance = std::hypot(p[0].get<double>(), p[2].get<double>());
    // Held forward, the lever keeps the bus near its top speed (12 units a second in the
    // bus builder) for the minute: far more than five 40-unit tiles.
    EXPECT_GT(distance, 400.0);
}

TEST_F(DrivingRunTest, TheFirstBusStopsAnimalIsDraggedOntoASeatAndTheBusDrivesOn) {
    // Every waitlog of the script must be met: a time-out is an error line.
    ASSERT_EQ(Run("--headless --scene newdriving3 --seed 4 --script " + Script("first_stop.txt") + " --track Bus"),
              0)
        << "see " << Path("out.txt");
    const nlohmann::json r = Report();
    ASSERT_FALSE(r.is_discarded());
    ExpectCleanLog(r);
    EXPECT_EQ(CountLogLines("Minigame1Seating.StartGame"), 1);
    EXPECT_EQ(CountLogLines("touch animal"), 1);
    EXPECT_EQ(CountLogLines("Minigame1Seating.End"), 1);
    EXPECT_EQ(CountLogLines("StopSituation.Release"), 1);
    // On over the seams, the road growing ahead.
    EXPECT_GE(CountLogLines("bus entered patch"), 2);
    EXPECT_EQ(CountLogLines("Bus entered but am not active"), 0);
    EXPECT_GT(r["seconds"].get<double>(), 10.0);
}

TEST_F(DrivingRunTest, WithoutASceneTheGameStartsWithTheIntroAddsTheMenuAndTheBridgeReleasesTheIntro) {
    ASSERT_EQ(Run("--headless --seconds 8 --track backbutton"), 0);
    const nlohmann::json r = Report();
    ASSERT_FALSE(r.is_discarded());
    // The menu, with the cross-promotion scenes on top.
    ASSERT_EQ(r["scenes"].size(), 6u);
    EXPECT_EQ(r["scenes"][0], "SplashScreen");
    EXPECT_EQ(CountLogLines("Loading completed. Waiting to be released."), 1);
    EXPECT_EQ(CountLogLines("Release complete."), 1);
    EXPECT_TRUE(r["tracked"]["backbutton"]["found"].get<bool>());
    EXPECT_EQ(r["activeScene"], "SplashScreen");
    ExpectCleanLog(r);
}

TEST_F(DrivingRunTest, MenuToTheDrivingSceneAndBackRunsThroughTheOverlay) {
    // The script waits for the driving scene's road (a time-out is an error line).
    ASSERT_EQ(Run("--headless --script " + Script("menu_roundtrip.txt") + " --track Bus --track backbutton"),
              0)
        << "see " << Path("out.txt");
    const nlohmann::json r = Report();
    ASSERT_FALSE(r.is_discarded());
    ExpectCleanLog(r);
    EXPECT_EQ(r["activeScene"], "SplashScreen");
    EXPECT_FALSE(r["tracked"]["Bus"]["found"].get<bool>());
    EXPECT_TRUE(r["tracked"]["backbutton"]["found"].get<bool>());
    // One drive, entered and left through the overlay's two scene changes.
    EXPECT_EQ(CountLogLines("devicemodel"), 1);
    EXPECT_GE(CountLogLines("Set currentPatch"), 1);
    EXPECT_EQ(CountLogLines("Start loader"), 2);
}

}  // namespace
