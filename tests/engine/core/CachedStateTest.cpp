// World matrices and activeInHierarchy are cached; every change that can move a world
// pose or switch an ancestor must show in the next read. Each case reads the value
// first (so it is cached), makes one change, then compares with a fresh walk.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "tests/engine/core/Probe.h"

namespace engine {
namespace {

// What the cache must agree with: the local poses multiplied up the chain.
Matrix4x4 WalkedMatrix(const Transform* t) {
    // The recursion ends at the root, whose local matrix is its world matrix. The parent's matrix
    // goes on the left, so a point passes through the local pose first and then through each
    // ancestor in turn.
    Matrix4x4 m = Mat4::TRS(t->localPosition(), t->localRotation(), t->localScale());
    return t->parent() ? WalkedMatrix(t->parent()) * m : m;
}

// Starts at the object itself and stops at the first one on the way up that is switched off. It
// reads activeSelf, the object's own flag, and so does not lean on the cached value under test.
bool WalkedActive(const GameObject* go) {
    for (const Transform* t = go->transform(); t; t = t->parent())
        if (!t->gameObject()->activeSelf())
            return false;
    return true;
}

// The cached and walked products may round differently, hence a tolerance instead of equality. The
// first index is the column, as in glm.
void ExpectSameMatrix(const Matrix4x4& a, const Matrix4x4& b) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(a[c][r], b[c][r], 1e-5f) << "column " << c << " row " << r;
}

// Root -> Mid -> Leaf, plus Other (a root), each read once before the change.
struct Tree {
    GameObject* root;
    GameObject* mid;
    GameObject* leaf;
    GameObject* other;
};

// The poses are chosen so that a missed ancestor shows. Mid's world position is (1, 3, 3), and its
// 90 degree turn about Y carries Leaf's offset of 2 from X onto the Z axis. SetParent with false
// keeps the local pose, so the later local setters act on known values.
Tree MakeTree() {
    Tree t{GameObject::Create("Root"), GameObject::Create("Mid"), GameObject::Create("Leaf"),
           GameObject::Create("Other")};
    t.root->transform()->SetPosition({1, 2, 3});
    t.mid->transform()->SetParent(t.root->transform(), false);
    t.mid->transform()->SetLocalPosition({0, 1, 0});
    t.mid->transform()->SetLocalEulerAngles({0, 90, 0});
    t.leaf->transform()->SetParent(t.mid->transform(), false);
    t.leaf->transform()->SetLocalPosition({2, 0, 0});
    t.other->transform()->SetPosition({-5, 0, 0});
    t.other->transform()->SetLocalScale({2, 2, 2});
    return t;
}

struct MatrixCase {
    const char* name;
    std::function<void(Tree&)> change;
};

class CachedMatrixTest : public testing::TestWithParam<MatrixCase> {
protected:
    void SetUp() override { Debug::SetStderr(false); }
    // GameObject::Create takes no world argument, so one has to exist before MakeTree runs; as a
    // member it also outlives the raw pointers in Tree.
    World world;
};

TEST_P(CachedMatrixTest, LeafMatrixFollowsTheChange) {
    Tree t = MakeTree();
    // Fills the caches. Without these reads a change that forgets to invalidate would go
    // unnoticed, since the first read afterwards would compute the matrix afresh.
    for (GameObject* go : {t.root, t.mid, t.leaf, t.other}) (void)go->transform()->localToWorldMatrix();
    GetParam().change(t);
    for (GameObject* go : {t.root, t.mid, t.leaf, t.other}) {
        SCOPED_TRACE(go->name());
        ExpectSameMatrix(go->transform()->localToWorldMatrix(), WalkedMatrix(go->transform()));
        // Transforming the origin with w = 1 picks out the translation, which must agree with
        // position(). That catches the two getters drifting apart even when the matrix itself is
        // right.
        const Vector3 viaMatrix = go->transform()->localToWorldMatrix() * Vector4(0, 0, 0, 1);
        EXPECT_NEAR(glm::distance(viaMatrix, go->transform()->position()), 0.0f, 1e-4f);
    }
}

const MatrixCase kMatrixCases[] = {
    {"RootMoved", [](Tree& t) { t.root->transform()->SetPosition({10, 0, 0}); }},
    {"RootRotated", [](Tree& t) { t.root->transform()->Rotate({0, 0, 45}); }},
    {"RootScaled", [](Tree& t) { t.root->transform()->SetLocalScale({3, 1, 0.5f}); }},
    {"MidScaled", [](Tree& t) { t.mid->transform()->SetLocalScale({2, 2, 2}); }},
    {"LeafMovedInWorld", [](Tree& t) { t.leaf->transform()->SetPosition({0, 0, 7}); }},
    {"MidReparentedKeepingWorldPose", [](Tree& t) { t.mid->transform()->SetParent(t.other->transform(), true); }},
    {"MidReparentedKeepingLocalPose", [](Tree& t) { t.mid->transform()->SetParent(t.other->transform(), false); }},
    {"LeafDetached", [](Tree& t) { t.leaf->transform()->SetParent(nullptr, false); }},
    {"ChildrenDetached", [](Tree& t) { t.root->transform()->DetachChildren(); }},
    {"NewParentMovedAfterReparenting",
     [](Tree& t) {
         // Mid has to follow its new parent here: a change to Other must reach Mid and Leaf
         // through the link that was just made.
         t.mid->transform()->SetParent(t.other->transform(), false);
         t.other->transform()->SetPosition({0, 9, 0});
     }},
    {"OldParentMovedAfterReparenting",
     [](Tree& t) {
         // The reverse case: once Mid has left, moving Root must not show in Mid or Leaf, whose
         // chain now goes through Other.
         t.mid->transform()->SetParent(t.other->transform(), false);
         t.root->transform()->SetPosition({0, -9, 0});
     }},
    {"DeactivatedRootMoved",
     [](Tree& t) {
         // Being switched off must not stop the invalidation: the matrices of an inactive tree are
         // compared as well.
         t.root->SetActive(false);
         t.root->transform()->SetPosition({4, 4, 4});
     }},
};

INSTANTIATE_TEST_SUITE_P(Changes, CachedMatrixTest, testing::ValuesIn(kMatrixCases),
                         [](const testing::TestParamInfo<MatrixCase>& info) { return std::string(info.param.name); });

// The version is what a reader can compare to learn that a pose may have changed. Scaling Root
// must raise Leaf's version two levels down and leave Other, a separate root, as it was, while the
// global stamp rises for a change anywhere.
TEST(CachedWorldVersionTest, EveryWorldPoseChangeBumpsTheSubtreeOnly) {
    Debug::SetStderr(false);
    World world;
    Tree t = MakeTree();
    const uint64_t leaf = t.leaf->transform()->worldVersion();
    const uint64_t other = t.other->transform()->worldVersion();
    const uint64_t any = Transform::anyChangeStamp();
    t.root->transform()->SetLocalScale({2, 2, 2});
    EXPECT_GT(t.leaf->transform()->worldVersion(), leaf);
    EXPECT_EQ(t.other->transform()->worldVersion(), other);
    EXPECT_GT(Transform::anyChangeStamp(), any);
}

struct ActiveCase {
    const char* name;
    std::function<void(Tree&)> change;
};

class CachedActiveTest : public testing::TestWithParam<ActiveCase> {
protected:
    void SetUp() override { Debug::SetStderr(false); }
    World world;
};

TEST_P(CachedActiveTest, EveryObjectAgreesWithAWalk) {
    Tree t = MakeTree();
    // As with the matrices, the first read puts the old answer in the cache so that a missed
    // invalidation can be seen.
    for (GameObject* go : {t.root, t.mid, t.leaf, t.other}) (void)go->activeInHierarchy();
    GetParam().change(t);
    for (GameObject* go : {t.root, t.mid, t.leaf, t.other}) {
        SCOPED_TRACE(go->name());
        EXPECT_EQ(go->activeInHierarchy(), WalkedActive(go));
    }
}

const ActiveCase kActiveCases[] = {
    {"RootDeactivated", [](Tree& t) { t.root->SetActive(false); }},
    {"RootDeactivatedAndBack",
     [](Tree& t) {
         t.root->SetActive(false);
         t.root->SetActive(true);
     }},
    {"MidDeactivatedThenRootToo",
     [](Tree& t) {
         // Mid's own flag stays off while Root goes off and on again. Bringing Root back must
         // therefore reactivate Root alone and leave Mid and Leaf inactive.
         t.mid->SetActive(false);
         t.root->SetActive(false);
         t.root->SetActive(true);
     }},
    {"LeafMovedUnderAnInactiveRoot",
     [](Tree& t) {
         t.other->SetActive(false);
         t.leaf->transform()->SetParent(t.other->transform());
     }},
    {"InactiveMidMovedToAnActiveRoot",
     [](Tree& t) {
         // Mid itself was not switched off, just its ancestor, so under the active Other both Mid
         // and Leaf must read active again.
         t.root->SetActive(false);
         t.mid->transform()->SetParent(t.other->transform());
     }},
    {"LeafDetachedFromAnInactiveTree",
     [](Tree& t) {
         t.root->SetActive(false);
         t.leaf->transform()->SetParent(nullptr);
     }},
    {"ChildCreatedUnderAnInactiveParent",
     [](Tree& t) {
         t.root->SetActive(false);
         GameObject* child = GameObject::Create("Late");
         child->transform()->SetParent(t.leaf->transform());
         // Checked inside the change as well, because the loop in the test covers the four objects
         // of Tree and would miss this one.
         EXPECT_FALSE(child->activeInHierarchy());
     }},
};

INSTANTIATE_TEST_SUITE_P(Changes, CachedActiveTest, testing::ValuesIn(kActiveCases),
                         [](const testing::TestParamInfo<ActiveCase>& info) { return std::string(info.param.name); });

// Callbacks of an activation change already see the new state of the whole subtree.
class ActivationReader : public Behaviour {
public:
    GameObject* watched = nullptr;
    std::vector<std::string>* seen = nullptr;
    void OnDisable() override {
        // Reads the watched object's state at the moment of the callback; a check made after
        // SetActive returned could not tell whether the state was already right during it.
        seen->push_back(name() + " sees " + watched->name() + (watched->activeInHierarchy() ? " active" : " inactive"));
    }
};

// Switches another object off during Update, mid-frame.
class Switcher : public Behaviour {
public:
    GameObject* target = nullptr;
    void Update() override {
        if (target)
            target->SetActive(false);
        // Cleared after one use, so a test can switch the target back on without it being turned
        // off again on the next frame.
        target = nullptr;
    }
};

class UpdateCounter : public Behaviour {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

TEST(CachedActiveCallbackTest, OnDisableSeesTheWholeSubtreeSwitchedOff) {
    Debug::SetStderr(false);
    World world;
    Tree t = MakeTree();
    std::vector<std::string> seen;
    auto* reader = t.mid->AddComponent<ActivationReader>();
    reader->watched = t.leaf;
    reader->seen = &seen;
    // Mid's callback runs while Root is being switched off. Leaf lies below Mid, so the expected
    // text requires the whole subtree's state to be settled before the first OnDisable, not level
    // by level as the walk goes down.
    t.root->SetActive(false);
    EXPECT_EQ(seen, std::vector<std::string>{"Mid sees Leaf inactive"});
}

TEST(CachedActiveCallbackTest, AnObjectSwitchedOffInUpdateGetsNoUpdateThatFrame) {
    Debug::SetStderr(false);
    World world;
    Tree t = MakeTree();
    auto* counter = t.leaf->AddComponent<UpdateCounter>();
    auto* switcher = t.other->AddComponent<Switcher>();
    world.Step(0.02f);
    ASSERT_EQ(counter->updates, 1);
    switcher->target = t.root;  // the switcher's Update runs after the counter's
    world.Step(0.02f);
    // Leaf's Update ran before Other switched Root off; the next frame none.
    EXPECT_EQ(counter->updates, 2);
    world.Step(0.02f);
    EXPECT_EQ(counter->updates, 2);
    t.root->SetActive(true);
    world.Step(0.02f);
    EXPECT_EQ(counter->updates, 3);
}

TEST(CachedActiveCallbackTest, AnEarlierUpdateSwitchingALaterObjectOffSkipsItsUpdate) {
    Debug::SetStderr(false);
    World world;
    GameObject* first = GameObject::Create("First");
    // Added before the counter, so its Update comes first in the pass. That is the opposite order
    // to the test above, and the counter must now miss the very frame in which its parent goes
    // off.
    auto* switcher = first->AddComponent<Switcher>();
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(parent->transform());
    auto* counter = child->AddComponent<UpdateCounter>();
    world.Step(0.02f);
    ASSERT_EQ(counter->updates, 1);
    switcher->target = parent;
    world.Step(0.02f);
    // Still 1 from the first step: the child was enabled when the frame began, yet the pass has to
    // notice that it is now inactive before calling it.
    EXPECT_EQ(counter->updates, 1);
    EXPECT_FALSE(child->activeInHierarchy());
}

}  // namespace
}  // namespace engine
