// The module's small helpers: the orientation choice, the delayed calls, the child
// ordering and the module's text snippets.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "crosspromotion/core/CPHelper.h"
#include "crosspromotion/core/CPInvokeHelper.h"
#include "crosspromotion/core/CPModule.h"
#include "crosspromotion/core/CPModuleSettings.h"
#include "crosspromotion/core/CPOrientationController.h"
#include "crosspromotion/core/CPTweenerInOut.h"
#include "crosspromotion/core/TovBaseLanguageTextSnippetCrossPromotion.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "framework/language/TovBaseLanguageManager.h"
#include "platform/language/DeviceLanguage.h"
#include "platform/language/FakeDeviceLanguage.h"
#include "tests/testing/WorldFixture.h"

using namespace Tov::CrossPromotion;

namespace {

// A page without behaviour of its own, to carry an orientation controller.
class StubPage : public CPModule {
public:
    void Initialize() override {}
    CPModuleType ModuleType() const override { return CPModuleType::CPPromo; }
    void RegisterForOnLoadedBackendImagesLoaded() override {}
    void UnregisterForOnLoadedBackendImagesLoaded() override {}
};

class CPHelpersTest : public WorldTest {
protected:
    // Switches off only the echo to stderr. The messages are still captured, and Logged searches
    // them there.
    CPHelpersTest() { engine::Debug::SetStderr(false); }
    static engine::Canvas* Canvas(const std::string& name) {
        return engine::GameObject::Create(name)->AddComponent<engine::Canvas>();
    }
    // Matches part of a message, so a test can name the stable piece of a log line and ignore the
    // rest. One hit is enough.
    bool Logged(const std::string& part) const {
        for (auto& e : engine::Debug::Captured())
            if (e.message.find(part) != std::string::npos)
                return true;
        return false;
    }
};

// The expected layout is a value of its own because the screen shape alone does not decide it: a
// 768x1024 screen without a portrait canvas still ends in landscape, with a warning.
struct OrientationCase {
    const char* name;
    int width, height;
    bool withPortrait;
    bool expectLandscape;
    bool expectWarning;
};

class CPOrientationTest : public CPHelpersTest, public ::testing::WithParamInterface<OrientationCase> {};

TEST_P(CPOrientationTest, ThePageTakesTheLayoutOfTheScreenAndDropsTheOther) {
    engine::Screen::SetResolution(GetParam().width, GetParam().height);
    engine::GameObject* go = engine::GameObject::Create("Page");
    // The object is switched off before its components are added and switched on once the canvases
    // are assigned, so the components do not come alive while a layout is still unset.
    go->SetActive(false);
    auto* page = go->AddComponent<StubPage>();
    auto* controller = go->AddComponent<CPOrientationController>();
    engine::Canvas* landscape = Canvas("Landscape");
    // Starts hidden, so a true activeSelf() later shows that choosing the layout switched it on.
    landscape->gameObject()->SetActive(false);
    controller->landscapeCanvas = landscape;
    // Only the landscape layout gets a tweener. The page must take this one in landscape and end
    // up with none in portrait.
    controller->landscapeTweener = landscape->gameObject()->AddComponent<CPTweenerInOut>();
    engine::Canvas* portrait = nullptr;
    if (GetParam().withPortrait) {
        portrait = Canvas("Portrait");
        controller->portraitCanvas = portrait;
    }
    go->SetActive(true);
    Step();  // the page starts and takes its controller
    EXPECT_EQ(page->cpOrientationController.Get(), controller);
    EXPECT_EQ(controller->IsLandscape(), GetParam().expectLandscape);
    // The module-wide setting looks at the screen alone and may differ from the controller: at
    // 768x1024 without a portrait canvas, IsLandscape() is true while this is false. For the
    // square screen 800 > 800 is false, hence portrait.
    EXPECT_EQ(CPModuleSettings::IsLandscapeModeOn(), GetParam().width > GetParam().height);
    if (GetParam().expectLandscape) {
        EXPECT_EQ(page->canvas.Get(), landscape);
        EXPECT_TRUE(landscape->gameObject()->activeSelf());
        EXPECT_EQ(page->cpTweener.Get(), controller->landscapeTweener.Get());
        EXPECT_FALSE(controller->portraitCanvas) << "the other layout is destroyed at once";
    } else {
        EXPECT_EQ(page->canvas.Get(), portrait);
        EXPECT_FALSE(controller->landscapeCanvas);
        EXPECT_EQ(page->cpTweener.Get(), nullptr) << "no portrait tweener is set";
    }
    // Compared in both directions: the fallback to landscape must warn, and an ordinary choice
    // must stay silent.
    EXPECT_EQ(Logged("No portrait layout"), GetParam().expectWarning);
}

// The last argument turns each row's name into the test's suffix. GoogleTest needs these to be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Orientation, CPOrientationTest,
    ::testing::Values(OrientationCase{"LandscapeScreen", 1024, 768, true, true, false},
                      OrientationCase{"PortraitScreen", 768, 1024, true, false, false},
                      OrientationCase{"PortraitScreenLandscapeOnlyScene", 768, 1024, false, true, true},
                      OrientationCase{"SquareCountsAsPortrait", 800, 800, true, false, false}),
    [](const ::testing::TestParamInfo<OrientationCase>& info) { return std::string(info.param.name); });

TEST_F(CPHelpersTest, TheAboutUsControllerHidesItsPanelUntilAskedAndShowsPanelAndBackgroundTogether) {
    engine::Screen::SetResolution(1024, 768);
    engine::GameObject* go = engine::GameObject::Create("Page");
    auto* controller = go->AddComponent<CPAboutUsOrientationController>();
    controller->landscapeCanvas = Canvas("Landscape");
    controller->landscapeAboutUsPanel = engine::GameObject::Create("Panel");
    controller->landscapeBackground = engine::GameObject::Create("Background");
    // Called directly, without a frame in between. The screen is landscape, so AboutUsPanel() and
    // Background() lead to the landscape objects assigned above.
    controller->Initialize();
    EXPECT_FALSE(controller->AboutUsPanel()->activeSelf());
    EXPECT_FALSE(controller->Background()->activeSelf());
    controller->SetActiveAboutUsPanel(true);
    EXPECT_TRUE(controller->AboutUsPanel()->activeSelf());
    EXPECT_TRUE(controller->Background()->activeSelf());
}

// Frames last 0.02 s here. The calls are due at 0.5, 0.5 and 0.2 s, so the first check at 0.1 s
// comes before all of them and the second at 0.7 s after all of them.
TEST_F(CPHelpersTest, DelayedCallsRunOnceAfterTheirTimeAndCancelledOnesNever) {
    int plain = 0, cancelled = 0, argument = 0;
    CPInvokeHelper::Invoke([&plain] { plain++; }, 0.5f);
    auto toCancel = CPInvokeHelper::Invoke([&cancelled] { cancelled++; }, 0.5f);
    // The 7 is kept with the call and handed over when it fires, so one variable shows both that
    // the call ran and what it received.
    CPInvokeHelper::Invoke<int>(std::function<void(int)>([&argument](int v) { argument = v; }), 7, 0.2f);
    ASSERT_TRUE(CPInvokeHelper::IsPresent());
    EXPECT_EQ(CPInvokeHelper::Instance()->gameObject()->name(), "CPInvokeHelper");
    Step(5);  // 0.1 s
    EXPECT_EQ(argument, 0);
    // Cancelled at 0.1 s, while the call is still waiting for its 0.5 s.
    CPInvokeHelper::CancelInvoke(toCancel);
    Step(30);  // 0.7 s
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(argument, 7);
    // Three calls were made. The cancelled one has left the list, and the two that ran are still
    // in it.
    EXPECT_EQ(CPInvokeHelper::Invocations().size(), 2u) << "finished calls stay listed until cleaned";
    // One more second passes to show that a call that stays listed does not fire again.
    Step(50);
    EXPECT_EQ(plain, 1);
}

TEST_F(CPHelpersTest, ADelayRunWaitsForItsStartAndTheHelperCleansUpWithItsScene) {
    int ran = 0, late = 0;
    auto delayed = CPInvokeHelper::DelayRun([&ran] { ran++; }, 0.1f);
    // Waits 0.4 s, four times the delay, so the time does not count until Start is called.
    Step(20);
    EXPECT_EQ(ran, 0) << "not started";
    CPInvokeHelper::Start(delayed);
    // If the second Start scheduled the call again, ran would reach 2 below.
    CPInvokeHelper::Start(delayed);  // started once
    Step(10);
    EXPECT_EQ(ran, 1);
    // Still pending when the scene changes, because only 0.04 s of its 1.0 s pass before the
    // checks.
    CPInvokeHelper::Invoke([&late] { late++; }, 1.0f);
    engine::SceneManager::AddToBuild("helpers_next", [] {});
    engine::SceneManager::LoadScene("helpers_next");
    Step(2);
    EXPECT_FALSE(CPInvokeHelper::IsPresent()) << "not kept across scene loads";
    EXPECT_TRUE(CPInvokeHelper::Invocations().empty());
    // Another 1.6 s takes the clock past the due time, so a call that had survived the scene load
    // would show up in late.
    Step(80);
    EXPECT_EQ(late, 0);
}

TEST_F(CPHelpersTest, SortChildrenPutsActiveDescendantsFirstThenHigherZ) {
    engine::GameObject* root = engine::GameObject::Create("Root");
    // Creates the child under its parent at once, so the order of the calls below is the sibling
    // order before sorting.
    auto child = [&](const std::string& name, float z, bool active, engine::GameObject* parent) {
        engine::GameObject* go = engine::GameObject::Create(name, parent->transform());
        go->transform()->SetLocalPosition({0, 0, z});
        go->SetActive(active);
        return go;
    };
    child("Low", 1, true, root);
    // Has the highest z of all but is inactive. Sorting by z alone would put it first, while the
    // expected order has it last.
    child("Hidden", 9, false, root);
    child("High", 5, true, root);
    child("Mid", 3, true, root);
    CPHelper::SortChildren(root);
    std::vector<std::string> order;
    for (engine::Transform* t : root->transform()->children())
        order.push_back(t->gameObject()->name());
    EXPECT_EQ(order, (std::vector<std::string>{"High", "Mid", "Low", "Hidden"}));
    EXPECT_EQ(root->transform()->GetSiblingIndex(), 0) << "the object itself is left alone";
}

TEST_F(CPHelpersTest, TheModulesSnippetsReadTheCrossPromotionTables) {
    // The device language is replaced before the snippet and the language tables are used, so the
    // German texts get picked.
    platform::DeviceLanguage::SetService(std::make_unique<platform::FakeDeviceLanguage>("German", "de_DE", "German"));
    engine::GameObject* go = engine::GameObject::Create("Label");
    go->AddComponent<engine::Text>()->SetText("Settings");
    auto* snippet = go->AddComponent<TovBaseLanguageTextSnippetCrossPromotion>();
    snippet->autoLocalize = true;
    EXPECT_EQ(snippet->GetModuleKey(), "TovCrosspromotion");
    auto* manager = Tov::Base::Language::TovBaseLanguageManager::Instance();
    manager->LoadModuleLanguage("TovCrosspromotion");
    // Each round runs a frame and also sleeps for a millisecond, giving both the main loop and any
    // work outside it time to finish. The loop is bounded, and the assertion after it turns a
    // timeout into a failure.
    for (int i = 0; i < 2000 && !manager->IsModuleLanguageLoaded("TovCrosspromotion"); ++i) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(manager->IsModuleLanguageLoaded("TovCrosspromotion"));
    // One more frame lets the label take its text from the table that has just been loaded.
    Step();
    EXPECT_EQ(go->GetComponent<engine::Text>()->text(), "Einstellungen");
}

}  // namespace
