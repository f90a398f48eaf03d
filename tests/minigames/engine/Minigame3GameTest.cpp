/*
 * Plays the engine repair scene from loading to the change to the road. Load sets the static
 * reload flag, opens the scene and finds the game object; the tests then stand in for the player
 * by calling OnTriggerEnter or sending touch messages directly, and let time pass with Seconds.
 * Results are read from partsnum, component states and captured log lines. The order is fixed: a
 * part enters its place, the snap runs, the count drops, and at zero the ending is scheduled.
 */
#include "minigames/engine/Minigame3Game.h"

#include <gtest/gtest.h>

#include <cmath>

#include "content/Build.h"
#include "content/minigames/EngineScene.h"
#include "engine/animation/Animation.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleEmitter.h"
#include "minigames/engine/BusTrunk.h"
#include "minigames/engine/EnginePart.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/drag/PhysDrag.h"
#include "toolkit/loader/LoaderSplash.h"

namespace {

class EngineSceneTest : public WorldTest {
protected:
    void Load(bool firstOpening) {
        engine::Application::SetPlatform(engine::Application::Platform::Desktop);
        // The flag is static and outlives a scene, so it is set for both kinds of opening before
        // the scene loads.
        Minigame3Game::reload = firstOpening;
        content::RegisterBuild();
        engine::SceneManager::LoadScene(content::EngineScene::kName);
        Step(4);
        game = engine::FindObjectOfType<Minigame3Game>();
        ASSERT_NE(game, nullptr);
    }
    // Rounds to whole frames; plain truncation could lose a frame when the quotient falls just
    // below a whole number.
    void Seconds(float s) { Step(static_cast<int>(std::lround(s / kFrameDt))); }
    EnginePart* Part(const char* name) const { return engine::GameObject::Find(name)->GetComponent<EnginePart>(); }
    // A part and its place are tied by name alone: the place is called the prefix plus the part's
    // name.
    engine::Collider* Place(const std::string& name) const {
        return engine::GameObject::Find(EnginePart::kPlacePrefix + name)->GetComponent<engine::Collider>();
    }
    // Counts messages that contain the text, whatever their severity; a message holding it twice
    // counts once.
    int Count(const char* text) const {
        int n = 0;
        for (const auto& e : engine::Debug::Captured())
            if (e.message.find(text) != std::string::npos)
                ++n;
        return n;
    }

    Minigame3Game* game = nullptr;
};

TEST_F(EngineSceneTest, TheFirstOpeningSetsPhysicsAndLoadsTheSceneOnceMore) {
    Load(true);
    EXPECT_EQ(Count("loading the scene again"), 1);
    EXPECT_EQ(Count("Engine repair starts: 3 parts"), 1) << "only the reloaded scene plays";
    EXPECT_FALSE(Minigame3Game::reload);
    EXPECT_FLOAT_EQ(engine::Physics::defaultContactOffset(), Minigame3Game::kContactOffset);
    const int layer = engine::LayerMask::NameToLayer(Minigame3Game::kPartLayer);
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(layer, layer)) << "parts pass through each other";
    EXPECT_EQ(game->partsnum, 3);
    // Opens the scene again with the flag now false, so the count of reloads has to stay at 1.
    engine::SceneManager::LoadScene(content::EngineScene::kName);
    Step(3);
    EXPECT_EQ(Count("loading the scene again"), 1) << "not on later openings";
}

TEST_F(EngineSceneTest, APartSnapsIntoItsOwnPlaceOnceAndIgnoresOthers) {
    Load(false);
    EnginePart* piston = Part("piston");
    piston->OnTriggerEnter(Place("battery"));
    EXPECT_TRUE(piston->GetComponent<engine::Collider>()->enabled()) << "another part's place";
    piston->OnTriggerEnter(Place("piston"));
    piston->OnTriggerEnter(Place("piston"));  // its collider is off after the first entry
    EXPECT_FALSE(piston->GetComponent<engine::Collider>()->enabled());
    EXPECT_FALSE(Place("piston")->enabled());
    EXPECT_TRUE(piston->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_FALSE(piston->GetComponent<PhysDrag>()->enabled());
    // The snap takes half a second, and the part is counted as placed only at its end; 0.55 s
    // leaves a small margin.
    Seconds(0.55f);
    EXPECT_EQ(game->partsnum, 2);
    EXPECT_LT(engine::Vec3::Distance(piston->transform()->position(), Place("piston")->transform()->position()), 1e-3f);
    EXPECT_EQ(Count("Engine part placed: piston"), 1);
}

TEST_F(EngineSceneTest, TheLastPartClosesTheTrunkAndTheRoadFollowsFourSecondsLater) {
    Load(false);
    BusTrunk* trunk = game->trunk.Get();
    ASSERT_NE(trunk, nullptr);
    EXPECT_NEAR(trunk->State()->normalizedTime(), 0.0f, 1e-4f) << "starts open";
    // The three snaps run side by side, so a single wait covers them all.
    for (const char* name : {"piston", "battery", "filter"}) Part(name)->OnTriggerEnter(Place(name));
    Seconds(0.55f);
    EXPECT_EQ(game->partsnum, 0);
    EXPECT_TRUE(game->particleEmitter->emit);
    EXPECT_TRUE(game->IsInvoking("EndScene"));
    Seconds(1.1f);
    EXPECT_EQ(Count("Engine repaired"), 1);
    Seconds(2.2f);  // 3.85 s after the snap began, 3.35 after the part was in
    EXPECT_FALSE(LoaderSplash::IsLoading());
    // Brings the time since the snap began to 4.65 s, or 4.15 s after the parts were in, just past
    // the four second delay. The check before it, at 3.35 s, shows the road does not load early.
    Seconds(0.8f);
    EXPECT_TRUE(LoaderSplash::IsLoading());
}

TEST_F(EngineSceneTest, AReleasedPartHopsAndPartsAreSizedForTheDragDistance) {
    Load(false);
    EnginePart* battery = Part("battery");
    EXPECT_EQ(battery->transform()->localScale(), battery->scaleOnEngine) << "its outline lies on the drag plane";
    auto* body = battery->GetComponent<engine::Rigidbody>();
    battery->gameObject()->SendMessage("OnTouch", engine::Value());
    EXPECT_TRUE(battery->dragged);
    const float before = body->velocity().y;
    battery->gameObject()->SendMessage("OnTouchReleaseAnywhere", engine::Value());
    EXPECT_FALSE(battery->dragged);
    // A push of size 1 at 45 degrees has an upward share of sin 45 = sqrt(0.5), about 0.707. No
    // step runs between the two readings, so gravity adds nothing to the difference.
    EXPECT_NEAR(body->velocity().y - before, std::sqrt(0.5f), 1e-3f) << "a hop 45 degrees up";
}

}  // namespace
