/*
 * Checks the starter's video step: the pure viewport calculation, the choice of clip and logo by
 * device language, and a clip's run through playing, skipping, pausing and failing. The run tests
 * load the starter scene, step it frame by frame and judge the outcome from captured log lines:
 * "Falling back to static logo." tells that the video was given up, "Loading the next scene." that
 * the starter is through. A scripted clip takes its length and its fault from Script(), set before
 * the scene loads. The tests with a broken or absent file switch to the real decoder and redirect
 * g_clipPath for the time of the load.
 */
#include "framework/starter/TovStarterVideo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/language/DeviceLanguage.h"
#include "platform/language/FakeDeviceLanguage.h"
#include "tests/framework/starter/StarterTestScene.h"

namespace starter_test {
namespace {

// ---- Viewport --------------------------------------------------------------------

struct ViewportCase {
    const char* name;
    int width, height;
    // When false, the rectangle must come back untouched, and height01 and y are not looked at.
    bool changed;
    float height01, y;
};

// Found by GoogleTest through the argument's namespace; without it a failure message would show
// the struct as raw bytes.
void PrintTo(const ViewportCase& c, std::ostream* os) {
    *os << c.name;
}

class ViewportTest : public ::testing::TestWithParam<ViewportCase> {};

// The expected height is 16/9 divided by the whole-number quotient height / width, and y centres
// the strip: 2400 / 1080 gives 2, so 0.8889 high and (1 - 0.8889) / 2 = 0.0556 up. 3000 / 1000
// gives 3, so 0.5926 and 0.2037. With 2000 / 1080 the quotient is 1 and nothing changes. A screen
// of 0 x 0 must come through unchanged too.
TEST_P(ViewportTest, TallPortraitScreensGetAStripByTheIntegerQuotient) {
    const ViewportCase& c = GetParam();
    // An x of 0.1 and a width of 0.8 differ from a full-screen rectangle, so a result that resets
    // them instead of passing them on is noticed.
    const engine::Rect before{0.1f, 0.0f, 0.8f, 1.0f};
    const engine::Rect after = TovStarterVideo::ViewportFor(before, c.width, c.height);
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.width, before.width);
    if (!c.changed) {
        EXPECT_EQ(after.y, before.y);
        EXPECT_EQ(after.height, before.height);
        return;
    }
    EXPECT_FLOAT_EQ(after.height, c.height01);
    // The table's 0.0555556 is rounded by about 4.4e-8, some twelve float steps at that size,
    // while EXPECT_FLOAT_EQ allows four.
    EXPECT_NEAR(after.y, c.y, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ViewportTest,
    ::testing::Values(ViewportCase{"Portrait1080x2400", 1080, 2400, true, 0.8888889f, 0.0555556f},
                      ViewportCase{"Portrait1080x2000", 1080, 2000, false, 0, 0},
                      ViewportCase{"Portrait1000x3000", 1000, 3000, true, 0.5925926f, 0.2037037f},
                      ViewportCase{"Portrait1080x2160", 1080, 2160, true, 0.8888889f, 0.0555556f},
                      ViewportCase{"Landscape2400x1080", 2400, 1080, false, 0, 0},
                      ViewportCase{"Square1000x1000", 1000, 1000, false, 0, 0},
                      ViewportCase{"NoScreen0x0", 0, 0, false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Playing, skipping, pausing, failing --------------------------------------------

class StarterVideoTest : public StarterTest {
protected:
    // Starts the starter and steps until the clip has been prepared and plays.
    void PlayUntilPrepared() {
        // CanBeInterrupted() turning true is taken as the sign that the clip is prepared. The loop
        // gives up after ten frames, so a clip that never gets ready fails the assertion instead
        // of hanging.
        LoadStarter();
        for (int i = 0; i < 10 && !Video()->CanBeInterrupted(); ++i) Step(1);
        ASSERT_TRUE(Video()->CanBeInterrupted());
        ASSERT_TRUE(Player()->isPlaying());
    }
};

TEST_F(StarterVideoTest, ThePreparedClipCanBeInterruptedUntilItEnds) {
    Script().length = 1.0;
    PlayUntilPrepared();
    EXPECT_EQ(Player()->clip->name, "english");
    // The sound has to go through the AudioSource on the player's own object, which the skip test
    // later reads the time of.
    EXPECT_EQ(Player()->GetTargetAudioSource(0), Player()->GetComponent<engine::AudioSource>());
    EXPECT_TRUE(Player()->GetComponent<engine::AudioSource>()->isPlaying());
    // StepUntilLog gives the time stepped; a result below 0 is treated as the line never having
    // come.
    ASSERT_GE(StepUntilLog("Loading the next scene."), 0);
    EXPECT_FALSE(Video()->CanBeInterrupted());
    EXPECT_FALSE(Video()->videoCamera->enabled());
    EXPECT_FALSE(Player()->enabled());
    EXPECT_EQ(Count("Falling back to static logo."), 0);
}

// Pairs a system language with a locale text, both handed to the fake language service.
struct LanguageCase {
    const char* name;
    const char* systemLanguage;
    const char* localeText;
    bool chinese;
};

void PrintTo(const LanguageCase& c, std::ostream* os) {
    *os << c.name;
}

class StarterLanguageTest : public StarterVideoTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(StarterLanguageTest, ChineseDevicesGetTheChineseClipAndLogo) {
    const LanguageCase& c = GetParam();
    // Installed before the scene loads, because the clip and the logo are already chosen when
    // LoadStarter returns.
    platform::DeviceLanguage::SetService(std::make_unique<platform::FakeDeviceLanguage>(
        c.systemLanguage, std::string(c.localeText), std::string()));
    LoadStarter();
    ASSERT_NE(Player()->clip, nullptr);
    EXPECT_EQ(Player()->clip->name, c.chinese ? "chinese" : "english");
    TovStarterLogo* logo = engine::FindObjectOfType<TovStarterLogo>();
    EXPECT_EQ(logo->fader, c.chinese ? logo->faderChinese : logo->faderEnglish);
    // The logo for a later fallback is picked along with the clip, but neither image may show
    // while the video has its turn.
    EXPECT_FALSE(logo->faderChinese->image->enabled());
    EXPECT_FALSE(logo->faderEnglish->image->enabled());
}

INSTANTIATE_TEST_SUITE_P(
    Languages, StarterLanguageTest,
    ::testing::Values(LanguageCase{"English", "English", "en_US", false},
                      LanguageCase{"German", "German", "de_DE", false},
                      LanguageCase{"ChineseSimplified", "ChineseSimplified", "zh_CN", true},
                      LanguageCase{"ChineseTraditional", "ChineseTraditional", "zh_TW", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A skip is accepted only while the clip plays and its time lies above 0 and below 7 s; each other
// state is tried in turn, and the unchanged log count shows that the call was ignored.
TEST_F(StarterVideoTest, SkipJumpsToSevenSecondsOnlyWhilePlayingBeforeIt) {
    Script().length = 10.0;
    PlayUntilPrepared();
    TovStarterPlayer* starterPlayer = engine::FindObjectOfType<TovStarterPlayer>();

    // At time 0 nothing happens.
    ASSERT_EQ(Player()->time(), 0.0);
    starterPlayer->Skip();
    EXPECT_EQ(Count("Skipping video."), 0);

    Step(25);
    ASSERT_GT(Player()->time(), 0.0);
    starterPlayer->Skip();
    EXPECT_EQ(Count("Skipping video."), 1);
    EXPECT_DOUBLE_EQ(Player()->time(), 7.0);
    EXPECT_TRUE(Player()->isPlaying());
    // Picture and sound keep separate clocks, so the sound must have jumped as well.
    EXPECT_NEAR(Player()->GetComponent<engine::AudioSource>()->time(), 7.0f, 0.01f);

    // At 7 s or later nothing happens.
    starterPlayer->Skip();
    // The call before this one came at exactly 7.0; ten more frames bring the time past it for the
    // next.
    Step(10);
    starterPlayer->Skip();
    EXPECT_EQ(Count("Skipping video."), 1);

    // Nor while the player is paused.
    Player()->SetTime(1.0);
    // A time of 1.0 would allow a skip, so only the pause can be what blocks it.
    Player()->Pause();
    starterPlayer->Skip();
    EXPECT_EQ(Count("Skipping video."), 1);
    EXPECT_DOUBLE_EQ(Player()->time(), 1.0);
}

TEST_F(StarterVideoTest, APauseWhileThePreparedClipPlaysFallsBackToTheLogo) {
    Script().length = 10.0;
    PlayUntilPrepared();
    world.SetApplicationPaused(true);
    Step(1);
    world.SetApplicationPaused(false);
    EXPECT_EQ(Count("Falling back to static logo."), 1);
    const float took = StepUntilLog("Loading the next scene.");
    // The logo takes 5.2 s from the fallback on. Nearly ten seconds of the clip were left, so this
    // also shows that its end was not waited for.
    EXPECT_NEAR(took, 5.2f + kFrameDt, 3 * kFrameDt);
    EXPECT_FALSE(Player()->isPlaying());
}

TEST_F(StarterVideoTest, APauseBeforeTheClipIsPreparedOrAfterItEndedKeepsTheVideo) {
    Script().length = 1.0;
    // Loads the scene by name and steps a single frame, so that the pause arrives before the clip
    // is prepared.
    engine::SceneManager::LoadScene("TovStarter");
    Step(1);
    ASSERT_FALSE(Video()->CanBeInterrupted());
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(false);
    ASSERT_GE(StepUntilLog("Loading the next scene."), 0);
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(false);
    // Gives a fallback or a second scene load, wrongly set off by the late pause, a few frames to
    // reach the log.
    Step(5);
    EXPECT_EQ(Count("Falling back to static logo."), 0);
    EXPECT_EQ(Count("Loading the next scene."), 1);
}

TEST_F(StarterVideoTest, ADecodingFaultMidClipFallsBackToTheLogo) {
    Script().length = 10.0;
    Script().failAt = 1.0;
    PlayUntilPrepared();
    ASSERT_GE(StepUntilLog("Falling back to static logo."), 0);
    EXPECT_EQ(Count("VideoPlayer has reported an error: decoding failed: scripted failure"), 1);
    ASSERT_GE(StepUntilLog("Loading the next scene."), 0);
    // Counted again after the whole run: the fault may start the fallback once only.
    EXPECT_EQ(Count("Falling back to static logo."), 1);
}

TEST_F(StarterVideoTest, InterruptStartsTheFallBack) {
    Script().length = 10.0;
    PlayUntilPrepared();
    Video()->Interrupt();
    // Drops at once, before another frame has passed.
    EXPECT_FALSE(Video()->CanBeInterrupted());
    ASSERT_GE(StepUntilLog("Loading the next scene."), 0);
    EXPECT_EQ(Count("Falling back to static logo."), 1);
}

// A file that is not a video, decoded by the real decoder.
TEST_F(StarterVideoTest, ACorruptClipFileFallsBackToTheLogoWithAnErrorLine) {
    platform::VideoPlayer::SetDecoderFactory(nullptr);
    const std::string path = dataHome() + "/corrupt.mp4";
    {
        std::ofstream out(path, std::ios::binary);
        out << "\x00\x00\x00\x18"
            << "ftypmp42 this is not a movie at all";
        // Only the low byte of i * 31 is kept, so i = 9 gives 279 and stores 23. The bytes are the
        // same on each run.
        for (int i = 0; i < 4096; ++i) out.put(static_cast<char>(i * 31));
    }
    g_clipPath = path;
    LoadStarter();
    const float fellBack = StepUntilLog("Falling back to static logo.");
    // Put back before the assertion, since a failed ASSERT leaves the test at once and later tests
    // would load the corrupt file.
    g_clipPath = "scripted.mp4";
    ASSERT_GE(fellBack, 0);
    EXPECT_EQ(Count("VideoPlayer has reported an error: "), 1);
    // Counts every error in the log, so the decoder's failure must be reported by the one line
    // checked above and no other.
    EXPECT_EQ(engine::Debug::Count(engine::LogType::Error), 1);
    const float took = StepUntilLog("Loading the next scene.");
    EXPECT_NEAR(took, 5.2f + kFrameDt, 3 * kFrameDt);
    EXPECT_TRUE(engine::FindObjectOfType<TovStarterLogo>()->fader != nullptr);
}

TEST_F(StarterVideoTest, AMissingClipFileFallsBackToTheLogo) {
    platform::VideoPlayer::SetDecoderFactory(nullptr);
    g_clipPath = dataHome() + "/absent.mp4";
    LoadStarter();
    const float fellBack = StepUntilLog("Falling back to static logo.");
    // Restored ahead of the assertion here too, so that a failure does not pass the absent path
    // on.
    g_clipPath = "scripted.mp4";
    ASSERT_GE(fellBack, 0);
    ASSERT_GE(StepUntilLog("Waiting to be released."), 0);
}

}  // namespace
}  // namespace starter_test
