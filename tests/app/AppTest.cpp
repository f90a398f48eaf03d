/*
 * Runs the app end to end and judges it by its exit code, its printed output and its JSON report.
 * Some tests start the built executable through a shell and search the text it prints. Others call
 * App::Main or App::Run inside the test process, and with App::Run a test can register a scene of
 * its own. The fixture gives each test a temporary folder, where scripts are written before a run
 * and reports are read after it.
 */
#include "app/App.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <nlohmann/json.hpp>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace app {
namespace {

namespace fs = std::filesystem;

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Test name and process id together keep tests that run at the same time in separate
        // processes out of each other's files.
        dir_ =
            fs::temp_directory_path() /
            ("busgame_app_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
             "_" + std::to_string(getpid()));
        // Process ids are reused, so a folder left by a killed run could still be here. Clearing
        // it keeps an old report from being read as the result of this run.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    std::string Write(const std::string& name, const std::string& text) const {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is handed to a run.
        std::ofstream(Path(name)) << text;
        return Path(name);
    }
    // Parsing throws on empty or malformed input, so a run that wrote no report ends the test with
    // an exception instead of giving default values to compare.
    static nlohmann::json ReadJson(const std::string& path) {
        std::ifstream in(path);
        return nlohmann::json::parse(in);
    }

    // Runs the busgame executable; returns its exit code and fills *out with stdout + stderr.
    static int Exec(const std::string& args, std::string* out) {
        // The shell splits args at spaces and handles any quotes in it. Nothing is quoted here, so
        // a caller whose path holds a space has to quote it.
        std::string cmd = std::string(BUSGAME_BINARY) + " " + args + " 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        if (!p)
            return -1;
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out->append(buf, n);
        // pclose waits for the child and returns a wait status, which has to be decoded: on Linux,
        // exit code 2 arrives as 512. A child ended by a signal has no exit code and gives -1, so
        // a crash is not mistaken for a normal exit.
        int status = pclose(p);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir_;
};

TEST_F(AppTest, HelpListsEveryOptionAndExitsZero) {
    std::string out;
    EXPECT_EQ(Exec("--help", &out), 0);
    for (const char* opt : {"--headless", "--scene", "--seconds", "--dt", "--seed", "--size", "--platform",
                            "--script", "--screenshot", "--log", "--report", "--track", "--help"})
        EXPECT_NE(out.find(opt), std::string::npos) << opt;
    // The keys a script may name, and every exit code.
    for (const char* key : {" escape", " space", " left_shift", " up", " f1", " mouse_0", " a "})
        EXPECT_NE(out.find(key), std::string::npos) << key;
    for (const char* code : {"0 normal", "1 an exception", "2 bad options", "3 a", "4 no display"})
        EXPECT_NE(out.find(code), std::string::npos) << code;
}

TEST_F(AppTest, ListScenesPrintsEveryBuildSceneOneALineAndEachOpens) {
    std::string out;
    ASSERT_EQ(Exec("--list-scenes", &out), 0);
    std::vector<std::string> names;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        names.push_back(line);
    // An ASSERT, because names[0] is read next and would be out of range on an empty list.
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[0], "TovStarter");  // the build's first scene: where the game starts
    EXPECT_NE(std::find(names.begin(), names.end(), "newdriving3"), names.end());
    std::string ignored;
    // The option is a plain switch, so giving it a value is a usage error.
    EXPECT_EQ(Exec("--list-scenes=1", &ignored), 2);
}

TEST_F(AppTest, BadOptionsExitTwoWithAMessage) {
    struct Case {
        std::string args;
        std::string mentions;
    };
    // The last two rows are well-formed options whose values name something that doesn't exist.
    // They end with the same code as a malformed option, and the message has to repeat the name.
    const Case cases[] = {
        {"--bogus", "--bogus"},
        {"--headless --seconds soon", "--seconds"},
        {"--headless --size 10", "--size"},
        {"--headless --scene NoSuchScene", "NoSuchScene"},
        {"--headless --script /nonexistent/script.txt", "/nonexistent/script.txt"},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(Exec(c.args, &out), 2) << c.args << ": " << out;
        EXPECT_NE(out.find(c.mentions), std::string::npos) << out;
    }
}

TEST_F(AppTest, BadScriptLineExitsTwoNamingTheLine) {
    std::string script = Write("bad.txt", "# setup\nwait 0.1\nswipe 1 2 3\nquit\n");
    std::string out;
    EXPECT_EQ(Exec("--headless --script " + script, &out), 2);
    EXPECT_NE(out.find("line 3"), std::string::npos) << out;
    EXPECT_NE(out.find("swipe"), std::string::npos) << out;
}

TEST_F(AppTest, HeadlessRunReportsFramesScenesAndLog) {
    std::string report = Path("report.json");
    std::string log = Path("run.log");
    int code = App::Main({"--headless", "--scene", "sandbox", "--seconds", "0.5", "--dt", "0.05", "--report",
                          report, "--log", log, "--track", "Box", "--track", "@Camera", "--track", "Nobody"});
    EXPECT_EQ(code, 0);
    nlohmann::json j = ReadJson(report);
    // 0.5 seconds at a fixed step of 0.05 makes 10 frames. The step has no exact binary form, so
    // the summed time below is compared with a tolerance.
    EXPECT_EQ(j["frames"], 10);
    EXPECT_NEAR(j["seconds"].get<double>(), 0.5, 1e-9);
    EXPECT_EQ(j["scenes"], nlohmann::json::array({"sandbox"}));
    EXPECT_EQ(j["activeScene"], "sandbox");
    EXPECT_GT(j["objects"].get<int>(), 3);
    EXPECT_EQ(j["log"]["errors"], 0);
    EXPECT_EQ(j["log"]["exceptions"], 0);
    EXPECT_EQ(j["tracked"]["Box"]["found"], true);
    EXPECT_EQ(j["tracked"]["Box"]["active"], true);
    EXPECT_EQ(j["tracked"]["@Camera"]["found"], true);
    EXPECT_EQ(j["tracked"]["@Camera"]["position"].size(), 3u);
    // A tracked name that matches nothing still gets an entry, keyed by the name as it was given.
    // It is not an error either: the log count above stays 0 with Nobody on the list.
    EXPECT_EQ(j["tracked"]["Nobody"]["found"], false);
    EXPECT_TRUE(fs::exists(log));
}

// A scripted drag moves the sandbox's Box; with a touch platform the same script
// reaches it as a touch (the input system makes finger 0 of the mouse).
TEST_F(AppTest, ScriptedDragMovesTheTrackedBox) {
    for (const char* platform : {"desktop", "android"}) {
        // The waitlog holds the script until the drop has been logged, for 1 second at most, so
        // that the reported position is the final one. The steps need roughly 0.1 + 0.5 + 0.1
        // seconds, well below the limit of 2 checked at the end.
        std::string script = Write("drag.txt",
                                   "# drag the box 200 pixels to the right\n"
                                   "wait 0.1\n"
                                   "dragobj Box 200 0 0.5\n"
                                   "waitlog \"dropped Box\" 1\n"
                                   "wait 0.1\n");
        std::string report = Path(std::string("drag_") + platform + ".json");
        int code = App::Main({"--headless", "--scene", "sandbox", "--platform", platform, "--script", script,
                              "--report", report, "--track", "Box", "--track", "Red Box"});
        EXPECT_EQ(code, 0) << platform;
        nlohmann::json j = ReadJson(report);
        auto box = j["tracked"]["Box"]["position"];
        // A drag to the right must show up in x alone; the check on y below makes sure the box
        // keeps its height of 0.5.
        EXPECT_GT(box[0].get<float>(), 1.0f) << platform << ": " << j.dump();
        EXPECT_NEAR(box[1].get<float>(), 0.5f, 1e-4) << platform;
        // The other box stays where it was.
        EXPECT_NEAR(j["tracked"]["Red Box"]["position"][0].get<float>(), -2.5f, 1e-4) << platform;
        // This also catches a drop that was never logged, because a waitlog that times out counts
        // as an error.
        EXPECT_EQ(j["log"]["errors"], 0) << platform;
        // The script ends the run: no --seconds needed.
        EXPECT_LT(j["seconds"].get<double>(), 2.0) << platform;
    }
}

TEST_F(AppTest, ScriptQuitEndsTheRunAndWaitLogTimeOutIsAnError) {
    // The waitlog gives up after 0.2 seconds, logs one error and lets the script go on to quit.
    // That ends the run long before the 30 seconds allowed, with the tap still to come.
    std::string script = Write("quit.txt", "waitlog never-logged 0.2\nquit\ntap 1 1\n");
    std::string report = Path("quit.json");
    int code = App::Main(
        {"--headless", "--scene", "sandbox", "--script", script, "--seconds", "30", "--report", report});
    // The failed step decides the exit code even though the run then ended by a regular quit.
    EXPECT_EQ(code, App::kExitFailedStep);
    nlohmann::json j = ReadJson(report);
    EXPECT_LT(j["seconds"].get<double>(), 1.0);
    EXPECT_EQ(j["log"]["errors"], 1);
}

// Every way a run can fail to do what it was asked ends with its own code, not 0.
TEST_F(AppTest, FailedStepsAndOutputsExitWithTheirOwnCode) {
    struct Case {
        const char* name;
        std::string script;     // empty: none
        std::string extra;      // more arguments
        int code;
        const char* mentions;   // in the output
    };
    // A path that can't be written gives two different codes: in a script's screenshot line it is
    // a failed step, but as the value of --report it is a usage error.
    const Case cases[] = {
        {"waitlog time-out", "waitlog never-logged 0.1\n", "", App::kExitFailedStep, "waitlog timed out"},
        {"missing tap target", "tapobj Nobody\n", "", App::kExitFailedStep, "no object 'Nobody'"},
        {"missing hold target", "holdobj \"No Body\" 0.1\n", "", App::kExitFailedStep, "no object 'No Body'"},
        {"missing drag target", "dragobj Nobody 1 1 0.1\n", "", App::kExitFailedStep, "no object"},
        {"unwritable screenshot", "screenshot /nonexistent/dir/shot.png\n", "", App::kExitFailedStep,
         "Screenshot /nonexistent/dir/shot.png"},
        {"unwritable report", "", "--report /nonexistent/dir/report.json", App::kExitUsage,
         "/nonexistent/dir/report.json"},
        {"quoted name found", "wait 0.1\ntapobj \"Red Box\"\n", "", App::kExitOk, ""},
    };
    for (const Case& c : cases) {
        // The time limit ends the row that has no script. The waits in the scripts, 0.1 seconds at
        // the longest, fit well inside it.
        std::string args = "--headless --scene sandbox --seconds 0.5";
        if (!c.script.empty())
            args += " --script " + Write("script.txt", c.script);
        args += " " + c.extra;
        std::string out;
        EXPECT_EQ(Exec(args, &out), c.code) << c.name << "\n" << out;
        EXPECT_NE(out.find(c.mentions), std::string::npos) << c.name << "\n" << out;
    }
}

TEST_F(AppTest, AWindowRunWithoutADisplaySaysSoAndExitsNonZero) {
    std::string out;
    const int code = Exec("--scene sandbox --seconds 0.1", &out);  // ctest runs with the offscreen driver
    EXPECT_EQ(code, App::kExitNoDisplay) << out;
    // The message has to name the option that makes a run without a display possible.
    EXPECT_NE(out.find("--headless"), std::string::npos) << out;
}

TEST_F(AppTest, TheLoaderSceneOnItsOwnSaysItNeedsATarget) {
    std::string out;
    const std::string report = Path("loader.json");
    // Opened without a target, the loader reports that in the output, yet the run counts as
    // normal: exit code 0 and no logged errors.
    EXPECT_EQ(Exec("--headless --scene loader --seconds 1 --report " + report, &out), 0) << out;
    EXPECT_NE(out.find("no target scene"), std::string::npos) << out;
    // Having no target must not be reported as a target that failed to load.
    EXPECT_EQ(out.find("couldn't be loaded"), std::string::npos) << out;
    EXPECT_EQ(ReadJson(report)["log"]["errors"], 0);
}

// Throws whenever it is updated, which puts an exception inside an engine callback rather than in
// the app's own code.
class Thrower : public engine::Behaviour {
public:
    void Update() override { throw std::runtime_error("thrown on purpose"); }
};

TEST_F(AppTest, AnExceptionFromACallbackExitsOne) {
    std::string report = Path("throw.json");
    // App::Run takes finished options and a callback that fills the class registry and the build
    // list. The scene named in the options exists only because the callback adds it under the same
    // name, "throwing".
    int code = App::Run(
        [&] {
            AppOptions o;
            o.headless = true;
            o.scene = "throwing";
            o.seconds = 0.1f;
            o.report = report;
            return o;
        }(),
        [] {
            engine::ClassRegistry::Register<Thrower, engine::Behaviour>("Thrower");
            engine::SceneManager::AddToBuild(
                "throwing", [] { engine::GameObject::Create("Thrower")->AddComponent<Thrower>(); });
        });
    EXPECT_EQ(code, 1);
    // The report is written in spite of the exception. Update may run, and throw, on more than one
    // frame, so the count is only given a lower bound.
    EXPECT_GE(ReadJson(report)["log"]["exceptions"].get<int>(), 1);
}

// What saves on application pause (the disk cache's registry) saves at the end of a run.
class PauseRecorder : public engine::Behaviour {
public:
    // The record is static because the test has no handle on the component, which the scene's
    // builder creates, and reads the values after App::Run has returned.
    static std::vector<bool>& Seen() {
        static std::vector<bool> seen;
        return seen;
    }
    void OnApplicationPause(bool paused) override { Seen().push_back(paused); }
};

TEST_F(AppTest, TheEndOfARunRaisesApplicationPauseOnce) {
    // The static list outlives a test, so a repeat in the same process would otherwise start with
    // old entries.
    PauseRecorder::Seen().clear();
    AppOptions o;
    o.headless = true;
    o.scene = "pausing";
    o.seconds = 0.1f;
    const int code = App::Run(o, [] {
        engine::ClassRegistry::Register<PauseRecorder, engine::Behaviour>("PauseRecorder");
        engine::SceneManager::AddToBuild(
            "pausing", [] { engine::GameObject::Create("Recorder")->AddComponent<PauseRecorder>(); });
    });
    EXPECT_EQ(code, 0);
    // Comparing the whole list checks the value and the number of calls together: a second pause,
    // or a resume with false, would fail.
    EXPECT_EQ(PauseRecorder::Seen(), std::vector<bool>{true});
}

}  // namespace
}  // namespace app
