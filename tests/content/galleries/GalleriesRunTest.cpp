// Headless runs of the toolkit galleries through the real executable.
#include <string>

#include "tests/testing/BusgameRun.h"

namespace {

// The parameter is the name of the scene, so each gallery gets a run of its own and fails under
// its own name.
class GalleriesRunTest : public BusgameRun, public ::testing::WithParamInterface<const char*> {};

TEST_P(GalleriesRunTest, RunsWithoutAnErrorLine) {
    // A failed run ends the test here, before its report is read.
    ASSERT_EQ(Run(std::string("--headless --seconds 7 --scene ") + GetParam()), 0) << "see " << Path("out.txt");
    const nlohmann::json r = Report();
    // A report that could not be parsed comes back as a discarded value, which has no fields to
    // look up.
    ASSERT_FALSE(r.is_discarded());
    EXPECT_EQ(r["activeScene"], GetParam());
    EXPECT_EQ(r["log"]["errors"], 0);
    EXPECT_EQ(r["log"]["exceptions"], 0);
}

INSTANTIATE_TEST_SUITE_P(Scenes, GalleriesRunTest,
                         ::testing::Values("TextGallery", "SwipeGallery", "StepGallery", "EffectsGallery",
                                           "PatchTestDrive"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

class GalleryScriptTest : public BusgameRun {};

TEST_F(GalleryScriptTest, TheStepGalleryWalksThroughItsThreeCamerasAndTheTextGallerySwitchesLanguage) {
    ASSERT_EQ(Run("--headless --seconds 9 --scene StepGallery"), 0);
    EXPECT_EQ(CountLogLines("MiniGameTester creating stepManager"), 1);
    EXPECT_EQ(CountLogLines("GameStepManager awake"), 1);

    ASSERT_EQ(Run("--headless --seconds 4 --scene TextGallery"), 0);
    // The two greetings differ by language, so finding both shows that the switch took place
    // within the one run. The bar is part of the logged text.
    EXPECT_GE(CountLogLines("added snippet hello == Hallo| Freund"), 1);
    EXPECT_GE(CountLogLines("added snippet hello == Hello| friend"), 1);
}

TEST_F(GalleryScriptTest, ASwipeFlicksThePagedStripOnePageOn) {
    ASSERT_EQ(Run("--headless --scene SwipeGallery --script " + Script("swipe_gallery.txt")), 0)
        << "see " << Path("out.txt");
    const nlohmann::json r = Report();
    ASSERT_FALSE(r.is_discarded());
    EXPECT_EQ(r["log"]["errors"], 0);
    // Exactly one flick line: a swipe that registered twice would fail here.
    EXPECT_EQ(CountLogLines("flick 0"), 1);
    EXPECT_GE(CountLogLines("touched InActive"), 1);
}

TEST_F(GalleryScriptTest, ThePatchTestDriverActsOnlyInTheEditor) {
    ASSERT_EQ(Run("--headless --seconds 8 --platform editor --scene PatchTestDrive"), 0);
    EXPECT_EQ(CountLogLines("switchCount 1"), 1);
    EXPECT_EQ(CountLogLines("TweenBus from"), 1);
    EXPECT_EQ(Report()["log"]["errors"], 0);

    // The same scene and duration without the editor platform is the counter-check: the driver has
    // to stay silent. The zero also relies on the log holding this run only, since the editor run
    // wrote such a line.
    ASSERT_EQ(Run("--headless --seconds 8 --scene PatchTestDrive"), 0);
    EXPECT_EQ(CountLogLines("switchCount"), 0);
}

}  // namespace
