// Each minigame scene played to its end with the mouse by a scripted headless run of
// the real executable, back to the driving scene with a clean log.
#include <fstream>
#include <string>
#include <vector>

#include "tests/testing/BusgameRun.h"

namespace {

// One row of the table at the end: which scene to start, which script plays it and what the log
// must then show.
struct MinigameRun {
    // Kept apart from the scene because a test name may hold only letters, digits and underscores,
    // while a scene such as "minigame5gas filling" has a space.
    std::string name;    // test name
    std::string scene;   // the scene the run starts in; empty: the game's own start
    std::string script;  // in tests/content/scripts
    std::vector<std::string> milestones;  // log lines the run must show, in this order
};

// GoogleTest prints a parameter through this operator; without it a failure would show the raw
// bytes of the struct.
std::ostream& operator<<(std::ostream& os, const MinigameRun& r) { return os << r.name; }

class MinigameRunTest : public BusgameRun, public ::testing::WithParamInterface<MinigameRun> {
protected:
    // This overload hides the base class's Run, hence the qualified call below. The scene is
    // quoted because its name may contain a space: the refuelling row gives --headless --seed 5
    // --scene 'minigame5gas filling' --script and the script's path. An empty scene leaves the
    // option out altogether. The fixed seed gives each run the same random sequence, which a
    // script of prepared mouse moves depends on.
    int Run(const MinigameRun& r) const {
        const std::string scene = r.scene.empty() ? std::string() : " --scene '" + r.scene + "'";
        return BusgameRun::Run("--headless --seed 5" + scene + " --script " + Script(r.script));
    }
};

TEST_P(MinigameRunTest, PlaysToItsEndAndReturnsToTheRoad) {
    const MinigameRun& r = GetParam();
    ASSERT_EQ(Run(r), 0) << "see " << Path("out.txt");
    std::ifstream in(Path("report.json"));
    // With exceptions switched off, a missing or broken report becomes a discarded value, and the
    // next line stops the test before any field is read.
    const nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(report.is_discarded());
    // A failed script step (a missing object, a waitlog time-out) is an error line.
    EXPECT_EQ(report["log"]["errors"], 0) << "see " << Path("log.txt");
    EXPECT_EQ(report["log"]["exceptions"], 0);
    // The minigame must have handed control back: ending in its own scene fails even with a clean
    // log.
    EXPECT_EQ(report["activeScene"], "newdriving3");

    const std::vector<std::string> lines = LogLines();
    // The position is shared by all milestones and only moves forward, which is what enforces
    // their order. If "Tank full" were logged before "Fuel chosen: red", the search for it would
    // start behind it and run to the end.
    size_t at = 0;
    for (const std::string& milestone : r.milestones) {
        while (at < lines.size() && lines[at].find(milestone) == std::string::npos) ++at;
        // Once a milestone is not found, the position stays at the end of the log and every later
        // one fails too, so the first message names the real gap.
        EXPECT_LT(at, lines.size()) << "no \"" << milestone << "\" in order in " << Path("log.txt");
    }
}

// Each list ends with "Set currentPatch", looked for after the minigame's own last line. The rows
// with an empty scene go through the menu, so they wait for the play button first and repeat fewer
// of the steps in between.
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
