/*
 * Plays the parents lock as a user would: Show opens the gate, injected mouse, finger and Escape
 * input enters a birth year, and the tests compare the callbacks received, the analytics events
 * and the digits on screen. Outcomes arrive as soon as the fourth digit or a cancel is taken,
 * while hiding or destroying the gate waits for later frames, so most checks come in two halves
 * around a Step. The fixture fixes the current year, the landscape screen size and the analytics
 * client that records events.
 */
#include "framework/parentslock/TovParentsLockManager.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/input/InputInjector.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIClasses.h"
#include "framework/analytics/TovAnalytics.h"
#include "framework/core/TovBaseRuntimeCoreData.h"
#include "framework/parentslock/ParentsLockClasses.h"
#include "framework/parentslock/TovParentsLockTemplate.h"
#include "framework/parentslock/TovParentsLockUIManager.h"
#include "framework/settings/RegisterFrameworkSettingsClasses.h"
#include "framework/settings/TovGenericMessagePopUp.h"
#include "framework/settings/TovGenericMessagePopUpTemplates.h"
#include "framework/settings/TovRateUsRequest.h"
#include "platform/analytics/AnalyticsServices.h"
#include "platform/analytics/FakeFlurryClient.h"
#include "tests/testing/WorldFixture.h"
#include "tests/testing/ParamNames.h"

namespace {

using engine::Vector2;
using TovParentsLock::CustomArguments;
using TovParentsLock::TovParentsLockManager;
using TovParentsLock::UI::TovParentsLockUIManager;
using Strings = std::vector<std::string>;

// A fixed year keeps the birth years in the tests valid whatever the real date: 2012 is age 14 and
// 2013 is age 13.
constexpr int kYear = 2026;
// At 0.02 s a frame, 40 frames make 0.8 s and 75 make 1.5 s, a small margin over each wait. A
// wrong year needs both, because the gate shakes first and closes afterwards.
constexpr int kCloseFrames = 40;   // past the 0.7 s close wait at 0.02 s a frame
constexpr int kShakeFrames = 75;   // past the 1.27 s shake

class TovParentsLockManagerTest : public WorldTest {
protected:
    TovParentsLockManagerTest() {
        engine::Debug::SetStderr(false);
        engine::RegisterUIClasses();
        RegisterFrameworkParentsLockClasses();
        RegisterTovParentsLockTemplate();
        // Wider than high, so the landscape layout is the one shown; CentreOf looks its controls
        // up under that layout.
        engine::Screen::SetResolution(1024, 768);
        TovParentsLockManager::SetCurrentYearSource([] { return kYear; });
        platform::AnalyticsServices::SetFlurry(flurry);
        Tov::Base::TovBaseRuntimeCoreData data;
        data.analyticsInformationData.flurryEnabled = true;
        data.analyticsInformationData.keyFlurry = "KEY";
        Tov::Base::TovAnalytics::Initialize(data, false);
        // Drops whatever the start of analytics recorded, so the event list of a test begins with
        // its own first Lock_Show.
        flurry->Clear();
        engine::Debug::ClearCapture();
    }
    // The injected input and the analytics client are held in static state, so a key left down or
    // an old client would reach the next test.
    ~TovParentsLockManagerTest() override {
        engine::InputInjector::ReleaseAll();
        platform::AnalyticsServices::SetFlurry(nullptr);
    }

    // Filters the client's calls down to plain events, in the order they were made, so other kinds
    // of record cannot upset the exact comparisons.
    Strings Events() const {
        Strings names;
        for (const auto& call : flurry->calls())
            if (call.record.kind == platform::FlurryRecord::Kind::Event)
                names.push_back(call.record.name);
        return names;
    }
    // Gives null when there is no gate. Tests that dereference the result directly must do so
    // while a gate exists.
    static TovParentsLockUIManager* UI() {
        auto* gate = TovParentsLockManager::instance();
        return gate ? gate->uiManager.Get() : nullptr;
    }
    // The centre of a control of the shown layout, in screen pixels.
    Vector2 CentreOf(const std::string& path) {
        auto* gate = TovParentsLockManager::instance();
        EXPECT_NE(gate, nullptr);
        // EXPECT_NE does not stop the function, so the null case has to return by itself; the
        // click then lands at the zero point.
        if (!gate)
            return {};
        engine::Transform* control = gate->transform()->Find("View/Landscape/" + path);
        EXPECT_NE(control, nullptr) << path;
        if (!control)
            return {};
        Step();  // the canvas lays itself out
        std::array<engine::Vector3, 4> corners;
        control->gameObject()->GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
        // Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre of the control.
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }
    // Press and release need a frame each to be seen as separate states. With the layout frame in
    // CentreOf, a click takes three frames, or 0.06 s, and a four-digit year takes twelve.
    void Click(const std::string& path) {
        const Vector2 centre = CentreOf(path);
        engine::InputInjector::MouseMove(centre);
        engine::InputInjector::MouseButton(0, true);
        Step();
        engine::InputInjector::MouseButton(0, false);
        Step();
    }
    void Type(const std::string& digits) {
        for (char c : digits) Click(std::string("Keypad/Key") + c);
    }
    void Escape() {
        engine::InputInjector::Key(engine::KeyCode::Escape, true);
        Step();
        engine::InputInjector::Key(engine::KeyCode::Escape, false);
        Step();
    }
    // The digits the view shows, in place order ("" for a hidden place).
    static Strings ShownDigits() {
        // A text counts only while it is active in the hierarchy, so every place reads as "" once
        // the gate is hidden, whatever string its text still holds.
        Strings shown;
        for (auto& text : UI()->birthYearNumbersText)
            shown.push_back(text && text->gameObject()->activeInHierarchy() ? text->text() : "");
        return shown;
    }
    static int LiveGates() {
        // Hidden gates are included, which is how a kept gate is told from a destroyed one. A gate
        // already marked for destruction is left out even if it can still be found.
        int n = 0;
        for (auto* g : engine::FindObjectsOfType<TovParentsLockManager>(true))
            if (!g->IsDestroying())
                ++n;
        return n;
    }
    // The callback keeps a reference to the vector, so the vector must outlive every request that
    // may still answer. Each call adds an entry, which makes a double delivery visible as a second
    // element.
    static TovParentsLockManager::AgeVerificationCallback Record(std::vector<bool>& into) {
        return [&into](bool passed) { into.push_back(passed); };
    }

    // Built before the constructor body runs, so it is ready when the body hands it to the
    // analytics services. Sharing it lets the tests read the calls from the same object.
    std::shared_ptr<platform::FakeFlurryClient> flurry = std::make_shared<platform::FakeFlurryClient>();
};

struct YearCase {
    const char* name;
    const char* digits;
    bool passes;
};

class Years : public TovParentsLockManagerTest, public ::testing::WithParamInterface<YearCase> {};

// Runs one typed year through the whole life of a request: the answer and its event at the fourth
// digit, the gate still visible, then hidden but kept after the wait. The last size check proves
// that closing does not deliver the outcome again.
TEST_P(Years, TheTypedYearDecidesTheOutcomeAndTheGateIsKeptHidden) {
    std::vector<bool> outcomes;
    TovParentsLockManager::Show(Record(outcomes), false, false);
    ASSERT_TRUE(TovParentsLockManager::IsActiveAndVisible());
    Type(GetParam().digits);
    ASSERT_EQ(outcomes, std::vector<bool>{GetParam().passes}) << "delivered at once, before the close";
    EXPECT_EQ(Events(), (Strings{"Lock_Show", GetParam().passes ? "Lock_Success" : "Lock_Fail"}));
    EXPECT_TRUE(TovParentsLockManager::IsActiveAndVisible()) << "closes only after its wait";

    Step(GetParam().passes ? kCloseFrames : kShakeFrames + kCloseFrames);
    EXPECT_FALSE(TovParentsLockManager::IsActiveAndVisible());
    EXPECT_EQ(LiveGates(), 1) << "kept for the next request";
    // Being transparent is not enough for a kept gate: if it still blocked raycasts, it would
    // swallow presses meant for the screen under it.
    EXPECT_EQ(UI()->currentCanvasGroup->alpha, 0.0f);
    EXPECT_FALSE(UI()->currentCanvasGroup->blocksRaycasts);
    EXPECT_EQ(ShownDigits(), (Strings{"", "", "", ""}));
    EXPECT_EQ(outcomes.size(), 1u);
}

// The rows sit on both edges of the accepted range. In 2026, 2012 gives 14 and passes while 2013
// gives 13 and fails; 1926 gives 100 and passes while 1925 gives 101 and fails. 2031 gives a
// negative age and 0000 an age of 2026, and both fail.
INSTANTIATE_TEST_SUITE_P(
    BirthYears, Years,
    ::testing::Values(YearCase{"Age14", "2012", true}, YearCase{"Age13", "2013", false},
                      YearCase{"Age100", "1926", true}, YearCase{"Age101", "1925", false},
                      YearCase{"Age40", "1986", true}, YearCase{"FutureYear", "2031", false},
                      YearCase{"ThisYear", "2026", false}, YearCase{"YearZero", "0000", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TovParentsLockManagerTest, TheCheckUsesTheHeldDigitsNotWhatTheViewShows) {
    std::vector<bool> outcomes;
    TovParentsLockManager::Show(Record(outcomes), false, false);
    Type("20");
    // Someone rewrites the shown texts into a passing year: only entered digits count.
    for (auto& text : UI()->birthYearNumbersText) text->SetText("1");
    Type("13");
    EXPECT_EQ(outcomes, std::vector<bool>{false});
}

TEST_F(TovParentsLockManagerTest, KeysAfterTheFourthDigitAndTheCloseKeyAfterAPassDoNothing) {
    std::vector<bool> outcomes;
    TovParentsLockManager::Show(Record(outcomes), false, false);
    Type("2012");
    EXPECT_EQ(ShownDigits(), (Strings{"2", "0", "1", "2"}));
    // Three clicks and an Escape take eleven frames, about 0.22 s, so all of this input arrives
    // inside the 0.7 s close wait while the gate is still on screen.
    Type("5");
    Click("Keypad/Delete");
    Click("CloseAnchor/Close");
    Escape();
    EXPECT_EQ(ShownDigits(), (Strings{"2", "0", "1", "2"}));
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    EXPECT_EQ(Events(), (Strings{"Lock_Show", "Lock_Success"}));
}

TEST_F(TovParentsLockManagerTest, DeleteKeyRemovesTheLastDigitAndDoesNothingWithNone) {
    std::vector<bool> outcomes;
    TovParentsLockManager::Show(Record(outcomes), false, false);
    // With no digit entered the delete key leaves the gate open, unlike Escape, which cancels in
    // the same state.
    Click("Keypad/Delete");
    EXPECT_TRUE(TovParentsLockManager::IsActiveAndVisible());
    Type("19");
    EXPECT_EQ(ShownDigits(), (Strings{"1", "9", "", ""}));
    Click("Keypad/Delete");
    EXPECT_EQ(ShownDigits(), (Strings{"1", "", "", ""}));
    // Only the 9 was removed, so the held 1 is completed to 1986, which is age 40. If the delete
    // had changed the view alone, the held digits would fill up as 1998.
    Type("986");
    EXPECT_EQ(outcomes, std::vector<bool>{true}) << "1986 after the delete, not 1998";
    EXPECT_TRUE(outcomes.size() == 1 && Events() == (Strings{"Lock_Show", "Lock_Success"}));
}

TEST_F(TovParentsLockManagerTest, CloseKeyCancelsAndHidesTheGateAfterItsWait) {
    std::vector<bool> outcomes;
    TovParentsLockManager::Show(Record(outcomes), false, false);
    Type("20");
    Click("CloseAnchor/Close");
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_EQ(Events(), (Strings{"Lock_Show", "Lock_Close"}));
    // These two digits would complete 2012, a passing year, so a closing gate that still took keys
    // would add a second outcome here.
    Type("12");  // the outcome is given: the closing gate takes no more keys
    Click("CloseAnchor/Close");
    Step(kCloseFrames);
    EXPECT_FALSE(TovParentsLockManager::IsActiveAndVisible());
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_EQ(Events(), (Strings{"Lock_Show", "Lock_Close"}));
    EXPECT_EQ(LiveGates(), 1);
}

// Escape has two roles that depend on the entered digits: with 19 typed, the first two presses
// remove the 9 and the 1, and the third finds nothing to delete and cancels.
TEST_F(TovParentsLockManagerTest, EscapeDeletesTheLastDigitThenCancels) {
    std::vector<bool> outcomes;
    TovParentsLockManager::Show(Record(outcomes), false, false);
    Type("19");
    Escape();
    EXPECT_EQ(ShownDigits(), (Strings{"1", "", "", ""}));
    EXPECT_TRUE(outcomes.empty());
    Escape();
    EXPECT_EQ(ShownDigits(), (Strings{"", "", "", ""}));
    EXPECT_TRUE(outcomes.empty());
    Escape();
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_EQ(Events(), (Strings{"Lock_Show", "Lock_Close"}));
    Escape();  // closing already
    Step(kCloseFrames);
    EXPECT_FALSE(TovParentsLockManager::IsActiveAndVisible());
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_EQ(Events(), (Strings{"Lock_Show", "Lock_Close"}));
}

TEST_F(TovParentsLockManagerTest, EscapeOnAHiddenKeptGateIsLeftToTheScreenUnderIt) {
    std::vector<bool> outcomes;
    TovParentsLockManager::Show(Record(outcomes), false, false);
    Escape();
    Step(kCloseFrames);
    ASSERT_EQ(LiveGates(), 1);
    ASSERT_FALSE(TovParentsLockManager::IsActiveAndVisible());
    // Clears the show and close events of the first request, so that anything recorded from here
    // on must come from the hidden gate.
    flurry->Clear();
    Escape();
    Escape();
    EXPECT_TRUE(Events().empty()) << "no cancel is reported for a gate nobody sees";
    EXPECT_EQ(outcomes, std::vector<bool>{false});
}

TEST_F(TovParentsLockManagerTest, SecondShowWhileOpenJoinsTheGateAndEachCallbackRunsOnce) {
    std::vector<bool> first, second, third;
    TovParentsLockManager::Show(Record(first), false, false);
    Type("20");
    // Joining an open gate reports a second Lock_Show but keeps the entered digits. The single
    // outcome then answers both requests and is reported once.
    TovParentsLockManager::Show(Record(second), false, false);
    EXPECT_EQ(LiveGates(), 1);
    EXPECT_EQ(ShownDigits(), (Strings{"2", "0", "", ""})) << "the typed digits stay";
    Type("12");
    EXPECT_EQ(first, std::vector<bool>{true});
    EXPECT_EQ(second, std::vector<bool>{true});
    EXPECT_EQ(Events(), (Strings{"Lock_Show", "Lock_Show", "Lock_Success"}));
    Step(kCloseFrames);

    // Opens the kept gate a third time to show that the waiting callbacks were dropped once
    // answered; the failing year reaches only the newest request.
    TovParentsLockManager::Show(Record(third), false, false);
    Type("2013");
    EXPECT_EQ(third, std::vector<bool>{false});
    EXPECT_EQ(first, std::vector<bool>{true}) << "an earlier request is not called again";
    EXPECT_EQ(second, std::vector<bool>{true});
}

TEST_F(TovParentsLockManagerTest, BothFormsWaitingGetTheOutcomeWithTheirOwnArguments) {
    std::vector<bool> plain;
    std::vector<std::pair<bool, std::optional<CustomArguments>>> custom;
    // The arguments are optional so that a callback can tell a pass, which hands its own arguments
    // back, from a cancel, which hands back none.
    auto withArgs = [&custom](bool passed, const std::optional<CustomArguments>& args) {
        custom.emplace_back(passed, args);
    };
    TovParentsLockManager::Show(withArgs, false, false, CustomArguments{{"url", engine::Value(std::string("a"))}});
    // The plain request sits between two with arguments, so the outcome must reach both callback
    // forms and keep each set of arguments with its own request: "a" first, then "b".
    TovParentsLockManager::Show(Record(plain), false, false);
    TovParentsLockManager::Show(withArgs, false, false, CustomArguments{{"url", engine::Value(std::string("b"))}});
    Type("1980");
    EXPECT_EQ(plain, std::vector<bool>{true});
    ASSERT_EQ(custom.size(), 2u);
    ASSERT_TRUE(custom[0].first && custom[0].second && custom[1].first && custom[1].second);
    EXPECT_EQ(custom[0].second->at("url").AsString(), "a");
    EXPECT_EQ(custom[1].second->at("url").AsString(), "b");
    Step(kCloseFrames);

    custom.clear();
    TovParentsLockManager::Show(withArgs, false, false, CustomArguments{{"url", engine::Value(std::string("c"))}});
    Click("CloseAnchor/Close");
    ASSERT_EQ(custom.size(), 1u);
    EXPECT_FALSE(custom[0].first);
    EXPECT_FALSE(custom[0].second.has_value()) << "a cancel hands back no arguments";
}

TEST_F(TovParentsLockManagerTest, ARequestWhileTheLastOneClosesIsShownAndAnswered) {
    std::vector<bool> first, second;
    TovParentsLockManager::Show(Record(first), false, false);
    Type("2012");
    // The outcome's own callback asks again before the close has run.
    TovParentsLockManager::Show(Record(second), false, false);
    // These 40 frames run past the close wait of the first request, so its pending close would
    // take effect here if the second Show had not called it off.
    Step(kCloseFrames);
    EXPECT_TRUE(TovParentsLockManager::IsActiveAndVisible()) << "the old close must not hide it";
    EXPECT_EQ(ShownDigits(), (Strings{"", "", "", ""}));
    Type("2013");
    EXPECT_EQ(first, std::vector<bool>{true});
    EXPECT_EQ(second, std::vector<bool>{false});
}

TEST_F(TovParentsLockManagerTest, ForceCloseWithoutValueHidesAKeptGateWithoutAnOutcome) {
    std::vector<bool> dropped, next;
    TovParentsLockManager::Show(Record(dropped), false, false);
    Type("19");
    // The form without a value drops the waiting request but still closes through the normal wait,
    // so the gate stays visible until the frames below have run.
    TovParentsLockManager::ForceClose();
    EXPECT_TRUE(TovParentsLockManager::IsActiveAndVisible());
    Step(kCloseFrames);
    EXPECT_FALSE(TovParentsLockManager::IsActiveAndVisible());
    EXPECT_EQ(LiveGates(), 1);
    EXPECT_TRUE(dropped.empty());

    TovParentsLockManager::Show(Record(next), false, false);
    EXPECT_EQ(ShownDigits(), (Strings{"", "", "", ""}));
    Type("1990");
    EXPECT_EQ(next, std::vector<bool>{true});
    EXPECT_TRUE(dropped.empty()) << "a force-closed request never gets a later outcome";
}

// Both values are run because giving a value at all, even false, destroys the gate; only the call
// without one keeps it.
class ForceCloseDestroying : public TovParentsLockManagerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ForceCloseDestroying, DestroysTheGateAtOnce) {
    std::vector<bool> outcomes;
    TovParentsLockManager::Show(Record(outcomes), false, false);
    TovParentsLockManager::ForceClose(GetParam());
    // The instance is cleared inside ForceClose itself, before a frame has run, so a new request
    // cannot pick up the gate being destroyed.
    EXPECT_EQ(TovParentsLockManager::instance(), nullptr);
    EXPECT_FALSE(TovParentsLockManager::IsActiveAndVisible());
    Step(kCloseFrames);
    EXPECT_EQ(LiveGates(), 0);
    EXPECT_TRUE(outcomes.empty());
    TovParentsLockManager::Show(Record(outcomes), false, false);
    EXPECT_EQ(LiveGates(), 1) << "the next request makes a new gate";
    EXPECT_TRUE(TovParentsLockManager::IsActiveAndVisible());
}

INSTANTIATE_TEST_SUITE_P(Values, ForceCloseDestroying, ::testing::Bool(), testing_support::ParamName());

TEST_F(TovParentsLockManagerTest, DestroyAfterVerificationRemovesTheGateAfterItsWait) {
    std::vector<bool> outcomes;
    // The last flag of Show asks for the gate to be destroyed instead of kept. The outcome still
    // comes first, and the gate lives on until its close wait ends.
    TovParentsLockManager::Show(Record(outcomes), false, true);
    Type("2000");
    EXPECT_EQ(LiveGates(), 1);
    Step(kCloseFrames);
    EXPECT_EQ(LiveGates(), 0);
    EXPECT_EQ(TovParentsLockManager::instance(), nullptr);
    EXPECT_EQ(outcomes, std::vector<bool>{true});
}

TEST_F(TovParentsLockManagerTest, FadeInTakesFifteenStepsAndFadeOutDestroysTheGate) {
    std::vector<bool> outcomes;
    // The second argument turns the fade on. Raycasts are blocked from the start, before the gate
    // is fully opaque, so presses cannot fall through to the screen below.
    TovParentsLockManager::Show(Record(outcomes), true, false);
    engine::CanvasGroup* group = UI()->currentCanvasGroup.Get();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->blocksRaycasts);
    int changes = 0;
    // Read after Show has already made the first of the fifteen steps, so the loop can see only
    // the other fourteen change the alpha.
    float last = group->alpha;
    for (int i = 0; i < 40; ++i) {
        Step();
        if (group->alpha != last)
            ++changes;
        last = group->alpha;
    }
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(changes, 15 - 1) << "the first step runs inside Show";
    Type("2012");
    // The fade-out comes after the close wait and needs extra frames. The group pointer must not
    // be used after this, as it belongs to the destroyed gate.
    Step(kCloseFrames + 20);
    EXPECT_EQ(LiveGates(), 0) << "a fading gate is destroyed once faded out";
    EXPECT_EQ(outcomes, std::vector<bool>{true});
}

TEST_F(TovParentsLockManagerTest, WrongYearShakesTheDigitRowAndBringsItHome) {
    std::vector<bool> outcomes;
    TovParentsLockManager::Show(Record(outcomes), false, false);
    engine::RectTransform* row = UI()->landscapeObjectToShakeAfterError.Get();
    ASSERT_NE(row, nullptr);
    const Vector2 home = row->anchoredPosition();
    Type("2020");
    float minX = home.x, maxX = home.x;
    // Each pass takes four frames, one here and three in Type, so the row is sampled every 0.08 s.
    // The 75 passes last 6 s, well past the end of the shake.
    for (int i = 0; i < kShakeFrames; ++i) {
        Step();
        minX = std::min(minX, row->anchoredPosition().x);
        maxX = std::max(maxX, row->anchoredPosition().x);
        Type("1");  // ignored while shaking
    }
    // The row swings 12 units to each side. The wide tolerance is needed because the samples may
    // miss the exact peaks, while the final position is read at rest and held to 0.01.
    EXPECT_NEAR(minX, home.x - 12, 0.5f);
    EXPECT_NEAR(maxX, home.x + 12, 0.5f);
    EXPECT_NEAR(row->anchoredPosition().x, home.x, 0.01f);
    EXPECT_EQ(row->anchoredPosition().y, home.y);
    Step(kCloseFrames);
    EXPECT_FALSE(TovParentsLockManager::IsActiveAndVisible());
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_EQ(Events(), (Strings{"Lock_Show", "Lock_Fail"}));
}

TEST_F(TovParentsLockManagerTest, AWrongYearWithNoRowToShakeInTheShownLayoutStillComesBackToInput) {
    std::vector<bool> outcomes;
    TovParentsLockManager::Show(Record(outcomes), false, false);
    ASSERT_NE(UI()->portraitObjectToShakeAfterError.Get(), nullptr);
    // The portrait row stays set, so the test fails if the view counts on a row that belongs to
    // the layout not shown. The shake must still end, or the gate would never close or take keys
    // again.
    UI()->landscapeObjectToShakeAfterError = nullptr;  // only the hidden layout has a row
    Type("2020");
    Step(kShakeFrames + kCloseFrames);
    EXPECT_FALSE(TovParentsLockManager::IsActiveAndVisible());
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    // The next request takes keys again and passes.
    TovParentsLockManager::Show(Record(outcomes), false, false);
    Type("1980");
    Step(kCloseFrames);
    EXPECT_EQ(outcomes, (std::vector<bool>{false, true}));
}

TEST_F(TovParentsLockManagerTest, AKeypadPressWithTwoFingersDownIsIgnored) {
    std::vector<bool> outcomes;
    TovParentsLockManager::Show(Record(outcomes), false, false);
    // Looked up before any finger goes down, because CentreOf steps a frame of its own.
    const Vector2 key = CentreOf("Keypad/Key1");
    // The first finger rests near the screen corner, away from the keypad, so it types nothing but
    // makes the press on the key a two-finger one.
    engine::InputInjector::PressFinger(0, {5, 5});
    Step();
    engine::InputInjector::PressFinger(1, key);
    Step();
    engine::InputInjector::ReleaseFinger(1, key);
    Step();
    engine::InputInjector::ReleaseFinger(0, {5, 5});
    Step();
    EXPECT_EQ(ShownDigits(), (Strings{"", "", "", ""}));
    // The same finger on the same key now types, so the earlier press was ignored for the number
    // of fingers and not for its finger index or position.
    engine::InputInjector::PressFinger(1, key);
    Step();
    engine::InputInjector::ReleaseFinger(1, key);
    Step();
    EXPECT_EQ(ShownDigits(), (Strings{"1", "", "", ""})) << "one finger types";
}

TEST_F(TovParentsLockManagerTest, KilledGatePassesAtOnceWithoutShowingOrReporting) {
    TovParentsLockManager::SetKillSwitchSource([] { return true; });
    std::vector<bool> outcomes;
    std::optional<CustomArguments> got;
    // Fade and destroy are both asked for, yet the answer comes inside Show without a frame being
    // stepped. Both callback forms are tried, and the one with arguments gets its own set back.
    TovParentsLockManager::Show(Record(outcomes), true, true);
    TovParentsLockManager::Show([&got](bool, const std::optional<CustomArguments>& a) { got = a; }, false,
                                false, CustomArguments{{"k", engine::Value(1)}});
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->count("k"), 1u);
    EXPECT_EQ(LiveGates(), 0);
    EXPECT_FALSE(TovParentsLockManager::IsActiveAndVisible());
    EXPECT_TRUE(Events().empty());
}

TEST_F(TovParentsLockManagerTest, ABrokenTemplateLogsAndFailsTheRequest) {
    // The bare object has neither a manager nor a view, so Show cannot open it. The request is
    // answered with false at once instead of being left waiting, and no Lock_Show is reported.
    engine::Templates::Register(TovParentsLockManager::parentsLockResourcePath,
                                [] { return engine::GameObject::Create("NotAGate"); });
    std::vector<bool> outcomes;
    TovParentsLockManager::Show(Record(outcomes), false, false);
    RegisterTovParentsLockTemplate();
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    bool logged = false;
    for (const auto& e : engine::Debug::Captured())
        logged |= e.message ==
                  "TovParentsLockManager: The parents lock template is missing or has no manager and view.";
    EXPECT_TRUE(logged);
    EXPECT_TRUE(Events().empty());
}

TEST_F(TovParentsLockManagerTest, SceneChangeDropsTheGateAndTheNextRequestMakesANewOne) {
    std::vector<bool> outcomes;
    TovParentsLockManager::Show(Record(outcomes), false, false);
    // Destroys the gate from outside, without ForceClose. Both requests write to the same vector,
    // so the single true at the end also shows that the lost request is not answered later.
    engine::Destroy(TovParentsLockManager::instance()->gameObject());
    Step();
    EXPECT_EQ(TovParentsLockManager::instance(), nullptr);
    TovParentsLockManager::Show(Record(outcomes), false, false);
    EXPECT_EQ(LiveGates(), 1);
    Type("1999");
    EXPECT_EQ(outcomes, std::vector<bool>{true});
}

TEST_F(TovParentsLockManagerTest, RateUsYesOpensTheGate) {
    RegisterFrameworkSettingsClasses();
    RegisterTovGenericMessagePopUpTemplates();
    TovRateUsRequest::ShowRateUsRequestPopup();
    auto* popUp = TovGenericMessagePopUp::instance();
    ASSERT_NE(popUp, nullptr);
    engine::Transform* yes = popUp->transform()->Find("Panel/Button1");
    ASSERT_NE(yes, nullptr);
    // The corners are valid only after the canvas has laid itself out. Click cannot be used here
    // because it looks for its controls under the gate, which is not open yet.
    Step();
    std::array<engine::Vector3, 4> corners;
    yes->gameObject()->GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
    engine::InputInjector::MouseMove({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
    engine::InputInjector::MouseButton(0, true);
    Step();
    engine::InputInjector::MouseButton(0, false);
    Step();
    EXPECT_TRUE(TovParentsLockManager::IsActiveAndVisible());
    EXPECT_EQ(Events(), Strings{"Lock_Show"});
}

}  // namespace
