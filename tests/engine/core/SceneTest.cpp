/*
 * Checks scene loading and templates: when a request takes effect, in what order new objects wake,
 * what is removed and which events fire. A scene is a builder function registered under a name.
 * Load requests wait for a frame to run, so the tests call Step() between asking and checking.
 * Probe's journal supplies the order of callbacks, and the fixture registers the two scenes, Menu
 * and Drive, that the tests load by name.
 */
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "tests/engine/core/Probe.h"
#include "tests/testing/WorldFixture.h"

using namespace engine;
using probe::Journal;
using probe::Probe;
using Lines = std::vector<std::string>;

namespace {

class SceneTest : public WorldTest {
protected:
    SceneTest() {
        Journal().clear();
        probe::Register();
        // Registered first, which is why Menu has build index 0.
        SceneManager::AddToBuild("Menu", [] {
            GameObject::Create("MenuRoot")->AddComponent<Probe>("m1");
            GameObject::Create("MenuOther")->AddComponent<Probe>("m2");
        });
        // Three probes on two roots: Wheel sits under Bus, so the root count is 2. The labels
        // follow creation order, which the callback order is compared with.
        SceneManager::AddToBuild("Drive", [] {
            GameObject* a = GameObject::Create("Bus");
            a->AddComponent<Probe>("d1");
            GameObject::Create("Wheel", a->transform())->AddComponent<Probe>("d2");
            GameObject::Create("Road")->AddComponent<Probe>("d3");
        });
    }
};

TEST_F(SceneTest, LoadIsQueuedToTheEndOfTheFrame) {
    SceneManager::LoadScene("Menu");
    EXPECT_EQ(GameObject::Find("MenuRoot"), nullptr);
    Step();
    ASSERT_NE(GameObject::Find("MenuRoot"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0);
    EXPECT_EQ(GameObject::Find("MenuRoot")->scene(), SceneManager::GetActiveScene());
}

TEST_F(SceneTest, AllAwakesBeforeAnyStartAndAllStartsBeforeTheFirstUpdate) {
    SceneManager::LoadScene("Drive");
    // The first step loads the scene at its end, giving only Awake and OnEnable; the second runs
    // Start, FixedUpdate, Update and LateUpdate.
    Step(2);
    EXPECT_EQ(Journal(), (Lines{"d1.Awake", "d1.OnEnable", "d2.Awake", "d2.OnEnable", "d3.Awake",
                                "d3.OnEnable", "d1.Start", "d2.Start", "d3.Start", "d1.FixedUpdate",
                                "d2.FixedUpdate", "d3.FixedUpdate", "d1.Update", "d2.Update", "d3.Update",
                                "d1.LateUpdate", "d2.LateUpdate", "d3.LateUpdate"}));
}

TEST_F(SceneTest, AwakeSeesTheWholeSceneAlreadyBuilt) {
    struct Looker : Behaviour {
        std::string* seen;
        void Awake() override { *seen = GameObject::Find("Later") ? "found" : "missing"; }
    };
    std::string seen;
    SceneManager::AddToBuild("Wired", [&] {
        // seen is set after AddComponent returns, which works because Awake is held back until the
        // whole builder has run. An Awake inside AddComponent would write through an unset
        // pointer.
        GameObject::Create("First")->AddComponent<Looker>()->seen = &seen;
        GameObject::Create("Later");
    });
    SceneManager::LoadScene("Wired");
    Step();
    EXPECT_EQ(seen, "found");
}

TEST_F(SceneTest, APersistentObjectSurvivesASingleLoadAndItsScenesObjectsDoNot) {
    SceneManager::LoadScene("Menu");
    Step();
    GameObject* keeper = GameObject::Create("Keeper");
    GameObject* keeperChild = GameObject::Create("KeeperChild", keeper->transform());
    DontDestroyOnLoad(keeperChild);  // moves the root, with its subtree
    Ref<GameObject> menuRoot = GameObject::Find("MenuRoot");
    // Created while Menu is active, so it belongs to that scene and goes with it, though no
    // builder made it.
    Ref<GameObject> plain = GameObject::Create("Plain");
    SceneManager::LoadScene("Drive");
    Step();
    EXPECT_FALSE(menuRoot);
    EXPECT_FALSE(plain);
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    EXPECT_NE(GameObject::Find("KeeperChild"), nullptr);
    EXPECT_TRUE(keeper->persistent());
    EXPECT_TRUE(keeperChild->persistent());
    EXPECT_NE(GameObject::Find("Bus"), nullptr);
    EXPECT_EQ(SceneManager::sceneCount(), 1) << "the persistent scene is not counted";
}

TEST_F(SceneTest, OnDestroyOfAnUnloadedScenesObjectsCanReadTheOthers) {
    struct Reader : Behaviour {
        Lines* out;
        void OnDestroy() override {
            // Every object of the scene is still there while OnDestroy runs.
            for (const char* n : {"R1", "R2", "R3"}) {
                GameObject* g = GameObject::Find(n);
                // Writes, for example, "R1+R2" when R1 can still find R2 and "R1-R2" when it
                // cannot.
                out->push_back(name() + (g ? "+" : "-") + n);
            }
        }
    };
    Lines out;
    SceneManager::AddToBuild("Readers", [&] {
        for (const char* n : {"R1", "R2", "R3"}) GameObject::Create(n)->AddComponent<Reader>()->out = &out;
    });
    SceneManager::LoadScene("Readers");
    Step();
    SceneManager::LoadScene("Menu");
    Step();
    // Three readers look for three names each. Every line needs a plus, so no object may vanish
    // before the last OnDestroy has run.
    EXPECT_EQ(out.size(), 9u);
    for (auto& line : out) EXPECT_NE(line.find('+'), std::string::npos) << line;
}

TEST_F(SceneTest, AdditiveLoadKeepsTheActiveSceneAndUnloadRemovesOnlyItsObjects) {
    SceneManager::LoadScene("Menu");
    Step();
    SceneManager::LoadScene("Drive", LoadSceneMode::Additive);
    Step();
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
    EXPECT_TRUE(SceneManager::IsLoaded("Drive"));
    EXPECT_EQ(SceneManager::GetSceneAt(1).name(), "Drive");
    EXPECT_EQ(SceneManager::GetSceneByName("Drive").rootCount(), 2);
    auto op = SceneManager::UnloadSceneAsync("Drive");
    ASSERT_TRUE(op);
    Step();
    // An unload takes two steps: still pending after the first, finished with its objects gone
    // after the second.
    EXPECT_FALSE(op->isDone());
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(SceneManager::IsLoaded("Drive"));
    EXPECT_EQ(GameObject::Find("Bus"), nullptr);
    EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
}

TEST_F(SceneTest, AsyncLoadCompletesOnALaterFrame) {
    auto op = SceneManager::LoadSceneAsync("Menu");
    ASSERT_TRUE(op);
    int completions = 0;
    struct Counter {
        int* n;
        void Done(AsyncOperation*) { ++*n; }
    } counter{&completions};
    // The event is given the address of counter, so counter has to stay alive until the operation
    // completes.
    op->completed.Add(&counter, &Counter::Done);
    EXPECT_FALSE(op->isDone());
    Step();
    EXPECT_FALSE(op->isDone());
    // Progress stands at 0.9 while the scene waits for activation; its objects do not exist until
    // the next step.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_EQ(GameObject::Find("MenuRoot"), nullptr);
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
}

TEST_F(SceneTest, ActivationCanBeHeldBack) {
    auto op = SceneManager::LoadSceneAsync("Menu");
    op->allowSceneActivation = false;
    Step(5);
    EXPECT_FALSE(op->isDone());
    op->allowSceneActivation = true;
    // One step is enough here, because the preparation was finished during the five held-back
    // frames.
    Step();
    EXPECT_TRUE(op->isDone());
}

TEST_F(SceneTest, EventsInOrder) {
    // Static because the handlers below are plain function pointers, made by the leading +, and
    // cannot capture a local. A static keeps its contents, hence the clear.
    static Lines events;
    events.clear();
    SceneManager::sceneLoaded().Add(+[](Scene s, LoadSceneMode m) {
        events.push_back("loaded " + s.name() + (m == LoadSceneMode::Single ? " single" : " additive"));
    });
    SceneManager::sceneUnloaded().Add(+[](Scene s) { events.push_back("unloaded " + s.name()); });
    SceneManager::activeSceneChanged().Add(
        +[](Scene a, Scene b) { events.push_back("active " + a.name() + ">" + b.name()); });
    SceneManager::LoadScene("Menu");
    Step();
    SceneManager::LoadScene("Drive");
    Step();
    // The first load replaces a starting scene with an empty name, which explains "unloaded " and
    // "active >Menu". Each single load reports the unload, then the change of active scene, then
    // the load.
    EXPECT_EQ(events, (Lines{"unloaded ", "active >Menu", "loaded Menu single", "unloaded Menu",
                             "active Menu>Drive", "loaded Drive single"}));
}

TEST_F(SceneTest, UnknownScenesAndTheLastSceneLogErrors) {
    SceneManager::LoadScene("Nowhere");
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_EQ(Debug::Count(LogType::Error), 2);
    // A single load leaves Menu as the only scene, so the unload is refused and adds the third
    // error.
    SceneManager::LoadScene("Menu");
    Step();
    auto op = SceneManager::UnloadSceneAsync("Menu");
    Step(2);
    EXPECT_TRUE(SceneManager::IsLoaded("Menu")) << "the last loaded scene stays";
    EXPECT_EQ(Debug::Count(LogType::Error), 3);
}

TEST_F(SceneTest, ObjectsCreatedAtRunTimeGoToTheActiveScene) {
    SceneManager::LoadScene("Menu");
    Step();
    SceneManager::LoadScene("Drive", LoadSceneMode::Additive);
    Step();
    // An additive load does not change the active scene, so new objects still go to Menu until
    // Drive is made active.
    EXPECT_EQ(GameObject::Create("Runtime")->scene().name(), "Menu");
    ASSERT_TRUE(SceneManager::SetActiveScene(SceneManager::GetSceneByName("Drive")));
    EXPECT_EQ(GameObject::Create("Runtime2")->scene().name(), "Drive");
    // Bus was built while Menu was active, yet belongs to Drive: a builder's objects go to the
    // scene being loaded.
    EXPECT_EQ(GameObject::Find("Bus")->scene().name(), "Drive");
}

TEST_F(SceneTest, LoadsRequestedBySceneCodeWaitForTheNextFrame) {
    struct Chainer : Behaviour {
        // Runs while Boot is itself being loaded. The request waits for the next step, so Boot is
        // active for one frame and chained loads cannot loop within a single one.
        void Awake() override { SceneManager::LoadScene("Menu"); }
    };
    SceneManager::AddToBuild("Boot", [] { GameObject::Create("Chain")->AddComponent<Chainer>(); });
    SceneManager::LoadScene("Boot");
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Boot");
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
}

// ---- templates ----

TEST_F(SceneTest, InstantiateBuildsTheTreeThenAwakesAtOnce) {
    Templates::Register("Popup", [] {
        GameObject* root = GameObject::Create("Popup");
        root->AddComponent<Probe>("root");
        // Marks written inside the builder show that no Awake comes between the two objects, even
        // though components are already attached.
        Journal().push_back("built root");
        GameObject::Create("Button", root->transform())->AddComponent<Probe>("button");
        Journal().push_back("built button");
        return root;
    });
    GameObject* parent = GameObject::Create("Canvas");
    // The popup keeps a local position of zero, so its world position must equal the parent's (10,
    // 0, 0).
    parent->transform()->SetPosition({10, 0, 0});
    GameObject* go = Templates::Instantiate("Popup", parent->transform());
    ASSERT_NE(go, nullptr);
    // No step has run, so the callbacks come from within Instantiate, after the builder returned.
    EXPECT_EQ(Journal(), (Lines{"built root", "built button", "root.Awake", "root.OnEnable", "button.Awake",
                                "button.OnEnable"}));
    EXPECT_EQ(go->name(), "Popup(Clone)");
    EXPECT_EQ(go->transform()->parent(), parent->transform());
    EXPECT_EQ(go->transform()->position(), Vector3(10, 0, 0)) << "kept its local pose under the parent";
    // An unknown name returns null and logs one error.
    EXPECT_EQ(Templates::Instantiate("Missing"), nullptr);
    EXPECT_EQ(Debug::Count(LogType::Error), 1);
}

}  // namespace
