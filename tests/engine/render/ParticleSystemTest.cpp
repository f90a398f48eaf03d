/*
 * Steps particle systems and the simpler emitter through fixed slices of time and checks how many
 * particles live and where they are. Emit adds particles at once without starting the system,
 * while Play lets later world steps emit at the set rate; stepping also moves and ages the live
 * ones. Tests that need exact values shrink the box shape to a point, so that only speed, gravity
 * or the object's position counts. Random values come from shared Random state, so repeatable runs
 * seed it first.
 */
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RenderClasses.h"

namespace engine {
namespace {

// Seconds per step, so 50 steps make one second; the step counts in the tests are chosen from
// this.
constexpr float kDt = 0.02f;

class ParticleSystemTest : public testing::Test {
protected:
    void SetUp() override {
        Debug::SetStderr(false);
        Debug::ClearCapture();
        RegisterRenderClasses();
    }
    ParticleSystem* Make(bool playOnAwake) {
        GameObject* go = GameObject::Create("FX");
        auto* ps = go->AddComponent<ParticleSystem>();
        // Setting this after AddComponent is early enough, because automatic play starts with the
        // first world step.
        ps->playOnAwake = playOnAwake;
        go->AddComponent<ParticleSystemRenderer>();
        return ps;
    }
    World world;
};

TEST_F(ParticleSystemTest, EmittedParticlesDieAfterTheirLifetime) {
    ParticleSystem* ps = Make(false);
    ps->startLifetime = 0.5f;
    ps->startSpeed = 2;
    ps->shape = ParticleSystemShape::Box;
    // A box of no size makes each particle start exactly at the origin.
    ps->shapeBox = Vector3(0);
    ps->Emit(5);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->IsAlive());
    EXPECT_EQ(ps->particleCount(), 5);

    world.StepFrames(10, kDt);  // 0.2 s
    ASSERT_EQ(ps->particleCount(), 5);
    const Particle& p = ps->particles()[0];
    EXPECT_NEAR(p.remainingLifetime, 0.3f, 1e-4f);
    EXPECT_NEAR(p.position.z, 0.4f, 1e-4f);  // 2 units/s along +Z
    // Together with the first 10 steps this makes 25 * 0.02 = 0.5 s, the whole lifetime.
    world.StepFrames(15, kDt);               // 0.5 s in all
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, EmissionRateOverANonLoopingDuration) {
    ParticleSystem* ps = Make(false);
    ps->loop = false;
    ps->duration = 1;
    ps->emissionRate = 10;
    ps->startLifetime = 0.25f;
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    int emitted = 0;
    int lastCount = 0;
    for (int i = 0; i < 55; ++i) {  // 1.1 s
        world.Step(kDt);
        // Particles live 0.25 s, so each new one shows as a rise in the count.
        int count = ps->particleCount();
        // Falls in the count are deaths and are skipped; only rises add to the total.
        if (count > lastCount)
            emitted += count - lastCount;
        lastCount = count;
    }
    // At 10 per second for 1 s, ten particles are due; the lower bound allows for one lost to
    // rounding at the end.
    EXPECT_GE(emitted, 9);
    EXPECT_LE(emitted, 10);
    // New ones come every 0.1 s and live 0.25 s, so no more than three overlap.
    EXPECT_LE(ps->particleCount(), 3);
    EXPECT_FALSE(ps->isEmitting());
    // 0.4 s outlasts the 0.25 s lifetime, so the last particles are gone by then.
    world.StepFrames(20, kDt);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, StopKeepsLiveParticlesPauseFreezesThem) {
    ParticleSystem* ps = Make(false);
    ps->startLifetime = 1;
    ps->emissionRate = 50;
    ps->Play();
    world.StepFrames(5, kDt);
    int n = ps->particleCount();
    ASSERT_GT(n, 0);

    ps->Pause();
    // This is a copy, so later steps cannot alter what the positions are compared with.
    auto frozen = ps->particles();
    world.StepFrames(5, kDt);
    EXPECT_TRUE(ps->isPaused());
    ASSERT_EQ(ps->particleCount(), n);
    EXPECT_EQ(ps->particles()[0].position, frozen[0].position);

    ps->Play();  // resumes
    world.Step(kDt);
    // One step at 50 per second is due one particle, and none has reached its 1 s lifetime, so the
    // count has to grow.
    EXPECT_GT(ps->particleCount(), n);

    ps->Stop();
    int atStop = ps->particleCount();
    world.Step(kDt);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), atStop);  // no new ones, none dead yet
    EXPECT_TRUE(ps->IsAlive());
    ps->Clear();
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, PlayOnAwakeAndDeactivation) {
    ParticleSystem* ps = Make(true);
    world.Step(kDt);
    EXPECT_TRUE(ps->isPlaying());
    world.StepFrames(10, kDt);
    EXPECT_GT(ps->particleCount(), 0);
    // Deactivation clears the particles and stops play at once, without a step. After
    // reactivation, playOnAwake starts the system again on the next step.
    ps->gameObject()->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    ps->gameObject()->SetActive(true);
    world.Step(kDt);
    EXPECT_TRUE(ps->isPlaying());

    // Stopped before its first step: the explicit call wins.
    ParticleSystem* other = Make(true);
    other->Stop();
    world.StepFrames(3, kDt);
    EXPECT_FALSE(other->isPlaying());
    EXPECT_EQ(other->particleCount(), 0);
}

// Seeds before anything is created, so that all draws of the run follow from the seed. The
// particles are copied out before the object is destroyed, and destroying it keeps this system
// from drawing random values during the next run.
std::vector<Particle> RunSeeded(World& world, uint32_t seed) {
    Random::InitState(seed);
    auto* go = GameObject::Create("FX");
    go->transform()->SetPosition({1, 2, 3});
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->simulationSpace = ParticleSystemSimulationSpace::World;
    ps->startSpeed = MinMaxFloat(1, 4);
    ps->startSize = MinMaxFloat(0.1f, 0.3f);
    ps->startLifetime = MinMaxFloat(0.5f, 2);
    ps->gravityModifier = 0.5f;
    ps->emissionRate = 30;
    ps->Play();
    world.StepFrames(40, kDt);
    auto out = ps->particles();
    DestroyImmediate(go);
    return out;
}

TEST_F(ParticleSystemTest, SeededRunsRepeatExactly) {
    auto a = RunSeeded(world, 7);
    auto b = RunSeeded(world, 7);
    auto c = RunSeeded(world, 8);
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].velocity, b[i].velocity);
        EXPECT_EQ(a[i].remainingLifetime, b[i].remainingLifetime);
    }
    bool differs = a.size() != c.size();
    // Stopping once a difference is known also keeps c[i] in range, as the loop body runs only
    // when both sizes are equal.
    for (size_t i = 0; !differs && i < a.size(); ++i) differs = a[i].position != c[i].position;
    EXPECT_TRUE(differs);
}

TEST_F(ParticleSystemTest, GravityModifierScalesTheEngineGravity) {
    ParticleSystem* ps = Make(false);
    ps->shape = ParticleSystemShape::Box;
    ps->shapeBox = Vector3(0);
    ps->startSpeed = 0;
    ps->gravityModifier = 0.5f;
    ps->Emit(1);
    world.StepFrames(10, kDt);
    ASSERT_EQ(ps->particleCount(), 1);
    // Ten steps make 0.2 s, so the speed is -9.81 * 0.5 * 0.2 = -0.981.
    EXPECT_NEAR(ps->particles()[0].velocity.y, -9.81f * 0.5f * 0.2f, 1e-4f);
}

TEST_F(ParticleSystemTest, LocalParticlesFollowTheObjectInTheRenderer) {
    ParticleSystem* ps = Make(false);
    ps->shape = ParticleSystemShape::Box;
    ps->shapeBox = Vector3(0);
    ps->startSpeed = 0;
    ps->Emit(1);
    // The object moves after the emission and no step follows, so the renderer must apply the
    // current transform to the stored local positions.
    ps->gameObject()->transform()->SetPosition({5, 0, 0});
    std::vector<Particle> world_;
    ps->GetComponent<ParticleSystemRenderer>()->CollectWorldParticles(world_);
    ASSERT_EQ(world_.size(), 1u);
    EXPECT_EQ(world_[0].position, Vector3(5, 0, 0));
    Bounds b = ps->GetComponent<ParticleSystemRenderer>()->bounds();
    EXPECT_EQ(b.center, Vector3(5, 0, 0));
}

TEST_F(ParticleSystemTest, SetParticlesReplacesAndZeroLifetimeDies) {
    ParticleSystem* ps = Make(false);
    std::vector<Particle> ps3(3);
    ps3[1].remainingLifetime = 0;
    // The count takes only the first two of the three. The one with no lifetime left is still
    // counted until the next step removes it.
    ps->SetParticles(ps3, 2);
    EXPECT_EQ(ps->particleCount(), 2);
    world.Step(kDt);
    EXPECT_EQ(ps->particleCount(), 1);
}

TEST_F(ParticleSystemTest, SimpleEmitterEmitsWhileOn) {
    GameObject* go = GameObject::Create("Emitter");
    auto* pe = go->AddComponent<ParticleEmitter>();
    pe->minEmission = pe->maxEmission = 10;
    pe->minEnergy = pe->maxEnergy = 0.5f;
    pe->worldVelocity = {0, 1, 0};
    world.StepFrames(50, kDt);  // 1 s
    // At 10 per second and 0.5 s of life about five are alive; the bounds allow one either way.
    EXPECT_GE(pe->particleCount(), 4);
    EXPECT_LE(pe->particleCount(), 6);
    EXPECT_GT(pe->particles()[0].position.y, 0.0f);
    pe->emit = false;
    world.StepFrames(30, kDt);
    EXPECT_EQ(pe->particleCount(), 0);
    // A direct Emit works even while continuous emission is switched off.
    pe->Emit(3);
    EXPECT_EQ(pe->particleCount(), 3);
    pe->ClearParticles();
    EXPECT_EQ(pe->particleCount(), 0);
}

}  // namespace
}  // namespace engine
