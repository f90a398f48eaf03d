/*
 * Steps bodies through a world and compares their poses and velocities with values worked out by
 * hand for a fixed step of 0.02 seconds. Data runs both ways: transform writes and body calls made
 * between steps take effect in the next step, and the step then writes the resulting pose back to
 * the transform. The tests cover drag, forces, kinematic motion, sleeping, constraints, compound
 * bodies and removal of a body. The last one runs the same pile twice and demands identical
 * results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace engine;
using physics_test::MakeBox;
using physics_test::MakeFloor;
using physics_test::MakeSphere;

namespace {

using RigidbodyTest = WorldTest;

TEST_F(RigidbodyTest, TossedBoxFallsBouncesSlowsUnderDragAndSleeps) {
    MakeFloor();
    GameObject* crate = MakeBox("Crate", Vector3(0, 4, 0), Vector3(1));
    PhysicMaterial bouncy;
    bouncy.bounciness = 0.6f;
    crate->GetComponent<BoxCollider>()->SetMaterial(bouncy);
    auto* body = crate->AddComponent<Rigidbody>();
    body->SetDrag(0.5f);
    body->SetAngularDrag(0.5f);
    body->SetVelocity(Vector3(3, 2, 0));

    const float dt = 0.02f;
    // The test's own copy of the sideways speed, advanced by the drag formula beside the
    // simulation.
    float vx = 3;
    // Once airborne turns false it stays false, so the drag formula is not applied again after the
    // first contact.
    bool airborne = true, bounced = false, wasFalling = false;
    float apex = 0;
    int sleptAt = -1;
    // At most 600 steps, or 12 seconds, and the loop ends early once the body sleeps.
    for (int i = 0; i < 600 && sleptAt < 0; ++i) {
        const float yBefore = crate->transform()->position().y;
        Step();
        const Vector3 p = crate->transform()->position();
        const Vector3 v = body->velocity();
        // The crate rests with its centre at y = 0.5. Asking for more than 0.6 both before and
        // after the step keeps a step that may include floor contact out of the drag comparison.
        if (airborne && p.y > 0.6f && yBefore > 0.6f) {
            // Free flight: only drag acts sideways, 1 / (1 + dt * drag) per step.
            vx *= 1.0f / (1.0f + dt * 0.5f);
            EXPECT_NEAR(v.x, vx, 1e-4f) << "step " << i;
            apex = std::max(apex, p.y);
            if (v.y < 0)
                wasFalling = true;
        } else {
            airborne = false;
        }
        // Upward speed counts as a bounce only after a fall was seen; otherwise the initial throw
        // at 2 units per second would pass for one.
        if (!airborne && wasFalling && v.y > 0.5f)
            bounced = true;
        // Resting height is 0.5, so this allows the crate to sink up to 0.1 into the floor on
        // impact.
        EXPECT_GT(p.y, 0.4f) << "fell through the floor at step " << i;
        if (body->IsSleeping())
            sleptAt = i;
    }
    EXPECT_GT(apex, 4.0f);  // thrown upwards first
    EXPECT_TRUE(wasFalling);
    EXPECT_TRUE(bounced);
    ASSERT_GE(sleptAt, 0) << "never slept";
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.05f);
    EXPECT_EQ(body->velocity(), Vec3::zero);
    // The bound is 36 units, the distance covered in 600 steps at the starting speed of 3.
    EXPECT_LT(crate->transform()->position().x, 3 * 600 * dt);  // slowed down, not sliding forever
    // Asleep, it stays put.
    const Vector3 rest = crate->transform()->position();
    // The comparison after these steps is exact, since a sleeping body must not drift even by a
    // rounding error.
    Step(10);
    EXPECT_EQ(crate->transform()->position(), rest);
}

// With drag 2 each step divides the speed by 1 + 0.02 * 2 = 1.04, so after 25 steps 10 has fallen
// to about 3.75.
TEST_F(RigidbodyTest, DragScalesVelocityEveryStep) {
    GameObject* go = MakeSphere("Ball", Vector3(0), 0.5f);
    auto* body = go->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetDrag(2.0f);
    body->SetVelocity(Vector3(0, 0, 10));
    Step(25);
    EXPECT_NEAR(body->velocity().z, 10.0f / std::pow(1.0f + 0.02f * 2.0f, 25.0f), 1e-4f);
}

struct ForceCase {
    const char* name;
    ForceMode mode;
    Vector3 expectedVelocity;  // after one step, for (10, 0, 0) on a 2 kg body
};

class ForceModes : public WorldTest, public ::testing::WithParamInterface<ForceCase> {};

// The second check, one step later, separates a force from a lasting push: if the force of 10 were
// still acting, the speed would read 0.2 instead of 0.1.
TEST_P(ForceModes, ChangeVelocityAsTheModeSays) {
    GameObject* go = MakeSphere("Ball", Vector3(0), 0.5f);
    auto* body = go->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetMass(2.0f);
    Step();
    body->AddForce(Vector3(10, 0, 0), GetParam().mode);
    Step();
    EXPECT_NEAR(body->velocity().x, GetParam().expectedVelocity.x, 1e-5f);
    // Forces last one step; velocity changes stay.
    Step();
    EXPECT_NEAR(body->velocity().x, GetParam().expectedVelocity.x, 1e-5f);
}

// Force and Impulse divide by the mass of 2, and Force and Acceleration are multiplied by the step
// time. The same (10, 0, 0) therefore gives 0.1, 0.2, 5 and 10.
INSTANTIATE_TEST_SUITE_P(
    Table, ForceModes,
    ::testing::Values(ForceCase{"Force", ForceMode::Force, {10.0f / 2 * 0.02f, 0, 0}},
                      ForceCase{"Acceleration", ForceMode::Acceleration, {10 * 0.02f, 0, 0}},
                      ForceCase{"Impulse", ForceMode::Impulse, {5, 0, 0}},
                      ForceCase{"VelocityChange", ForceMode::VelocityChange, {10, 0, 0}}),
    [](const ::testing::TestParamInfo<ForceCase>& info) { return std::string(info.param.name); });

TEST_F(RigidbodyTest, KinematicBodyPushesADynamicOne) {
    // There is no floor in this scene, so without this the crate would fall out of the pusher's
    // way.
    Physics::SetGravity(Vector3(0));
    GameObject* pusher = MakeBox("Pusher", Vector3(0), Vector3(1));
    auto* kinematic = pusher->AddComponent<Rigidbody>();
    kinematic->SetIsKinematic(true);
    GameObject* crate = MakeBox("Crate", Vector3(2, 0, 0), Vector3(1));
    auto* body = crate->AddComponent<Rigidbody>();
    Step();
    for (int i = 1; i <= 100; ++i) {
        // The target is absolute and advances 0.04 per step. The facing sides start one unit
        // apart, so contact comes at about step 25.
        kinematic->MovePosition(Vector3(0.04f * i, 0, 0));  // 2 units per second
        Step();
    }
    // The pusher went exactly where it was moved; the crate was shoved ahead of it.
    EXPECT_NEAR(pusher->transform()->position().x, 4.0f, 1e-5f);
    // The pusher's front ends at x = 4.5, which puts a crate touching it at 5; 0.1 is left for
    // overlap.
    EXPECT_GT(crate->transform()->position().x, 4.9f);
    EXPECT_GT(body->velocity().x, 1.0f);
    EXPECT_NEAR(crate->transform()->position().y, 0.0f, 0.05f);
}

// For a kinematic body the transform decides: ten steps of gravity leave it exactly in place, and
// a pose written to the transform comes through the next step unchanged.
TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndIgnoresGravity) {
    GameObject* go = MakeBox("Lift", Vector3(0, 3, 0), Vector3(1));
    go->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Step(10);
    EXPECT_EQ(go->transform()->position(), Vector3(0, 3, 0));
    go->transform()->SetPosition(Vector3(1, 2, 3));
    Step();
    EXPECT_EQ(go->transform()->position(), Vector3(1, 2, 3));
}

TEST_F(RigidbodyTest, TransformWriteReachesPhysicsAtTheNextStep) {
    GameObject* go = MakeSphere("Ball", Vector3(0), 0.5f);
    auto* body = go->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetVelocity(Vector3(1, 0, 0));
    Step();
    // This replaces the 0.02 travelled in the first step. The next step starts from 10 and adds 1
    // * 0.02, hence 10.02.
    go->transform()->SetPosition(Vector3(10, 0, 0));
    Step();
    EXPECT_NEAR(go->transform()->position().x, 10.02f, 1e-5f);  // teleported, kept its velocity
    EXPECT_NEAR(body->velocity().x, 1.0f, 1e-5f);
}

// The body and its transform disagree between SetPosition and the next step: the body already
// answers with the new place, while the transform still holds the old one.
TEST_F(RigidbodyTest, SetPositionTeleportsAndPositionReadsThePendingPose) {
    GameObject* go = MakeSphere("Ball", Vector3(0), 0.5f);
    auto* body = go->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetPosition(Vector3(0, 7, 0));
    EXPECT_EQ(body->position(), Vector3(0, 7, 0));
    EXPECT_EQ(go->transform()->position(), Vector3(0));  // the transform follows after the step
    Step();
    EXPECT_EQ(go->transform()->position(), Vector3(0, 7, 0));
}

// A limit of zero must hold against a torque impulse, against landing on the floor from 0.1 above
// and against a ball striking off centre. The angular velocity has to be exactly zero, not just
// small.
TEST_F(RigidbodyTest, ZeroMaxAngularVelocityNeverTurnsTheBody) {
    MakeFloor();
    GameObject* car = MakeBox("Car", Vector3(0, 0.6f, 0), Vector3(1, 1, 2));
    car->transform()->SetRotation(Quat::Euler(0, 30, 0));
    auto* body = car->AddComponent<Rigidbody>();
    body->SetMaxAngularVelocity(0);
    body->AddTorque(Vector3(0, 50, 20), ForceMode::Impulse);
    // An off-centre knock from a moving ball.
    GameObject* ball = MakeSphere("Ball", Vector3(3, 1.0f, 0.8f), 0.3f);
    ball->AddComponent<Rigidbody>()->SetVelocity(Vector3(-10, 0, 0));
    Step(60);
    EXPECT_LT(Quat::Angle(car->transform()->rotation(), Quat::Euler(0, 30, 0)), 1e-3f);
    EXPECT_EQ(body->angularVelocity(), Vec3::zero);
}

// Gravity stays on, so only the frozen axis holds the ball at y = 5. The free x axis still moves:
// 50 steps at speed 1 make one unit.
TEST_F(RigidbodyTest, FrozenAxesDoNotMove) {
    GameObject* go = MakeSphere("Ball", Vector3(0, 5, 0), 0.5f);
    auto* body = go->AddComponent<Rigidbody>();
    body->SetConstraints(FreezePositionY | FreezeRotation);
    body->SetVelocity(Vector3(1, 0, 0));
    Step(50);
    EXPECT_NEAR(go->transform()->position().y, 5.0f, 1e-6f);
    EXPECT_NEAR(go->transform()->position().x, 1.0f, 1e-4f);
}

// The ball hangs in mid-air under gravity, so its height stays the same only if the sleeping body
// is left out of the simulation.
TEST_F(RigidbodyTest, SleepHoldsTheBodyUntilWokenUp) {
    GameObject* go = MakeSphere("Ball", Vector3(0, 5, 0), 0.5f);
    auto* body = go->AddComponent<Rigidbody>();
    Step();
    body->Sleep();
    EXPECT_TRUE(body->IsSleeping());
    const float y = go->transform()->position().y;
    Step(20);
    EXPECT_TRUE(body->IsSleeping());
    EXPECT_EQ(go->transform()->position().y, y);
    body->WakeUp();
    EXPECT_FALSE(body->IsSleeping());
    Step(20);
    EXPECT_LT(go->transform()->position().y, y - 0.5f);
}

TEST_F(RigidbodyTest, VelocityChangeWakesASleepingBody) {
    GameObject* go = MakeSphere("Ball", Vector3(0), 0.5f);
    auto* body = go->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->Sleep();
    Step(5);
    // No WakeUp call is made; the velocity change has to wake the body itself, and in time for the
    // same step to move it 3 * 0.02 = 0.06.
    body->AddForce(Vector3(0, 0, 3), ForceMode::VelocityChange);
    Step();
    EXPECT_FALSE(body->IsSleeping());
    EXPECT_NEAR(go->transform()->position().z, 0.06f, 1e-5f);
}

TEST_F(RigidbodyTest, CollidersOfChildrenJoinTheBodyAndMoveWithIt) {
    MakeFloor();
    GameObject* cart = GameObject::Create("Cart");
    cart->transform()->SetPosition(Vector3(0, 3, 0));
    auto* body = cart->AddComponent<Rigidbody>();
    for (float x : {-1.0f, 1.0f}) {
        GameObject* wheel = MakeSphere("Wheel", Vector3(0), 0.5f);
        // Passing false keeps the local pose instead of the world pose; the wheel is then placed
        // one unit to the side of the cart.
        wheel->transform()->SetParent(cart->transform(), false);
        wheel->transform()->SetLocalPosition(Vector3(x, 0, 0));
    }
    Step(200);
    // Both wheels rest on the floor: the compound landed level at the wheels' radius.
    EXPECT_NEAR(cart->transform()->position().y, 0.5f, 0.05f);
    EXPECT_EQ(cart->transform()->GetChild(0)->GetComponent<SphereCollider>()->attachedRigidbody(), body);
    RaycastHit hit;
    // The ray strikes the wheel's top, at 0.5 plus the radius of 0.5, yet the hit's transform is
    // the cart's, because the cart carries the body.
    ASSERT_TRUE(Physics::Raycast(Vector3(1, 10, 0), Vec3::down, hit));
    EXPECT_EQ(hit.rigidbody(), body);
    EXPECT_EQ(hit.transform(), cart->transform());
    EXPECT_NEAR(hit.point.y, 1.0f, 0.05f);
}

TEST_F(RigidbodyTest, RemovingTheBodyMakesItsCollidersStatic) {
    GameObject* go = MakeBox("Crate", Vector3(0, 5, 0), Vector3(1));
    auto* body = go->AddComponent<Rigidbody>();
    Step(5);
    const float y = go->transform()->position().y;
    EXPECT_LT(y, 5.0f);
    // The body goes at once, while the collider stays: the crate stops in mid-air and can still be
    // hit by a ray.
    DestroyImmediate(body);
    Step(10);
    EXPECT_EQ(go->transform()->position().y, y);
    EXPECT_TRUE(Physics::Raycast(Vector3(0, 10, 0), Vec3::down));
}

// Each call has its own World, so nothing carries over between runs. The result holds two entries
// per object, position and then Euler angles, with the six crates first and the ball last: 14 in
// all.
std::vector<Vector3> RunPile() {
    World world;
    MakeFloor();
    std::vector<GameObject*> crates;
    for (int i = 0; i < 6; ++i) {
        GameObject* crate = MakeBox("Crate", Vector3(0.3f * i, 1.0f + 1.2f * i, 0.1f * i), Vector3(1));
        crate->transform()->SetRotation(Quat::Euler(10.0f * i, 20.0f * i, 0));
        auto* body = crate->AddComponent<Rigidbody>();
        body->SetVelocity(Vector3(0.5f * i, 0, -0.3f * i));
        crates.push_back(crate);
    }
    GameObject* ball = MakeSphere("Ball", Vector3(-4, 1, 0), 0.5f);
    ball->AddComponent<Rigidbody>()->SetVelocity(Vector3(8, 2, 0));
    crates.push_back(ball);
    world.StepFrames(150, 0.02f);
    std::vector<Vector3> out;
    for (GameObject* c : crates) {
        out.push_back(c->transform()->position());
        out.push_back(Quat::EulerAngles(c->transform()->rotation()));
    }
    return out;
}

// The poses are compared exactly, as a tolerance would hide small differences between runs. Entry
// 2 * 5 is the position of the last crate, which started at y = 1 + 1.2 * 5 = 7, so a height below
// 5 proves that the pile really fell.
TEST(RigidbodyDeterminism, TwoRunsGiveTheSamePoses) {
    Debug::SetStderr(false);
    std::vector<Vector3> a = RunPile();
    std::vector<Vector3> b = RunPile();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << "entry " << i;
    // And something did happen.
    EXPECT_LT(a[2 * 5].y, 5.0f);
}

}  // namespace
