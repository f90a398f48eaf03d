/*
 * Drives a LevelBar through presses and releases and checks how long it fills, when it stops and
 * how the gas object follows. A release does not stop the bar at once: it leaves a stop pending,
 * and the tests wait past that moment before they look at isFilling. The fixture sets a filling
 * time of 10 s, on which the expected numbers rest.
 */
#include "minigames/refuelling/LevelBar.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "minigames/refuelling/RefuellingClasses.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/ToolkitClasses.h"

namespace {

class LevelBarTest : public WorldTest {
protected:
    LevelBarTest() {
        toolkit::RegisterToolkitClasses();
        RegisterRefuellingClasses();
        engine::GameObject* o = engine::GameObject::Create("LevelBar");
        gas = engine::GameObject::Create("Gas", o->transform());
        // The gas starts flat, with a y scale of 0, and grows to 1 as the bar fills.
        gas->transform()->SetLocalScale(engine::Vector3(1, 0, 1));
        bar = o->AddComponent<LevelBar>();
        bar->timeToFill = 10;
        Step();
    }
    // Rounds to the nearest frame, since a plain cast could lose one to float error.
    void Seconds(float s) { Step(static_cast<int>(std::lround(s / kFrameDt))); }

    LevelBar* bar = nullptr;
    engine::GameObject* gas = nullptr;
};

TEST_F(LevelBarTest, AfterAReleaseTheBarRunsOnForItsShareOfTheTankAtMostHalfASecond) {
    // (seconds held, seconds spent when it has stopped)
    const std::pair<float, float> table[] = {{3.0f, 3.3f}, {8.0f, 8.5f}};
    for (const auto& [held, spent] : table) {
        // Both rows use the same bar, so its state is reset. Of 10 s, 3 s is a share of 0.3 and
        // adds 0.3 s; 8 s would add 0.8 s but is held to 0.5 s.
        bar->timeSpent = 0;
        bar->isFull = false;
        bar->StartFilling();
        Seconds(held);
        bar->StopFilling();
        Seconds(1.0f);
        EXPECT_FALSE(bar->isFilling);
        EXPECT_NEAR(bar->timeSpent, spent, 0.03f) << held;
        EXPECT_EQ(bar->timeDelay, 0.0f);
    }
}

TEST_F(LevelBarTest, APressInTheAfterRunIsCutOffByThePendingStop) {
    bar->StartFilling();
    Seconds(3.0f);
    bar->StopFilling();
    Seconds(0.1f);
    bar->StartFilling();  // the finger is down again
    // The stop is due about 0.3 s after the release, and 0.1 s + 0.3 s goes past it.
    Seconds(0.3f);
    EXPECT_FALSE(bar->isFilling) << "the stop from the first release fired";
    // No stop is pending any more, so this press keeps filling.
    bar->StartFilling();
    Seconds(0.5f);
    EXPECT_TRUE(bar->isFilling);
}

TEST_F(LevelBarTest, FullOnceByFillingTimeAndTheGasReachesTheTop) {
    bar->StartFilling();
    Seconds(10.02f);
    EXPECT_TRUE(bar->IsFull());
    EXPECT_NEAR(gas->transform()->localScale().y, 1.0f, 0.01f);
    // Half the scale of 1, so a shape centred on its origin keeps its lower edge in place while it
    // grows.
    EXPECT_NEAR(gas->transform()->localPosition().y, 0.5f, 0.01f);
    // StopFilling is not called here; the full bar ends the filling by itself.
    Seconds(1.0f);
    EXPECT_FALSE(bar->isFilling);
}

TEST_F(LevelBarTest, NoFillingTimeMeansFullAtOnceWithoutDividingByZero) {
    bar->timeToFill = 0;
    bar->StartFilling();
    Step();
    EXPECT_TRUE(bar->IsFull());
    EXPECT_TRUE(std::isfinite(bar->timeDelay));
    EXPECT_TRUE(std::isfinite(gas->transform()->localScale().y));
    Seconds(0.6f);
    EXPECT_FALSE(bar->isFilling);
}

}  // namespace
