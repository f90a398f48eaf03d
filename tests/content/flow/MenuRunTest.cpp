// The menu in the real executable: a scripted headless run from the menu's welcome
// through the play button into the driving scene.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/testing/BusgameRun.h"

namespace {

namespace fs = std::filesystem;

class MenuRunTest : public BusgameRun {};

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
