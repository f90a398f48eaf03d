/*
 * Rubs the sponge over the bus and checks when a foam patch appears, when the foam step ends and
 * how a patch starts to bubble. A rub makes a patch only if the ray hit the bus at a spot without
 * foam, and the 41st patch moves the game on to the next step.
 */
#include "minigames/washing/BubbleManager.h"

#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "minigames/washing/Bubbles.h"
#include "tests/minigames/washing/WashingSceneFixture.h"

namespace {

TEST_F(WashingSceneTest, FoamStepEndsOnThe41stPatchNotThe40th) {
    Load();
    Foam(40);
    auto* foam = dynamic_cast<BubbleManager*>(StepAt(1));
    EXPECT_EQ(foam->foam.size(), 40u);
    EXPECT_EQ(game->currentstep, 1);
    EXPECT_TRUE(foam->spounge->GetComponent<engine::Collider>()->enabled()) << "the sponge is out";
    Rub(foam, GridPoint(40));
    EXPECT_EQ(foam->foam.size(), 41u);
    EXPECT_EQ(game->currentstep, 2) << "the foam step ended";
    // This is another grid point, so the rub is refused because the step is over.
    Rub(foam, GridPoint(45));
    EXPECT_EQ(foam->foam.size(), 41u) << "nothing after the end";
}

TEST_F(WashingSceneTest, RubbingTwiceOnOneSpotOrMissingTheBusMakesNoPatch) {
    Load();
    Foam(1);
    auto* foam = dynamic_cast<BubbleManager*>(StepAt(1));
    ASSERT_EQ(foam->foam.size(), 1u);
    Rub(foam, GridPoint(0) + engine::Vector3(0.1f, 0.1f, 0));  // inside the contact box of the first
    EXPECT_EQ(foam->foam.size(), 1u);
    // The spot is still free of foam, which leaves the ground collider as the reason for refusal.
    Rub(foam, GridPoint(1), engine::GameObject::Find("WashGround")->GetComponent<engine::Collider>());
    EXPECT_EQ(foam->foam.size(), 1u) << "not the bus";
    // A fresh RaycastHit carries no collider, as when a ray misses.
    auto miss = std::make_shared<engine::RaycastHit>();
    foam->spounge->detector->transform()->SetPosition(GridPoint(2));
    foam->AssertSurfaceTouched(engine::Value::FromRecord(miss));
    EXPECT_EQ(foam->foam.size(), 1u) << "the ray hit nothing";
    // Patches move with the bus, and later ones lie in front.
    Rub(foam, GridPoint(3));
    ASSERT_EQ(foam->foam.size(), 2u);
    EXPECT_EQ(foam->foam[1]->transform()->parent(), bus->transform());
    // A smaller z is nearer the viewer here, so the second patch is drawn in front of the first
    // where they overlap.
    EXPECT_LT(foam->foam[1]->transform()->position().z, GridPoint(3).z);
}

TEST_F(WashingSceneTest, APatchPopsUpThenPuffsABubbleEverySecond) {
    Load();
    Foam(1);
    auto* foam = dynamic_cast<BubbleManager*>(StepAt(1));
    Bubbles* patch = foam->foam[0].Get();
    Seconds(0.35f);  // the appear clip
    EXPECT_TRUE(patch->IsInvoking("EmitBubbles"));
    // Emission is scheduled once the appear clip ends, but the first bubble comes a second later,
    // not at once.
    EXPECT_EQ(patch->particleSystem->particleCount(), 0);
    Seconds(1.0f);
    EXPECT_EQ(patch->particleSystem->particleCount(), 1);
}

}  // namespace
