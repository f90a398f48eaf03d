/*
 * Checks which colliders a sphere query returns and in what order. Each test builds a small scene
 * with known distances, then queries with radii just short of and just past a surface. Queries run
 * without a physics step in between, so they must pick up new and moved objects by themselves.
 * Layer masks, trigger settings, meshes and colliders carried by a body are covered too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace engine;
using physics_test::MakeBox;
using physics_test::MakeSphere;
using Names = std::vector<std::string>;

namespace {

// Keeps the order of the query result, so comparing the names checks order as well as membership.
Names NamesOf(const std::vector<Collider*>& colliders) {
    Names out;
    for (Collider* c : colliders) out.push_back(c->gameObject()->name());
    return out;
}

using OverlapTest = WorldTest;

TEST_F(OverlapTest, SphereFindsTouchingCollidersInCreationOrder) {
    MakeBox("Seat", Vector3(0.5f, 0, 0), Vector3(0.6f));  // face at x = 0.2
    MakeSphere("Ball", Vector3(-0.5f, 0, 0), 0.36f);      // surface at x = -0.14
    MakeBox("Far", Vector3(3, 0, 0), Vector3(1));
    // Seen along the box's own axes, the origin is 0.9 * cos 45 = 0.636 away on both. Less the
    // half sizes 0.5 and 0.1 that leaves 0.136 and 0.536, a distance of 0.553. The bounding box
    // reaches down to y = 0.9 - 0.424 = 0.476.
    GameObject* tilted = MakeBox("Tilted", Vector3(0, 0.9f, 0), Vector3(1, 0.2f, 1));
    tilted->transform()->SetRotation(Quat::Euler(0, 0, 45));  // its corner region would reach in
    GameObject* pill = GameObject::Create("Pill");
    pill->transform()->SetPosition(Vector3(0, 0, 1.1f));
    pill->AddComponent<CapsuleCollider>()->SetDirection(0);  // radius 0.5, surface at z = 0.6
    EXPECT_EQ(NamesOf(Physics::OverlapSphere(Vector3(0), 0.15f)), Names{"Ball"});
    EXPECT_EQ(NamesOf(Physics::OverlapSphere(Vector3(0), 0.25f)), (Names{"Seat", "Ball"}));
    // Tilted's bounding box reaches into this sphere; the box itself is 0.553 away.
    EXPECT_EQ(NamesOf(Physics::OverlapSphere(Vector3(0), 0.5f)), (Names{"Seat", "Ball"}));
    // 0.65 passes both 0.553 (Tilted) and 0.6 (Pill). Pill comes last because it was created last,
    // not because it is farther.
    EXPECT_EQ(NamesOf(Physics::OverlapSphere(Vector3(0), 0.65f)), (Names{"Seat", "Ball", "Tilted", "Pill"}));
    EXPECT_TRUE(Physics::OverlapSphere(Vector3(10, 0, 0), 1.0f).empty());
    EXPECT_TRUE(Physics::CheckSphere(Vector3(0), 0.15f));
    EXPECT_FALSE(Physics::CheckSphere(Vector3(0, -5, 0), 1.0f));
}

// The nearest face is 2 away and the radius is 0.1, so the sphere touches no surface: a box counts
// as a filled volume.
TEST_F(OverlapTest, SphereInsideABoxOverlapsIt) {
    MakeBox("Room", Vector3(0), Vector3(10));
    EXPECT_EQ(NamesOf(Physics::OverlapSphere(Vector3(1, 2, 3), 0.1f)), Names{"Room"});
}

TEST_F(OverlapTest, MasksTriggersAndDisabledColliders) {
    MakeBox("Solid", Vector3(0), Vector3(1));
    MakeBox("Volume", Vector3(0), Vector3(1), true);
    GameObject* part = MakeBox("Part", Vector3(0), Vector3(1));
    part->SetLayer("EnginePart");
    GameObject* off = MakeBox("Off", Vector3(0), Vector3(1));
    off->GetComponent<BoxCollider>()->SetEnabled(false);
    GameObject* inactive = MakeBox("Inactive", Vector3(0), Vector3(1));
    inactive->SetActive(false);
    // With default arguments triggers and all layers are included; the disabled collider and the
    // inactive object stay out.
    EXPECT_EQ(NamesOf(Physics::OverlapSphere(Vector3(0), 1.0f)), (Names{"Solid", "Volume", "Part"}));
    EXPECT_EQ(NamesOf(Physics::OverlapSphere(Vector3(0), 1.0f, LayerMask::GetMask({"EnginePart"}))),
              Names{"Part"});
    EXPECT_EQ(NamesOf(Physics::OverlapSphere(Vector3(0), 1.0f, Physics::AllLayers,
                                             QueryTriggerInteraction::Ignore)),
              (Names{"Solid", "Part"}));
    // The global switch decides only for queries that leave the trigger argument at its default;
    // an explicit Collide still finds Volume.
    Physics::SetQueriesHitTriggers(false);
    EXPECT_EQ(NamesOf(Physics::OverlapSphere(Vector3(0), 1.0f)), (Names{"Solid", "Part"}));
    EXPECT_EQ(NamesOf(Physics::OverlapSphere(Vector3(0), 1.0f, Physics::AllLayers,
                                             QueryTriggerInteraction::Collide)),
              (Names{"Solid", "Volume", "Part"}));
}

TEST_F(OverlapTest, MeshTrianglesAndBodyColliders) {
    auto mesh = Mesh::Create("floor");
    mesh->SetVertices({{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}});
    // The two triangles share the diagonal x = z. The probes at (1, 1) lie over that edge, yet
    // Ground must be listed once.
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    GameObject* ground = GameObject::Create("Ground");
    ground->AddComponent<MeshCollider>()->SetSharedMesh(mesh);
    GameObject* cart = GameObject::Create("Cart");
    cart->transform()->SetPosition(Vector3(0, 3, 0));
    cart->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* wheel = MakeSphere("Wheel", Vector3(0), 0.5f);
    wheel->transform()->SetParent(cart->transform(), false);
    wheel->transform()->SetLocalPosition(Vector3(2, 0, 0));
    EXPECT_EQ(NamesOf(Physics::OverlapSphere(Vector3(1, 0.2f, 1), 0.25f)), Names{"Ground"});
    EXPECT_TRUE(Physics::OverlapSphere(Vector3(1, 0.3f, 1), 0.25f).empty());
    // The wheel's centre is at (2, 3, 0), 0.6 from the probe and within 0.5 + 0.2. The name is
    // that of the collider's object, not of the body carrying it.
    EXPECT_EQ(NamesOf(Physics::OverlapSphere(Vector3(2, 3.6f, 0), 0.2f)), Names{"Wheel"});
    // Moving only the cart brings the wheel's centre to y = 0.4, 0.35 above the next probe, which
    // also reaches the ground 0.05 below it.
    cart->transform()->SetPosition(Vector3(0, 0.4f, 0));
    EXPECT_EQ(NamesOf(Physics::OverlapSphere(Vector3(2, 0.05f, 0), 0.1f)), (Names{"Ground", "Wheel"}));
}

TEST_F(OverlapTest, NegativeOrNaNRadiusFindsNothing) {
    MakeBox("Solid", Vector3(0), Vector3(1));
    EXPECT_TRUE(Physics::OverlapSphere(Vector3(0), -1.0f).empty());
    EXPECT_TRUE(Physics::OverlapSphere(Vector3(0), std::numeric_limits<float>::quiet_NaN()).empty());
    // Zero is a valid radius: it tests a single point, here inside the box.
    EXPECT_EQ(Physics::OverlapSphere(Vector3(0), 0.0f).size(), 1u);
}

}  // namespace
