// The module's start-up, teasers, parents page and settings window, with the build's own
// page scenes loaded on top of an empty scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/Build.h"
#include "crosspromotion/aboutus/CPAboutUsDataManager.h"
#include "crosspromotion/aboutus/CPAboutUsManager.h"
#include "crosspromotion/core/CPOrientationController.h"
#include "crosspromotion/core/CPController.h"
#include "crosspromotion/core/CPLoader.h"
#include "crosspromotion/core/CPManager.h"
#include "crosspromotion/core/CPModule.h"
#include "crosspromotion/core/CPTweenerInOut.h"
#include "crosspromotion/data/CPDataManager.h"
#include "crosspromotion/settings/CPSettingsManager.h"
#include "crosspromotion/settings/CPSettingsUIManager.h"
#include "crosspromotion/settings/CPSettingsUIModule.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "framework/core/OnModuleInitializedEvent.h"
#include "framework/core/OnModuleOnScreenEvent.h"
#include "framework/core/TovBase.h"
#include "framework/core/TovBaseEventAggregator.h"
#include "framework/core/TovLogger.h"
#include "framework/settings/TovGameSettings.h"
#include "framework/settings/TovGameSettingsController.h"
#include "tests/testing/WorldFixture.h"

using namespace Tov::CrossPromotion;
using Tov::Base::EventAggregator::OnModuleInitializedEvent;
using Tov::Base::EventAggregator::OnModuleOnScreenEvent;
using Tov::Base::EventAggregator::TovBaseEventAggregator;

namespace {

// Counts the announcements of this module and records the on-screen changes in the order they are
// published. GoogleTest builds a new fixture for each test, so both start empty.
class CPModuleTest : public WorldTest {
protected:
    CPModuleTest() {
        engine::Debug::SetStderr(false);
        // The scenes have to be registered before the next line can load one by name.
        content::RegisterBuild();
        engine::SceneManager::LoadScene("empty");
        Step();
        // The root switches the framework log off with test mode; these tests read its lines.
        Tov::Base::TovBase::Instance();
        TovLogger::Enabled(true);
        // A subscription is identified by its owner and name, here this and "init". That is why
        // the destructor can remove it with an empty callback. The key is compared because other
        // modules announce themselves through the same event.
        TovBaseEventAggregator::GetEvent<OnModuleInitializedEvent>().Subscribe(
            OnModuleInitializedEvent::EventAction(this, "init", [this](const std::string& key) {
                if (key == CPLoader::ModuleKey)
                    announced++;
            }));
        // The module key is ignored, so the list holds every change that is published, whichever
        // module it comes from.
        TovBaseEventAggregator::GetEvent<OnModuleOnScreenEvent>().Subscribe(
            OnModuleOnScreenEvent::EventAction(this, "screen", [this](const std::string&, bool v) {
                screenChanges.push_back(v);
            }));
    }
    ~CPModuleTest() override {
        // Some tests press fingers, and one that stops early at an assertion would otherwise leave
        // them down for the next test.
        engine::InputInjector::ReleaseAll();
        // The world ends after this fixture's members: its destroy callbacks publish too.
        TovBaseEventAggregator::GetEvent<OnModuleInitializedEvent>().Unsubscribe(
            OnModuleInitializedEvent::EventAction(this, "init", {}));
        TovBaseEventAggregator::GetEvent<OnModuleOnScreenEvent>().Unsubscribe(
            OnModuleOnScreenEvent::EventAction(this, "screen", {}));
    }

    // Has to be called before Launch, since the mode decides which page scenes get loaded. Mode 1
    // leaves out the news and promo pages.
    void SetOverlayMode(int mode) {
        Tov::Base::TovBase::Instance()->RuntimeCoreData().crossPromotionInformationData.overlayMode = mode;
    }
    // Loads the module as the framework would and waits for its announcement.
    bool Launch() {
        // Waits at most 200 frames, or 4 s, for the first announcement. The counter is not reset
        // here: a test that launches a second time must set announced to 0 first, or the wait ends
        // at once and reports the earlier success.
        loader.LoadAndInitializeModule();
        for (int i = 0; i < 200 && announced == 0; ++i)
            Step();
        return announced > 0;
    }
    // Keeps the scene manager's order, so comparisons with this list check the loading order as
    // well as the names.
    std::vector<std::string> LoadedScenes() const {
        std::vector<std::string> names;
        for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
            names.push_back(engine::SceneManager::GetSceneAt(i).name());
        return names;
    }
    // Gives null for a page whose scene was not loaded. Tweener does not test for that, so it may
    // be used only with pages that the current mode loads.
    CPModule* Page(CPModuleType type) { return CPManager::Instance()->FindModule(type); }
    CPTweenerInOut* Tweener(CPModuleType type) { return Page(type)->Tweener(); }
    // Adds one frame so that rounding down never waits too short: 1.2 s at 0.02 s a frame is 60
    // frames, and 61 are run.
    void Seconds(float s) { Step(static_cast<int>(s / kFrameDt) + 1); }

    CPLoader loader;
    int announced = 0;
    std::vector<bool> screenChanges;
};

TEST_F(CPModuleTest, FullModeLoadsEveryPageAndAnnouncesOnce) {
    ASSERT_TRUE(Launch());
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(LoadedScenes(),
              (std::vector<std::string>{"empty", "CPMain", "CPAboutUs", "CPSettings", "CPPromo", "CPNews"}));
    // Five scenes lie on top of "empty", but CPMain carries no page, which leaves four modules.
    EXPECT_EQ(CPManager::Instance()->LiveModules().size(), 4u);
    EXPECT_TRUE(CPManager::IsAllModuleLoaded());
    EXPECT_EQ(Tov::Base::TovBase::Instance()->RuntimeCoreData().crossPromotionInformationData.version, "1.5.7_15");
}

TEST_F(CPModuleTest, SettingPageOnlyLoadsTwoPagesAndHasNoNewsOrPromoTeaser) {
    SetOverlayMode(1);
    ASSERT_TRUE(Launch());
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"empty", "CPMain", "CPAboutUs", "CPSettings"}));
    EXPECT_EQ(Page(CPModuleType::CPNews), nullptr);
    EXPECT_EQ(Page(CPModuleType::CPPromo), nullptr);
}

// No frame runs between the second call and the check, so the announcement has to come from within
// the call itself.
TEST_F(CPModuleTest, ALaunchWhileLoadedAnnouncesAtOnce) {
    ASSERT_TRUE(Launch());
    loader.LoadAndInitializeModule();
    EXPECT_EQ(announced, 2) << "the framework's launch would otherwise never complete";
}

TEST_F(CPModuleTest, APageSceneThatNeverLoadsDoesNotStallTheAnnouncement) {
    // Replaces the real CPNews scene that the fixture registered, so the scene loads but no page
    // ever reports from it.
    engine::SceneManager::AddToBuild("CPNews", [] {});  // a page scene without its page
    loader.LoadAndInitializeModule();
    // Allows 700 frames, or 14 s, instead of the 200 in Launch, because the announcement comes
    // only after the module has given up waiting for the page.
    for (int i = 0; i < 700 && announced == 0; ++i)
        Step();
    EXPECT_EQ(announced, 1);
    bool logged = false;
    for (auto& e : engine::Debug::Captured())
        logged = logged || e.message.find("page scenes loaded in time") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(CPModuleTest, WithoutDataEveryTeaserScalesInOnceAndTheModuleIsOnScreenMeanwhile) {
    ASSERT_TRUE(Launch());
    CPController::AnimateCrossPromotionIn();
    EXPECT_TRUE(CPLoader::IsOnScreen());
    EXPECT_TRUE(Tov::Base::TovBase::IsOnScreen());
    // Checked before any frame has run: the animations start within the call. OnGoing() is the
    // direction now playing, State() the one last completed.
    for (auto type : {CPModuleType::CPAboutUs, CPModuleType::CPNews, CPModuleType::CPPromo})
        EXPECT_EQ(Tweener(type)->OnGoing(), AnimationType::IN) << CPModuleTypeName(type);
    // Long enough for the scale-in to end, so the module must have left the screen.
    Seconds(1.2f);
    EXPECT_FALSE(CPLoader::IsOnScreen());
    // Three teasers start and finish, yet only two values are published: true with the first start
    // and false with the last finish.
    EXPECT_EQ(screenChanges, (std::vector<bool>{true, false})) << "published on change only";
    for (auto type : {CPModuleType::CPAboutUs, CPModuleType::CPNews, CPModuleType::CPPromo}) {
        EXPECT_EQ(Tweener(type)->State(), AnimationType::IN);
        EXPECT_TRUE(Tweener(type)->gameObject()->activeSelf());
    }
    CPController::AnimateCrossPromotionIn();
    EXPECT_FALSE(CPLoader::IsOnScreen()) << "a second call animates nothing";
    CPController::AnimateCrossPromotionOut();
    Seconds(1.2f);
    // After scaling out, a teaser's object is switched off and not merely shrunk. The standing
    // request to animate in is withdrawn too.
    EXPECT_FALSE(Tweener(CPModuleType::CPNews)->gameObject()->activeSelf());
    EXPECT_FALSE(CPManager::IsRequestedToBeAnimateIn());
}

TEST_F(CPModuleTest, DataWithoutTheNewsModuleKeepsTheNewsTeaserOut) {
    // Given before the launch, so the record is in place when the teasers are asked to animate. It
    // lists only the promotion module, and that is enough to hold the news teaser back, whereas
    // with no record at all every teaser comes in.
    CPDataManager::Instance()->ProcessCPData(R"({"crosspromotionModules": ["promotionModule"]})", false);
    ASSERT_TRUE(Launch());
    CPController::AnimateCrossPromotionIn();
    EXPECT_EQ(Tweener(CPModuleType::CPNews)->OnGoing(), AnimationType::NONE);
    EXPECT_EQ(Tweener(CPModuleType::CPPromo)->OnGoing(), AnimationType::IN);
}

TEST_F(CPModuleTest, AnInDuringOutIsQueuedAndTheModuleStaysOnScreenUntilTheQueueIsEmpty) {
    ASSERT_TRUE(Launch());
    CPTweenerInOut* t = Tweener(CPModuleType::CPPromo);
    // The first OUT starts playing, the second is dropped because it repeats the first, and the IN
    // is queued behind it.
    t->Animate(AnimationType::OUT);
    t->Animate(AnimationType::OUT);  // refused with the error line
    t->Animate(AnimationType::IN);
    // After 1.1 s the OUT has ended and the queued IN is playing. The module must count as on
    // screen across the switch, with no gap between the two animations. The next 1.1 s completes
    // the IN.
    Seconds(1.1f);
    EXPECT_EQ(t->State(), AnimationType::OUT);
    EXPECT_EQ(t->OnGoing(), AnimationType::IN);
    EXPECT_TRUE(CPLoader::IsOnScreen());
    Seconds(1.1f);
    EXPECT_EQ(t->State(), AnimationType::IN);
    EXPECT_FALSE(CPLoader::IsOnScreen());
    int refused = 0;
    // The comparison yields 0 or 1, so the sum is the number of messages that contain the text.
    for (auto& e : engine::Debug::Captured())
        refused += e.message.find("Same animation called twice... Will not be queued!") != std::string::npos;
    EXPECT_EQ(refused, 1);
}

TEST_F(CPModuleTest, OneFinishingTeaserDoesNotClearAnOpenPagesOnScreenReason) {
    ASSERT_TRUE(Launch());
    // Each reason for being on screen has its own key, and the module is on screen while at least
    // one is set. This key stands in for an open page, so the teaser finishing below may clear
    // only its own reason.
    CPLoader::SetIsModuleOnScreen("page.CPAboutUs", true);
    Tweener(CPModuleType::CPNews)->Animate(AnimationType::IN);
    Seconds(1.2f);
    EXPECT_TRUE(CPLoader::IsOnScreen()) << "the menu's play button must keep ignoring taps behind the page";
    CPLoader::SetIsModuleOnScreen("page.CPAboutUs", false);
    EXPECT_FALSE(CPLoader::IsOnScreen());
}

TEST_F(CPModuleTest, TheParentsPageAsksTheRatingPromptOnTheFifthLoadOnly) {
    // Stored before the launch because loading the page raises the count. The 4 becomes 5, which
    // is the load that brings the prompt.
    engine::PlayerPrefs::SetInt("GameLaunchCount", 4);
    ASSERT_TRUE(Launch());
    auto* page = static_cast<CPAboutUsManager*>(Page(CPModuleType::CPAboutUs));
    EXPECT_EQ(page->SessionCountForRateUs(), 5);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("GameLaunchCount"), 5);
    // Reports the parents' lock as solved, which opens the page. Asking for the rating sets the
    // page's count from 5 to 0, so opening it again in this session does not ask again.
    page->OnParentsLockFinished(true);
    EXPECT_EQ(page->SessionCountForRateUs(), 0) << "asked once";
    EXPECT_EQ(page->State(), CPAboutUsState::Open);
    ASSERT_NE(page->cpAboutUsOrientationController.Get(), nullptr);
    EXPECT_TRUE(page->cpAboutUsOrientationController->AboutUsPanel()->activeSelf());
}

TEST_F(CPModuleTest, TheVersionLineNamesBothModules) {
    // The fields are filled by hand and the module is not launched, so the line depends on these
    // values alone.
    auto& data = Tov::Base::TovBase::Instance()->RuntimeCoreData();
    data.crossPromotionInformationData.enabled = true;
    data.crossPromotionInformationData.version = "1.5.7_15";
    data.advertisementInformationData.enabled = true;
    data.advertisementInformationData.version = "2.1.0_16";
    const std::string line = CPAboutUsDataManager::CommitLine();
    EXPECT_EQ(line.substr(0, line.find('\n')), "[XP: 1.5.7_15] [A: 2.1.0_16]");
    data.advertisementInformationData.enabled = false;
    // The version is still set, but a disabled module shows dashes in its place. The 25 characters
    // are the 23 of the first line, the line break and the bracket that opens the second line.
    EXPECT_EQ(CPAboutUsDataManager::CommitLine().substr(0, 25), "[XP: 1.5.7_15] [A: ---]\n[");
}

// The rows fit 28 pixels for every 160 dpi, with 28 as the lowest value: 320 dpi gives 56, while
// 100 dpi would give 17.5 and stays at 28.
struct DpiCase {
    const char* label;
    float dpi;
    int threshold;
};

class CPSettingsDpiTest : public CPModuleTest, public ::testing::WithParamInterface<DpiCase> {};

TEST_P(CPSettingsDpiTest, TheDragThresholdFollowsTheScreenWhileOpenAndIsRestoredOnClose) {
    ASSERT_TRUE(Launch());
    engine::EventSystem* es = engine::EventSystem::current();
    ASSERT_NE(es, nullptr);
    // Differs from every threshold in the table, so a restored value cannot be mistaken for a
    // computed one.
    es->pixelDragThreshold = 10;
    // Set after the launch and before the window opens, so the threshold has to be worked out on
    // opening.
    engine::Screen::SetDpi(GetParam().dpi);
    CPSettingsManager::ShowSettings();
    EXPECT_TRUE(CPSettingsUIManager::Visible());
    EXPECT_EQ(es->pixelDragThreshold, GetParam().threshold);
    // The threshold is already changed at this point. Storing it again would make closing restore
    // 56 instead of 10 at 320 dpi.
    CPSettingsManager::ShowSettings();  // a second open keeps the first stored value
    CPSettingsUIManager::Instance()->OnBackButtonPressed();
    EXPECT_FALSE(CPSettingsUIManager::Visible());
    EXPECT_EQ(es->pixelDragThreshold, 10);
}

INSTANTIATE_TEST_SUITE_P(Dpi, CPSettingsDpiTest,
                         ::testing::Values(DpiCase{"Dpi320", 320, 56}, DpiCase{"Dpi160", 160, 28},
                                           DpiCase{"Dpi100", 100, 28}),
                         [](const ::testing::TestParamInfo<DpiCase>& info) { return std::string(info.param.label); });

TEST_F(CPModuleTest, TheSettingsWindowSwitchesMultiTouchOffWhileOpen) {
    ASSERT_TRUE(Launch());
    // Set explicitly so that the last check shows the earlier state coming back.
    engine::Input::SetMultiTouchEnabled(true);
    CPSettingsManager::ShowSettings();
    EXPECT_FALSE(engine::Input::multiTouchEnabled());
    CPSettingsUIManager::Instance()->OnBackButtonPressed();
    EXPECT_TRUE(engine::Input::multiTouchEnabled());
}

TEST_F(CPModuleTest, ResetIsReportedOnceAfterSeveralOpens) {
    ASSERT_TRUE(Launch());
    int resets = 0;
    Tov::Base::GameSettings::TovGameSettingsController::OnSettingsGameResetProgress.Add(
        this, "reset", [&resets] { resets++; });
    // The window is opened four times in all. If each opening added another handler for the reset,
    // the single confirmation below would be reported four times.
    for (int i = 0; i < 3; ++i) {
        CPSettingsManager::ShowSettings();
        CPSettingsUIManager::Instance()->OnBackButtonPressed();
    }
    CPSettingsManager::ShowSettings();
    // Resetting takes two steps: this button asks for confirmation, and only the confirmed answer
    // raises the event.
    CPSettingsUIManager::Instance()->OnResetProgressButtonPressed();
    CPSettingsUIManager::Instance()->OnConfirmationWindowButtonPressed(true);
    EXPECT_EQ(resets, 1);
}

TEST_F(CPModuleTest, ARowReportsEachChangeOnceAndIgnoresTwoFingerTaps) {
    // The record decides which rows the window shows, so it has to name SFX before the window is
    // opened.
    CPDataManager::Instance()->ProcessCPData(R"({"settingsModules": ["SFX", "music"]})", false);
    ASSERT_TRUE(Launch());
    CPSettingsManager::ShowSettings();
    CPSettingsUIModule* sound = nullptr;
    // The argument includes inactive objects, so the row is found even if it is hidden.
    for (auto* row : engine::FindObjectsOfType<CPSettingsUIModule>(true))
        if (row->moduleType == CPSettingsUIModule::ModuleType::SFX)
            sound = row;
    ASSERT_NE(sound, nullptr);
    int changes = 0;
    // Assigning the callback replaces the one in place. It therefore passes the change on to the
    // window, without which the setting would not be saved and the last check would fail.
    sound->OnSettingStateChanged = [&changes, window = CPSettingsUIManager::Instance()](auto type, bool state) {
        changes++;
        window->OnModuleStateChanged(type, state);
    };
    const bool before = sound->State();
    // The row's own check, as on a device that reports both fingers.
    engine::Input::SetMultiTouchEnabled(true);
    engine::InputInjector::PressFinger(0, {10, 10});
    engine::InputInjector::PressFinger(1, {20, 20});
    // Input is read once a frame, so the fingers count only after a step.
    Step();
    sound->OnButtonPressed();
    EXPECT_EQ(sound->State(), before);
    EXPECT_EQ(changes, 0);
    engine::InputInjector::ReleaseAll();
    Step(2);
    // The same call now changes the state, so it was the second finger that blocked it before.
    sound->OnButtonPressed();
    EXPECT_NE(sound->State(), before);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Tov::Base::GameSettings::Core::TovGameSettings::Instance().SavedSettings().sfxEnabled, !before)
        << "saved through the game settings";
}

}  // namespace

#include "framework/fetch/TovBaseDataFetcherUrlManager.h"

namespace {

TEST_F(CPModuleTest, ADevelopmentBackendReplacesTheHostsOnDesktopOnly) {
    using Tov::Base::Core::TovBaseDataFetcherUrlManager;
    EXPECT_EQ(TovBaseDataFetcherUrlManager::DataUrlBaseProduction(), "") << "the shipped default sends nothing";
    auto& base = Tov::Base::TovBase::Instance()->RuntimeCoreData().baseInformationData;
    // A file address is not accepted as a backend, so the launch must not take it over.
    base.developmentBackendUrl = "file:///tmp/x";
    ASSERT_TRUE(Launch());
    EXPECT_EQ(TovBaseDataFetcherUrlManager::DataUrlBaseProduction(), "");
    // Loading the scene on its own removes the module's scenes. With them still loaded, the next
    // launch would only announce itself again and the new address would not be read.
    engine::SceneManager::LoadScene("empty");
    Step(2);
    base.developmentBackendUrl = "http://127.0.0.1:8080/?";
    announced = 0;
    ASSERT_TRUE(Launch());
    EXPECT_EQ(TovBaseDataFetcherUrlManager::DataUrlBaseProduction(), "http://127.0.0.1:8080/?");
}

}  // namespace

#include "crosspromotion/pages/CPNewsManager.h"
#include "crosspromotion/webview/CPWebViewLoadingOverlay.h"
#include "platform/webview/FakeWebView.h"

namespace {

TEST_F(CPModuleTest, TwoFingersOpenNeitherTheNewsNorThePromoPage) {
    // Shared with the factory, so the test can still count the web views that were created after
    // giving the factory away.
    auto script = std::make_shared<platform::FakeWebViewScript>();
    platform::WebViewService::SetFactory(std::make_unique<platform::FakeWebViewFactory>(script));
    // The factory has to be in place before this, so that the pages get the fake web view and not
    // the platform's.
    ASSERT_TRUE(Launch());
    engine::Input::SetMultiTouchEnabled(true);
    engine::InputInjector::PressFinger(0, {10, 10});
    engine::InputInjector::PressFinger(1, {30, 30});
    Step();
    // OnOpenModule is what the pages run when they are tapped. The finger check lies inside it, so
    // calling it directly covers the check.
    Page(CPModuleType::CPNews)->OnOpenModule();
    Page(CPModuleType::CPPromo)->OnOpenModule();
    ASSERT_NE(CPWebViewLoadingOverlay::Existing(), nullptr);
    EXPECT_FALSE(CPWebViewLoadingOverlay::Existing()->IsVisible()) << "nothing was opened";
    EXPECT_FALSE(CPLoader::IsOnScreen());
    engine::InputInjector::ReleaseAll();
    Step(2);
    Page(CPModuleType::CPNews)->OnOpenModule();
    // Without data there is no address: the overlay is shown and nothing is loaded.
    ASSERT_NE(CPWebViewLoadingOverlay::Existing(), nullptr);
    EXPECT_TRUE(CPWebViewLoadingOverlay::Existing()->IsVisible());
    EXPECT_EQ(script->created, 0);
    // The page counts as open, and the module as on screen, even though it has no content to load.
    EXPECT_TRUE(Page(CPModuleType::CPNews)->IsOpen());
    EXPECT_TRUE(CPLoader::IsOnScreen());
}

}  // namespace
