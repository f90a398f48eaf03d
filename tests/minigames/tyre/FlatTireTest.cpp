/*
 * Runs a tyre through a table of clip lengths and push sizes, checking which press reports it full
 * and when the repair is logged. Each press stands for a share of the inflation clip, and the test
 * lets that share play out before pressing again. The full press must be reported at once, while
 * the repair is logged only after its share has played.
 */
#include "minigames/tyre/FlatTire.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "minigames/tyre/TyreClasses.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/ToolkitClasses.h"

namespace {

struct InflateCase {
    std::string name;
    float clipLength;
    // Share of the clip that one press plays: 0.25 of a 2 second clip is 0.5 seconds.
    float airByPush;
    // The press that reaches or passes the end counts as full: with 0.3 the shares add up to 0.3,
    // 0.6, 0.9 and 1.2, so it is the fourth.
    int pressesToFull;
};

class FlatTireTest : public WorldTest, public ::testing::WithParamInterface<InflateCase> {
protected:
    FlatTireTest() {
        toolkit::RegisterToolkitClasses();
        RegisterTyreClasses();
    }
    // Rounds up and adds one frame, so that a wait is not cut short by rounding.
    void Seconds(float s) { Step(static_cast<int>(std::ceil(s / kFrameDt)) + 1); }
};

TEST_P(FlatTireTest, PressesFillTheTyreAndTheFullPressAlwaysRepairsIt) {
    const InflateCase& c = GetParam();
    engine::GameObject* o = engine::GameObject::Create("Scene");
    auto* animation = o->AddComponent<engine::Animation>();
    animation->playAutomatically = false;
    auto clip = engine::AnimationClip::Create(FlatTire::kClip);
    clip->SetLength(c.clipLength);
    animation->AddClip(clip);
    auto* tire = engine::GameObject::Create("Tire")->AddComponent<FlatTire>();
    Step();
    tire->animation = animation;
    for (int press = 1; press <= c.pressesToFull; ++press) {
        const bool full = tire->Inflate(c.airByPush);
        EXPECT_EQ(full, press == c.pressesToFull) << "press " << press;
        // Checked before time moves on, so even the full press must not have logged the repair
        // yet.
        EXPECT_FALSE(engine::Debug::Contains("Tyre repaired")) << "press " << press;
        Seconds(c.clipLength * c.airByPush);
    }
    EXPECT_TRUE(engine::Debug::Contains("Tyre repaired"));
    EXPECT_GE(tire->currentTime, c.clipLength);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, FlatTireTest,
    ::testing::Values(InflateCase{"QuarterFillsInFour", 2.0f, 0.25f, 4}, InflateCase{"ThreeTenthsInFour", 2.0f, 0.3f, 4},
                      // 0.1 + 0.09 in float is 0.18999998: the full press must still finish it.
                      InflateCase{"FloatRoundingShortOfTheLength", 0.19f, 0.1f, 10},
                      InflateCase{"HalvesOfAShortClip", 0.19f, 0.5f, 2}),
    [](const ::testing::TestParamInfo<InflateCase>& info) { return info.param.name; });

}  // namespace
