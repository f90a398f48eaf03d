// Every component that woke gets exactly one OnDisable (if enabled) and one OnDestroy,
// whatever the destroy callbacks do to their own tree, their ancestors or other trees.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "tests/testing/WorldFixture.h"

using namespace engine;

namespace {

// What one watched component went through, kept after it is freed.
struct Record {
    std::string label;
    int awake = 0, start = 0, destroy = 0, enables = 0, disables = 0;
    // State after the latest OnEnable or OnDisable, used to spot two of the same kind in a row,
    // which the plain counts could hide.
    bool enabled = false;
    bool alive = true;  // C++ object not yet deleted
    // Violations are noted as text and reported later by ExpectRuleHeld, which can add the test's
    // context to them.
    std::vector<std::string> faults;
};

// Held outside any world, so the records can still be read after the components they describe have
// been freed.
struct Ledger {
    std::vector<Record> records;
    std::vector<std::string> order;  // "label.Callback" as delivered
};

Ledger& TheLedger() {
    static Ledger ledger;
    return ledger;
}

// Writes each callback it receives into its ledger record and notes a fault as soon as the order
// is wrong. A test can hang an action on onDestroy to disturb the tree in the middle of a destroy.
class Watcher : public Behaviour {
public:
    // The member is initialised before the constructor body runs, so the record count at that
    // point is the index the new record gets: the first Watcher takes 0, the second 1. The ledger
    // must not be cleared while a Watcher is alive, as its index would then point at nothing.
    explicit Watcher(std::string label = "w") : serial_(static_cast<int>(TheLedger().records.size())) {
        Record r;
        r.label = std::move(label);
        TheLedger().records.push_back(std::move(r));
    }
    ~Watcher() override { rec().alive = false; }
    std::function<void(Watcher*)> onDestroy;

    // Looked up by index on each call because constructing another Watcher may grow the vector and
    // move the records. Don't hold the reference across anything that can create one.
    Record& rec() { return TheLedger().records[serial_]; }
    void Note(const char* what) {
        Record& r = rec();
        TheLedger().order.push_back(r.label + "." + what);
        // OnDestroy calls this before raising its own count, so the first OnDestroy is not a
        // fault, but any callback after it is.
        if (r.destroy > 0)
            r.faults.push_back(std::string(what) + " after OnDestroy");
    }
    void Awake() override {
        Note("Awake");
        if (++rec().awake > 1)
            rec().faults.push_back("second Awake");
    }
    void OnEnable() override {
        Note("OnEnable");
        rec().enables++;
        if (rec().enabled)
            rec().faults.push_back("OnEnable twice in a row");
        rec().enabled = true;
    }
    void OnDisable() override {
        Note("OnDisable");
        rec().disables++;
        if (!rec().enabled)
            rec().faults.push_back("OnDisable while disabled");
        rec().enabled = false;
    }
    void Start() override {
        Note("Start");
        if (++rec().start > 1)
            rec().faults.push_back("second Start");
    }
    void Update() override {
        Note("Update");
        if (rec().start == 0)
            rec().faults.push_back("Update before Start");
    }
    void OnDestroy() override {
        Note("OnDestroy");
        Record& r = rec();
        if (++r.destroy > 1)
            r.faults.push_back("second OnDestroy");
        // OnDisable must have come first. A component that was disabled beforehand passes, since
        // its last OnDisable already cleared the flag.
        if (r.enabled)
            r.faults.push_back("OnDestroy while still enabled");
        if (r.awake == 0)
            r.faults.push_back("OnDestroy without Awake");
        // The whole chain up to the root is still readable.
        for (Transform* t = transform(); t; t = t->parent())
            if (!Object::Lookup(t->id()))
                r.faults.push_back("an ancestor was freed before this OnDestroy");
        // Comes last because the action may create Watchers, which can invalidate r. Moving it to
        // a local empties the member, so it cannot run again if it leads back here, and keeps the
        // captures alive while the call lasts, whatever happens to this component.
        if (onDestroy) {
            auto action = std::move(onDestroy);
            action(this);
        }
    }
    static void describe(ClassBuilder<Watcher>&) {}

private:
    int serial_;
};

// The rule over everything the ledger holds once the world is gone.
void ExpectRuleHeld(const std::string& context) {
    for (const Record& r : TheLedger().records) {
        for (const std::string& f : r.faults) ADD_FAILURE() << context << ": " << r.label << ": " << f;
        // A component that did not wake is owed no OnDestroy, so it is left out here. A second
        // Awake is already in the faults.
        if (r.awake == 1) {
            EXPECT_EQ(r.destroy, 1) << context << ": " << r.label << " woke but got " << r.destroy << " OnDestroy";
        }
        // Compares totals instead of expecting one, as a component may be switched off and on
        // several times. OnEnable, OnDisable, OnEnable, OnDisable gives 2 and 2.
        EXPECT_EQ(r.enables, r.disables) << context << ": " << r.label;
        EXPECT_FALSE(r.alive) << context << ": " << r.label << " outlived the world";
    }
}

// The Watcher's label equals the object's name, so ledger entries such as "Child.OnDestroy" can be
// matched to objects. With no parent the object becomes a root.
GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent ? parent->transform() : nullptr);
    go->AddComponent<Watcher>(name);
    return go;
}

// Passes null through, so the result of a failed lookup can be handed in directly.
Watcher* W(GameObject* go) {
    return go ? go->GetComponent<Watcher>() : nullptr;
}

// A world of its own, so that its end can be checked too.
class DestroyRuleTest : public ::testing::Test {
protected:
    DestroyRuleTest() : dataHome_(testing_support::MakeFreshDataHome()) {
        Debug::SetStderr(false);
        Debug::ClearCapture();
        // Emptied before the world is made, so that index 0 belongs to the first Watcher of this
        // test.
        TheLedger() = {};
        world_ = std::make_unique<World>();
        ClassRegistry::Register<Watcher>("Watcher");
    }
    ~DestroyRuleTest() override {
        // The world goes first, while its data folder still exists. After EndWorld the pointer is
        // already null and this does nothing.
        world_.reset();
        testing_support::RemoveTree(dataHome_);
    }
    void Step(int n = 1) { world_->StepFrames(n, 0.02f); }
    // Ends the world and checks what it left.
    void EndWorld(const std::string& context) {
        // Destroying the world runs the remaining callbacks and deletes the components, which is
        // what the check needs. Step and world() must not be used afterwards, as they dereference
        // the pointer.
        world_.reset();
        ExpectRuleHeld(context);
    }
    // No object still listed is marked as being destroyed once the frame is over.
    void ExpectNoZombies(const std::string& context) {
        for (GameObject* go : world_->AllGameObjects())
            EXPECT_FALSE(go->IsDestroying()) << context << ": " << go->name() << " is listed but dying";
    }
    World& world() { return *world_; }

private:
    std::string dataHome_;
    std::unique_ptr<World> world_;
};

TEST_F(DestroyRuleTest, ADestroyCallbackThatDestroysItsParentAtOnceStillReachesEveryDescendant) {
    GameObject* parent = Make("Parent");
    GameObject* self = Make("Self", parent);
    GameObject* child = Make("Child", self);
    Make("Grandchild", child);
    Step();
    // Self is already being destroyed when it asks for its parent to go at once, so the second
    // destroy runs inside the first and covers the same objects. Child and Grandchild must neither
    // be skipped nor be told twice.
    W(self)->onDestroy = [parent](Watcher*) { DestroyImmediate(parent); };
    Destroy(self);
    Step();
    EXPECT_EQ(world().ObjectCount(), 0);
    for (const Record& r : TheLedger().records) EXPECT_EQ(r.destroy, 1) << r.label;
    EndWorld("destroy parent at once");
}

TEST_F(DestroyRuleTest, AComponentWokenUnderADyingRootGetsItsOnDestroy) {
    GameObject* root = Make("Root");
    Step();
    // Adds a component below an object whose own OnDestroy is running, after the tree to destroy
    // has been settled.
    W(root)->onDestroy = [](Watcher* w) { Make("Late", w->gameObject()); };
    Destroy(root);
    Step();
    EXPECT_EQ(world().ObjectCount(), 0);
    ASSERT_EQ(TheLedger().records.size(), 2u);
    // Record 1 is Late, the second Watcher made. Comparing with its awake count accepts either
    // outcome: not woken and no OnDestroy, or woken once and destroyed once.
    EXPECT_EQ(TheLedger().records[1].destroy, TheLedger().records[1].awake) << "Late";
    EndWorld("child made in OnDestroy");
}

TEST_F(DestroyRuleTest, AChildMovedOutOfADyingTreeDiesWithItAndLeavesNoZombie) {
    GameObject* root = Make("Root");
    GameObject* child = Make("Child", root);
    GameObject* outside = Make("Outside");
    Step();
    // The move comes from OnDestroy, too late to save the child: it must still die, and Outside
    // must not keep a link to it in its child list. The next test makes the same kind of move
    // before the flush, where the child survives.
    W(root)->onDestroy = [child, outside](Watcher*) { child->transform()->SetParent(outside->transform()); };
    Destroy(root);
    Step();
    EXPECT_EQ(GameObject::Find("Child"), nullptr);
    EXPECT_EQ(world().ObjectCount(), 1);
    ASSERT_NE(GameObject::Find("Outside"), nullptr);
    EXPECT_TRUE(outside->transform()->children().empty());
    ExpectNoZombies("moved out");
    EndWorld("moved out");
}

TEST_F(DestroyRuleTest, AChildMovedOutBeforeADeferredDestroyFlushesLivesOnAsANormalObject) {
    GameObject* root = Make("Root");
    GameObject* child = Make("Child", root);
    Step();
    Destroy(root);
    // Destroy marks the whole tree straight away, although the callbacks and the freeing wait for
    // the frame's flush. Until then the child is doomed by its parent alone, so leaving the tree
    // clears the mark.
    EXPECT_TRUE(child->IsDestroying());
    child->transform()->SetParent(nullptr);
    EXPECT_FALSE(child->IsDestroying());
    Step();
    ASSERT_EQ(GameObject::Find("Child"), child);
    ExpectNoZombies("moved out before the flush");
    // A survivor must be an ordinary object again: a leftover mark from the first request could
    // make this second Destroy have no effect.
    Destroy(child);
    Step();
    EXPECT_EQ(world().ObjectCount(), 0);
    EndWorld("moved out before the flush");
}

TEST_F(DestroyRuleTest, AnObjectDestroyedItselfStillDiesWhenMovedOutOfItsQueuedParent) {
    GameObject* root = Make("Root");
    GameObject* child = Make("Child", root);
    Step();
    Destroy(root);
    // The child now has a request of its own besides the mark it got through Root. Leaving Root
    // takes away the inherited one, so it must still read as dying.
    Destroy(child);
    child->transform()->SetParent(nullptr);
    EXPECT_TRUE(child->IsDestroying());
    Step();
    EXPECT_EQ(world().ObjectCount(), 0);
    EndWorld("queued itself");
}

TEST_F(DestroyRuleTest, AnObjectMovedIntoAQueuedTreeDiesWithIt) {
    GameObject* root = Make("Root");
    GameObject* stray = Make("Stray");
    Step();
    Destroy(root);
    // The mark also works in the other direction: joining a queued tree takes effect at once, not
    // at the flush.
    stray->transform()->SetParent(root->transform());
    EXPECT_TRUE(stray->IsDestroying());
    Step();
    EXPECT_EQ(world().ObjectCount(), 0);
    EndWorld("moved in");
}

TEST_F(DestroyRuleTest, CallbacksRunInTheDocumentedOrder) {
    GameObject* root = Make("Root");
    Make("A", root);
    Step();
    // Drops the entries from creation and the first frame, so that what follows belongs to the
    // destroy.
    TheLedger().order.clear();
    Destroy(root);
    Step();
    std::vector<std::string> callbacks;
    for (const std::string& e : TheLedger().order)
        if (e.find(".OnD") != std::string::npos)
            callbacks.push_back(e);
    // Disabling covers the whole tree, parent before child, before the first OnDestroy. In an
    // OnDestroy the rest of the tree is therefore already disabled but not yet destroyed.
    EXPECT_EQ(callbacks,
              (std::vector<std::string>{"Root.OnDisable", "A.OnDisable", "Root.OnDestroy", "A.OnDestroy"}));
    EndWorld("order");
}

TEST_F(DestroyRuleTest, DestroyCallbacksThatCreateRootsAtWorldEndAreDestroyedToo) {
    GameObject* root = Make("Root");
    Step();
    // Fires while the world itself is being torn down. The new root appears after the teardown has
    // begun, so a single pass over the roots known at the start would miss it.
    W(root)->onDestroy = [](Watcher*) { Make("Orphan"); };
    EndWorld("roots made at world end");
    ASSERT_EQ(TheLedger().records.size(), 2u);
    EXPECT_EQ(TheLedger().records[1].destroy, 1);
}

TEST_F(DestroyRuleTest, AReferenceFromAnEndedWorldReadsAsNoneInTheNextOne) {
    Ref<GameObject> stale = Make("Old");
    Ref<Component> staleWatcher = W(stale.Get());
    EndWorld("first world");
    World next;
    // Sixteen new objects give the next world the chance to reuse addresses or ids from the old
    // one. A reference that trusted either alone could then turn up one of these instead of null.
    for (int i = 0; i < 16; ++i) Make("New" + std::to_string(i));
    EXPECT_FALSE(stale);
    EXPECT_EQ(stale.Get(), nullptr);
    EXPECT_EQ(staleWatcher.Get(), nullptr);
}

TEST_F(DestroyRuleTest, AnAdditiveLoadWhileASingleAsyncLoadWaitsAcrossFrames) {
    int mainBuilds = 0, otherBuilds = 0;
    SceneManager::AddToBuild("First", [] { Make("FirstRoot"); });
    SceneManager::AddToBuild("Main", [&] {
        ++mainBuilds;
        Make("MainRoot");
    });
    SceneManager::AddToBuild("Other", [&] {
        ++otherBuilds;
        Make("OtherRoot");
    });
    SceneManager::LoadScene("First");
    Step();
    auto op = SceneManager::LoadSceneAsync("Main");
    ASSERT_TRUE(op);
    // Holds the load back: frames may pass, but Main's builder must not run and the operation must
    // not report done until this is set again.
    op->allowSceneActivation = false;
    Step(3);
    // Comes in while Main is still waiting. It must neither finish the waiting load nor be
    // swallowed by it, hence the exact build counts of 1 below.
    SceneManager::LoadScene("Other", LoadSceneMode::Additive);
    Step(3);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(mainBuilds, 0);
    op->allowSceneActivation = true;
    Step(3);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(mainBuilds, 1);
    EXPECT_EQ(otherBuilds, 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Main");
    // Main is a single load, so activating it removes what the first scene held.
    EXPECT_EQ(GameObject::Find("FirstRoot"), nullptr);
    ExpectNoZombies("additive during async");
    // Does not say whether OtherRoot survives, just that no object may be left in a scene that is
    // no longer loaded.
    for (GameObject* go : world().AllGameObjects())
        EXPECT_TRUE(SceneManager::IsLoaded(go->scene().name())) << go->name() << " is in an unloaded scene";
    EndWorld("additive during async");
}

// ---- the table: one action from OnDestroy on Self, aimed at each relative ----------

enum class Target { Self, Parent, Child, Sibling, Unrelated };
// AllCases counts from 0 to SingleLoad, so SingleLoad has to stay last. A new action also needs a
// branch in Apply and in Name.
enum class Action {
    Destroy,
    DestroyImmediate,
    Deactivate,
    Activate,
    AddComponent,
    RemoveComponent,
    NewChild,
    ReparentOut,
    ReparentUnderSelf,
    UnloadScene,
    SingleLoad,
};
enum class Trigger { Destroy, DestroyImmediate, UnloadScene };

struct Case {
    Trigger trigger;
    Action action;
    Target target;
};

// These names become part of the test names, where gtest accepts letters, digits and underscores,
// so keep them free of spaces and other signs. The "?" after the switch is reached just for a
// value outside the enum.
const char* Name(Target t) {
    switch (t) {
        case Target::Self: return "Self";
        case Target::Parent: return "Parent";
        case Target::Child: return "Child";
        case Target::Sibling: return "Sibling";
        case Target::Unrelated: return "Unrelated";
    }
    return "?";
}
const char* Name(Action a) {
    switch (a) {
        case Action::Destroy: return "Destroy";
        case Action::DestroyImmediate: return "DestroyImmediate";
        case Action::Deactivate: return "Deactivate";
        case Action::Activate: return "Activate";
        case Action::AddComponent: return "AddComponent";
        case Action::RemoveComponent: return "RemoveComponent";
        case Action::NewChild: return "NewChild";
        case Action::ReparentOut: return "ReparentOut";
        case Action::ReparentUnderSelf: return "ReparentUnderSelf";
        case Action::UnloadScene: return "UnloadScene";
        case Action::SingleLoad: return "SingleLoad";
    }
    return "?";
}
const char* Name(Trigger t) {
    switch (t) {
        case Trigger::Destroy: return "Destroy";
        case Trigger::DestroyImmediate: return "DestroyImmediate";
        case Trigger::UnloadScene: return "UnloadScene";
    }
    return "?";
}

class DestroyRuleTableTest : public DestroyRuleTest, public ::testing::WithParamInterface<Case> {};

// Runs inside Self's OnDestroy. Self is used by ReparentUnderSelf alone, and SingleLoad ignores
// the target, so its rows differ only in which object must still exist for the action to run.
void Apply(Action action, GameObject* self, GameObject* target) {
    switch (action) {
        case Action::Destroy: Destroy(target); break;
        case Action::DestroyImmediate: DestroyImmediate(target); break;
        case Action::Deactivate: target->SetActive(false); break;
        case Action::Activate: target->SetActive(true); break;
        case Action::AddComponent: target->AddComponent<Watcher>(target->name() + "+"); break;
        // Removes the Watcher and keeps the object. With target Self this is the very component
        // whose OnDestroy is running.
        case Action::RemoveComponent: DestroyImmediate(target->GetComponent<Watcher>()); break;
        case Action::NewChild: Make(target->name() + "/New", target); break;
        case Action::ReparentOut: target->transform()->SetParent(nullptr); break;
        // With target Self or Parent this asks for a cycle, so the rows also cover a request that
        // cannot be carried out as it stands.
        case Action::ReparentUnderSelf: target->transform()->SetParent(self->transform()); break;
        // Unloads the scene the target lives in: "Other" for Unrelated and "Main" for its
        // relatives, where Self is already dying.
        case Action::UnloadScene: SceneManager::UnloadSceneAsync(target->scene().name()); break;
        case Action::SingleLoad: SceneManager::LoadScene("Empty"); break;
    }
}

TEST_P(DestroyRuleTableTest, EveryWokenComponentIsDestroyedExactlyOnce) {
    const Case c = GetParam();
    // Scene "Main": Parent -> (Self -> Child, Sibling); scene "Other": Unrelated -> Leaf.
    SceneManager::AddToBuild("Main", [] {
        GameObject* parent = Make("Parent");
        GameObject* self = Make("Self", parent);
        Make("Child", self);
        Make("Sibling", parent);
    });
    SceneManager::AddToBuild("Other", [] { Make("Leaf", Make("Unrelated")); });
    SceneManager::AddToBuild("Empty", [] {});
    SceneManager::LoadScene("Main");
    // Lets Main finish loading before the additive load is asked for, so that Self and Unrelated
    // exist side by side.
    Step();
    SceneManager::LoadScene("Other", LoadSceneMode::Additive);
    Step(2);
    GameObject* self = GameObject::Find("Self");
    ASSERT_NE(self, nullptr);
    GameObject* target = nullptr;
    switch (c.target) {
        case Target::Self: target = self; break;
        case Target::Parent: target = GameObject::Find("Parent"); break;
        case Target::Child: target = GameObject::Find("Child"); break;
        case Target::Sibling: target = GameObject::Find("Sibling"); break;
        case Target::Unrelated: target = GameObject::Find("Unrelated"); break;
    }
    ASSERT_NE(target, nullptr);
    Ref<GameObject> targetRef(target);
    Ref<GameObject> selfRef(self);
    // Holds Refs and not raw pointers because the target may have been freed before Self's
    // OnDestroy runs. The action is skipped in that case, while the checks below still apply.
    W(self)->onDestroy = [action = c.action, selfRef, targetRef](Watcher*) {
        GameObject* s = selfRef.Get();
        GameObject* t = targetRef.Get();
        if (s && t)
            Apply(action, s, t);
    };
    switch (c.trigger) {
        case Trigger::Destroy: Destroy(self); break;
        case Trigger::DestroyImmediate: DestroyImmediate(self); break;
        case Trigger::UnloadScene: SceneManager::UnloadSceneAsync("Main"); break;
    }
    // Several frames, so that work the callback itself starts, such as a queued destroy, an unload
    // or a scene load, can finish before the checks.
    Step(3);
    const std::string context = std::string(Name(c.trigger)) + "/" + Name(c.action) + "/" + Name(c.target);
    // Holds for all rows: no action taken from its OnDestroy may bring Self back.
    EXPECT_EQ(GameObject::Find("Self"), nullptr) << context;
    ExpectNoZombies(context);
    // Whatever lived on still works as a normal object: it can be destroyed.
    for (GameObject* go : world().AllGameObjects()) Destroy(go);
    // Flushes the destroys queued just above. An object that survived with a stale mark or broken
    // links would remain and show up in the count.
    Step();
    EXPECT_EQ(world().ObjectCount(), 0) << context;
    EndWorld(context);
}

// Crosses 3 triggers, 11 actions and 5 targets into 165 cases. The two inner loops rely on the
// enums numbering from 0 without gaps.
std::vector<Case> AllCases() {
    std::vector<Case> out;
    for (Trigger t : {Trigger::Destroy, Trigger::DestroyImmediate, Trigger::UnloadScene})
        for (int a = 0; a <= static_cast<int>(Action::SingleLoad); ++a)
            for (int g = 0; g <= static_cast<int>(Target::Unrelated); ++g)
                out.push_back({t, static_cast<Action>(a), static_cast<Target>(g)});
    return out;
}

INSTANTIATE_TEST_SUITE_P(FromOnDestroy, DestroyRuleTableTest, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // Gives names such as "UnloadScene_NewChild_Parent"; as the three
                             // parts differ from case to case, each name is unique, which gtest
                             // requires.
                             return std::string(Name(info.param.trigger)) + "_" + Name(info.param.action) + "_" +
                                    Name(info.param.target);
                         });

}  // namespace
