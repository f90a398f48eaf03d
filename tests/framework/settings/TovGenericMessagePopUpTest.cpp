/*
 * Drives the message pop-up through its static calls and through injected mouse and key input,
 * then checks the texts shown, the callbacks run and whether a live pop-up object is left. The
 * fixture registers the classes and templates that a pop-up is built from, and most tests let
 * their callbacks append to one shared list, so a missing, repeated or misplaced call shows up in
 * a single comparison. Input helpers step a frame after every press and release. The last tests
 * use the same fixture for the rating request, the store link and the panel anchors on notched
 * screens.
 */
#include "framework/settings/TovGenericMessagePopUp.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/InputInjector.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIClasses.h"
#include "framework/settings/RegisterFrameworkSettingsClasses.h"
#include "framework/settings/TovGenericMessagePopUpTemplates.h"
#include "framework/settings/TovGenericMessagePopUpUI.h"
#include "framework/settings/TovRateUs.h"
#include "framework/settings/TovRateUsRequest.h"
#include "framework/settings/TovSetCanvasBoundsIPhoneX.h"
#include "tests/framework/settings/SettingsTestWorld.h"
#include "tests/testing/ParamNames.h"

namespace {

using engine::Vector2;

class TovGenericMessagePopUpTest : public SettingsTestWorld {
protected:
    // The fixed resolution makes the layout, and so the points that Click aims at, the same in
    // every run. ObsoleteSafeArea sets its own resolution afterwards.
    TovGenericMessagePopUpTest() {
        engine::RegisterUIClasses();
        RegisterFrameworkSettingsClasses();
        RegisterTovGenericMessagePopUpTemplates();
        engine::Screen::SetResolution(800, 600);
    }

    // A destroyed pop-up stays alive until the end of its frame, so those already being destroyed
    // are left out. An empty result therefore means that no pop-up will outlast the current frame.
    static std::vector<TovGenericMessagePopUp*> PopUps() {
        std::vector<TovGenericMessagePopUp*> live;
        for (auto* p : engine::FindObjectsOfType<TovGenericMessagePopUp>())
            if (!p->IsDestroying())
                live.push_back(p);
        return live;
    }
    static std::string TextOf(const engine::Ref<engine::Text>& text) {
        return text ? text->text() : "<none>";
    }
    // Null when nothing is shown. The tests dereference the result directly, so a pop-up must be
    // up when they call this.
    static TovGenericMessagePopUpUI* UI() {
        auto* shown = TovGenericMessagePopUp::instance();
        return shown ? shown->genericMessagePopUpUI.Get() : nullptr;
    }
    // A click with the mouse on the middle of the shown pop-up's child of that name.
    void Click(const std::string& buttonName) {
        // A failed ASSERT leaves this helper but not the calling test, which carries on with its
        // own expectations.
        auto* shown = TovGenericMessagePopUp::instance();
        ASSERT_NE(shown, nullptr);
        engine::Transform* button = shown->transform()->Find("Panel/" + buttonName);
        ASSERT_NE(button, nullptr) << buttonName;
        Frame();  // the canvas lays itself out
        std::array<engine::Vector3, 4> corners;
        button->gameObject()->GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
        // Corners 0 and 2 are diagonally opposite, so their average is the middle: (300, 200) and
        // (500, 260) give (400, 230). The point goes to the mouse unconverted, which relies on the
        // canvas having its world units equal to screen pixels.
        Vector2 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        engine::InputInjector::MouseMove(centre);
        // Press and release get a frame of their own, so the UI sees a button go down and later
        // come up. Injected together before one frame, they could cancel out.
        engine::InputInjector::MouseButton(0, true);
        Frame();
        engine::InputInjector::MouseButton(0, false);
        Frame();
    }
    void Escape() {
        engine::InputInjector::Key(engine::KeyCode::Escape, true);
        Frame();
        engine::InputInjector::Key(engine::KeyCode::Escape, false);
        Frame();
    }

    std::vector<std::string> calls;
};

TEST_F(TovGenericMessagePopUpTest, OneButtonPopUpShowsItsTextsAndClosesOnItsButton) {
    TovGenericMessagePopUp::Show("Hello", "Oh ok!", [this] { calls.push_back("closed"); });
    // Fatal on failure, because the next lines dereference UI().
    ASSERT_TRUE(TovGenericMessagePopUp::IsActiveAndVisible());
    EXPECT_EQ(TextOf(UI()->messageText), "Hello");
    EXPECT_EQ(TextOf(UI()->buttonText), "Oh ok!");
    // The one-button layout has no second text, so the reference stays unset rather than holding
    // an empty string.
    EXPECT_FALSE(UI()->button2Text);

    Click("Button");
    EXPECT_EQ(calls, std::vector<std::string>{"closed"});
    EXPECT_FALSE(TovGenericMessagePopUp::IsActiveAndVisible());
    EXPECT_TRUE(PopUps().empty()) << "its object is destroyed";
}

// The button is the name of a child under "Panel" and also becomes the test's name suffix, so it
// must be unique and made of letters, digits or underscores.
struct TwoButtonCase {
    const char* button;
    bool value;
};

class TwoButtons : public TovGenericMessagePopUpTest, public ::testing::WithParamInterface<TwoButtonCase> {};

TEST_P(TwoButtons, EachButtonReportsItsValue) {
    std::vector<bool> values;
    // The callback holds a reference to a local, which works because it runs inside Click, while
    // the list still exists.
    TovGenericMessagePopUp::ShowTwoButton("Sure?", "Yes", "No", [&values](bool v) { values.push_back(v); });
    ASSERT_TRUE(TovGenericMessagePopUp::IsActiveAndVisible());
    EXPECT_EQ(TextOf(UI()->messageText), "Sure?");
    EXPECT_EQ(TextOf(UI()->buttonText), "Yes");
    EXPECT_EQ(TextOf(UI()->button2Text), "No");
    Click(GetParam().button);
    // Comparing with a one-element list checks the value and also that the callback ran exactly
    // once.
    EXPECT_EQ(values, std::vector<bool>{GetParam().value});
    EXPECT_FALSE(TovGenericMessagePopUp::IsActiveAndVisible());
    EXPECT_TRUE(PopUps().empty());
}

INSTANTIATE_TEST_SUITE_P(Buttons, TwoButtons,
                         ::testing::Values(TwoButtonCase{"Button1", true}, TwoButtonCase{"Button2", false}),
                         [](const auto& info) { return std::string(info.param.button); });

// While a pop-up is up, a further request adds its callback to it and its texts are dropped. Here
// "First" and "A" stay on screen, and one click runs both callbacks in the order of the requests.
TEST_F(TovGenericMessagePopUpTest, SecondShowJoinsTheShownPopUpAndEachCallbackRunsOnce) {
    TovGenericMessagePopUp::Show("First", "A", [this] { calls.push_back("first"); });
    TovGenericMessagePopUp::Show("Second", "B", [this] { calls.push_back("second"); });
    // A null callback may join as well; closing has to pass over it.
    TovGenericMessagePopUp::Show("Third", "C", nullptr);
    EXPECT_EQ(PopUps().size(), 1u);
    EXPECT_EQ(TextOf(UI()->messageText), "First");
    EXPECT_EQ(TextOf(UI()->buttonText), "A");
    Click("Button");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

struct JoinedCase {
    const char* name;
    int how;  // 0: first button, 1: Escape, 2: Close()
    std::vector<std::string> expected;
};

class OneButtonRequestOnTwoButtonPopUp : public TovGenericMessagePopUpTest,
                                         public ::testing::WithParamInterface<JoinedCase> {};

// A request for one button can join a two-button pop-up, but a button press there answers the
// two-button question alone. Closing with Escape or Close() gives no answer, so the two-button
// callback is left out and the joined one runs: the click leaves {"two:true"}, the other ways
// leave {"one"}.
TEST_P(OneButtonRequestOnTwoButtonPopUp, RunsOnlyWhenClosedWithoutAButton) {
    TovGenericMessagePopUp::ShowTwoButton("Sure?", "Yes", "No",
                                          [this](bool v) { calls.push_back(v ? "two:true" : "two:false"); });
    TovGenericMessagePopUp::Show("Other", "Ok", [this] { calls.push_back("one"); });
    ASSERT_EQ(PopUps().size(), 1u);
    EXPECT_EQ(TextOf(UI()->messageText), "Sure?");
    switch (GetParam().how) {
        case 0:
            Click("Button1");
            break;
        case 1:
            Escape();
            break;
        default:
            TovGenericMessagePopUp::Close();
            // Click and Escape step frames themselves; Close() does not, so one is stepped here.
            Frame();
            break;
    }
    EXPECT_EQ(calls, GetParam().expected);
    EXPECT_FALSE(TovGenericMessagePopUp::IsActiveAndVisible());
    EXPECT_TRUE(PopUps().empty());
}

INSTANTIATE_TEST_SUITE_P(Closings, OneButtonRequestOnTwoButtonPopUp,
                         ::testing::Values(JoinedCase{"FirstButton", 0, {"two:true"}},
                                           JoinedCase{"Escape", 1, {"one"}}, JoinedCase{"Close", 2, {"one"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TovGenericMessagePopUpTest, CallbackMayShowTheNextPopUpAndALatePressChangesNothing) {
    TovGenericMessagePopUp::Show("First", "A", [this] {
        calls.push_back("first closed");
        TovGenericMessagePopUp::Show("Next", "B", [this] { calls.push_back("next closed"); });
    });
    // Kept before the press, since UI() returns the next pop-up's part once the callback has shown
    // it.
    engine::Ref<TovGenericMessagePopUpUI> firstUI = UI();
    // Pressed by a direct call because Click steps frames, after which the first pop-up would be
    // gone and no late press could be made.
    firstUI->OneButtonPopUpBtnPressed();
    // The first pop-up lives until the end of the frame: a second press must not close again.
    ASSERT_TRUE(firstUI);
    firstUI->OneButtonPopUpBtnPressed();
    EXPECT_EQ(calls, std::vector<std::string>{"first closed"});
    // The late press must neither repeat the first callback nor close the pop-up which that
    // callback has just opened.
    ASSERT_TRUE(TovGenericMessagePopUp::IsActiveAndVisible());
    EXPECT_EQ(TextOf(UI()->messageText), "Next");

    Frame();
    EXPECT_EQ(PopUps().size(), 1u);
    Click("Button");
    EXPECT_EQ(calls, (std::vector<std::string>{"first closed", "next closed"}));
}

TEST_F(TovGenericMessagePopUpTest, EscapeClosesATwoButtonPopUpWithoutItsCallback) {
    // Escape chooses neither answer, so the callback is skipped altogether instead of being given
    // false.
    TovGenericMessagePopUp::ShowTwoButton("Sure?", "Yes", "No", [this](bool) { calls.push_back("two"); });
    Escape();
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(TovGenericMessagePopUp::IsActiveAndVisible());
    EXPECT_TRUE(PopUps().empty());
}

TEST_F(TovGenericMessagePopUpTest, CloseWithNothingShownDoesNothing) {
    TovGenericMessagePopUp::Close();
    EXPECT_FALSE(TovGenericMessagePopUp::IsActiveAndVisible());
    EXPECT_EQ(engine::Debug::Count(engine::LogType::Error), 0);
}

TEST_F(TovGenericMessagePopUpTest, WithoutTheTemplatesNoPopUpIsShown) {
    // Undoes the template registration made by the fixture's constructor.
    Restart();  // a world whose content registered no pop-up templates
    TovGenericMessagePopUp::Show("Hello", "Ok", [this] { calls.push_back("closed"); });
    EXPECT_FALSE(TovGenericMessagePopUp::IsActiveAndVisible());
    // The failure is reported by one error line and the callback does not run, so a caller gets no
    // notice through it.
    EXPECT_EQ(engine::Debug::Count(engine::LogType::Error), 1);
    EXPECT_TRUE(calls.empty());
}

// The shown pop-up is reached through a static call, so a stale instance could otherwise be
// reported after the world that owned it has ended.
TEST_F(TovGenericMessagePopUpTest, PopUpOfAPreviousRunIsGone) {
    TovGenericMessagePopUp::Show("Hello", "Ok", nullptr);
    Restart();
    EXPECT_FALSE(TovGenericMessagePopUp::IsActiveAndVisible());
}

TEST_F(TovGenericMessagePopUpTest, RateUsRequestOpensTheGateOnYesOnly) {
    int gateCalls = 0;
    TovRateUsRequest::SetParentalGate([&gateCalls](std::function<void(bool)> outcome) {
        ++gateCalls;
        // The gate answers at once, within the call that opened it.
        outcome(true);
    });
    TovRateUsRequest::ShowRateUsRequestPopup();
    EXPECT_EQ(TextOf(UI()->messageText), "Enjoying Tovik? Give a rating and let us know");
    EXPECT_EQ(TextOf(UI()->buttonText), "Yes");
    EXPECT_EQ(TextOf(UI()->button2Text), "No");
    // The first request must be closed before the second is made, or the second would merely join
    // it. "No" leaves the gate count at 0, and the later "Yes" raises it to 1.
    Click("Button2");
    EXPECT_EQ(gateCalls, 0);
    TovRateUsRequest::ShowRateUsRequestPopup();
    Click("Button1");
    EXPECT_EQ(gateCalls, 1);
    // The gate is static and its function refers to the local counter, so it must be cleared
    // before that counter goes out of scope.
    TovRateUsRequest::SetParentalGate(nullptr);
}

TEST_F(TovGenericMessagePopUpTest, StoreLinkOpensTheURLAndWritesTheEngineLog) {
    Tov::Base::TovRateUs::ShowRateUsOrRequestReviewPopup("https://example.com/app");
    EXPECT_EQ(engine::Application::OpenedURLs(), std::vector<std::string>{"https://example.com/app"});
    std::vector<std::string> lines;
    // Takes in every captured line, so an additional log line fails the test as much as a missing
    // one.
    for (auto& e : engine::Debug::Captured()) lines.push_back(e.message);
    EXPECT_EQ(lines, (std::vector<std::string>{"RATEUS URL: https://example.com/app",
                                               "RATEUS: NORMAL!https://example.com/app"}));
}

// Anchors are fractions of the screen, and they may lie outside 0 to 1.
struct SafeAreaCase {
    int width, height;
    Vector2 min, max;
};

class ObsoleteSafeArea : public TovGenericMessagePopUpTest,
                         public ::testing::WithParamInterface<SafeAreaCase> {};

TEST_P(ObsoleteSafeArea, MovesThePanelAnchorsOffTheNotch) {
    const SafeAreaCase& c = GetParam();
    engine::Screen::SetResolution(c.width, c.height);
    auto* go = engine::GameObject::Create("Canvas");
    go->AddComponent<engine::RectTransform>();
    auto* panel = engine::GameObject::Create("Panel", go->transform())->AddComponent<engine::RectTransform>();
    auto* bounds = go->AddComponent<Tov::Base::TovSetCanvasBoundsIPhoneX>();
    EXPECT_TRUE(engine::Debug::Contains("This class is obsolote. Please, use TovSafeAreaScaler instead."));
    bounds->panelList.push_back(panel);
    // The list may hold empty entries, and the update has to step over them.
    bounds->panelList.push_back(nullptr);
    // Called directly, so the anchors are recalculated without waiting for a layout pass.
    bounds->OnRectTransformDimensionsChange();
    EXPECT_FLOAT_EQ(panel->anchorMin().x, c.min.x);
    EXPECT_FLOAT_EQ(panel->anchorMin().y, c.min.y);
    EXPECT_FLOAT_EQ(panel->anchorMax().x, c.max.x);
    EXPECT_FLOAT_EQ(panel->anchorMax().y, c.max.y);
}

// The panel keeps its full size and is shifted by 88 pixels. In portrait it moves down: -88/2436
// is about -0.036 and 2348/2436 about 0.964. In landscape it moves right, from about 0.036 to
// 1.036. At 800x600 the anchors stay at 0 and 1. The float literals matter, as 88/2436 in integers
// would be 0.
INSTANTIATE_TEST_SUITE_P(Screens, ObsoleteSafeArea,
                         ::testing::Values(SafeAreaCase{1125, 2436, {0, -88.0f / 2436}, {1, 2348.0f / 2436}},
                                           SafeAreaCase{2436, 1125, {88.0f / 2436, 0}, {2524.0f / 2436, 1}},
                                           SafeAreaCase{800, 600, {0, 0}, {1, 1}}),
                         testing_support::NameBy([](const SafeAreaCase& c) {
                             return std::to_string(c.width) + "x" + std::to_string(c.height);
                         }));

}  // namespace
