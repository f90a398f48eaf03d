/*
 * Feeds short text scripts to a ScriptRunner under a made-up clock and checks the events that come
 * out. The text is parsed into commands, Tick is called with growing times, and the runner acts
 * through the ScriptInput interface, whose recording version here turns each call into a string.
 * The driving loop writes its frame number into the recorder before it ticks, so an expected
 * string fixes the frame of an event as well as its order. Time passes only through the argument
 * of Tick, log lines arrive only through OnLog, and objects exist only as entries in the
 * recorder's map.
 */
#include "app/ScriptRunner.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace app {
namespace {

// Records what the runner does, one string per event, tagged with the frame.
class RecordingInput : public ScriptInput {
public:
    // Set by the test's loop, not by the runner. Tests that call Tick by hand leave it at 0, so
    // their events are tagged "0" whatever time they pass.
    int frame = 0;
    std::vector<std::string> events;
    // Screen positions by object name. A name that is absent stands for an object that is not on
    // the screen, and a test may add it midway to make it appear.
    std::map<std::string, engine::Vector2> objects;

    void Add(const std::string& what) { events.push_back(std::to_string(frame) + " " + what); }
    static std::string P(engine::Vector2 p) {
        char buf[64];
        // %g keeps six significant digits and drops trailing zeros, so a third of 100 is recorded
        // as "33.3333" and the full 100 as "100". The expected strings depend on this format.
        std::snprintf(buf, sizeof buf, "%g,%g", p.x, p.y);
        return buf;
    }
    void TouchDown(int f, engine::Vector2 p) override { Add("down" + std::to_string(f) + " " + P(p)); }
    void TouchMove(int f, engine::Vector2 p) override { Add("move" + std::to_string(f) + " " + P(p)); }
    void TouchUp(int f, engine::Vector2 p) override { Add("up" + std::to_string(f) + " " + P(p)); }
    void KeyDown(const std::string& k) override { Add("keydown " + k); }
    void KeyUp(const std::string& k) override { Add("keyup " + k); }
    void SetTilt(engine::Vector3 a) override {
        // The cast cuts off any fraction of z, so only whole z values can be told apart in the
        // record; x and y keep theirs through P.
        Add("tilt " + P({a.x, a.y}) + "," + std::to_string(int(a.z)));
    }
    std::optional<engine::Vector2> ObjectScreenPosition(const std::string& name) override {
        auto it = objects.find(name);
        if (it == objects.end())
            return std::nullopt;
        return it->second;
    }
    void Screenshot(const std::string& file) override { Add("shot " + file); }
    void Quit() override { Add("quit"); }
    // Errors join the same list as the input events, so they count in events.size() and their
    // place in the order can be checked.
    void Error(const std::string& message) override { Add("error " + message); }
};

std::vector<ScriptCommand> Script(const char* text) {
    std::string error;
    auto cmds = InputScript::Parse(text, &error);
    // A parse error fails the test without ending it. The empty script returned in that case lets
    // the caller run on without dereferencing an empty result.
    EXPECT_TRUE(cmds) << error;
    return cmds ? *cmds : std::vector<ScriptCommand>{};
}

// Runs frames of dt (exact binary fraction) until the script is done or a limit.
void RunFrames(ScriptRunner& runner, RecordingInput& input, double dt, int maxFrames = 1000) {
    // The recorder's own frame is the loop counter, which is how events get their tags.
    // Multiplying it by dt starts the clock at 0 and avoids a running sum, and the limit ends the
    // loop for a script that never finishes.
    for (input.frame = 0; input.frame < maxFrames && !runner.done(); ++input.frame)
        runner.Tick(input.frame * dt);
}

TEST(ScriptRunnerTest, GesturesOverFrames) {
    struct Case {
        const char* script;
        std::vector<std::string> events;
    };
    // With frames of 0.25 s, a hold of 0.5 s starts at frame 0 and ends at frame 2. A drag of 0.75
    // s moves at frames 1, 2 and 3 to 1/3, 2/3 and all of the way, then lifts one frame after the
    // last move; a drag of 0 s still gets one move to its end.
    const Case cases[] = {
        {"tap 10 20", {"0 down0 10,20", "1 up0 10,20"}},
        {"hold 5 5 0.5", {"0 down0 5,5", "2 up0 5,5"}},
        {"drag 0 0 100 40 0.75",
         {"0 down0 0,0", "1 move0 33.3333,13.3333", "2 move0 66.6667,26.6667", "3 move0 100,40",
          "4 up0 100,40"}},
        {"drag 0 0 8 8 0", {"0 down0 0,0", "1 move0 8,8", "2 up0 8,8"}},
        {"wait 0.5\ntap 1 1", {"2 down0 1,1", "3 up0 1,1"}},
        // A second press never shares a frame with the release before it.
        {"tap 1 1\ntap 2 2", {"0 down0 1,1", "1 up0 1,1", "2 down0 2,2", "3 up0 2,2"}},
        {"key space\nkey q", {"0 keydown space", "1 keyup space", "2 keydown q", "3 keyup q"}},
        // Instant commands run in the same frame as what precedes them.
        {"keydown a\ntilt 1 2 3\nkeyup a\nscreenshot x.png",
         {"0 keydown a", "0 tilt 1,2,3", "0 keyup a", "0 shot x.png"}},
        {"tap 1 1\nwait 0.25\nscreenshot y.png", {"0 down0 1,1", "1 up0 1,1", "2 shot y.png"}},
        {"tapobj Box", {"0 down0 300,200", "1 up0 300,200"}},
        {"dragobj Box 10 -20 0.25", {"0 down0 300,200", "1 move0 310,180", "2 up0 310,180"}},
        {"holdobj Box 0.25\nquit\ntap 1 1", {"0 down0 300,200", "1 up0 300,200", "1 quit"}},
    };
    for (const Case& c : cases) {
        RecordingInput input;
        // The object commands take their start from here, and the numbers of dragobj are an offset
        // from it: 300,200 with 10 -20 ends at 310,180.
        input.objects["Box"] = {300, 200};
        ScriptRunner runner(Script(c.script), input);
        RunFrames(runner, input, 0.25);
        EXPECT_EQ(input.events, c.events) << c.script;
    }
}

TEST(ScriptRunnerTest, QuitStopsTheScript) {
    RecordingInput input;
    ScriptRunner runner(Script("quit\ntap 1 1"), input);
    runner.Tick(0);
    EXPECT_TRUE(runner.quitRequested());
    // A runner that went on after quit would press here and add "0 down0 1,1" to the list.
    runner.Tick(0.25);
    EXPECT_EQ(input.events, (std::vector<std::string>{"0 quit"}));
}

TEST(ScriptRunnerTest, MissingObjectLogsAnErrorAndGoesOn) {
    RecordingInput input;
    ScriptRunner runner(Script("tapobj Nobody\ntap 1 1"), input);
    RunFrames(runner, input, 0.25);
    // The error, the press and the release. It is an ASSERT because the lines below index into the
    // list.
    ASSERT_EQ(input.events.size(), 3u);
    EXPECT_NE(input.events[0].find("error Script line 1"), std::string::npos) << input.events[0];
    EXPECT_NE(input.events[0].find("Nobody"), std::string::npos);
    // The failed step takes no time: the tap after it still presses in frame 0.
    EXPECT_EQ(input.events[1], "0 down0 1,1");
}

// The line arrives between two ticks, while the tap is still the current command. The runner
// therefore has to remember lines from before the waitlog starts, or the wait would miss what its
// own press caused.
TEST(ScriptRunnerTest, WaitLogSeesLinesFromThePreviousCommand) {
    RecordingInput input;
    ScriptRunner runner(Script("tap 1 1\nwaitlog Touched 5\nscreenshot a.png"), input);
    runner.Tick(0);                   // press
    runner.OnLog("Box was Touched");  // what the press caused during the frame
    runner.Tick(0.25);                // release; waitlog starts and finds the line
    EXPECT_TRUE(runner.done());
    EXPECT_EQ(input.events.back(), "0 shot a.png");
}

TEST(ScriptRunnerTest, WaitLogWaitsForALaterLine) {
    RecordingInput input;
    ScriptRunner runner(Script("waitlog ready 5\nquit"), input);
    runner.Tick(0);
    runner.OnLog("not yet");
    runner.Tick(0.25);
    EXPECT_FALSE(runner.done());
    // The text only has to occur somewhere within the line. "not yet" does not contain "ready", so
    // the tick before this one leaves the script waiting.
    runner.OnLog("all ready now");
    runner.Tick(0.5);
    EXPECT_TRUE(runner.quitRequested());
}

TEST(ScriptRunnerTest, WaitLogTimesOutWithAnErrorAndGoesOn) {
    RecordingInput input;
    // The wait of 0 ends in frame 0, so the time-out of 0.5 s runs from time 0 and expires at
    // frame 2. The key goes down in that same frame, and its release in the next one is the third
    // event.
    ScriptRunner runner(Script("wait 0\nwaitlog never 0.5\nkey a"), input);
    RunFrames(runner, input, 0.25);
    ASSERT_EQ(input.events.size(), 3u);
    // The first 22 characters cover the frame and the script's line number, which counts from 1.
    // The wording after them is left open.
    EXPECT_EQ(input.events[0].substr(0, 22), "2 error Script line 2:");
    EXPECT_NE(input.events[0].find("never"), std::string::npos);
    EXPECT_EQ(input.events[1], "2 keydown a");
}

TEST(ScriptRunnerTest, WaitLogSeesEveryLineSinceThePreviousMatchOrTheStart) {
    RecordingInput input;
    // Lines from several commands back count; a line a waitlog matched does not count twice.
    ScriptRunner runner(Script("wait 0.25\nwait 0.25\nwaitlog early 0.25\nwaitlog early 0.25\nquit"), input);
    runner.OnLog("early");  // as the scene loads, before the first frame
    RunFrames(runner, input, 0.25);
    ASSERT_EQ(input.events.size(), 2u);
    EXPECT_NE(input.events[0].find("Script line 4: waitlog timed out"), std::string::npos) << input.events[0];
    EXPECT_EQ(runner.failures(), 1);
}

TEST(ScriptRunnerTest, WaitObjWaitsUntilTheObjectIsOnTheScreenOrFailsTheStep) {
    RecordingInput input;
    ScriptRunner runner(Script("waitobj Button 5\ntapobj Button\nwaitobj Nobody 0.5\nquit"), input);
    // Ticks at 0, 0.25 and 0.5 s, well inside the 5 s limit. The frame stands at 3 afterwards, and
    // the second loop carries on from there so that the clock never jumps back.
    for (input.frame = 0; input.frame < 3; ++input.frame)
        runner.Tick(input.frame * 0.25);
    EXPECT_TRUE(input.events.empty()) << "nothing happens while the object is away";
    input.objects["Button"] = {7, 8};
    for (; input.frame < 100 && !runner.done(); ++input.frame)
        runner.Tick(input.frame * 0.25);
    // Press, release, the time-out error and quit. The wait and the tap after it both finish their
    // start in frame 3, the first tick that can see the button.
    ASSERT_EQ(input.events.size(), 4u);
    EXPECT_EQ(input.events[0], "3 down0 7,8");
    EXPECT_NE(input.events[2].find("Script line 3: waitobj timed out"), std::string::npos) << input.events[2];
    // Cutting at the first space drops the frame tag, so the frame in which the quit falls is not
    // fixed.
    EXPECT_EQ(input.events[3].substr(input.events[3].find(' ')), " quit");
    EXPECT_EQ(runner.failures(), 1);
}

TEST(ScriptRunnerTest, WaitFileWaitsUntilTheFileExistsOrFailsTheStep) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("busgame_waitfile_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "arrived.png").string();
    RecordingInput input;
    const std::string text = "waitfile " + file + " 5\ntap 1 1\nwaitfile " + (dir / "never").string() + " 0.5\nquit";
    ScriptRunner runner(Script(text.c_str()), input);
    for (input.frame = 0; input.frame < 3; ++input.frame)
        runner.Tick(input.frame * 0.25);
    EXPECT_TRUE(input.events.empty()) << "nothing happens while the file is missing";
    // The stream is a temporary, so the file is written and closed by the end of this statement,
    // before the next tick looks for it.
    std::ofstream(file) << "x";
    for (; input.frame < 100 && !runner.done(); ++input.frame)
        runner.Tick(input.frame * 0.25);
    ASSERT_EQ(input.events.size(), 4u);
    EXPECT_EQ(input.events[0], "3 down0 1,1");
    EXPECT_NE(input.events[2].find("Script line 3: waitfile timed out"), std::string::npos) << input.events[2];
    EXPECT_EQ(runner.failures(), 1);
    std::filesystem::remove_all(dir);
}

// A screenshot ends its frame for the commands after it, not for those before it. The tap waits
// from frame 0 to frame 1, while "b.png" shares frame 2 with the release it follows, and the key
// then waits for frame 3.
TEST(ScriptRunnerTest, AScreenshotIsOfTheFrameBeforeTheNextCommandActs) {
    RecordingInput input;
    ScriptRunner runner(Script("screenshot a.png\ntap 1 1\nscreenshot b.png\nkey a"), input);
    RunFrames(runner, input, 0.25);
    EXPECT_EQ(input.events, (std::vector<std::string>{"0 shot a.png", "1 down0 1,1", "2 up0 1,1",
                                                      "2 shot b.png", "3 keydown a", "4 keyup a"}));
}

TEST(ScriptRunnerTest, FailedStepsAreCounted) {
    RecordingInput input;
    // Two missing objects and one time-out, each counted once. The quotes make a name with a space
    // a single argument.
    ScriptRunner runner(Script("tapobj Nobody\nholdobj \"No One\" 1\nwaitlog never 0.25"), input);
    RunFrames(runner, input, 0.25);
    EXPECT_EQ(runner.failures(), 3);
    RecordingInput clean;
    clean.objects["Red Box"] = {5, 5};
    // The same quoting with an object that exists: the press at 5,5 shows that the lookup gets the
    // name without its quotes.
    ScriptRunner fine(Script("tapobj \"Red Box\""), clean);
    RunFrames(fine, clean, 0.25);
    EXPECT_EQ(fine.failures(), 0);
    EXPECT_EQ(clean.events.front(), "0 down0 5,5");
}

}  // namespace
}  // namespace app
