/*
 * Steps a PatchTester frame by frame and checks its countdown, state and switch count, then looks
 * at two smaller road components. Tests that need the tester to stay alive set the platform to
 * Editor before creating it, because elsewhere it is gone within two steps. The platform is set
 * through a static call and outlives the test, so the fixture's destructor puts Desktop back.
 */
#include "game/road/PatchTester.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/InputClasses.h"
#include "engine/input/InputInjector.h"
#include "game/GameClasses.h"
#include "game/flow/TovikBusLoader.h"
#include "game/road/EntryMarker.h"
#include "game/road/PatchConnectionPiece.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/ToolkitClasses.h"

using namespace engine;

namespace {

class PatchTesterTest : public WorldTest {
protected:
    PatchTesterTest() {
        RegisterInputClasses();
        toolkit::RegisterToolkitClasses();
        RegisterGameClasses();
        Debug::ClearCapture();
    }
    ~PatchTesterTest() override { Application::SetPlatform(Application::Platform::Desktop); }
    PatchTester* Make(bool execute) {
        GameObject* go = GameObject::Create("Tester");
        auto* t = go->AddComponent<PatchTester>();
        t->execute = execute;
        return t;
    }
    static bool Logged(const std::string& text) {
        for (const LogEntry& e : Debug::Captured())
            if (e.message.find(text) != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(PatchTesterTest, OutsideTheEditorTheDriverRemovesItself) {
    PatchTester* t = Make(true);
    // Taken before stepping, so that it can report the component as gone; the raw pointer may not
    // be used after its removal.
    Ref<PatchTester> ref(t);
    Step(2);
    EXPECT_FALSE(ref);
}

TEST_F(PatchTesterTest, WithExecuteClearTheCountdownRunsOnAndNothingHappens) {
    Application::SetPlatform(Application::Platform::Editor);
    PatchTester* t = Make(false);
    // 200 frames outlast the 180 before the first action. Had it run, the countdown would have
    // been reloaded with 40 and would stand at 20 here instead of below zero.
    Step(200);
    EXPECT_LT(t->countDownTime, 0);
    EXPECT_EQ(t->switchCount, 0);
    EXPECT_EQ(t->state, PatchTester::State::BusStop);
}

TEST_F(PatchTesterTest, StepsWithoutARoadOrSituationWaitFortyFramesAndGoOn) {
    Application::SetPlatform(Application::Platform::Editor);
    PatchTester* t = Make(true);
    Step(180);  // the first step, a switch, on the 180th frame: no waiting patch here
    EXPECT_EQ(t->state, PatchTester::State::Switch);
    EXPECT_EQ(t->countDownTime, 40);
    // From here a step follows every 40 frames, so the states change on frames 180, 220 and 260
    // and come back to BusStop.
    Step(40);  // zebra: no current patch
    EXPECT_EQ(t->state, PatchTester::State::Zebra);
    EXPECT_EQ(t->countDownTime, 40);
    Step(40);
    EXPECT_EQ(t->state, PatchTester::State::BusStop);
}

TEST_F(PatchTesterTest, ASwitchWithKHeldLoadsTheRefuellingGame) {
    Application::SetPlatform(Application::Platform::Editor);
    PatchTester* t = Make(true);
    int loads = 0;
    TovikBusLoader::onLoad.Add(&loads, "count", [&loads](bool) { ++loads; });
    // Pressed before stepping, so the key is already down when the switch step comes on frame 180.
    InputInjector::Key(KeyCode::K, true);
    Step(180);
    EXPECT_EQ(t->state, PatchTester::State::Switch);
    // The state moves on as usual, but the load takes the place of a counted switch.
    EXPECT_EQ(t->switchCount, 0);
    EXPECT_EQ(loads, 1);
    // The handler holds a reference to a local of this test, so it must leave the static event
    // before the test returns.
    TovikBusLoader::onLoad.Remove(&loads, "count");
}

TEST_F(PatchTesterTest, APlacedConnectionPieceStaysFreeAndNoneIsSupplied) {
    GameObject* go = GameObject::Create("Connector");
    go->transform()->SetPosition(Vector3(3, 0, 3));
    auto* piece = go->AddComponent<PatchConnectionPiece>();
    Step(5);
    ASSERT_EQ(PatchConnectionPiece::availablePieces.size(), 1u);
    EXPECT_EQ(PatchConnectionPiece::availablePieces[0], piece);
    // A piece being in the list does not mean that the getter hands it out.
    EXPECT_EQ(PatchConnectionPiece::GetAvailablePiece(), nullptr);
    EXPECT_FALSE(piece->IsActivated());
    EXPECT_EQ(go->transform()->position(), Vector3(3, 0, 3));
}

TEST_F(PatchTesterTest, PropSettingsRemoveThemselvesAtOnce) {
    GameObject* go = GameObject::Create("Prop");
    go->AddComponent<PropSettings>();
    Step();
    EXPECT_EQ(go->GetComponent<PropSettings>(), nullptr);
}

}  // namespace
