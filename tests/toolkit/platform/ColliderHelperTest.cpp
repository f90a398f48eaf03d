/*
 * Checks that copying a collider to another object reproduces its shape and its common settings.
 * The first test builds three shapes on one object, copies each and reads the twin back from the
 * other object; the second passes inputs that must leave the target bare. The three copies share
 * one target, so each is fetched by its concrete type.
 */
#include "toolkit/platform/ColliderHelper.h"

#include <gtest/gtest.h>

#include "engine/physics/MeshCollider.h"
#include "tests/testing/WorldFixture.h"

using namespace engine;

namespace {

class ColliderHelperTest : public WorldTest {
protected:
    GameObject* from = GameObject::Create("From");
    GameObject* to = GameObject::Create("To");
    PhysicMaterial ice{0.05f, 0.1f, 0.7f};
};

// Sets the three properties that ExpectCommon reads back, so the two helpers must change together.
// Call it before the copy, because the copy takes what the source holds at that moment.
void SetCommon(Collider* c, const PhysicMaterial& m) {
    c->SetMaterial(m);
    c->SetIsTrigger(true);
    c->SetEnabled(false);
}

void ExpectCommon(const Collider* c, const PhysicMaterial& m) {
    EXPECT_EQ(c->material().dynamicFriction, m.dynamicFriction);
    EXPECT_EQ(c->material().staticFriction, m.staticFriction);
    EXPECT_EQ(c->material().bounciness, m.bounciness);
    EXPECT_TRUE(c->isTrigger());
    EXPECT_FALSE(c->enabled());
}

TEST_F(ColliderHelperTest, BoxSphereAndCapsuleAreCopied) {
    auto* box = from->AddComponent<BoxCollider>();
    box->SetCenter(Vector3(1, 2, 3));
    box->SetSize(Vector3(2, 4, 6));
    SetCommon(box, ice);
    ColliderHelper::CopyColliderTo(box, to);
    auto* boxCopy = to->GetComponent<BoxCollider>();
    ASSERT_NE(boxCopy, nullptr);
    EXPECT_EQ(boxCopy->center(), Vector3(1, 2, 3));
    EXPECT_EQ(boxCopy->size(), Vector3(2, 4, 6));
    ExpectCommon(boxCopy, ice);

    auto* sphere = from->AddComponent<SphereCollider>();
    sphere->SetCenter(Vector3(0, 1, 0));
    sphere->SetRadius(2.5f);
    SetCommon(sphere, ice);
    ColliderHelper::CopyColliderTo(sphere, to);
    auto* sphereCopy = to->GetComponent<SphereCollider>();
    ASSERT_NE(sphereCopy, nullptr);
    EXPECT_EQ(sphereCopy->center(), Vector3(0, 1, 0));
    EXPECT_EQ(sphereCopy->radius(), 2.5f);
    ExpectCommon(sphereCopy, ice);

    // A radius larger than the default height: the copy must not be clamped by order.
    auto* capsule = from->AddComponent<CapsuleCollider>();
    capsule->SetCenter(Vector3(0, 0, 1));
    capsule->SetDirection(2);
    capsule->SetRadius(3);
    capsule->SetHeight(8);
    SetCommon(capsule, ice);
    ColliderHelper::CopyColliderTo(capsule, to);
    auto* capsuleCopy = to->GetComponent<CapsuleCollider>();
    ASSERT_NE(capsuleCopy, nullptr);
    EXPECT_EQ(capsuleCopy->center(), Vector3(0, 0, 1));
    EXPECT_EQ(capsuleCopy->direction(), 2);
    EXPECT_EQ(capsuleCopy->radius(), 3);
    EXPECT_EQ(capsuleCopy->height(), 8);
    ExpectCommon(capsuleCopy, ice);
}

TEST_F(ColliderHelperTest, MeshNoneAndNoTargetAddNothing) {
    ColliderHelper::CopyColliderTo(from->AddComponent<MeshCollider>(), to);
    ColliderHelper::CopyColliderTo(static_cast<Collider*>(nullptr), to);
    // The lookup asks for the base type, so this one check covers both the mesh collider and the
    // null source above.
    EXPECT_EQ(to->GetComponent<Collider>(), nullptr);
    ColliderHelper::CopyColliderTo(from->AddComponent<BoxCollider>(), nullptr);
    // The one box is the source itself: a null target must not make the copy land on the source's
    // own object.
    EXPECT_EQ(from->GetComponents<BoxCollider>().size(), 1u);
}

}  // namespace
