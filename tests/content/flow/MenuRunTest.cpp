// The menu in the real executable: a scripted headless run from the menu's welcome
// through the play button into the driving scene.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

namespace fs = std::filesystem;

class MenuRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("busgame_menu_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                "_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!HasFailure())
            fs::remove_all(dir_);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    static std::string Script(const std::string& name) {
        return std::string(BUSGAME_SOURCE_DIR) + "/tests/content/scripts/" + name;
    }
    int Run(const std::string& args) {
        const std::string cmd = "cd " + dir_.string() + " && " + std::string(BUSGAME_BINARY) + " " + args +
                                " --log " + Path("log.txt") + " --report " + Path("report.json") + " > " +
                                Path("out.txt") + " 2>&1";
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

TEST_F(MenuRunTest, PlayButtonAppearsAndItsTapLoadsTheDrivingScene) {
    ASSERT_EQ(Run("--headless --script " + Script("menu_play.txt") + " --track backbutton"), 0)
        << "see " << Path("out.txt");
    std::ifstream in(Path("report.json"));
    const nlohmann::json r = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(r.is_discarded());
    EXPECT_EQ(r["log"]["errors"], 0);
    EXPECT_EQ(r["log"]["exceptions"], 0);
    EXPECT_EQ(r["activeScene"], "newdriving3");
    // Each step of the script was met, not timed out.
    EXPECT_EQ(CountLogLines("SplashUI: play button shown"), 1);
    EXPECT_EQ(CountLogLines("StartButton: play"), 1);
    EXPECT_GE(CountLogLines("Set currentPatch"), 1);
    EXPECT_TRUE(fs::exists(Path("menu_ready.png")));
}

}  // namespace
