/*
 * Runs game steps through their manager and through the tester that can start part-way, and
 * compares the order of messages with a journal. Probes on the steps and listeners write to that
 * one global list, which the fixture's constructor clears. Steps are created first, then the
 * manager or tester, and a world frame lets the components start before most checks. The camera
 * tests also check that the manager's own cameras take over the position and field of view of the
 * current step's.
 */
#include "toolkit/steps/GameStepManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderClasses.h"
#include "engine/tween/Tween.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/ToolkitClasses.h"
#include "toolkit/steps/GameStepInfo.h"
#include "toolkit/steps/MiniGameTester.h"

using namespace engine;

namespace {

// Shared by all probes, so the entries show the order across objects, not just within one.
std::vector<std::string> journal;

// Answers the step messages and writes them down with its step's id.
class StepProbe : public Behaviour {
public:
    void PrepareStep() { journal.push_back("prepare " + gameObject()->name()); }
    void StartStep() { journal.push_back("start " + gameObject()->name()); }
    void OnStepsCompleted() { journal.push_back("completed"); }
    void OnPrepareSceneForTest() { journal.push_back("prepare scene"); }
    // Messages reach a component by name, so each string must match the message that the manager
    // or tester sends. A misspelt one would leave the entry out of the journal.
    static void describe(ClassBuilder<StepProbe>& b) {
        b.Handler("PrepareStep", &StepProbe::PrepareStep);
        b.Handler("StartStep", &StepProbe::StartStep);
        b.Handler("OnStepsCompleted", &StepProbe::OnStepsCompleted);
        b.Handler("OnPrepareSceneForTest", &StepProbe::OnPrepareSceneForTest);
    }
};

class GameStepManagerTest : public WorldTest {
protected:
    // The classes are registered before a test adds its components, and the journal is emptied
    // because it outlives a single test.
    GameStepManagerTest() {
        RegisterRenderClasses();
        RegisterAudioClasses();
        RegisterTweenClasses();
        toolkit::RegisterToolkitClasses();
        ClassRegistry::Register<StepProbe, Behaviour>("StepProbe");
        journal.clear();
    }
    // Builds a step whose object is named after its id, which is how the id gets into the journal.
    // Camera positions and the main field of view also depend on the id: step 1 has its camera at
    // x = 1 with a field of view of 41, so a test can tell whose values the manager took.
    GameStepInfo* AddStep(int id, bool transition, bool withFront = true) {
        GameObject* go = GameObject::Create(std::to_string(id));
        go->AddComponent<StepProbe>();
        auto* step = go->AddComponent<GameStepInfo>();
        step->id = id;
        step->doTransition = transition;
        step->camera = MakeCamera("cam" + std::to_string(id), Vector3(static_cast<float>(id), 0, 0), 40.0f + id);
        if (withFront)
            step->frontCamera = MakeCamera("front" + std::to_string(id), Vector3(0, static_cast<float>(id), 0), 50);
        step->behindCamera = MakeCamera("behind" + std::to_string(id), Vector3(0, 0, 0), 60);
        return step;
    }
    static Camera* MakeCamera(const std::string& name, const Vector3& position, float fov) {
        GameObject* go = GameObject::Create(name);
        // Step cameras start out as main cameras, so the manager has to strip the tag before its
        // own camera can be the main one.
        go->SetTag("MainCamera");
        go->transform()->SetPosition(position);
        auto* cam = go->AddComponent<Camera>();
        cam->fieldOfView = fov;
        return cam;
    }
    GameStepManager* MakeManager() {
        GameObject* go = GameObject::Create("Manager");
        auto* m = go->AddComponent<GameStepManager>();
        // The listener is an object of its own, apart from the steps, and its probe writes
        // "completed" when the last step is done.
        GameObject* listener = GameObject::Create("Listener");
        listener->AddComponent<StepProbe>();
        m->AddEventListener(listener);
        return m;
    }
};

TEST_F(GameStepManagerTest, StepsRunInIdOrderAndEndWithOnStepsCompleted) {
    // The steps are created out of order on purpose, so that creation order cannot pass for id
    // order.
    AddStep(3, false);
    AddStep(1, false);
    AddStep(2, false);
    GameStepManager* m = MakeManager();
    m->Initialize(0);  // before its start: deferred
    EXPECT_FALSE(m->initialized);
    Step();
    ASSERT_TRUE(m->initialized);
    EXPECT_EQ(journal, (std::vector<std::string>{"prepare 1", "start 1"}));
    // Without a transition the next step is prepared and started inside the call, so no frame is
    // needed between the two calls that lead from step 1 to step 3.
    m->StepComplete();
    m->StepComplete();
    EXPECT_TRUE(m->IsAtLastStep());
    m->StepComplete();
    EXPECT_EQ(journal, (std::vector<std::string>{"prepare 1", "start 1", "prepare 2", "start 2", "prepare 3",
                                                 "start 3", "completed"}));
}

TEST_F(GameStepManagerTest, StepCamerasAreSwitchedOffAndTheManagerCamerasTakeTheirPlace) {
    // With id 0 the camera's field of view is exactly 40, the value expected of the manager's
    // camera below.
    GameStepInfo* first = AddStep(0, false, /*withFront=*/false);
    GameStepManager* m = MakeManager();
    Step();
    m->Initialize(0);
    EXPECT_FALSE(first->camera->enabled());
    EXPECT_EQ(first->camera->gameObject()->tag(), "");
    Camera* normal = m->gameObject()->GetComponent<Camera>();
    ASSERT_TRUE(normal);
    EXPECT_EQ(Camera::main(), normal);
    EXPECT_FLOAT_EQ(normal->depth, 1.0f);
    EXPECT_EQ(normal->transform()->position(), first->camera->transform()->position());
    EXPECT_FLOAT_EQ(normal->fieldOfView, 40.0f);
    ASSERT_TRUE(m->frontCamera);
    EXPECT_FALSE(m->frontCamera->enabled());  // the step has no front camera
    EXPECT_FLOAT_EQ(m->behindCamera->depth, 0.0f);
    EXPECT_TRUE(m->behindCamera->enabled());
}

TEST_F(GameStepManagerTest, ATransitionTweensTheCamerasAndStartsTheStepOnce) {
    AddStep(0, false);
    GameStepInfo* second = AddStep(1, true);
    GameStepManager* m = MakeManager();
    Step();
    m->Initialize(0);
    journal.clear();
    m->StepComplete();
    // The new step is prepared at once but not started: its start waits until the cameras have
    // arrived.
    EXPECT_EQ(journal, (std::vector<std::string>{"prepare 1"}));
    Step(60);  // past the 1 s tweens
    EXPECT_EQ(journal, (std::vector<std::string>{"prepare 1", "start 1"}));
    Camera* normal = m->gameObject()->GetComponent<Camera>();
    // Step 1 has its camera at x = 1, so the manager's camera must have travelled there from x =
    // 0.
    EXPECT_NEAR(normal->transform()->position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(normal->fieldOfView, second->camera->fieldOfView, 1e-3f);
}

struct SkipCase {
    const char* name;
    std::vector<int> ids;
    // An id that no step has, such as -1, leaves the tester without a start step.
    int startId;
    const char* firstEntered;
};

class MiniGameTesterSkipTest : public GameStepManagerTest, public ::testing::WithParamInterface<SkipCase> {};

// The id is used as a count, not looked up. With ids 0, 1, 2 and start id 2, two steps are skipped
// and step 2 is entered; with ids 1, 2, 3 the same two skips lead to step 3. Without a start step
// nothing is skipped, and the lowest id, 4, comes first.
TEST_P(MiniGameTesterSkipTest, TheStartStepsIdIsTheNumberOfStepsSkipped) {
    const SkipCase& c = GetParam();
    GameStepInfo* start = nullptr;
    for (int id : c.ids) {
        GameStepInfo* s = AddStep(id, false);
        if (id == c.startId)
            start = s;
    }
    GameObject* go = GameObject::Create("Tester");
    go->AddComponent<StepProbe>();
    auto* tester = go->AddComponent<MiniGameTester>();
    tester->startAtStep = start;
    // The tester's own object listens, so its probe records "prepare scene", which must come
    // before the first step is prepared.
    tester->AddEventListener(go);
    Step(3);
    // Stops the test here if entries are missing, since the next lines index the journal directly.
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal[0], "prepare scene");
    EXPECT_EQ(journal[1], std::string("prepare ") + c.firstEntered);
}

INSTANTIATE_TEST_SUITE_P(Starts, MiniGameTesterSkipTest,
                         ::testing::Values(SkipCase{"ZeroBased", {0, 1, 2}, 2, "2"},
                                           SkipCase{"OneBased", {1, 2, 3}, 2, "3"},
                                           SkipCase{"NoStartStep", {5, 4}, -1, "4"}),
                         [](const ::testing::TestParamInfo<SkipCase>& info) { return std::string(info.param.name); });

TEST_F(GameStepManagerTest, ASecondTesterDestroysItselfAndTestersCanBeForbidden) {
    AddStep(0, false);
    GameObject* a = GameObject::Create("TesterA");
    a->AddComponent<MiniGameTester>();
    GameObject* b = GameObject::Create("TesterB");
    b->AddComponent<MiniGameTester>();
    // These references turn false once their object is destroyed, whereas the raw pointers would
    // dangle after the frame.
    const Ref<GameObject> aRef(a), bRef(b);
    Step();
    EXPECT_TRUE(aRef);
    EXPECT_FALSE(bRef);

    MiniGameTester::allowTesters = false;
    GameObject* c = GameObject::Create("TesterC");
    c->AddComponent<MiniGameTester>();
    const Ref<GameObject> cRef(c);
    Step();
    EXPECT_FALSE(cRef);
}

}  // namespace
