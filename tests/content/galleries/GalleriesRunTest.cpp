// Headless runs of the toolkit galleries through the real executable.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

namespace fs = std::filesystem;

class GalleriesRunTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        dir_ = fs::temp_directory_path() / ("busgame_gallery_" + name + "_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!HasFailure())
            fs::remove_all(dir_);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    int Run(const std::string& args) {
        const std::string cmd = "BUSGAME_DATA_HOME=" + Path("data") + " " + std::string(BUSGAME_BINARY) + " " +
                                args + " --log " + Path("log.txt") + " --report " + Path("report.json") + " > " +
                                Path("out.txt") + " 2>&1";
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
    fs::path dir_;
};

TEST_P(GalleriesRunTest, RunsWithoutAnErrorLine) {
    ASSERT_EQ(Run(std::string("--headless --seconds 7 --scene ") + GetParam()), 0) << "see " << Path("out.txt");
    const nlohmann::json r = Report();
    ASSERT_FALSE(r.is_discarded());
    EXPECT_EQ(r["activeScene"], GetParam());
    EXPECT_EQ(r["log"]["errors"], 0);
    EXPECT_EQ(r["log"]["exceptions"], 0);
}

INSTANTIATE_TEST_SUITE_P(Scenes, GalleriesRunTest,
                         ::testing::Values("TextGallery", "SwipeGallery", "StepGallery", "EffectsGallery",
                                           "PatchTestDrive"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

class GalleryScriptTest : public GalleriesRunTest {};

TEST_F(GalleryScriptTest, TheStepGalleryWalksThroughItsThreeCamerasAndTheTextGallerySwitchesLanguage) {
    ASSERT_EQ(Run("--headless --seconds 9 --scene StepGallery"), 0);
    EXPECT_EQ(CountLogLines("MiniGameTester creating stepManager"), 1);
    EXPECT_EQ(CountLogLines("GameStepManager awake"), 1);

    ASSERT_EQ(Run("--headless --seconds 4 --scene TextGallery"), 0);
    EXPECT_GE(CountLogLines("added snippet hello == Hallo| Freund"), 1);
    EXPECT_GE(CountLogLines("added snippet hello == Hello| friend"), 1);
}

TEST_F(GalleryScriptTest, ASwipeFlicksThePagedStripOnePageOn) {
    const std::string script = std::string(BUSGAME_SOURCE_DIR) + "/tests/content/scripts/swipe_gallery.txt";
    ASSERT_EQ(Run("--headless --scene SwipeGallery --script " + script), 0) << "see " << Path("out.txt");
    const nlohmann::json r = Report();
    ASSERT_FALSE(r.is_discarded());
    EXPECT_EQ(r["log"]["errors"], 0);
    EXPECT_EQ(CountLogLines("flick 0"), 1);
    EXPECT_GE(CountLogLines("touched InActive"), 1);
}

TEST_F(GalleryScriptTest, ThePatchTestDriverActsOnlyInTheEditor) {
    ASSERT_EQ(Run("--headless --seconds 8 --platform editor --scene PatchTestDrive"), 0);
    EXPECT_EQ(CountLogLines("switchCount 1"), 1);
    EXPECT_EQ(CountLogLines("TweenBus from"), 1);
    EXPECT_EQ(Report()["log"]["errors"], 0);

    ASSERT_EQ(Run("--headless --seconds 8 --scene PatchTestDrive"), 0);
    EXPECT_EQ(CountLogLines("switchCount"), 0);
}

}  // namespace
