#pragma once
// Internals of the world (core only; other modules use World.h).
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ActiveList.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"

namespace engine {

struct RoutineState {
    uint64_t id = 0;
    Ref<Component> owner;
    std::string name;  // when started by name
    Routine::Handle root;
    std::coroutine_handle<> current;  // innermost routine, the one to resume
    detail::WaitKind wait = detail::WaitKind::None;
    int waitFrame = 0;      // frame of the suspension
    uint64_t waitTick = 0;  // phase counter at the suspension
    double waitUntil = 0;   // Seconds / RealSeconds end
    std::function<bool()> predicate;
    bool running = false;
    bool done = false;
    bool stopped = false;
    bool freed = false;
};

struct World::Impl {
    World* world = nullptr;

    // Objects, in creation order; null entries are compacted after the destroy flush.
    std::vector<std::unique_ptr<GameObject>> objects;
    // Per callback: the components whose class has it and whose OnEnable was delivered
    // (and no OnDisable since), in creation order. The frame passes walk only these.
    ActiveList updateList, lateUpdateList, fixedUpdateList;
    uint64_t nextOrder = 1;
    bool needsCompaction = false;
    // Killed objects wait here until a safe point, so that code still running on
    // them (a handler that destroyed its own object) does not touch freed memory.
    std::vector<std::unique_ptr<GameObject>> deadObjects;
    std::vector<std::unique_ptr<Component>> deadComponents;

    std::vector<Ref<Component>> pendingStart;

    // Scene and template builds defer Awake/OnEnable until the whole build is done.
    int batchDepth = 0;
    std::vector<Ref<GameObject>> batchObjects;

    std::vector<Ref<Object>> destroyQueue;
    struct DelayedDestroy {
        Ref<Object> object;
        double due = 0;
    };
    std::vector<DelayedDestroy> delayedDestroys;

    struct InvokeEntry {
        Ref<Component> owner;
        std::string handler;
        double due = 0;
        float repeat = 0;
        bool repeating = false;
        bool cancelled = false;
    };
    std::vector<std::shared_ptr<InvokeEntry>> invokes;
    std::vector<std::shared_ptr<InvokeEntry>> runningInvokes;  // moved out for this tick
    std::vector<std::shared_ptr<InvokeEntry>> dueInvokes, keptInvokes;  // a tick's lists, reused

    std::vector<std::shared_ptr<RoutineState>> routines;
    std::vector<std::shared_ptr<RoutineState>> routineSnapshot;  // a tick's copy, reused
    uint64_t nextRoutineId = 1;
    uint64_t phaseTick = 1;

    // Time.
    int frameCount = 0;
    double time = 0, unscaledTime = 0, fixedTime = 0, realtime = 0;
    float deltaTime = 0, unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 0.3333333f;
    float timeScale = 1.0f;
    double fixedAccumulator = 0;
    bool inFixedStep = false;
    bool stepping = false;

    // Scenes.
    struct SceneData {
        int handle = 0;
        std::string name;
        int buildIndex = -1;
        bool loaded = false;
        bool persistent = false;
    };
    std::vector<SceneData> scenes;  // loaded scenes in load order (the persistent one too)
    int nextSceneHandle = 1;
    int activeScene = 0;
    int persistentScene = 0;
    std::vector<int> buildingScenes;  // scenes whose builders are running
    struct BuildEntry {
        std::string name;
        SceneBuilder builder;
    };
    std::vector<BuildEntry> build;
    struct SceneOp {
        bool unload = false;
        int buildIndex = -1;
        int sceneHandle = 0;  // unload
        LoadSceneMode mode = LoadSceneMode::Single;
        std::shared_ptr<AsyncOperation> op;  // null for LoadScene
        int requestFrame = 0;
    };
    std::vector<SceneOp> sceneOps;
    Event<Scene, LoadSceneMode> sceneLoaded;
    Event<Scene> sceneUnloaded;
    Event<Scene, Scene> activeSceneChanged;

    std::map<std::string, TemplateBuilder> templates;

    // ---- objects
    GameObject* NewGameObject(const std::string& name);
    void Attach(GameObject* go, std::unique_ptr<Component> c);
    bool InBatch() const { return batchDepth > 0; }
    void BeginBatch() { batchDepth++; }
    void EndBatch();
    // Brings every component of the object in line with its state: Awake once the
    // object is active, OnEnable / OnDisable as enabled-and-active changes.
    void Sync(GameObject* go);
    void SyncComponent(Component* c);
    // OnEnable delivered / withdrawn: the flag and the per-callback lists together.
    void SetEnabledCalled(Component* c, bool on);
    // After activeSelf or the parent of `root` changed: syncs the subtree and tells
    // the systems about objects whose activeInHierarchy changed.
    void HierarchyActivationChanged(GameObject* root, bool wasActive);

    void QueueDestroy(Object* o);
    void DestroyNow(Object* o);
    void KillComponent(Component* c, bool callbacks);
    // Two-phase: every OnDisable/OnDestroy of the trees first, then the objects die.
    void KillTrees(const std::vector<GameObject*>& roots);
    void FreeObject(GameObject* go);
    bool IsQueuedForDestroy(const Object* o) const;
    // After `moved` changed parent: deferred-destroy marks follow the new hierarchy.
    void RefreshDestroyMarks(GameObject* moved);
    void FlushDestroys();
    void Compact();
    void FreeDead();

    // ---- frame
    // Components created during a pass are in the list but not started: they wait.
    template <class M>
    void RunPass(ActiveList& list, M method) {
        list.ForEach([method](Component* c) {
            if (c->started_ && !c->dying_ && c->isActiveAndEnabled())
                CallSafely([c, method] { (c->*method)(); });
        });
    }
    template <class F>
    void ForEachSystem(F&& f) {
        for (size_t i = 0; i < world->systems_.size(); ++i) {
            WorldSystem* s = world->systems_[i].second.get();
            CallSafely([&] { f(*s); });
        }
    }
    // Over the routines as they are now (a resumed one may start or stop others).
    template <class F>
    void ForEachRoutine(F&& f) {
        std::vector<std::shared_ptr<RoutineState>> snapshot;
        snapshot.swap(routineSnapshot);  // a nested tick takes a fresh one
        snapshot.assign(routines.begin(), routines.end());
        for (const auto& s : snapshot) f(s);
        snapshot.clear();
        if (routineSnapshot.capacity() < snapshot.capacity())
            routineSnapshot.swap(snapshot);
    }
    void RunPendingStarts();
    void RunFixedSteps();
    void TickInvokes();
    void TickRoutines();
    void TickEndOfFrame();
    void TickFixedRoutines();
    // No exception crosses an engine callback: it is logged and the frame goes on.
    template <class F>
    static void CallSafely(F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            LogCallbackException(e.what());
        } catch (...) {
            LogCallbackException("unknown exception");
        }
    }
    static void LogCallbackException(const char* what);

    // ---- invokes
    void AddInvoke(Component* owner, const std::string& handler, float delay, float repeat, bool repeating);
    void CancelInvokes(const Component* owner, const std::string* handler);
    bool IsInvoking(const Component* owner, const std::string* handler) const;

    // ---- routines
    RoutineHandle StartRoutine(Component* owner, Routine routine, const std::string& name);
    void Resume(const std::shared_ptr<RoutineState>& s);
    void StopRoutine(const std::shared_ptr<RoutineState>& s);
    void StopRoutinesOf(const Component* owner);
    void StopRoutinesOfObject(const GameObject* go);
    bool WaitSatisfied(RoutineState& s) const;

    // ---- scenes
    std::map<int, SceneData> unloadedScenes;  // names stay readable in sceneUnloaded handlers
    SceneData* FindScene(int handle);
    const SceneData* FindScene(int handle) const;
    int CreateScene(const std::string& name, int buildIndex, bool persistent);
    int SceneForNewObject() const;
    int EnsurePersistentScene();
    void MoveToPersistent(GameObject* root);
    void SetActive(int handle);
    void ProcessSceneOps();
    void LoadSceneNow(int buildIndex, LoadSceneMode mode);
    void UnloadSceneNow(int handle);
    int BuildIndexOf(const std::string& name) const;
    // The frame a request belongs to: between frames, the coming one.
    int RequestFrame() const { return stepping ? frameCount : frameCount + 1; }
};

World::Impl& CurrentImpl();
World::Impl* CurrentImplOrNull();

}  // namespace engine
