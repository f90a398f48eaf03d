/*
 * Checks how colliders follow their transforms and how they find the rigid body they belong to.
 * The first test compares world bounds with hand-worked boxes after moves, scaling and turning.
 * The next group changes the object tree or its bodies between two reads of attachedRigidbody and
 * demands that the second read is up to date. The last two step the simulation and use rays to see
 * where the shapes really are. They rely on the WorldTest fixture for a world and for Step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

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

// Compares both corners axis by axis; the label tells apart the several boxes checked within one
// test.
void ExpectBounds(const Bounds& b, const Vector3& min, const Vector3& max, const char* what) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(b.min()[i], min[i], 1e-4f) << what << " min " << i;
        EXPECT_NEAR(b.max()[i], max[i], 1e-4f) << what << " max " << i;
    }
}

using ColliderTest = WorldTest;

TEST_F(ColliderTest, WorldBoundsFollowCentreScaleAndRotation) {
    GameObject* box = MakeBox("Box", Vector3(1, 2, 3), Vector3(2, 4, 6));
    // The local centre is added to the position (1, 2, 3), giving a world centre of (1, 3, 3).
    // With x scaled by 2 the size is 4 by 4 by 6, hence the corners (-1, 1, 0) and (3, 5, 6).
    box->GetComponent<BoxCollider>()->SetCenter(Vector3(0, 1, 0));
    box->transform()->SetLocalScale(Vector3(2, 1, 1));
    ExpectBounds(box->GetComponent<Collider>()->bounds(), {-1, 1, 0}, {3, 5, 6}, "box");
    // The offset lies along y, so a yaw leaves the centre where it is and just exchanges the
    // extents: 6 along x, 4 along z.
    box->transform()->SetRotation(Quat::Euler(0, 90, 0));  // x and z swap roles
    ExpectBounds(box->GetComponent<Collider>()->bounds(), {-2, 1, 1}, {4, 5, 5}, "turned box");

    GameObject* ball = MakeSphere("Ball", Vector3(0), 1.0f);
    ball->transform()->SetLocalScale(Vector3(1, 3, -2));  // the largest absolute scale counts
    ExpectBounds(ball->GetComponent<Collider>()->bounds(), {-3, -3, -3}, {3, 3, 3}, "sphere");

    GameObject* pill = GameObject::Create("Pill");
    auto* capsule = pill->AddComponent<CapsuleCollider>();
    // Direction is an axis index, and 2 stands for z, as the long side of the expected bounds
    // shows.
    capsule->SetDirection(2);
    capsule->SetRadius(0.5f);
    capsule->SetHeight(3);
    ExpectBounds(capsule->bounds(), {-0.5f, -0.5f, -1.5f}, {0.5f, 0.5f, 1.5f}, "capsule");
    // Two caps of radius 0.5 need a height of 1, so 0.2 behaves like 1 and the capsule becomes a
    // ball.
    capsule->SetHeight(0.2f);  // never shorter than its two caps
    ExpectBounds(capsule->bounds(), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, "short capsule");
    // An index outside the axes is refused with a log message, and the earlier direction stays in
    // force.
    capsule->SetDirection(5);
    EXPECT_EQ(capsule->direction(), 2);
    EXPECT_TRUE(Debug::Contains("capsule direction 5"));

    auto mesh = Mesh::Create("tri");
    // A flat triangle: y reaches 1 and is doubled by the scale, while z has no thickness, so both
    // corners lie at z = 5.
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
    // The body is added after the collider has already answered with the outer one, and being
    // nearer it must win from the next read on.
    auto* inner = mid->AddComponent<Rigidbody>();
    EXPECT_EQ(leaf->GetComponent<Collider>()->attachedRigidbody(), inner);
    leaf->transform()->SetParent(nullptr);
    EXPECT_EQ(leaf->GetComponent<Collider>()->attachedRigidbody(), nullptr);
}

// attachedRigidbody is cached; each change below must show in the next read, the same
// as a fresh walk up the parents.
Rigidbody* WalkedBody(const Collider* c) {
    // The walk starts at the collider's own object, so a body there beats one on a parent. It
    // keeps nothing between calls, which makes it a fair reference for the cached answer.
    for (Transform* t = c->transform(); t; t = t->parent())
        if (Rigidbody* body = t->gameObject()->GetComponent<Rigidbody>())
            return body;
    return nullptr;
}

// Root (outer body) -> Mid -> Leaf (collider); Other (a body) elsewhere.
struct BodyTree {
    GameObject* root;
    GameObject* mid;
    GameObject* leaf;
    GameObject* other;
};

struct AttachCase {
    const char* name;
    // Runs after the collider has been asked once, so it acts on a tree whose answer is already
    // cached.
    std::function<void(BodyTree&)> change;
    const char* expected;  // the body's object, nullptr for none
};

class AttachedBodyTest : public WorldTest, public testing::WithParamInterface<AttachCase> {};

TEST_P(AttachedBodyTest, TheNextReadSeesTheChange) {
    BodyTree t;
    t.root = GameObject::Create("Root");
    t.root->AddComponent<Rigidbody>();
    t.mid = GameObject::Create("Mid", t.root->transform());
    t.leaf = MakeBox("Leaf", Vector3(0));
    t.leaf->transform()->SetParent(t.mid->transform(), false);
    t.other = GameObject::Create("Other");
    t.other->AddComponent<Rigidbody>();
    Collider* c = t.leaf->GetComponent<Collider>();
    // Without this first read there would be no cached value to go stale, and the check after the
    // change would prove nothing.
    ASSERT_EQ(c->attachedRigidbody(), t.root->GetComponent<Rigidbody>());  // cached
    GetParam().change(t);
    Rigidbody* body = c->attachedRigidbody();
    EXPECT_EQ(body, WalkedBody(c));
    // Naming the expected owner as well guards against a change that had no effect, where the
    // cached answer and the fresh walk would agree on the old body. A missing body is compared as
    // the text "none".
    EXPECT_EQ(body ? body->gameObject()->name() : "none", GetParam().expected ? GetParam().expected : "none");
}

const AttachCase kAttachCases[] = {
    {"InnerBodyAdded", [](BodyTree& t) { t.mid->AddComponent<Rigidbody>(); }, "Mid"},
    {"OwnBodyAdded", [](BodyTree& t) { t.leaf->AddComponent<Rigidbody>(); }, "Leaf"},
    {"MovedUnderAnotherBody", [](BodyTree& t) { t.leaf->transform()->SetParent(t.other->transform()); }, "Other"},
    {"MidMovedUnderAnotherBody", [](BodyTree& t) { t.mid->transform()->SetParent(t.other->transform()); },
     "Other"},
    {"TakenOutOfTheTree", [](BodyTree& t) { t.leaf->transform()->SetParent(nullptr); }, nullptr},
    {"OuterBodyDestroyed",
     [](BodyTree& t) {
         // Destroy takes effect later, so a step has to pass before the body is really gone.
         Destroy(t.root->GetComponent<Rigidbody>());
         World::Current().Step(0.02f);
     },
     nullptr},
    {"InnerBodyAddedThenDestroyed",
     [](BodyTree& t) {
         // The read that follows caches the inner body, so its removal must make the collider fall
         // back to the outer one on Root.
         auto* inner = t.mid->AddComponent<Rigidbody>();
         (void)t.leaf->GetComponent<Collider>()->attachedRigidbody();
         Destroy(inner);
         World::Current().Step(0.02f);
     },
     "Root"},
};

INSTANTIATE_TEST_SUITE_P(Changes, AttachedBodyTest, testing::ValuesIn(kAttachCases),
                         [](const testing::TestParamInfo<AttachCase>& info) { return std::string(info.param.name); });

TEST_F(ColliderTest, ReparentedColliderLeavesOneBodyForAnother) {
    // Without gravity the bodies move by their set velocities alone, so the rays can be aimed at
    // known spots.
    Physics::SetGravity(Vector3(0));
    GameObject* a = GameObject::Create("A");
    a->AddComponent<Rigidbody>()->SetVelocity(Vector3(1, 0, 0));
    GameObject* b = GameObject::Create("B");
    b->transform()->SetPosition(Vector3(0, 10, 0));
    b->AddComponent<Rigidbody>()->SetVelocity(Vector3(0, 0, 1));
    GameObject* part = MakeSphere("Part", Vector3(0), 0.5f);
    part->transform()->SetParent(a->transform(), false);
    // Five steps at speed 1 carry A to x = 0.1, which is where the ray comes down.
    Step(5);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray(Vector3(0.1f, 5, 0), Vec3::down), hit));
    EXPECT_EQ(hit.rigidbody(), a->GetComponent<Rigidbody>());
    // The local position is kept, so the sphere jumps to B's place instead of staying where it was
    // in the world.
    part->transform()->SetParent(b->transform(), false);
    Step(5);
    // After ten steps B is at z = 0.2 and height 10, so the top of the sphere of radius 0.5 is at
    // 10.5. A sphere still tied to A would not be under this ray.
    ASSERT_TRUE(Physics::Raycast(Ray(Vector3(0, 20, 0.2f), Vec3::down), hit));
    EXPECT_EQ(hit.rigidbody(), b->GetComponent<Rigidbody>());
    EXPECT_NEAR(hit.point.y, 10.5f, 1e-4f);
    // It travels with its new body.
    EXPECT_NEAR(part->transform()->position().z, 0.2f, 1e-4f);
}

TEST_F(ColliderTest, KinematicMoveRotationTurnsTheTransformAfterTheStep) {
    // The door is 1 wide and 0.1 thick. Unturned it reaches just 0.05 along z, so the ray at z =
    // 0.4 would miss; after a quarter turn it reaches 0.5 and blocks the ray.
    GameObject* door = MakeBox("Door", Vector3(0), Vector3(1, 2, 0.1f));
    auto* body = door->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->MoveRotation(Quat::Euler(0, 90, 0));
    // The body reports the requested rotation at once, while the transform keeps the old one until
    // the step has run.
    EXPECT_LT(Quat::Angle(body->rotation(), Quat::Euler(0, 90, 0)), 0.01f);
    EXPECT_LT(Quat::Angle(door->transform()->rotation(), Quat::identity()), 0.01f);
    Step();
    EXPECT_LT(Quat::Angle(door->transform()->rotation(), Quat::Euler(0, 90, 0)), 0.01f);
    // The turned door blocks a ray along x now.
    EXPECT_TRUE(Physics::Raycast(Ray(Vector3(-5, 0, 0.4f), Vec3::right)));
}

}  // namespace
