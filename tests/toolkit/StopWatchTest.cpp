/*
 * Tests a stopwatch that starts on construction and follows real time, whatever the game's time
 * scale is.
 */
#include "toolkit/StopWatch.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "tests/testing/WorldFixture.h"

namespace {

class StopWatchTest : public WorldTest {};

TEST_F(StopWatchTest, CountsRealTimeWhileTheGameIsPaused) {
    world.StepFrames(3, 0.1f);
    engine::Time::SetTimeScale(0.0f);
    StopWatch watch;
    float gameTime = engine::Time::time();
    world.StepFrames(10, 0.25f);
    // Ten frames of 0.25 s count in full at time scale 0.
    EXPECT_NEAR(watch.GetTime(), 2.5f, 1e-4f);
    EXPECT_EQ(engine::Time::time(), gameTime);

    watch.Reset();
    EXPECT_NEAR(watch.GetTime(), 0.0f, 1e-6f);
    engine::Time::SetTimeScale(2.0f);
    world.StepFrames(4, 0.125f);
    // At scale 2 the result is still 4 * 0.125 = 0.5, not 1.
    EXPECT_NEAR(watch.GetTime(), 0.5f, 1e-4f);
}

}  // namespace
