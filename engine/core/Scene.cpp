/*
 * Keeps the world's list of scenes and carries out loads and unloads. SceneManager only checks a
 * request and queues a SceneOp; ProcessSceneOps later runs it through LoadSceneNow or
 * UnloadSceneNow, so the calling code is not torn down in the middle of its own call. A Scene is
 * just a handle that is looked up in the current world on each use. The persistent scene is
 * created on demand and is left out of unloading, counting and the choice of active scene.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/WorldImpl.h"

namespace engine {

// ---- World internals for scenes ---------------------------------------------

World::Impl::SceneData* World::Impl::FindScene(int handle) {
    // The result points into scenes, which loading and unloading change, so look it up again after
    // either.
    for (auto& s : scenes)
        if (s.handle == handle)
            return &s;
    return nullptr;
}

const World::Impl::SceneData* World::Impl::FindScene(int handle) const {
    for (auto& s : scenes)
        if (s.handle == handle)
            return &s;
    return nullptr;
}

int World::Impl::CreateScene(const std::string& name, int buildIndex, bool persistent) {
    SceneData d;
    // Handles count up and are not reused, which lets unloadedScenes be keyed by them. Handle 0
    // stands for no scene.
    d.handle = nextSceneHandle++;
    d.name = name;
    d.buildIndex = buildIndex;
    // The scene counts as loaded from here on, even while its builder is still running.
    d.loaded = true;
    d.persistent = persistent;
    scenes.push_back(d);
    return d.handle;
}

int World::Impl::SceneForNewObject() const {
    // Objects made by a builder belong to the scene being built, even when an additive load leaves
    // another scene active. The innermost build is at the back.
    if (!buildingScenes.empty())
        return buildingScenes.back();
    return activeScene;
}

int World::Impl::EnsurePersistentScene() {
    if (!persistentScene)
        persistentScene = CreateScene("DontDestroyOnLoad", -1, true);
    return persistentScene;
}

void World::Impl::MoveToPersistent(GameObject* root) {
    int handle = EnsurePersistentScene();
    std::vector<GameObject*> tree;
    detail::CollectHierarchy(root, true, tree);
    // Every object stores its own scene handle, so changing only the root would leave its children
    // in the old scene.
    for (GameObject* go : tree) go->sceneHandle_ = handle;
}

void World::Impl::SetActive(int handle) {
    if (handle == activeScene)
        return;
    Scene old{activeScene};
    // The new handle is stored before the event, so listeners that ask for the active scene
    // already get the new one.
    activeScene = handle;
    activeSceneChanged.Raise(old, Scene{handle});
}

int World::Impl::BuildIndexOf(const std::string& name) const {
    for (size_t i = 0; i < build.size(); ++i)
        if (build[i].name == name)
            return static_cast<int>(i);
    return -1;
}

namespace {

std::vector<GameObject*> RootsOf(World::Impl& w, const std::vector<int>& handles) {
    std::vector<GameObject*> roots;
    for (auto& o : w.objects) {
        // Skips empty entries, objects whose slot was already released though they are still in
        // the list, and objects with a parent.
        if (!o || !Object::Lookup(o->id()) || o->transform()->parent())
            continue;
        if (std::find(handles.begin(), handles.end(), o->scene().handle) != handles.end())
            roots.push_back(o.get());
    }
    return roots;
}

}  // namespace

void World::Impl::UnloadSceneNow(int handle) {
    SceneData* d = FindScene(handle);
    if (!d || d->persistent)
        return;
    int others = 0;
    for (auto& s : scenes)
        if (!s.persistent && s.handle != handle)
            others++;
    // At least one scene besides the persistent one must stay, so the last one is refused with an
    // error.
    if (others == 0) {
        Debug::LogError("Unloading the last loaded scene " + d->name + " is not supported.");
        return;
    }
    // Objects made by OnDestroy handlers in this scene go with it.
    for (int guard = 0; guard < 8; ++guard) {
        auto roots = RootsOf(*this, {handle});
        if (roots.empty())
            break;
        KillTrees(roots);
    }
    // Looked up again rather than through d, because the destroy handlers that have just run may
    // have changed the list.
    SceneData copy = *FindScene(handle);
    copy.loaded = false;
    // The record is kept so that name() and buildIndex() still answer for this handle in
    // sceneUnloaded listeners and later.
    unloadedScenes[handle] = copy;
    std::erase_if(scenes, [handle](const SceneData& s) { return s.handle == handle; });
    if (activeScene == handle) {
        for (auto& s : scenes)
            if (!s.persistent) {
                // Listeners run inside this call and may change scenes, so the loop must be left
                // straight after it.
                SetActive(s.handle);
                break;
            }
    }
    sceneUnloaded.Raise(Scene{handle});
}

void World::Impl::LoadSceneNow(int buildIndex, LoadSceneMode mode) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(build.size()))
        return;
    // A copy, because the builder may itself call AddToBuild, which can move or replace the entry
    // while it is running.
    BuildEntry entry = build[buildIndex];
    int previousActive = activeScene;
    if (mode == LoadSceneMode::Single) {
        std::vector<int> handles;
        for (auto& s : scenes)
            if (!s.persistent)
                handles.push_back(s.handle);
        // Two-phase over every scene that goes: all OnDestroy first, then the frees.
        for (int guard = 0; guard < 8; ++guard) {
            auto roots = RootsOf(*this, handles);
            if (roots.empty())
                break;
            KillTrees(roots);
        }
        for (int h : handles) {
            SceneData copy = *FindScene(h);
            copy.loaded = false;
            unloadedScenes[h] = copy;
        }
        std::erase_if(scenes, [](const SceneData& s) { return !s.persistent; });
        // Until the new scene is created no scene is active, so sceneUnloaded listeners see handle
        // 0 here.
        activeScene = 0;
        for (int h : handles) sceneUnloaded.Raise(Scene{h});
    }
    int handle = CreateScene(entry.name, buildIndex, false);
    // Set directly rather than through SetActive, so that activeSceneChanged is raised only after
    // the scene's objects have woken.
    if (mode == LoadSceneMode::Single)
        activeScene = handle;
    // While the handle is on this stack, new objects are assigned to the scene. The batch holds
    // back their Awake and OnEnable until the whole scene is built.
    buildingScenes.push_back(handle);
    BeginBatch();
    if (entry.builder)
        CallSafely([&] { entry.builder(); });
    // Popped before EndBatch, so objects created from an Awake go to the active scene. For an
    // additive load that is not the scene just built.
    buildingScenes.pop_back();
    EndBatch();  // every Awake/OnEnable of the scene, in creation order
    if (mode == LoadSceneMode::Single && previousActive != handle)
        activeSceneChanged.Raise(Scene{previousActive}, Scene{handle});
    // Handlers run since the build may have removed the scene again, in which case sceneLoaded is
    // not raised.
    if (FindScene(handle))
        sceneLoaded.Raise(Scene{handle}, mode);
}

void World::Impl::ProcessSceneOps() {
    std::vector<SceneOp> ops;
    // The queue is emptied first, so that handlers can request more operations without touching
    // the list being walked.
    ops.swap(sceneOps);
    std::vector<SceneOp> waiting;
    for (auto& op : ops) {
        // An async request waits for a later frame and for allowSceneActivation: one stamped with
        // frame 10 runs at frame 11 at the earliest. Requests without an AsyncOperation run on the
        // next pass. A held operation does not block those queued after it.
        if (op.op && (frameCount <= op.requestFrame || !op.op->allowSceneActivation)) {
            op.op->progress_ = 0.9f;
            waiting.push_back(op);
            continue;
        }
        if (op.unload)
            UnloadSceneNow(op.sceneHandle);
        else
            LoadSceneNow(op.buildIndex, op.mode);
        if (op.op) {
            // Progress and done are set before the event, so completed handlers see a finished
            // operation.
            op.op->progress_ = 1.0f;
            op.op->done_ = true;
            AsyncOperation* raw = op.op.get();
            op.op->completed.Raise(raw);
        }
    }
    // Operations requested while these ran wait for the next frame, after the waiting ones.
    waiting.insert(waiting.end(), sceneOps.begin(), sceneOps.end());
    sceneOps.swap(waiting);
}

// ---- Scene --------------------------------------------------------------------

namespace {
const World::Impl::SceneData* Data(int handle) {
    World::Impl* w = CurrentImplOrNull();
    if (!w || handle == 0)
        return nullptr;
    // Live scenes come first, then the records of unloaded ones. IsValid and isLoaded use only the
    // live list, so a handle can still have a name when it is no longer valid.
    if (auto* d = w->FindScene(handle))
        return d;
    auto it = w->unloadedScenes.find(handle);
    return it == w->unloadedScenes.end() ? nullptr : &it->second;
}
}  // namespace

bool Scene::IsValid() const {
    World::Impl* w = CurrentImplOrNull();
    return w && handle != 0 && w->FindScene(handle) != nullptr;
}

std::string Scene::name() const {
    auto* d = Data(handle);
    return d ? d->name : std::string();
}

int Scene::buildIndex() const {
    auto* d = Data(handle);
    return d ? d->buildIndex : -1;
}

bool Scene::isLoaded() const {
    World::Impl* w = CurrentImplOrNull();
    auto* d = w ? w->FindScene(handle) : nullptr;
    return d && d->loaded;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    World::Impl* w = CurrentImplOrNull();
    if (!w || !IsValid())
        return {};
    return RootsOf(*w, {handle});
}

int Scene::rootCount() const {
    return static_cast<int>(GetRootGameObjects().size());
}

// ---- SceneManager -------------------------------------------------------------

void SceneManager::AddToBuild(const std::string& name, SceneBuilder builder) {
    World::Impl& w = CurrentImpl();
    // Adding a known name again replaces its builder and keeps its build index, so indices already
    // handed out stay right.
    int index = w.BuildIndexOf(name);
    if (index >= 0)
        w.build[index].builder = std::move(builder);
    else
        w.build.push_back({name, std::move(builder)});
}

int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(CurrentImpl().build.size());
}

std::string SceneManager::NameOfBuildIndex(int index) {
    World::Impl& w = CurrentImpl();
    if (index < 0 || index >= static_cast<int>(w.build.size()))
        return {};
    return w.build[index].name;
}

namespace {

void NotInBuild(const std::string& what) {
    Debug::LogError(
        "Scene '" + what +
        "' couldn't be loaded because it has not been added to the build settings or the AssetBundle has "
        "not been loaded.");
}

// Expects an index the caller has already checked. Without async the result is null, and that
// missing operation is also what lets ProcessSceneOps run the load without the frame wait.
std::shared_ptr<AsyncOperation> Queue(int index, LoadSceneMode mode, bool async) {
    World::Impl& w = CurrentImpl();
    World::Impl::SceneOp op;
    op.buildIndex = index;
    op.mode = mode;
    op.requestFrame = w.RequestFrame();
    if (async)
        op.op = std::make_shared<AsyncOperation>();
    w.sceneOps.push_back(op);
    return op.op;
}

}  // namespace

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    int index = CurrentImpl().BuildIndexOf(name);
    if (index < 0)
        return NotInBuild(name);
    Queue(index, mode, false);
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings())
        return NotInBuild("build index " + std::to_string(buildIndex));
    Queue(buildIndex, mode, false);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    int index = CurrentImpl().BuildIndexOf(name);
    if (index < 0) {
        NotInBuild(name);
        return nullptr;
    }
    return Queue(index, mode, true);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        NotInBuild("build index " + std::to_string(buildIndex));
        return nullptr;
    }
    return Queue(buildIndex, mode, true);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    Scene s = GetSceneByName(name);
    if (!s.IsValid()) {
        Debug::LogError("Scene to unload is invalid: " + name);
        return nullptr;
    }
    return UnloadSceneAsync(s);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const Scene& scene) {
    World::Impl& w = CurrentImpl();
    auto* d = w.FindScene(scene.handle);
    // Checked now so the caller gets null at once. UnloadSceneNow checks again, since the scene
    // may be gone by the time the request runs.
    if (!d || d->persistent) {
        Debug::LogError("Scene to unload is invalid");
        return nullptr;
    }
    World::Impl::SceneOp op;
    op.unload = true;
    op.sceneHandle = scene.handle;
    op.requestFrame = w.RequestFrame();
    op.op = std::make_shared<AsyncOperation>();
    w.sceneOps.push_back(op);
    return op.op;
}

Scene SceneManager::GetActiveScene() {
    World::Impl* w = CurrentImplOrNull();
    return Scene{w ? w->activeScene : 0};
}

bool SceneManager::SetActiveScene(const Scene& scene) {
    World::Impl& w = CurrentImpl();
    auto* d = w.FindScene(scene.handle);
    // The persistent scene cannot become active, so objects do not land in it by default.
    if (!d || d->persistent || !d->loaded) {
        Debug::LogError("SceneManager.SetActiveScene failed; scene is not loaded or invalid");
        return false;
    }
    w.SetActive(scene.handle);
    return true;
}

Scene SceneManager::GetSceneByName(const std::string& name) {
    World::Impl& w = CurrentImpl();
    // The same scene can be loaded twice additively; the one loaded first is returned. The
    // persistent scene can be found by name too.
    for (auto& s : w.scenes)
        if (s.name == name)
            return Scene{s.handle};
    return {};
}

Scene SceneManager::GetSceneByBuildIndex(int index) {
    World::Impl& w = CurrentImpl();
    // The persistent scene has build index -1, so a negative index must not match anything.
    for (auto& s : w.scenes)
        if (!s.persistent && s.buildIndex == index && index >= 0)
            return Scene{s.handle};
    return {};
}

Scene SceneManager::GetSceneAt(int index) {
    World::Impl& w = CurrentImpl();
    int i = 0;
    for (auto& s : w.scenes) {
        if (s.persistent)
            continue;
        // Only scenes that sceneCount counts take a number. With A, the persistent scene and B in
        // the list, index 1 is B.
        if (i++ == index)
            return Scene{s.handle};
    }
    return {};
}

int SceneManager::sceneCount() {
    World::Impl& w = CurrentImpl();
    return static_cast<int>(
        std::count_if(w.scenes.begin(), w.scenes.end(), [](auto& s) { return !s.persistent; }));
}

bool SceneManager::IsLoaded(const std::string& name) {
    return GetSceneByName(name).isLoaded();
}

bool SceneManager::isLoadingScene() {
    World::Impl* w = CurrentImplOrNull();
    // ProcessSceneOps takes its operations out of the queue before running them, so a handler
    // called from there sees true only if something new was requested.
    return w && !w->sceneOps.empty();
}

Event<Scene, LoadSceneMode>& SceneManager::sceneLoaded() {
    // The event belongs to the current world, so subscribe again after a new world is made and do
    // not keep the reference beyond this one.
    return CurrentImpl().sceneLoaded;
}
Event<Scene>& SceneManager::sceneUnloaded() {
    return CurrentImpl().sceneUnloaded;
}
Event<Scene, Scene>& SceneManager::activeSceneChanged() {
    return CurrentImpl().activeSceneChanged;
}

}  // namespace engine
