/*
 * Checks that the builder returns a complete face: player, clips, eyes and mouth wired together
 * and ready to run. One test looks up the clips by the names that the face derives from its state,
 * the other runs a mood change and watches the mouth move.
 */
#include "content/scenery/BusFaceBuilder.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/scenery/BusEyes.h"
#include "game/scenery/BusFace.h"
#include "game/scenery/SceneryClasses.h"
#include "tests/testing/WorldFixture.h"

using namespace engine;

namespace {

class BusFaceBuilderTest : public WorldTest {
protected:
    BusFaceBuilderTest() {
        RegisterSceneryClasses();
        // Drops earlier log entries, so that the error count below covers this test alone.
        Debug::ClearCapture();
    }
};

TEST_F(BusFaceBuilderTest, EveryMoodHasItsClipsAndTheFaceStartsIdle) {
    GameObject* bus = GameObject::Create("Bus");
    content::BusFaceParts parts = content::BuildBusFace(bus->transform());
    Step();
    ASSERT_NE(parts.face, nullptr);
    EXPECT_EQ(parts.face->State(), BusState::idle);
    for (BusState s : {BusState::idle, BusState::happy, BusState::itch, BusState::sad, BusState::thirsty}) {
        const std::string& n = BusStateName(s);
        for (const std::string& clip : {n, n + "_in", n + "_out"})
            EXPECT_NE(parts.animation->GetClip(clip), nullptr) << clip;
    }
    EXPECT_NE(parts.animation->GetClip("show"), nullptr);
    EXPECT_TRUE(parts.eyes->forehead);
    EXPECT_EQ(parts.eyes->rightPupilla.size(), 1u);
    EXPECT_EQ(parts.eyes->leftPupilla.size(), 1u);
}

TEST_F(BusFaceBuilderTest, AMoodChangeAnimatesTheMouthWithoutErrors) {
    // The face must also work without a parent.
    content::BusFaceParts parts = content::BuildBusFace(nullptr);
    Step();
    const Vector3 before = parts.mouth->localScale();
    parts.face->StartAnimation(BusState::happy);
    // 60 frames are 1.2 s. The clip is \"happy\" by then only if idle_out and happy_in have both
    // finished, so longer transitions in the builder would break this check.
    Step(60);
    EXPECT_EQ(parts.animation->clip()->name(), "happy");
    EXPECT_GT(parts.mouth->localScale().x, before.x);
    EXPECT_EQ(Debug::Count(LogType::Error), 0);
}

}  // namespace
