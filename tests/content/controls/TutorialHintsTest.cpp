// The driving scene's steering hints in the real executable, driven by a script.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

namespace fs = std::filesystem;

class TutorialHintsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ =
            fs::temp_directory_path() /
            ("busgame_hint_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
             "_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!HasFailure())
            fs::remove_all(dir_);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    // The report of a headless drive with `args`; discarded when the run failed.
    nlohmann::json Drive(const std::string& args) {
        // The tracked names put each object's state into the report, which is all the tests learn
        // about the scene. A second call in the same test writes to the same files, so those left
        // after a failure belong to the latest run.
        const std::string cmd = std::string(BUSGAME_BINARY) +
                                " --headless --scene newdriving3 --seed 34 --track TutorialDrag --track "
                                "TutorialTilt --track TutorialDragPicture " +
                                args + " --log " + Path("log.txt") + " --report " + Path("report.json") +
                                " > " + Path("out.txt") + " 2>&1";
        const int status = std::system(cmd.c_str());
        // The value from std::system is a wait status, not an exit code. WEXITSTATUS means
        // something only after WIFEXITED has ruled out an end by a signal.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "see " << Path("out.txt");
        std::ifstream in(Path("report.json"));
        nlohmann::json r = nlohmann::json::parse(in, nullptr, false);
        if (!r.is_discarded()) {
            EXPECT_EQ(r["log"]["errors"], 0);
            EXPECT_EQ(r["log"]["exceptions"], 0);
        }
        return r;
    }
    static std::string Script() {
        return std::string(BUSGAME_SOURCE_DIR) + "/tests/content/scripts/tutorial_hint.txt";
    }

    fs::path dir_;
};

TEST_F(TutorialHintsTest, OnlyTheDragHintWaitsWhileTheLeverIsUntouched) {
    // No script is passed, so nothing touches the lever, and the drag hint must still be there
    // after 6 s.
    const nlohmann::json r = Drive("--seconds 6");
    ASSERT_FALSE(r.is_discarded());
    EXPECT_TRUE(r["tracked"]["TutorialDrag"]["found"].get<bool>());
    EXPECT_FALSE(r["tracked"]["TutorialTilt"]["found"].get<bool>()) << "the desktop steers by drag";
}

TEST_F(TutorialHintsTest, PushingTheLeverShowsTheHintWhichThenGoes) {
    // 2 s after the push the hand sweeps over the view...
    const nlohmann::json playing = Drive("--script " + Script() + " --seconds 3.9");
    ASSERT_FALSE(playing.is_discarded());
    ASSERT_TRUE(playing["tracked"]["TutorialDrag"]["found"].get<bool>());
    // The hand's x is measured from the hint it belongs to, not from a fixed place in the world,
    // so the test needs no knowledge of where the bus is by then.
    EXPECT_GT(std::abs(playing["tracked"]["TutorialDragPicture"]["position"][0].get<double>() -
                       playing["tracked"]["TutorialDrag"]["position"][0].get<double>()),
              0.1)
        << "the hand has moved off its rest";
    // ...and two clip lengths (4 s) later it is gone.
    const nlohmann::json done = Drive("--script " + Script() + " --seconds 8.5");
    // A report describes one moment, so the later one needs a second run from the start. The same
    // seed and script make it a repeat of the first run that goes on for longer.
    ASSERT_FALSE(done.is_discarded());
    EXPECT_FALSE(done["tracked"]["TutorialDrag"]["found"].get<bool>());
}

}  // namespace
