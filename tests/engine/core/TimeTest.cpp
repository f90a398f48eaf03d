/*
 * Checks how the engine clock turns frame times into game time, real time and fixed steps. Each
 * test drives the fixture's world with chosen frame lengths and then reads the static clock, so a
 * scale must be set before the frames it should affect. A counting behaviour records what the
 * clock reports from inside a fixed step, which differs from what it reports between frames.
 */
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "tests/testing/WorldFixture.h"

using namespace engine;

namespace {

struct FixedCounter : Behaviour {
    int steps = 0;
    float seenDelta = 0;
    float seenTime = 0;
    void FixedUpdate() override {
        steps++;
        seenDelta = Time::deltaTime();
        seenTime = Time::time();
    }
};

struct FixedCase {
    const char* name;
    std::vector<float> frames;  // dt of each frame
    float timeScale;
    int expectedSteps;
};

class FixedStepTest : public WorldTest, public ::testing::WithParamInterface<FixedCase> {};

TEST_P(FixedStepTest, RunsTheRightNumberOfFixedSteps) {
    const FixedCase& c = GetParam();
    auto* counter = GameObject::Create("C")->AddComponent<FixedCounter>();
    Time::SetTimeScale(c.timeScale);
    for (float dt : c.frames) world.Step(dt);
    EXPECT_EQ(counter->steps, c.expectedSteps);
}

// Steps are 0.02 s of scaled time, and what is left over carries into the next frame: 0.05 gives 2
// steps with 0.01 left, then 0.06 gives 3, so 5 in all. The cap limits a frame before it is
// divided: 0.3333 / 0.02 gives 16, and two such frames hold 0.6667 s, which gives 33 rather than
// 32 because the remainder survives the cap.
INSTANTIATE_TEST_SUITE_P(Frames, FixedStepTest,
                         ::testing::Values(FixedCase{"OnePerFrame", {0.02f, 0.02f, 0.02f}, 1, 3},
                                           FixedCase{"HalfSteps", {0.01f, 0.01f, 0.01f, 0.01f}, 1, 2},
                                           FixedCase{"CarriesRemainder", {0.05f, 0.05f}, 1, 5},
                                           FixedCase{"SixtyHertz", std::vector<float>(60, 1.0f / 60.0f), 1,
                                                     50},
                                           // A long frame runs at most maximumDeltaTime (0.3333 s) of steps.
                                           FixedCase{"LongFrameIsCapped", {1.0f}, 1, 16},
                                           FixedCase{"LongFramesEachCapped", {5.0f, 5.0f}, 1, 33},
                                           FixedCase{"Paused", {0.02f, 0.02f}, 0, 0},
                                           FixedCase{"DoubleSpeed", {0.02f, 0.02f}, 2, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

class TimeTest : public WorldTest {};

TEST_F(TimeTest, GameTimeFollowsScaledFramesAndRealTimeUnscaled) {
    Step(10, 0.1f);
    EXPECT_NEAR(Time::time(), 1.0f, 1e-5f);
    Time::SetTimeScale(0.5f);
    world.Step(1.0f);  // a long frame still advances game time fully
    // 1.0 s from the first ten frames plus 1.0 * 0.5 from the scaled one.
    EXPECT_NEAR(Time::time(), 1.5f, 1e-5f);
    EXPECT_NEAR(Time::deltaTime(), 0.5f, 1e-6f);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0f, 1e-6f);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 2.0f, 1e-5f);
    EXPECT_EQ(Time::frameCount(), 11);
}

TEST_F(TimeTest, InsideFixedUpdateDeltaIsTheFixedStep) {
    auto* counter = GameObject::Create("C")->AddComponent<FixedCounter>();
    Step(3, 0.05f);
    EXPECT_FLOAT_EQ(counter->seenDelta, 0.02f);
    // Three 0.05 s frames make 7 steps, so the last one sees 0.14 and not the frame's 0.15.
    EXPECT_NEAR(counter->seenTime, counter->steps * 0.02f, 1e-5f)
        << "Time::time reads fixedTime in a fixed step";
    EXPECT_NEAR(Time::deltaTime(), 0.05f, 1e-6f);
}

TEST_F(TimeTest, BadFrameTimesAndScalesAreIgnored) {
    // A NaN that got into the running total would stay there, so the total must still be exactly
    // zero.
    world.Step(-1.0f);
    world.Step(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Time::time(), 0.0f);
    Time::SetTimeScale(-2.0f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    Time::SetFixedDeltaTime(0.0f);
    EXPECT_EQ(Time::fixedDeltaTime(), 0.02f);
}

TEST_F(TimeTest, ANewWorldStartsAtZero) {
    Step(5);
    Time::SetTimeScale(3);
    // The fixture's world is still alive here; the clock reads the newly built one.
    World* w = new World();
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Time::time(), 0.0f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    delete w;
}

}  // namespace
