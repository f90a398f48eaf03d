#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace engine;
using physics_test::MakeBox;
using physics_test::MakeSphere;

namespace {

void ExpectBounds(const Bounds& b, const Vector3& min, const Vector3& max, const char* what) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(b.min()[i], min[i], 1e-4f) << what << " min " << i;
        EXPECT_NEAR(b.max()[i], max[i], 1e-4f) << what << " max " << i;
    }
}

using ColliderTest = WorldTest;

TEST_F(ColliderTest, WorldBoundsFollowCentreScaleAndRotation) {
    GameObject* box = MakeBox("Box", Vector3(1, 2, 3), Vector3(2, 4, 6));
    box->GetComponent<BoxCollider>()->SetCenter(Vector3(0, 1, 0));
    box->transform()->SetLocalScale(Vector3(2, 1, 1));
    ExpectBounds(box->GetComponent<Collider>()->bounds(), {-1, 1, 0}, {3, 5, 6}, "box");
    box->transform()->SetRotation(Quat::Euler(0, 90, 0));  // x and z swap roles
    ExpectBounds(box->GetComponent<Collider>()->bounds(), {-2, 1, 1}, {4, 5, 5}, "turned box");

    GameObject* ball = MakeSphere("Ball", Vector3(0), 1.0f);
    ball->transform()->SetLocalScale(Vector3(1, 3, -2));  // the largest absolute scale counts
    ExpectBounds(ball->GetComponent<Collider>()->bounds(), {-3, -3, -3}, {3, 3, 3}, "sphere");

    GameObject* pill = GameObject::Create("Pill");
    auto* capsule = pill->AddComponent<CapsuleCollider>();
    capsule->SetDirection(2);
    capsule->SetRadius(0.5f);
    capsule->SetHeight(3);
    ExpectBounds(capsule->bounds(), {-0.5f, -0.5f, -1.5f}, {0.5f, 0.5f, 1.5f}, "capsule");
    capsule->SetHeight(0.2f);  // never shorter than its two caps
    ExpectBounds(capsule->bounds(), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, "short capsule");
    capsule->SetDirection(5);
    EXPECT_EQ(capsule->direction(), 2);
    EXPECT_TRUE(Debug::Contains("capsule direction 5"));

    auto mesh = Mesh::Create("tri");
    mesh->SetVertices({{0, 0, 0}, {2, 0, 0}, {0, 1, 0}});
    mesh->SetTriangles({0, 1, 2});
    GameObject* plate = GameObject::Create("Plate");
    plate->transform()->SetPosition(Vector3(0, 0, 5));
    plate->transform()->SetLocalScale(Vector3(1, 2, 1));
    auto* meshCollider = plate->AddComponent<MeshCollider>();
    meshCollider->SetSharedMesh(mesh);
    ExpectBounds(meshCollider->bounds(), {0, 0, 5}, {2, 2, 5}, "mesh");
}

TEST_F(ColliderTest, AttachedRigidbodyIsTheNearestOnTheWayUp) {
    GameObject* root = GameObject::Create("Root");
    auto* outer = root->AddComponent<Rigidbody>();
    GameObject* mid = GameObject::Create("Mid", root->transform());
    GameObject* leaf = MakeBox("Leaf", Vector3(0));
    leaf->transform()->SetParent(mid->transform(), false);
    EXPECT_EQ(leaf->GetComponent<Collider>()->attachedRigidbody(), outer);
    auto* inner = mid->AddComponent<Rigidbody>();
    EXPECT_EQ(leaf->GetComponent<Collider>()->attachedRigidbody(), inner);
    leaf->transform()->SetParent(nullptr);
    EXPECT_EQ(leaf->GetComponent<Collider>()->attachedRigidbody(), nullptr);
}

TEST_F(ColliderTest, ReparentedColliderLeavesOneBodyForAnother) {
    Physics::SetGravity(Vector3(0));
    GameObject* a = GameObject::Create("A");
    a->AddComponent<Rigidbody>()->SetVelocity(Vector3(1, 0, 0));
    GameObject* b = GameObject::Create("B");
    b->transform()->SetPosition(Vector3(0, 10, 0));
    b->AddComponent<Rigidbody>()->SetVelocity(Vector3(0, 0, 1));
    GameObject* part = MakeSphere("Part", Vector3(0), 0.5f);
    part->transform()->SetParent(a->transform(), false);
    Step(5);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray(Vector3(0.1f, 5, 0), Vec3::down), hit));
    EXPECT_EQ(hit.rigidbody(), a->GetComponent<Rigidbody>());
    part->transform()->SetParent(b->transform(), false);
    Step(5);
    ASSERT_TRUE(Physics::Raycast(Ray(Vector3(0, 20, 0.2f), Vec3::down), hit));
    EXPECT_EQ(hit.rigidbody(), b->GetComponent<Rigidbody>());
    EXPECT_NEAR(hit.point.y, 10.5f, 1e-4f);
    // It travels with its new body.
    EXPECT_NEAR(part->transform()->position().z, 0.2f, 1e-4f);
}

TEST_F(ColliderTest, KinematicMoveRotationTurnsTheTransformAfterTheStep) {
    GameObject* door = MakeBox("Door", Vector3(0), Vector3(1, 2, 0.1f));
    auto* body = door->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->MoveRotation(Quat::Euler(0, 90, 0));
    EXPECT_LT(Quat::Angle(body->rotation(), Quat::Euler(0, 90, 0)), 0.01f);
    EXPECT_LT(Quat::Angle(door->transform()->rotation(), Quat::identity()), 0.01f);
    Step();
    EXPECT_LT(Quat::Angle(door->transform()->rotation(), Quat::Euler(0, 90, 0)), 0.01f);
    // The turned door blocks a ray along x now.
    EXPECT_TRUE(Physics::Raycast(Ray(Vector3(-5, 0, 0.4f), Vec3::right)));
}

}  // namespace
