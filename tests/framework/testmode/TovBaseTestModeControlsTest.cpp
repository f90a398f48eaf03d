/*
 * Exercises the test mode overlay's panel as instantiated from its template: where it rests after
 * a drop, how long a move takes, how it makes way for the console, and how the tier buttons fold
 * and report. Most tests call the controls directly, step simulated time until an animation has
 * run and compare against the area's rectangle A and the panel's rectangle C. Anchored positions
 * have y = 0 at the top edge and fall to minus the area's height at the bottom.
 */
#include "framework/testmode/TovBaseTestModeControls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIClasses.h"
#include "framework/FrameworkClasses.h"
#include "framework/testmode/TovBaseTestModeButton.h"
#include "framework/testmode/TovBaseTestModeTierSelector.h"
#include "tests/testing/WorldFixture.h"

using namespace Tov::Base::TestMode;
using namespace Tov::Base::TestMode::Services;
using engine::Vector2;

namespace {

class ControlsTest : public WorldTest {
protected:
    // The order matters: the classes are registered before the template is instantiated, and the
    // rectangles are read only after sixty frames, when the layout has settled. Reported tiers are
    // collected in a vector, so a test can tell no report from a late or a doubled one.
    ControlsTest() {
        engine::RegisterUIClasses();
        RegisterFrameworkClasses();
        engine::GameObject* go = engine::Templates::Instantiate(TovBaseTestModeControls::ResourceName);
        controls = go->GetComponent<TovBaseTestModeControls>();
        controls->Initialize();
        controls->EnableControls();
        Step(60);  // shown, and every rectangle laid out
        A = controls->GetComponent<engine::RectTransform>()->rect();
        C = controls->contentTransform.Get()->rect();
        controls->OnTierSelected.Add(controls, "test",
                                     [this](TovBaseTestModeTierType t) { reported.push_back(t); });
    }
    TovBaseTestModeTierSelector* Selector() const { return controls->tierSelector.Get(); }
    // Gives null for a tier without a configured button. The tests press the result straight away,
    // so they may ask only for configured tiers.
    TovBaseTestModeButton* TierButton(TovBaseTestModeTierType tier) const {
        for (auto& c : Selector()->tierButtonConfigs)
            if (c.TierType() == tier)
                return c.Button();
        return nullptr;
    }

    TovBaseTestModeControls* controls = nullptr;
    engine::Rect A, C;
    std::vector<TovBaseTestModeTierType> reported;
};

// Points are functions of A and C because those sizes are known only once the fixture has laid out
// the panel; lambdas without captures convert to these plain function pointers.
struct Drop {
    const char* name;
    // The drop point, from the area's and the panel's sizes.
    Vector2 (*at)(const engine::Rect& A, const engine::Rect& C);
    // Whether the panel stands on its side when dropped, handed on to RestingPlaceFor.
    bool turned;
    Vector2 (*expected)(const engine::Rect& A, const engine::Rect& C);
    float rotationZ;
};

void PrintTo(const Drop& d, std::ostream* os) {
    *os << d.name;
}

class ControlsDropTable : public ControlsTest, public ::testing::WithParamInterface<Drop> {};

TEST_P(ControlsDropTable, SnapsToTheNearestEdge) {
    const Drop& d = GetParam();
    // The panel must fit along the top edge, or no x would keep it wholly inside.
    ASSERT_GT(A.width, C.width);
    const auto place = controls->RestingPlaceFor(d.at(A, C), d.turned);
    const Vector2 expected = d.expected(A, C);
    EXPECT_FLOAT_EQ(place.position.x, expected.x);
    EXPECT_FLOAT_EQ(place.position.y, expected.y);
    EXPECT_FLOAT_EQ(place.rotationZ, d.rotationZ);
}

// On a side the panel is turned by 90 degrees, so its width runs along the edge and y is held
// between C.width / 2 - A.height and -C.width / 2. With an area 600 high and a panel 200 wide that
// is -500 to -100: a drop at -1800 rests at -500, one at -50 at -100. The last row shows what
// turned changes: though only 10 units from the right edge, the panel goes to the top, half its
// width in from the corner.
INSTANTIATE_TEST_SUITE_P(
    Drops, ControlsDropTable,
    ::testing::Values(Drop{"NearTheLeftEdge", [](auto& A, auto&) { return Vector2(A.xMin() + 30, -300); },
                           false, [](auto& A, auto&) { return Vector2(A.xMin(), -300); }, 90},
                      Drop{"NearTheRightEdge", [](auto& A, auto&) { return Vector2(A.xMax() - 30, -300); },
                           false, [](auto& A, auto&) { return Vector2(A.xMax(), -300); }, -90},
                      Drop{"NearTheTop", [](auto&, auto&) { return Vector2(50, -10); }, false,
                           [](auto&, auto&) { return Vector2(50, 0); }, 0},
                      Drop{"BelowTheAreaOnASide",
                           [](auto& A, auto&) { return Vector2(A.xMin() + 5, -3 * A.height); }, false,
                           [](auto& A, auto& C) { return Vector2(A.xMin(), C.width / 2 - A.height); }, 90},
                      Drop{"HighOnASide", [](auto& A, auto&) { return Vector2(A.xMin() + 5, -50); }, false,
                           [](auto& A, auto& C) { return Vector2(A.xMin(), -C.width / 2); }, 90},
                      Drop{"TurnedNearTheTopCorner",
                           [](auto& A, auto&) { return Vector2(A.xMax() - 10, -100); }, true,
                           [](auto& A, auto& C) { return Vector2(A.xMax() - C.width / 2, 0); }, 0}),
    [](const ::testing::TestParamInfo<Drop>& info) { return std::string(info.param.name); });

TEST_F(ControlsTest, AMoveTakesAtLeastTwoSecondsAndOneSecondPer500Units) {
    engine::RectTransform* content = controls->contentTransform.Get();
    // From the origin the target itself gives the distance: 10 units would take 0.02 s and are
    // raised to 2 s, 1500 take 3 s, and (900, -1200) is 1500 units long as well, so the straight
    // line counts and not the single axes.
    content->SetAnchoredPosition(Vector2(0, 0));
    EXPECT_FLOAT_EQ(controls->CalculateMovementTime(Vector2(10, 0)), 2.0f);
    EXPECT_FLOAT_EQ(controls->CalculateMovementTime(Vector2(0, -1500)), 3.0f);
    EXPECT_FLOAT_EQ(controls->CalculateMovementTime(Vector2(900, -1200)), 3.0f);
}

// Follows one drag through its states: the panel moves with the finger, the drop fixes the target
// at once, and the panel then travels there over the following frames.
TEST_F(ControlsTest, ADragMovesThePanelWithTheFingerAndTheDropSnapsItElastically) {
    TovBaseTestModeButton* toggle = controls->modeToggle.Get();
    engine::RectTransform* content = controls->contentTransform.Get();
    const Vector2 start = content->anchoredPosition();
    engine::PointerEventData data;
    data.pressPosition = Vector2(400, 730);
    data.position = data.pressPosition;
    toggle->OnBeginDrag(data);
    EXPECT_TRUE(toggle->IsDragged());
    data.position = Vector2(60, 400);
    toggle->OnDrag(data);
    const Vector2 moved = content->anchoredPosition();
    // The finger went 340 to the left; asking for just over 100 units leaves the exact ratio of
    // screen to panel units open.
    EXPECT_LT(moved.x, start.x - 100);
    // A click while dragged is no click.
    int clicks = 0;
    controls->OnClickTestModeToggle.Add(controls, "count", [&] { clicks++; });
    toggle->Press();
    EXPECT_EQ(clicks, 0);
    toggle->OnEndDrag(data);
    EXPECT_FALSE(toggle->IsDragged());
    // The resting place is already decided when OnEndDrag returns, while the panel is still where
    // the finger left it.
    EXPECT_FLOAT_EQ(controls->LastContentRotation().z, 90.0f);
    EXPECT_FLOAT_EQ(controls->LastContentPosition().x, A.xMin());
    Step(10);
    EXPECT_NE(content->anchoredPosition().x, A.xMin());  // still on its way
    // The movement time depends on where the panel is now, so it is asked for here; the extra half
    // second lets the movement finish.
    world.StepSeconds(controls->CalculateMovementTime(controls->LastContentPosition()) + 0.5f, 0.02f);
    EXPECT_NEAR(content->anchoredPosition().x, A.xMin(), 0.5f);
    // The same call that was ignored during the drag counts again, so the drag state has been
    // cleared.
    toggle->Press();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, ChoosingAnotherTierShowsItAtOnceAndReportsItAfterTheFold) {
    TovBaseTestModeButton* selected = Selector()->tierSelectedButton.Get();
    selected->Press();
    EXPECT_TRUE(Selector()->AreTiersVisible());
    // Folded tier buttons ignore clicks, so the press has to wait for the unfolding.
    world.StepSeconds(2.0f, 0.01f);  // unfolded
    TierButton(TovBaseTestModeTierType::Staging)->Press();
    EXPECT_EQ(Selector()->SelectedTierType(), TovBaseTestModeTierType::Staging);
    EXPECT_EQ(selected->GetConfig().ButtonText(), "Tier:\nStaging");
    // Fold: 0.15 s first gap, 0.15 s between the three buttons, 0.15 s after the last.
    world.StepSeconds(0.55f, 0.01f);
    // The gaps add up to 0.15 + 2 * 0.15 + 0.15 = 0.6 s. At 0.55 s the report is still due; the
    // next 0.1 s carries the time past it.
    EXPECT_TRUE(reported.empty());
    world.StepSeconds(0.1f, 0.01f);
    EXPECT_EQ(reported, std::vector<TovBaseTestModeTierType>{TovBaseTestModeTierType::Staging});
}

// Production is the tier selected from the start, so pressing it changes nothing and must not be
// reported, even after the fold is over.
TEST_F(ControlsTest, ClickingTheSelectedTierOnlyFolds) {
    Selector()->tierSelectedButton.Get()->Press();
    world.StepSeconds(2.0f, 0.01f);
    TierButton(TovBaseTestModeTierType::Production)->Press();
    EXPECT_FALSE(Selector()->AreTiersVisible());
    world.StepSeconds(2.0f, 0.01f);
    EXPECT_TRUE(reported.empty());
    // Folded tier buttons ignore clicks.
    TierButton(TovBaseTestModeTierType::Preview)->Press();
    world.StepSeconds(2.0f, 0.01f);
    EXPECT_TRUE(reported.empty());
}

TEST_F(ControlsTest, ShowingTheStateAppliesTheToggleLookAndTheTier) {
    TovBaseTestModeData data;
    static_cast<ITovBaseTestModeDataSetter&>(data).SetIsTestModeEnabled(true);
    static_cast<ITovBaseTestModeDataSetter&>(data).SetTestModeTierType(TovBaseTestModeTierType::Preview);
    // One call has to bring the toggle's text and the tier selector in line with the data.
    controls->DisplayTestMode(data);
    EXPECT_EQ(controls->modeToggle.Get()->GetConfig().ButtonText(), "Test Mode\nON");
    EXPECT_EQ(Selector()->tierSelectedButton.Get()->GetConfig().ButtonText(), "Tier:\nPreview");
    EXPECT_EQ(controls->ShownTier(), TovBaseTestModeTierType::Preview);
}

TEST_F(ControlsTest, TheConsoleMovesAPanelAtTheTopBelowItAndBackWhenItCloses) {
    engine::RectTransform* content = controls->contentTransform.Get();
    // The console makes the panel move only if it would cover it, so this has to hold for the rest
    // of the test to mean anything.
    EXPECT_TRUE(controls->IsContentCoveredByConsole());  // resting at the top
    controls->HandleOnConsoleToggled(true);
    EXPECT_TRUE(controls->HasConsoleMovedContent());
    world.StepSeconds(4.0f, 0.02f);
    const Vector2 below = content->anchoredPosition();
    // Either side will do, hence the absolute value.
    EXPECT_NEAR(std::fabs(below.x), A.xMax(), 0.5f);
    // The console reaches A.height / ConsoleHeightFactor down from the top, and the panel stands
    // on its side below it, so its centre lies half its width lower still. With a height of 600, a
    // factor of 2 and a width of 200 that is -300 - 100 = -400 or less.
    EXPECT_LE(below.y, -A.height / TovBaseTestModeControls::ConsoleHeightFactor - C.width / 2 + 0.5f);
    controls->HandleOnConsoleToggled(false);
    world.StepSeconds(4.0f, 0.02f);
    EXPECT_NEAR(content->anchoredPosition().x, controls->LastContentPosition().x, 0.5f);
    // Back at the top edge, where it rested before the console opened.
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 0.5f);
}

TEST_F(ControlsTest, ATapOnTheToggleIsAClick) {
    int clicks = 0;
    controls->OnClickTestModeToggle.Add(controls, "count", [&] { clicks++; });
    TovBaseTestModeButton* toggle = controls->modeToggle.Get();
    const engine::Vector3 p = toggle->transform()->position();
    // Goes through the real input path instead of calling Press(). Press and release each get a
    // frame of their own, so that both are seen.
    engine::InputInjector::PressFinger(0, Vector2(p.x, p.y));
    Step();
    engine::InputInjector::ReleaseFinger(0, Vector2(p.x, p.y));
    Step();
    // The folded tier buttons (scaled to nothing) above it take no touch.
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, HidingAnimatesOutThenDeactivates) {
    controls->DisableControls(false);
    Step(5);
    // Still active after five frames, since an object switched off at once could not show its
    // animation.
    EXPECT_TRUE(controls->gameObject()->activeSelf());
    world.StepSeconds(0.3f, 0.02f);
    EXPECT_FALSE(controls->gameObject()->activeSelf());
}

}  // namespace
