/*
 * Checks what a world does for its contents: it creates systems on demand and tells them about
 * lifecycle changes, runs registered resets when built, delivers teardown callbacks when
 * destroyed, and passes application events to active objects. Most tests collect callbacks as text
 * lines and compare whole lists, so a missing, extra or misordered callback fails. Layer naming
 * and stepping by seconds are checked here too.
 */
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/engine/core/Probe.h"
#include "tests/testing/WorldFixture.h"

using namespace engine;
using Lines = std::vector<std::string>;

namespace {

// Logs each notification as text, reading the active state at the moment of the call. The lines
// therefore also show that the state has already changed when a system is told.
struct Watcher : WorldSystem {
    Lines seen;
    void OnActivationChanged(GameObject* go) override {
        seen.push_back(go->name() + (go->activeInHierarchy() ? " on" : " off"));
    }
    void OnComponentDestroyed(Component* c) override { seen.push_back("destroyed " + c->ToString()); }
};

class WorldSystemTest : public WorldTest {
protected:
    WorldSystemTest() { probe::Register(); }
};

TEST_F(WorldSystemTest, SystemsAreCreatedOnFirstUseAndHearLifecycleChanges) {
    EXPECT_EQ(world.FindSystem<Watcher>(), nullptr);
    Watcher& w = world.System<Watcher>();
    EXPECT_EQ(&world.System<Watcher>(), &w);
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", root->transform());
    GameObject* off = GameObject::Create("Off", root->transform());
    off->SetActive(false);
    child->AddComponent<probe::Probe>();
    // Setting up the hierarchy produces notifications of its own; they are dropped so that the
    // list holds only the next change.
    w.seen.clear();
    root->SetActive(false);
    EXPECT_EQ(w.seen, (Lines{"Root off", "Child off"})) << "the already inactive child does not change";
    root->SetActive(true);
    w.seen.clear();
    Destroy(child->GetComponent<probe::Probe>());
    Step();
    EXPECT_EQ(w.seen, (Lines{"destroyed Child (Probe)"}));
    w.seen.clear();
    // Unlike Destroy above, this reports without a Step. The probe is already gone, so the
    // transform is the one component left to report.
    DestroyImmediate(child);
    EXPECT_EQ(w.seen, (Lines{"destroyed Child (Transform)"}));
}

TEST_F(WorldSystemTest, ANewWorldRunsEveryRegisteredReset) {
    // Statics need no capture in the callback and stay valid however long the registry keeps it.
    static int resets = 0;
    static Ref<GameObject> instance;  // a class-wide instance, as singletons keep them
    ResetRegistry::Add([] {
        resets++;
        instance = nullptr;
    });
    instance = GameObject::Create("Singleton");
    // Read just before the new world is built, so the check counts only the reset which that world
    // causes.
    int before = resets;
    {
        World next;
        EXPECT_EQ(resets, before + 1);
        EXPECT_FALSE(instance.id());
    }
}

TEST_F(WorldSystemTest, DestroyingTheWorldDeliversOnDestroy) {
    probe::Journal().clear();
    {
        // Leaving this scope destroys the world without any Step, so both callbacks must come from
        // the destructor, disable before destroy.
        World own;
        GameObject::Create("A")->AddComponent<probe::Probe>("a");
    }
    EXPECT_EQ(probe::Only("a.OnD"), (Lines{"a.OnDisable", "a.OnDestroy"}));
}

TEST_F(WorldSystemTest, LayersByNumberAndName) {
    GameObject* go = GameObject::Create("A");
    go->SetLayer("UI");
    EXPECT_EQ(go->layer(), 5);
    Layers::SetName(8, "Bus");
    go->SetLayer("Bus");
    EXPECT_EQ(go->layer(), 8);
    // Neither an unknown name nor the number 32 is accepted: each logs one error and the layer
    // stays at 8.
    go->SetLayer("Nope");
    go->SetLayer(32);
    EXPECT_EQ(go->layer(), 8);
    EXPECT_EQ(Debug::Count(LogType::Error), 2);
    EXPECT_EQ(Layers::LayerToName(8), "Bus");
}

TEST_F(WorldSystemTest, PauseAndFocusReachActiveObjects) {
    struct Pausable : Behaviour {
        Lines* out;
        void OnApplicationPause(bool p) override { out->push_back(name() + (p ? " paused" : " resumed")); }
        void OnApplicationFocus(bool f) override { out->push_back(name() + (f ? " focus" : " blur")); }
    };
    Lines out;
    GameObject::Create("On")->AddComponent<Pausable>()->out = &out;
    GameObject* off = GameObject::Create("Off");
    off->AddComponent<Pausable>()->out = &out;
    off->SetActive(false);
    world.SetApplicationPaused(true);
    world.SetApplicationFocus(false);
    // The object switched off before the events hears neither of them.
    EXPECT_EQ(out, (Lines{"On paused", "On blur"}));
}

TEST_F(WorldSystemTest, StepSecondsRunsWholeFrames) {
    world.StepSeconds(1.0f, 0.1f);
    EXPECT_EQ(Time::frameCount(), 10);
}

}  // namespace
