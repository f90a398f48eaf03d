// Each minigame scene played to its end with the mouse by a scripted headless run of
// the real executable, back to the driving scene with a clean log.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct MinigameRun {
    std::string name;    // test name
    std::string scene;   // the scene the run starts in; empty: the game's own start
    std::string script;  // in tests/content/scripts
    std::vector<std::string> milestones;  // log lines the run must show, in this order
};

std::ostream& operator<<(std::ostream& os, const MinigameRun& r) { return os << r.name; }

class MinigameRunTest : public ::testing::TestWithParam<MinigameRun> {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("busgame_minigame_" + GetParam().name + "_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!HasFailure())
            fs::remove_all(dir_);  // kept for a look when something failed
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    int Run(const MinigameRun& r) {
        const std::string script = std::string(BUSGAME_SOURCE_DIR) + "/tests/content/scripts/" + r.script;
        const std::string scene = r.scene.empty() ? std::string() : " --scene '" + r.scene + "'";
        const std::string cmd = std::string(BUSGAME_BINARY) + " --headless --seed 5" + scene + " --script " + script + " --log " + Path("log.txt") + " --report " +
                                Path("report.json") + " > " + Path("out.txt") + " 2>&1";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::vector<std::string> LogLines() const {
        std::ifstream in(Path("log.txt"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    fs::path dir_;
};

TEST_P(MinigameRunTest, PlaysToItsEndAndReturnsToTheRoad) {
    const MinigameRun& r = GetParam();
    ASSERT_EQ(Run(r), 0) << "see " << Path("out.txt");
    std::ifstream in(Path("report.json"));
    const nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(report.is_discarded());
    // A failed script step (a missing object, a waitlog time-out) is an error line.
    EXPECT_EQ(report["log"]["errors"], 0) << "see " << Path("log.txt");
    EXPECT_EQ(report["log"]["exceptions"], 0);
    EXPECT_EQ(report["activeScene"], "newdriving3");

    const std::vector<std::string> lines = LogLines();
    size_t at = 0;
    for (const std::string& milestone : r.milestones) {
        while (at < lines.size() && lines[at].find(milestone) == std::string::npos) ++at;
        EXPECT_LT(at, lines.size()) << "no \"" << milestone << "\" in order in " << Path("log.txt");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, MinigameRunTest,
    ::testing::Values(MinigameRun{"Washing",
                                  "minigame4washing",
                                  "washing.txt",
                                  {"Washing step 0 starts: JunkStep", "Junk in the bin: 4 of 4",
                                   "Washing step 1 starts: FoamStep", "Foam complete: 41 patches",
                                   "Washing step 2 starts: RinseStep", "Washing step 3 starts: BrushStep",
                                   "Brushing complete", "Washing complete", "Set currentPatch"}},
                      MinigameRun{"WashingFromTheMenu",
                                  "",
                                  "menu_washing.txt",
                                  {"SplashUI: play button shown", "Washing step 0 starts: JunkStep",
                                   "Foam complete: 41 patches", "Brushing complete", "Washing complete",
                                   "Set currentPatch"}},
                      MinigameRun{"Refuelling",
                                  "minigame5gas filling",
                                  "refuelling.txt",
                                  {"Hose plugged in", "Fuel chosen: red", "Tank full", "Set currentPatch"}},
                      MinigameRun{"RefuellingFromTheMenu",
                                  "",
                                  "menu_refuelling.txt",
                                  {"SplashUI: play button shown", "Hose plugged in", "Fuel chosen: red", "Tank full",
                                   "Set currentPatch"}},
                      MinigameRun{"TyreRepair",
                                  "minigame2flattire",
                                  "tyre.txt",
                                  {"Bandage step starts", "Bandage taken", "Bandage over the hole",
                                   "Pump step starts", "Tyre repaired", "Set currentPatch"}},
                      MinigameRun{"EngineRepair",
                                  "minigame3brokenengine",
                                  "engine.txt",
                                  {"Engine repair: physics set, loading the scene again",
                                   "Engine repair starts: 3 parts", "Engine part placed: piston",
                                   "Engine part placed: battery", "Engine part placed: filter", "Engine repaired",
                                   "Set currentPatch"}}),
    [](const ::testing::TestParamInfo<MinigameRun>& info) { return info.param.name; });

}  // namespace
