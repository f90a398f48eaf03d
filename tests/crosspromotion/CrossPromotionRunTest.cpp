// Scripted headless runs of the menu with the cross-promotion module enabled.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

namespace fs = std::filesystem;

class CrossPromotionRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("busgame_cp_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!HasFailure())
            fs::remove_all(dir_);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    int Run(const std::string& args) {
        const std::string cmd = "cd " + dir_.string() + " && BUSGAME_DATA_HOME=" + Path("data") + " " +
                                std::string(BUSGAME_BINARY) + " " + args + " --log " + Path("log.txt") +
                                " --report " + Path("report.json") + " > " + Path("out.txt") + " 2>&1";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    nlohmann::json Prefs() const {
        std::ifstream in(Path("data/prefs.json"));
        return nlohmann::json::parse(in, nullptr, false);
    }
    fs::path dir_;
};

TEST_F(CrossPromotionRunTest, TeasersShowAndTheParentsPageOpensBehindTheGateAndSwitchesSound) {
    const std::string script = std::string(BUSGAME_SOURCE_DIR) + "/tests/crosspromotion/scripts/crosspromotion_parents.txt";
    // Every tapobj fails the run when its object is missing or hidden: the settings button
    // exists only on the opened parents page, the sound switch only in the settings window.
    ASSERT_EQ(Run("--headless --script " + script), 0) << "see " << Path("out.txt");
    std::ifstream in(Path("report.json"));
    const nlohmann::json r = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(r.is_discarded());
    EXPECT_EQ(r["log"]["errors"], 0);
    EXPECT_EQ(r["log"]["exceptions"], 0);
    EXPECT_EQ(r["activeScene"], "SplashScreen");
    const nlohmann::json prefs = Prefs();
    ASSERT_FALSE(prefs.is_discarded());
    EXPECT_EQ(prefs["soundenabled"], 0);
    EXPECT_EQ(prefs["musicenabled"], 1);
    EXPECT_EQ(prefs["GameLaunchCount"], 1);
    for (const char* shot : {"teasers.png", "gate.png", "parents.png", "settings.png"})
        EXPECT_TRUE(fs::exists(dir_ / shot)) << shot;
}

}  // namespace
