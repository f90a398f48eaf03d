/*
 * Runs the starter from its load to its release and checks states, loaded scenes and log lines
 * after stepping simulated frames. The normal path goes through the platform steps, then a video
 * or a static logo, then the loading of the next scene beside the starter, which waits until it is
 * released. Release fades the background and unloads the starter's scene. Other tests disturb this
 * path with early or repeated releases, a foreign scene unload, a second starter or a scene change
 * during the fade.
 */
#include "framework/starter/TovStarter.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "platform/android/IAndroidBuildVersion.h"
#include "tests/framework/starter/StarterTestScene.h"

namespace starter_test {
namespace {

using engine::SceneManager;
using State = TovStarter::TovStarterState;

// A global, because the handler is a plain function that captures nothing. Using one function lets
// the tests add the same handler twice and see whether it is held once.
int g_completeCalls = 0;
void CountComplete() {
    ++g_completeCalls;
}

TEST_F(StarterTest, VideoPlaysThenTheNextSceneIsAddedAndTheStarterWaits) {
    LoadStarter();
    ASSERT_TRUE(TovStarter::IsPresent());
    TovStarter* starter = TovStarter::Instance();
    EXPECT_EQ(starter->state, State::Busy);
    // The event system survives the starter scene.
    EXPECT_TRUE(starter->eventSystem->gameObject()->persistent());

    ASSERT_GE(StepUntilLog("Waiting to be released."), 0);
    EXPECT_EQ(starter->state, State::Idle);
    EXPECT_TRUE(SceneManager::IsLoaded("Next"));
    EXPECT_TRUE(SceneManager::IsLoaded("TovStarter"));
    EXPECT_FALSE(starter->audioListener->enabled());
    // The whole sequence is compared, so an extra, missing or reordered starter line fails.
    const std::vector<std::string> expected = {
        "Initializing.",           "Starting build platform steps.",     "Playing.",
        "Loading the next scene.", "Loading completed. Waiting to be released.",
    };
    EXPECT_EQ(StarterLines(), expected);
    EXPECT_EQ(engine::Debug::Count(engine::LogType::Error), 0);
}

TEST_F(StarterTest, ReleaseFadesTheBackgroundAndUnloadsTheStarterScene) {
    LoadStarter();
    ASSERT_GE(StepUntilLog("Waiting to be released."), 0);
    TovStarter* starter = TovStarter::Instance();
    int releaseStarts = 0;
    starter->OnReleaseStart.Add(starter, "count", std::function<void()>([&] { ++releaseStarts; }));
    // The same handler twice is held once.
    TovStarter::OnReleaseComplete().Add(&CountComplete);
    TovStarter::OnReleaseComplete().Add(&CountComplete);
    g_completeCalls = 0;

    starter->Release();
    // The request is recorded at once, but the state changes to Releasing only when the next frame
    // runs.
    EXPECT_TRUE(starter->IsReleasePending());
    Step(1);
    EXPECT_EQ(starter->state, State::Releasing);
    EXPECT_EQ(releaseStarts, 1);
    const float fade = StepUntilLog("Background fade out complete.");
    // The measurement begins after the frame in which the release started, so two frames of
    // tolerance are allowed.
    EXPECT_NEAR(fade, TovStarter::BackgroundFadeDuration, 2 * kFrameDt);
    ASSERT_GE(StepUntilLog("Release complete."), 0);
    // One further frame lets the finished unload take effect before the instance and the scene are
    // checked.
    Step(1);
    EXPECT_FALSE(TovStarter::IsPresent());
    EXPECT_EQ(TovStarter::Instance(), nullptr);
    EXPECT_FALSE(SceneManager::IsLoaded("TovStarter"));
    EXPECT_TRUE(SceneManager::IsLoaded("Next"));
    EXPECT_NE(engine::GameObject::Find("EventSystem"), nullptr);
    // One call, although the handler was added twice.
    EXPECT_EQ(g_completeCalls, 1);

    // Cleared after the raise: a late subscriber is never called.
    TovStarter::OnReleaseComplete().Add(&CountComplete);
    Step(10);
    EXPECT_EQ(g_completeCalls, 1);
    EXPECT_EQ(engine::Debug::Count(engine::LogType::Error), 0);
}

TEST_F(StarterTest, ASecondReleaseOnlySaysItIsPending) {
    LoadStarter();
    ASSERT_GE(StepUntilLog("Waiting to be released."), 0);
    TovStarter::Instance()->Release();
    TovStarter::Instance()->Release();
    // The counts after completion show that the second call started neither another release nor
    // another fade.
    EXPECT_EQ(Count("Trying to release."), 1);
    EXPECT_EQ(Count("Release is already pending."), 1);
    ASSERT_GE(StepUntilLog("Release complete."), 0);
    EXPECT_EQ(Count("Releasing."), 1);
    EXPECT_EQ(Count("Background fade out complete."), 1);
}

TEST_F(StarterTest, ReleaseWhileTheNextSceneIsLoadingWaitsOneFrameAndCompletes) {
    LoadStarter();
    ASSERT_GE(StepUntilLog("Loading the next scene."), 0);
    TovStarter* starter = TovStarter::Instance();
    ASSERT_EQ(starter->state, State::Busy);
    ASSERT_FALSE(SceneManager::IsLoaded("Next"));
    // Called while the next scene is still loading. The request is kept: "Releasing." has a count
    // of 0 right after the call and 1 after the next frame, and the next scene is still loaded in
    // the end.
    starter->Release();
    EXPECT_EQ(Count("Releasing."), 0);
    Step(1);
    EXPECT_EQ(Count("Releasing."), 1);
    ASSERT_GE(StepUntilLog("Release complete."), 0);
    Step(1);
    EXPECT_TRUE(SceneManager::IsLoaded("Next"));
    EXPECT_FALSE(SceneManager::IsLoaded("TovStarter"));
    EXPECT_FALSE(TovStarter::IsPresent());
    EXPECT_EQ(engine::Debug::Count(engine::LogType::Error), 0);
}

TEST_F(StarterTest, AnotherSceneUnloadedDoesNotCompleteTheRelease) {
    engine::SceneManager::AddToBuild("Other", [] { engine::GameObject::Create("OtherMarker"); });
    LoadStarter();
    ASSERT_GE(StepUntilLog("Waiting to be released."), 0);
    SceneManager::LoadScene("Other", engine::LoadSceneMode::Additive);
    Step(2);
    TovStarter::Instance()->Release();
    ASSERT_GE(StepUntilLog("Background fade out complete."), 0);
    // Unloaded in the same frame as the starter's own unload starts.
    SceneManager::UnloadSceneAsync("Other");
    Step(1);
    ASSERT_GE(StepUntilLog("Release complete."), 0);
    // The unload of "Other" is reported while the starter waits for its own. Taking any unload as
    // its own would complete the release too early, or twice.
    EXPECT_EQ(Count("Release complete."), 1);
    EXPECT_FALSE(SceneManager::IsLoaded("TovStarter"));
}

TEST_F(StarterTest, TheStaticLogoTakesFivePointTwoSecondsOnOldAndroid) {
    // Must come before LoadStarter, since the level decides between video and logo when playing
    // begins.
    platform::AndroidBuildVersion::SetService(std::make_unique<platform::FakeAndroidBuildVersion>(18));
    LoadStarter();
    ASSERT_GE(StepUntilLog("Playing."), 0);
    EXPECT_EQ(Count("Video will not be played. Displaying static logo."), 1);
    EXPECT_FALSE(Video()->enabled());
    TovStarterLogo* logo = engine::FindObjectOfType<TovStarterLogo>();
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->fader, logo->faderEnglish);
    EXPECT_TRUE(logo->fader->image->enabled());
    // Timed from "Playing.", so the 5.2 seconds cover the fade-in, the hold and the fade-out
    // together.
    const float took = StepUntilLog("Loading the next scene.");
    EXPECT_NEAR(took, 5.2f, 2 * kFrameDt);
    EXPECT_FALSE(logo->fader->image->enabled());
    // The video player was never asked for the clip.
    EXPECT_FALSE(Player()->isPrepared());
    EXPECT_EQ(Count("VideoPlayer"), 0);
}

TEST_F(StarterTest, TheLogoFadesInHoldsAndFadesOut) {
    platform::AndroidBuildVersion::SetService(std::make_unique<platform::FakeAndroidBuildVersion>(10));
    LoadStarter();
    ASSERT_GE(StepUntilLog("Playing."), 0);
    TovStarterLogo* logo = engine::FindObjectOfType<TovStarterLogo>();
    engine::Image* image = logo->fader->image.Get();
    // Half-way into the fade-in, fully shown while held, half-way out.
    Step(40);
    EXPECT_NEAR(image->canvasRenderer().GetAlpha(), 0.5f, 0.05f);
    Step(80);
    EXPECT_NEAR(image->canvasRenderer().GetAlpha(), 1.0f, 1e-4f);
    Step(100);
    EXPECT_NEAR(image->canvasRenderer().GetAlpha(), 0.5f, 0.05f);
}

TEST_F(StarterTest, OffAndroidTheApiLevelIsNotReadAsOld) {
    EXPECT_FALSE(TovStarterPlayer::AssertLogoRequired());
    engine::Application::SetPlatform(engine::Application::Platform::Android);
    EXPECT_FALSE(TovStarterPlayer::AssertLogoRequired());  // the emulated device is current
    // Level 19 is the lowest that needs no logo and 18 the highest that does. A level that cannot
    // be read counts as not old, so the video is chosen.
    auto fake = std::make_unique<platform::FakeAndroidBuildVersion>(19);
    auto* raw = fake.get();
    platform::AndroidBuildVersion::SetService(std::move(fake));
    EXPECT_FALSE(TovStarterPlayer::AssertLogoRequired());
    raw->level = 18;
    EXPECT_TRUE(TovStarterPlayer::AssertLogoRequired());
    raw->level = std::nullopt;
    EXPECT_FALSE(TovStarterPlayer::AssertLogoRequired());
    // The two calls before the fake was installed are not included.
    EXPECT_EQ(raw->reads, 3);  // asked anew on every call
}

TEST_F(StarterTest, ASecondStarterQuitsTheApplication) {
    LoadStarter();
    TovStarter* first = TovStarter::Instance();
    // The same build function under another name puts a second starter beside the first.
    SceneManager::AddToBuild("Duplicate", &BuildStarter);
    SceneManager::LoadScene("Duplicate", engine::LoadSceneMode::Additive);
    Step(2);
    EXPECT_EQ(Count("More than one TovStarter instance detected. Quitting."), 1);
    // Quitting is only recorded as a request here, so the test can go on to check that the first
    // instance stayed in place and that the second ran no initialization or platform steps.
    EXPECT_TRUE(engine::Application::quitRequested());
    EXPECT_EQ(TovStarter::Instance(), first);
    EXPECT_EQ(Count("Initializing."), 1);
    EXPECT_EQ(Count("Starting build platform steps."), 1);
}

TEST_F(StarterTest, ASingleLoadAwayFromTheStarterLeavesNoInstanceOrHandler) {
    engine::SceneManager::AddToBuild("Elsewhere", [] { engine::GameObject::Create("ElsewhereMarker"); });
    LoadStarter();
    ASSERT_GE(StepUntilLog("Waiting to be released."), 0);
    TovStarter::Instance()->Release();
    // Five frames take the release into its fade, so the single load removes the starter while the
    // fade is still waiting.
    Step(5);
    SceneManager::LoadScene("Elsewhere");
    Step(3);
    EXPECT_FALSE(TovStarter::IsPresent());
    // The background's wait died with it: nothing fires later.
    Step(150);
    EXPECT_EQ(Count("Background fade out complete."), 0);
    EXPECT_EQ(engine::Debug::Count(engine::LogType::Error), 0);
}

}  // namespace
}  // namespace starter_test
