/*
 * Checks how the brushes spin, how their washing time adds up and how a swipe turns into spin. A
 * handle passes pointer movement to its brush, a spinning brush counts as washing for part of its
 * run, and the manager adds up the time during which at least one brush washes until the step is
 * complete. SetUp finishes the three earlier steps first, because the brushes belong to the
 * fourth.
 */
#include "minigames/washing/Brush.h"

#include <gtest/gtest.h>

#include "minigames/washing/BrushController.h"
#include "engine/input/InputInjector.h"
#include "minigames/washing/BrushesManager.h"
#include "tests/minigames/washing/WashingSceneFixture.h"

namespace {

class BrushTest : public WashingSceneTest {
protected:
    void SetUp() override {
        Load();
        for (int i = 0; i < 3; ++i) FinishStep(i);
        brushes = dynamic_cast<BrushesManager*>(StepAt(3));
        ASSERT_NE(brushes, nullptr);
        ASSERT_EQ(brushes->controllers.size(), 2u);
        left = brushes->controllers[0]->brush.Get();
        right = brushes->controllers[1]->brush.Get();
    }
    BrushesManager* brushes = nullptr;
    Brush* left = nullptr;
    Brush* right = nullptr;
};

TEST_F(BrushTest, SpinIsCappedAtAThousandEitherWayAndSlowsToRestAtZero) {
    // (spin, speed after it)
    const std::pair<float, float> table[] = {{1500, 1000}, {-2500, -1000}, {700, 700}, {-300, -300}};
    // Each entry reverses the direction of the one before, and the old speed is not carried over:
    // 700 after -1000 gives 700, not -300.
    for (const auto& [spin, speed] : table) {
        left->Spin(spin);
        EXPECT_EQ(left->currentSpeed, speed) << spin;
    }
    left->Spin(1000);
    Seconds(1.0f);
    // 1000 - 500 * 1 s = 500. The tolerance of 10 allows for 0.02 seconds of frame rounding.
    EXPECT_NEAR(left->currentSpeed, 500.0f, 10.0f) << "500 degrees per second lost every second";
    // 2.2 seconds in all, past the 2 seconds needed to stop. Without a stop at zero the speed
    // would be about -100 here.
    Seconds(1.2f);
    EXPECT_EQ(left->currentSpeed, 0.0f) << "rests at 0, never spins back";
    EXPECT_FALSE(left->spinning);
    left->Spin(0);
    Step();
    EXPECT_EQ(left->currentSpeed, 0.0f);
}

TEST_F(BrushTest, FiveSecondsOfWashingOverManyFlicksCompleteTheStepCountingOverlapOnce) {
    EXPECT_TRUE(brushes->controllers[0]->GetComponent<engine::Collider>()->enabled());
    left->Spin(1000);  // washes about a second
    EXPECT_TRUE(brushes->washing);
    EXPECT_EQ(bus->GetState(), BusState::itch);
    Seconds(0.5f);
    right->Spin(1000);  // together for half a second
    EXPECT_EQ(brushes->controllersWashing, 2);
    // The left brush washes from about 0 to 1 s and the right from 0.5 to 1.5 s, so both are done
    // by 2.1 s. Adding the two separately would give 2 seconds instead of 1.5.
    Seconds(1.6f);
    EXPECT_EQ(brushes->controllersWashing, 0);
    EXPECT_FALSE(brushes->washing);
    EXPECT_NEAR(brushes->washingTimeSpent, 1.5f, 0.05f) << "from 0 to 1.5 s, the overlap once";
    EXPECT_FALSE(brushes->completed);
    // Four more flicks of about a second each would bring 1.5 to 5.5, so the limit of 5 falls
    // within the last one and the count stops there.
    for (int i = 0; i < 4; ++i) {
        left->Spin(1000);
        Seconds(1.1f);
    }
    EXPECT_TRUE(brushes->completed);
    EXPECT_NEAR(brushes->washingTimeSpent, 5.0f, 0.05f);
    EXPECT_FALSE(brushes->controllers[0]->GetComponent<engine::Collider>()->enabled());
    EXPECT_TRUE(brushes->IsInvoking("MoveToNextStep"));
}

TEST_F(BrushTest, ASidewaysSwipeOverTheHandleSpinsItsBrush) {
    BrushController* handle = brushes->controllers[0].Get();
    handle->gameObject()->SendMessage("OnTouch", Touch(0));
    // The first move only sets a known position; the step between the moves makes the second count
    // as 15 pixels in its own frame.
    engine::InputInjector::MouseMove(engine::Vector2(100, 100));
    Step();
    engine::InputInjector::MouseMove(engine::Vector2(115, 100));  // Mouse X 1.5
    Step();
    handle->gameObject()->SendMessage("OnTouchMove", Touch(0));
    // A movement of 1.5 to the right gives -750, which is -500 per unit.
    EXPECT_NEAR(left->currentSpeed, -750.0f, 1.0f);
    handle->gameObject()->SendMessage("OnTouchMove", Touch(1));
    EXPECT_NEAR(left->currentSpeed, -750.0f, 1.0f) << "another finger";
    handle->gameObject()->SendMessage("OnTouchReleaseAnywhere", Touch(0));
    // The same 1.5 is applied once more: -750 - 750 = -1500, held at -1000.
    EXPECT_NEAR(left->currentSpeed, -1000.0f, 1.0f) << "the release adds the last movement, capped";
    EXPECT_EQ(handle->fingerid, -1);
}

}  // namespace
