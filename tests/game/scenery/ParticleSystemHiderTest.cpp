/*
 * Steps a small world and checks that a particle system's enableEmission flag follows whether a
 * camera can see its object. The effect is moved from in front of the camera to behind it and
 * back, and the flag is read two steps after a move, once the change of visibility has reached it.
 */
#include "game/scenery/ParticleSystemHider.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/GameClasses.h"
#include "tests/testing/WorldFixture.h"

using namespace engine;

namespace {

class ParticleSystemHiderTest : public WorldTest {
protected:
    ParticleSystemHiderTest() { RegisterGameClasses(); }
};

TEST_F(ParticleSystemHiderTest, EmitsOnlyWhileACameraSeesIt) {
    GameObject* cam = GameObject::Create("Camera");
    cam->AddComponent<Camera>();
    cam->transform()->SetPosition(Vector3(0, 0, -10));
    GameObject* fx = GameObject::Create("Smoke");
    auto* ps = fx->AddComponent<ParticleSystem>();
    auto* hider = fx->AddComponent<ParticleSystemHider>();
    // The test adds no mesh renderer itself; after this first step the object has one, and the
    // hider has found its particle system.
    Step();
    EXPECT_EQ(hider->ownParticleSystem.Get(), ps);
    EXPECT_NE(fx->GetComponent<MeshRenderer>(), nullptr) << "for the visibility reports";
    Step(2);
    EXPECT_TRUE(ps->enableEmission) << "in front of the camera";
    fx->transform()->SetPosition(Vector3(0, 0, -50));  // behind it
    Step(2);
    EXPECT_FALSE(ps->enableEmission);
    fx->transform()->SetPosition(Vector3(0, 0, 0));
    Step(2);
    EXPECT_TRUE(ps->enableEmission);
}

TEST_F(ParticleSystemHiderTest, StartsSilentWhenNoCameraLooks) {
    // No camera exists in this world, so nothing can report the object as visible.
    GameObject* fx = GameObject::Create("Smoke");
    auto* ps = fx->AddComponent<ParticleSystem>();
    fx->AddComponent<ParticleSystemHider>();
    Step(3);
    EXPECT_FALSE(ps->enableEmission);
}

}  // namespace
