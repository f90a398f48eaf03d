/*
 * Exercises how engine objects live and die in a stepped test world: when a destroyed object stops
 * resolving through its Ref, which callbacks it gets on the way, and which searches can still find
 * it. The tests build objects, destroy or deactivate some, then call Step() to let the frame end,
 * which is when a deferred Destroy takes effect. Probe components write their callbacks to a
 * shared journal, so results are read from handles and from journal lines alike.
 */
#include "engine/core/Object.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "tests/engine/core/Probe.h"
#include "tests/testing/WorldFixture.h"

using namespace engine;
using probe::Journal;
using probe::Probe;
using Lines = std::vector<std::string>;

namespace {

class ObjectTest : public WorldTest {
protected:
    // The journal is static and outlives each fixture, so it is emptied here to keep one test's
    // lines out of the next.
    ObjectTest() {
        Journal().clear();
        probe::Register();
    }
};

TEST_F(ObjectTest, RefReadsAsNoneOnlyAfterTheFlush) {
    GameObject* go = GameObject::Create("A");
    Probe* p = go->AddComponent<Probe>();
    // Refs are taken before Destroy because go and p no longer name live objects after Step();
    // from there on the test asks only through the Refs.
    Ref<GameObject> goRef = go;
    Ref<Probe> pRef = p;
    Ref<Transform> tRef = go->transform();
    Destroy(go);
    EXPECT_TRUE(goRef) << "still readable until the end of the frame";
    EXPECT_TRUE(goRef->IsDestroying());
    EXPECT_TRUE(pRef->IsDestroying());
    Step();
    EXPECT_FALSE(goRef);
    EXPECT_FALSE(pRef);
    EXPECT_FALSE(tRef);
    EXPECT_TRUE(goRef == nullptr);
    EXPECT_TRUE(pRef == Ref<Probe>());
    // Asks by id as well, so the result does not rest on Ref's own operators alone.
    EXPECT_EQ(Object::Lookup(goRef.id()), nullptr);
}

TEST_F(ObjectTest, ASlotReusedByANewObjectDoesNotRevive) {
    Ref<GameObject> old = GameObject::Create("Old");
    DestroyImmediate(old.Get());
    Step();
    GameObject* fresh = nullptr;
    // Four creations give the freed slot several chances to be handed out again. The check on old
    // covers all of them, the inequality only the last.
    for (int i = 0; i < 4; ++i) fresh = GameObject::Create("New");
    EXPECT_FALSE(old);
    EXPECT_NE(Ref<GameObject>(fresh), old);
}

TEST_F(ObjectTest, HandlesFromAnEarlierWorldNeverResolve) {
    Ref<GameObject> stale = GameObject::Create("Before");
    {
        World second;  // replaces the current world; frees nothing of the first
        GameObject::Create("After");
        EXPECT_TRUE(stale);
    }
    World third;
    // Fills several slots of the third world, so a handle matched by slot alone would land on an
    // "X".
    for (int i = 0; i < 8; ++i) GameObject::Create("X");
    // Accepts two outcomes, no object or the original "Before"; only resolving to one of the new
    // objects fails.
    EXPECT_NE(stale.Get() ? stale->name() : std::string("none"), "X");
}

TEST_F(ObjectTest, DestroyingAnObjectTakesItsChildrenAndComponents) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", root->transform());
    root->AddComponent<Probe>("r");
    child->AddComponent<Probe>("c");
    Ref<GameObject> childRef = child;
    // Setup lines have to go, since "r.OnEnable" would also match the "r.On" prefix used below.
    Journal().clear();
    Destroy(root);
    Step();
    EXPECT_FALSE(childRef);
    EXPECT_EQ(probe::Only("r.On"), (Lines{"r.OnDisable", "r.OnDestroy"}));
    EXPECT_EQ(probe::Only("c.On"), (Lines{"c.OnDisable", "c.OnDestroy"}));
    EXPECT_EQ(world.ObjectCount(), 0);
}

TEST_F(ObjectTest, DestroyingAComponentRemovesJustIt) {
    GameObject* go = GameObject::Create("A");
    Probe* a = go->AddComponent<Probe>("a");
    Probe* b = go->AddComponent<Probe>("b");
    Destroy(a);
    Step();
    EXPECT_EQ(go->GetComponents<Probe>(), std::vector<Probe*>{b});
    EXPECT_EQ(go->components().size(), 2u);  // the transform and b
    EXPECT_EQ(probe::Only("a.OnDestroy").size(), 1u);
    EXPECT_TRUE(probe::Only("b.OnDestroy").empty());
}

TEST_F(ObjectTest, DestroyImmediateIsAtOnceAndDisabledComponentsGetNoOnDisable) {
    GameObject* go = GameObject::Create("A");
    Probe* p = go->AddComponent<Probe>("a");
    // Disabled before the journal is cleared, so the OnDisable this causes is not counted;
    // teardown must then add OnDestroy alone.
    p->SetEnabled(false);
    Ref<GameObject> ref = go;
    Journal().clear();
    DestroyImmediate(go);
    EXPECT_FALSE(ref);
    EXPECT_EQ(Journal(), (Lines{"a.OnDestroy"}));
}

TEST_F(ObjectTest, DelayedDestroyWaitsForScaledTime) {
    Ref<GameObject> go = GameObject::Create("A");
    Destroy(go.Get(), 0.1f);
    // Four steps reach 0.08 s, short of the 0.1 s delay; two more reach 0.12 s. Neither check sits
    // on the exact limit, where float rounding could decide.
    Step(4, 0.02f);
    EXPECT_TRUE(go);
    Step(2, 0.02f);
    EXPECT_FALSE(go);
}

TEST_F(ObjectTest, TheTransformCannotBeDestroyedAlone) {
    GameObject* go = GameObject::Create("A");
    // Both ways of destroying are refused with one error each, which gives the count of 2 below.
    Destroy(go->transform());
    DestroyImmediate(go->transform());
    Step();
    EXPECT_NE(Object::Lookup(go->id()), nullptr);
    EXPECT_EQ(Debug::Count(LogType::Error), 2);
}

TEST_F(ObjectTest, DestroyingItselfInsideUpdateIsSafe) {
    struct SelfDestroyer : Behaviour {
        void Update() override {
            DestroyImmediate(gameObject());
            tag();  // still callable: the memory is kept to the end of the frame
        }
    };
    Ref<GameObject> go = GameObject::Create("A");
    go->AddComponent<SelfDestroyer>();
    GameObject::Create("B")->AddComponent<Probe>("b");
    Step();
    EXPECT_FALSE(go);
    // The object made after the destroyed one still gets its single Update, so removal in the
    // middle of the update pass neither skips nor repeats a neighbour.
    EXPECT_EQ(probe::Only("b.Update").size(), 1u);
}

TEST_F(ObjectTest, ObjectsPrintAsNameAndType) {
    GameObject* go = GameObject::Create("Bus");
    // A component prints its object's name, followed by its own type.
    Probe* p = go->AddComponent<Probe>();
    EXPECT_EQ(go->ToString(), "Bus (GameObject)");
    EXPECT_EQ(p->ToString(), "Bus (Probe)");
    EXPECT_EQ(go->transform()->ToString(), "Bus (Transform)");
}

TEST_F(ObjectTest, OnDestroyOfAnObjectCanReadItsDyingSiblings) {
    struct Reader : Behaviour {
        Ref<GameObject> other;
        std::string* seen = nullptr;
        // Yields "gone" if the handle stops resolving, so the sibling must stay reachable while
        // callbacks run over the dying tree. seen points at a local of the test, which outlives
        // the DestroyImmediate call.
        void OnDestroy() override { *seen = other ? other->name() : "gone"; }
    };
    std::string seen;
    GameObject* root = GameObject::Create("Root");
    auto* r = GameObject::Create("R", root->transform())->AddComponent<Reader>();
    GameObject* other = GameObject::Create("Other", root->transform());
    r->other = other;
    r->seen = &seen;
    DestroyImmediate(root);
    EXPECT_EQ(seen, "Other");
}

TEST_F(ObjectTest, GetComponentsInChildrenHonoursIncludeInactive) {
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A", root->transform());
    GameObject* b = GameObject::Create("B", a->transform());
    Probe* pa = a->AddComponent<Probe>("a");
    Probe* pb = b->AddComponent<Probe>("b");
    // b's own flag is untouched; it becomes inactive through its parent, so the default search
    // finds neither probe.
    a->SetActive(false);
    EXPECT_TRUE(root->GetComponentsInChildren<Probe>().empty());
    EXPECT_EQ(root->GetComponentsInChildren<Probe>(true), (std::vector<Probe*>{pa, pb}));
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
    // The upward search starts at the object itself, so b yields pb and not its parent's pa, even
    // while inactive.
    EXPECT_EQ(b->GetComponentInParent<Probe>(), pb);
    EXPECT_EQ(pb->GetComponentInParent<Transform>(), b->transform());
}

TEST_F(ObjectTest, FindObjectsOfTypeInCreationOrder) {
    Probe* first = GameObject::Create("1")->AddComponent<Probe>();
    GameObject* hidden = GameObject::Create("2");
    Probe* second = hidden->AddComponent<Probe>();
    Probe* third = GameObject::Create("3")->AddComponent<Probe>();
    // Hiding the middle object shows that the default search skips it without disturbing creation
    // order, and that passing true puts it back in its place.
    hidden->SetActive(false);
    EXPECT_EQ(FindObjectsOfType<Probe>(), (std::vector<Probe*>{first, third}));
    EXPECT_EQ(FindObjectsOfType<Probe>(true), (std::vector<Probe*>{first, second, third}));
    EXPECT_EQ(FindObjectOfType<Probe>(), first);
}

TEST_F(ObjectTest, FindByNameAndPathSeesActiveObjectsOnly) {
    GameObject* ui = GameObject::Create("UI");
    GameObject* fx = GameObject::Create("FX", ui->transform());
    GameObject* confetti = GameObject::Create("Confetti", fx->transform());
    EXPECT_EQ(GameObject::Find("Confetti"), confetti);
    EXPECT_EQ(GameObject::Find("UI/FX/Confetti"), confetti);
    EXPECT_EQ(GameObject::Find("/UI/FX"), fx);
    EXPECT_EQ(GameObject::Find("/FX"), nullptr) << "a leading slash asks for a root";
    // Confetti stays active itself but disappears from the global search, because its parent is
    // now inactive.
    fx->SetActive(false);
    EXPECT_EQ(GameObject::Find("Confetti"), nullptr);
    // This path is relative to ui, so it starts with the child's name and not with "UI".
    EXPECT_EQ(ui->transform()->Find("FX/Confetti"), confetti->transform())
        << "Transform::Find sees inactive ones";
}

}  // namespace
