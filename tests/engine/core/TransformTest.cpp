/*
 * Checks position, rotation and scale through parent and child transforms, together with hierarchy
 * edits, lookup and change tracking. Objects are built in the fixture's world, changed through one
 * transform and read back through another, so a stale cached pose would show up as a wrong value.
 * The expected vectors follow from a left-handed, Y-up space in which forward is +Z and a positive
 * yaw of 90 degrees turns it to +X.
 */
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StateStamp.h"
#include "tests/testing/WorldFixture.h"

using namespace engine;

namespace {

// Compares each component on its own with an absolute tolerance, since rotations through sines and
// cosines rarely give exact values.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public WorldTest {
protected:
    // Without a parent the object becomes a root, so its local and world poses are the same.
    Transform* Make(const char* name, Transform* parent = nullptr) {
        return GameObject::Create(name, parent)->transform();
    }
};

TEST_F(TransformTest, WorldPoseComposesThroughTheHierarchy) {
    Transform* root = Make("Root");
    root->SetPosition({10, 0, 0});
    root->SetRotation(Quat::Euler(0, 90, 0));
    root->SetLocalScale({2, 2, 2});
    Transform* child = Make("Child", root);
    child->SetLocalPosition({0, 0, 1});
    // +Z of the root points along world +X after a 90 degree yaw; scale 2 doubles it.
    ExpectNear(child->position(), {12, 0, 0});
    ExpectNear(child->forward(), {1, 0, 0});
    ExpectNear(child->lossyScale(), {2, 2, 2});
    ExpectNear(root->InverseTransformPoint(child->position()), {0, 0, 1});
    ExpectNear(root->TransformDirection({0, 0, 1}), {1, 0, 0});
    // A vector takes the scale as well as the rotation, giving length 2, while the direction above
    // keeps length 1.
    ExpectNear(root->TransformVector({0, 0, 1}), {2, 0, 0});
    ExpectNear(Mat4::MultiplyPoint(child->localToWorldMatrix(), Vec3::zero), {12, 0, 0});
    child->SetPosition({10, 5, 0});
    // The world offset from the root is {0, 5, 0}; undoing the yaw leaves Y alone and undoing the
    // scale halves it to 2.5.
    ExpectNear(child->localPosition(), {0, 2.5f, 0});
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalOne) {
    Transform* parent = Make("P");
    parent->SetPosition({5, 0, 0});
    parent->SetEulerAngles({0, 180, 0});
    Transform* a = Make("A");
    a->SetPosition({1, 2, 3});
    a->SetParent(parent);  // keeps world
    ExpectNear(a->position(), {1, 2, 3});
    // The world offset is {1 - 5, 2, 3} = {-4, 2, 3}, and the parent's half turn about Y negates X
    // and Z.
    ExpectNear(a->localPosition(), {4, 2, -3});
    Transform* b = Make("B");
    b->SetPosition({1, 2, 3});
    b->SetParent(parent, false);  // keeps local
    ExpectNear(b->localPosition(), {1, 2, 3});
    // The same half turn takes {1, 2, 3} to {-1, 2, -3}, and adding the parent's X of 5 gives {4,
    // 2, -3}.
    ExpectNear(b->position(), {4, 2, -3});
    EXPECT_EQ(parent->childCount(), 2);
    EXPECT_EQ(parent->GetChild(1), b);
    // An index past the last child gives null.
    EXPECT_EQ(parent->GetChild(2), nullptr);
    EXPECT_EQ(b->GetSiblingIndex(), 1);
    b->SetAsFirstSibling();
    EXPECT_EQ(parent->GetChild(0), b);
}

TEST_F(TransformTest, ACycleIsRefused) {
    Transform* a = Make("A");
    Transform* b = Make("B", a);
    // B is already below A, so this would close a loop. The call must leave both parent links as
    // they were and log one error.
    a->SetParent(b);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), a);
    EXPECT_EQ(Debug::Count(LogType::Error), 1);
}

TEST_F(TransformTest, FindByNameAndPath) {
    Transform* root = Make("Root");
    Transform* fx = Make("FX", root);
    Transform* confetti = Make("Confetti", fx);
    // Lookup must still reach an inactive object and what lies beneath it.
    fx->gameObject()->SetActive(false);
    EXPECT_EQ(root->Find("FX"), fx);
    EXPECT_EQ(root->Find("FX/Confetti"), confetti);
    EXPECT_EQ(root->Find("Confetti"), nullptr) << "direct children only without a path";
    EXPECT_EQ(root->Find("FX/Nope"), nullptr);
    EXPECT_EQ(confetti->root(), root);
    EXPECT_TRUE(confetti->IsChildOf(root));
    EXPECT_FALSE(root->IsChildOf(confetti));
}

TEST_F(TransformTest, RotateInSelfAndWorldSpace) {
    Transform* parent = Make("P");
    parent->SetEulerAngles({0, 0, 90});
    Transform* t = Make("T", parent);
    // Self space turns about the object's own axis, so the parent's roll does not show in the
    // local angles.
    t->Rotate({0, 90, 0}, Space::Self);
    ExpectNear(t->localEulerAngles(), {0, 90, 0});
    Transform* u = Make("U", parent);
    u->Rotate(Vec3::up, 90, Space::World);
    // The parent's roll leaves forward at +Z, and a yaw about world up takes it to +X. The same
    // turn about the object's own up would have given world +Y instead.
    ExpectNear(u->forward(), {1, 0, 0});
}

TEST_F(TransformTest, LookAtAndTranslate) {
    Transform* t = Make("T");
    t->SetPosition({0, 0, 0});
    t->LookAt(Vector3(10, 0, 0));
    ExpectNear(t->forward(), {1, 0, 0});
    ExpectNear(t->eulerAngles(), {0, 90, 0});
    t->Translate({0, 0, 2});  // self space: along its forward
    ExpectNear(t->position(), {2, 0, 0});
    // World space ignores the facing: Z grows by 2 although the object looks along +X.
    t->Translate({0, 0, 2}, Space::World);
    ExpectNear(t->position(), {2, 0, 2});
    t->LookAt(t->position());  // no direction: unchanged
    ExpectNear(t->forward(), {1, 0, 0});
}

TEST_F(TransformTest, EulerAnglesReadBackInZeroTo360) {
    Transform* t = Make("T");
    t->SetEulerAngles({-10, -90, 370});
    // Whole turns are added or removed: -10 + 360 = 350, -90 + 360 = 270 and 370 - 360 = 10.
    ExpectNear(t->eulerAngles(), {350, 270, 10}, 1e-3f);
    for (float v : {t->eulerAngles().x, t->eulerAngles().y, t->eulerAngles().z}) {
        EXPECT_GE(v, 0.0f);
        EXPECT_LT(v, 360.0f);
    }
}

TEST_F(TransformTest, ChangeStampMovesWithAncestors) {
    Transform* root = Make("Root");
    Transform* child = Make("Child", root);
    uint64_t s0 = child->changeStamp();
    // Only the ancestor is touched, yet the child's stamp must move because its world pose did.
    root->SetPosition({1, 0, 0});
    uint64_t s1 = child->changeStamp();
    EXPECT_NE(s0, s1);
    EXPECT_TRUE(child->hasChanged);
    // Reading the stamp does not advance it.
    EXPECT_EQ(child->changeStamp(), s1);
}

// A new scale changes collider shapes, so it moves the state stamp; the same scale again
// (a clamped clip's last key, written every frame) must not, or every table keyed on the
// stamp is rebuilt every frame. Both still mark the subtree changed.
TEST_F(TransformTest, OnlyANewScaleMovesTheStateStamp) {
    Transform* root = Make("Root");
    Transform* child = Make("Child", root);
    root->SetLocalScale({2, 2, 2});
    const uint64_t stamp = detail::StateStamp();
    const uint64_t version = child->worldVersion();
    // The first scale has already set this flag, so it is cleared to show that the repeated write
    // sets it again.
    child->hasChanged = false;
    root->SetLocalScale({2, 2, 2});
    EXPECT_EQ(detail::StateStamp(), stamp);
    EXPECT_TRUE(child->hasChanged);
    EXPECT_NE(child->worldVersion(), version);
    root->SetLocalScale({2, 2, 3});
    EXPECT_NE(detail::StateStamp(), stamp);
}

TEST_F(TransformTest, DestroyingAChildDetachesIt) {
    Transform* root = Make("Root");
    Transform* child = Make("Child", root);
    Make("Other", root);
    Destroy(child->gameObject());
    // Destroy takes effect during the next step, so until then the child is still counted.
    EXPECT_EQ(root->childCount(), 2);
    Step();
    EXPECT_EQ(root->childCount(), 1);
    EXPECT_EQ(root->GetChild(0)->name(), "Other");
}

}  // namespace
