/*
 * Checks when component callbacks run and in what order, both for single changes such as enabling,
 * activating or reparenting and for one complete frame. Probe components write their label and
 * callback name into a shared journal, which the tests compare line by line after direct calls and
 * after stepping the world. For the complete frame, a world system and a sequencing behaviour
 * write to the same journal, so engine phases, coroutines, deferred destruction and scene loading
 * can be placed relative to each other.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "tests/engine/core/Probe.h"
#include "tests/testing/WorldFixture.h"

using namespace engine;
using probe::Journal;
using probe::Probe;
using Lines = std::vector<std::string>;

namespace {

class LifecycleTest : public WorldTest {
protected:
    // The journal is shared between tests, so it starts empty here, before any object can write to
    // it.
    LifecycleTest() {
        Journal().clear();
        probe::Register();
    }
};

TEST_F(LifecycleTest, AwakeAndOnEnableAtOnceThenStartBeforeFirstUpdate) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Probe>("a");
    // Awake and OnEnable are already there before any step: they run inside AddComponent, while
    // Start waits for the first frame.
    EXPECT_EQ(Journal(), (Lines{"a.Awake", "a.OnEnable"}));
    Step();
    EXPECT_EQ(Journal(),
              (Lines{"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    Journal().clear();
    Step();
    EXPECT_EQ(Journal(), (Lines{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Behaviour {
        bool done = false;
        void Update() override {
            if (done)
                return;
            // Without this flag a new Probe would be added in each frame, and the second frame
            // would show more than the start of the first one.
            done = true;
            gameObject()->AddComponent<Probe>("late");
        }
    };
    GameObject::Create("S")->AddComponent<Spawner>();
    Step();
    // The component wakes inside AddComponent, but joins no further phase of the running frame,
    // not even LateUpdate. Its Start opens the next frame.
    EXPECT_EQ(Journal(), (Lines{"late.Awake", "late.OnEnable"}));
    Journal().clear();
    Step();
    EXPECT_EQ(Journal(), (Lines{"late.Start", "late.FixedUpdate", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentsGetNoStartOrUpdatesUntilEnabled) {
    GameObject* go = GameObject::Create("A");
    Probe* p = go->AddComponent<Probe>("a");
    p->SetEnabled(false);
    Step(3);
    // Three frames add nothing after OnDisable. Start is held back rather than lost, and comes
    // once the component is enabled.
    EXPECT_EQ(Journal(), (Lines{"a.Awake", "a.OnEnable", "a.OnDisable"}));
    Journal().clear();
    p->SetEnabled(true);
    p->SetEnabled(true);  // no change, no second OnEnable
    Step();
    EXPECT_EQ(Journal(), (Lines{"a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    Journal().clear();
    // Both changes take effect at once, so the pair leaves OnDisable and OnEnable in the journal
    // even though no frame ran in between.
    p->SetEnabled(false);
    p->SetEnabled(true);
    Step();
    EXPECT_EQ(Journal(), (Lines{"a.OnDisable", "a.OnEnable", "a.FixedUpdate", "a.Update", "a.LateUpdate"}))
        << "Start runs only once";
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheSubtreeAndReactivatingEnablesIt) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", root->transform());
    GameObject* grandchild = GameObject::Create("Grand", child->transform());
    root->AddComponent<Probe>("r");
    child->AddComponent<Probe>("c");
    grandchild->AddComponent<Probe>("g");
    // The grandchild is switched off by its own flag, so it must send no second OnDisable when the
    // root goes.
    grandchild->SetActive(false);
    Step();
    Journal().clear();

    root->SetActive(false);
    EXPECT_EQ(Journal(), (Lines{"r.OnDisable", "c.OnDisable"}))
        << "the inactive grandchild was already disabled";
    EXPECT_FALSE(child->activeInHierarchy());
    // The child keeps its own flag while the root is inactive. That flag is what lets it come back
    // when the root is activated again.
    EXPECT_TRUE(child->activeSelf());
    Step();
    EXPECT_EQ(Journal().size(), 2u) << "no updates while inactive";

    Journal().clear();
    grandchild->SetActive(true);  // still under an inactive root: nothing happens
    EXPECT_TRUE(Journal().empty());
    root->SetActive(true);
    EXPECT_EQ(Journal(), (Lines{"r.OnEnable", "c.OnEnable", "g.OnEnable"}));
}

TEST_F(LifecycleTest, ObjectBuiltInactiveAwakesOnFirstActivation) {
    Ref<GameObject> hidden;
    // The builder runs during a later Step, not here, so it hands the object out through the
    // captured reference.
    SceneManager::AddToBuild("Level", [&] {
        GameObject* go = GameObject::Create("Hidden");
        // Outside a scene build this call would run Awake at once. During a build waking is held
        // back, so the SetActive(false) that follows still prevents it.
        go->AddComponent<Probe>("h");
        go->SetActive(false);
        hidden = go;
    });
    SceneManager::LoadScene("Level");
    Step(2);
    EXPECT_TRUE(Journal().empty());
    hidden->SetActive(true);
    EXPECT_EQ(Journal(), (Lines{"h.Awake", "h.OnEnable"}));
    Step();
    EXPECT_EQ(probe::Only("h.Start").size(), 1u);
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveObjectDisables) {
    GameObject* off = GameObject::Create("Off");
    off->SetActive(false);
    GameObject* go = GameObject::Create("Go");
    go->AddComponent<Probe>("g");
    Journal().clear();
    go->transform()->SetParent(off->transform());
    EXPECT_EQ(Journal(), (Lines{"g.OnDisable"}));
    // Without a parent the object depends on its own flag again, which was never cleared, so it is
    // enabled at once.
    go->transform()->SetParent(nullptr);
    EXPECT_EQ(Journal(), (Lines{"g.OnDisable", "g.OnEnable"}));
}

TEST_F(LifecycleTest, AnExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Behaviour {
        void Update() override { throw std::runtime_error("boom"); }
    };
    // The thrower is created before the probe, so the probe's Update shows that the frame
    // continued past the exception.
    GameObject::Create("T")->AddComponent<Thrower>();
    GameObject::Create("A")->AddComponent<Probe>("a");
    Step();
    EXPECT_TRUE(Debug::Contains("boom"));
    EXPECT_EQ(Debug::Count(LogType::Exception), 1);
    EXPECT_EQ(probe::Only("a.Update").size(), 1u);
}

// ---- frame order ----

struct OrderSystem : WorldSystem {
    void FixedStep(float) override { Journal().push_back("sys.FixedStep"); }
    void PreUpdate() override { Journal().push_back("sys.PreUpdate"); }
    void Animate(float) override { Journal().push_back("sys.Animate"); }
    void Render() override { Journal().push_back("sys.Render"); }
    void EndFrame() override { Journal().push_back("sys.EndFrame"); }
};

// Starts one of each kind of deferred work in a single Update, so the journal shows where in the
// frame each comes due.
class Sequencer : public Behaviour {
public:
    bool first = true;
    void Update() override {
        // Later frames must start nothing new, or the second frame could not show the NextFrame
        // wait alone.
        if (!first)
            return;
        first = false;
        Journal().push_back("seq.Update");
        // Even with no delay the call waits until the Updates are through: v.Update comes before
        // seq.Invoke.
        Invoke("Delayed", 0);
        StartCoroutine(AfterFrame());
        StartCoroutine(NextFrameRoutine());
        // The victim still gets Update and LateUpdate in this frame. OnDisable and OnDestroy
        // follow after sys.EndFrame, and before the scene is built.
        Destroy(GameObject::Find("Victim"));
        // Additive loading keeps the Seq object alive, which the second frame needs for its
        // waiting coroutine.
        SceneManager::LoadScene("Next", LoadSceneMode::Additive);
    }
    void Delayed() { Journal().push_back("seq.Invoke"); }
    Routine AfterFrame() {
        co_await EndOfFrame{};
        Journal().push_back("seq.EndOfFrame");
    }
    Routine NextFrameRoutine() {
        co_await NextFrame{};
        Journal().push_back("seq.NextFrame");
    }
    static void describe(ClassBuilder<Sequencer>& b) { b.Handler("Delayed", &Sequencer::Delayed); }
};

TEST_F(LifecycleTest, OneFrameRunsInTheDocumentedOrder) {
    ClassRegistry::Register<Sequencer>("Sequencer");
    world.System<OrderSystem>();
    SceneManager::AddToBuild("Next", [] { Journal().push_back("scene.Build"); });
    SceneManager::sceneLoaded().Add(+[](Scene, LoadSceneMode) { Journal().push_back("scene.Loaded"); });
    GameObject::Create("Seq")->AddComponent<Sequencer>();
    GameObject::Create("Victim")->AddComponent<Probe>("v");
    // Drops the victim's Awake and OnEnable, so the list begins with the frame itself.
    Journal().clear();
    Step();
    EXPECT_EQ(Journal(),
              (Lines{"v.Start", "v.FixedUpdate", "sys.FixedStep", "sys.PreUpdate", "seq.Update", "v.Update",
                     "seq.Invoke", "sys.Animate", "v.LateUpdate", "sys.Render", "seq.EndOfFrame",
                     "sys.EndFrame", "v.OnDisable", "v.OnDestroy", "scene.Build", "scene.Loaded"}));
    Journal().clear();
    Step();
    EXPECT_EQ(Journal(), (Lines{"sys.FixedStep", "sys.PreUpdate", "seq.NextFrame", "sys.Animate",
                                "sys.Render", "sys.EndFrame"}))
        << "a NextFrame wait started during Update resumes in the next frame's routine phase";
}

}  // namespace
