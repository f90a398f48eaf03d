/*
 * Owns the life cycle of game objects and runs the frame loop that drives them. A world keeps
 * objects in creation order; components gain Awake, OnEnable and Start through a sync step, and
 * lose them through destroy passes that run callbacks before memory is released. Step advances the
 * clocks, then runs starts, fixed steps, updates, timed calls, routines and rendering, and finally
 * applies the queued destroys and scene operations. Killed objects stay allocated until the end of
 * that sequence, so pointers still on the call stack remain readable. User callbacks can re-enter
 * this code almost anywhere, which is why the loops work on copies or Refs and flags are set
 * before the calls they describe.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <unordered_set>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StateStamp.h"
#include "engine/core/Transform.h"
#include "engine/core/WorldImpl.h"

namespace engine {
namespace {

// The most recently constructed world. A world's destructor clears it only if it still points to
// that world, so destroying an older one leaves a newer one current.
World* g_current = nullptr;

// Frame times are floats summed in double: 5 x 0.02f falls a hair short of 0.1f. Timers
// compare with this slack so that a delay of n frames takes n frames.
constexpr double kTimeSlack = 1e-5;

// The list is a function-local static, so Add works from static initialisers in other translation
// units, whatever order those run in.
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}

}  // namespace

// ---- ResetRegistry ----------------------------------------------------------

void ResetRegistry::Add(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
}

// A reset registered during the run is not called now; it first runs when the next World is
// constructed.
void ResetRegistry::RunAll() {
    // A reset may register another one; run over a copy.
    auto resets = Resets();
    for (auto& r : resets) r();
}

// Needs a live world; code that may run without one uses CurrentImplOrNull.
World::Impl& CurrentImpl() {
    assert(g_current && "no engine::World exists");
    return g_current->impl();
}

World::Impl* CurrentImplOrNull() {
    return g_current ? &g_current->impl() : nullptr;
}

void World::Impl::LogCallbackException(const char* what) {
    Debug::LogException(what);
}

// ---- World ------------------------------------------------------------------

World::World() : impl_(std::make_unique<Impl>()) {
    // The back pointer and g_current are set before the steps below, so that scene creation and
    // the registered resets can already reach this world through CurrentImpl.
    impl_->world = this;
    g_current = this;
    Application::ResetState();
    Layers::Reset();
    Random::InitState(0);
    impl_->activeScene = impl_->CreateScene("", -1, false);
    ResetRegistry::RunAll();
}

World::~World() {
    // Each pass kills the roots that exist at that moment, and their children go with them. Passes
    // repeat because callbacks can add roots, and stop after 64 so that a callback which keeps
    // creating objects cannot hold up the destructor forever.
    Impl& w = *impl_;
    // Destroy callbacks may create new roots; they go too.
    for (int guard = 0; guard < 64; ++guard) {
        std::vector<GameObject*> roots;
        for (auto& o : w.objects)
            if (o && Object::Lookup(o->id()) && !o->transform()->parent())
                roots.push_back(o.get());
        if (roots.empty())
            break;
        w.KillTrees(roots);
    }
    // The queue is dropped rather than flushed, since the loop above has already dealt with the
    // trees.
    w.destroyQueue.clear();
    w.Compact();
    // Destroying a routine's frame runs the destructors of its locals, so the loop goes over a
    // copy in case they change the list.
    for (auto& s : std::vector(w.routines)) w.StopRoutine(s);
    // Dead objects are deleted while the systems and g_current still exist, so their destructors
    // can still reach both.
    w.FreeDead();
    systems_.clear();
    if (g_current == this)
        g_current = nullptr;
    impl_.reset();
}

World& World::Current() {
    assert(g_current && "no engine::World exists");
    return *g_current;
}

World* World::CurrentOrNull() {
    return g_current;
}

// Runs one frame in a fixed order. The clocks move first, so every callback of the frame sees the
// same time; destroys come after rendering, so an object queued during Update still takes part in
// LateUpdate and Render.
void World::Step(float dt) {
    Impl& w = *impl_;
    assert(!w.stepping && "World::Step is not re-entrant");
    w.stepping = true;
    // Written as a negated comparison because every ordered comparison with NaN is false.
    if (!(dt >= 0.0f))
        dt = 0.0f;  // NaN or negative frame times would run time backwards

    w.frameCount++;
    w.unscaledDeltaTime = dt;
    // Only deltaTime and time follow timeScale. With dt 0.02 and a scale of 0.5, time moves by
    // 0.01 while unscaledTime and realtime move by 0.02.
    w.deltaTime = dt * w.timeScale;
    w.time += w.deltaTime;
    w.unscaledTime += dt;
    w.realtime += dt;

    w.RunPendingStarts();
    w.RunFixedSteps();
    w.ForEachSystem([](WorldSystem& s) { s.PreUpdate(); });
    w.RunPass(w.updateList, &Component::Update);
    w.TickInvokes();
    w.TickRoutines();
    float gameDt = w.deltaTime;
    w.ForEachSystem([gameDt](WorldSystem& s) { s.Animate(gameDt); });
    w.RunPass(w.lateUpdateList, &Component::LateUpdate);
    w.ForEachSystem([](WorldSystem& s) { s.Render(); });
    w.TickEndOfFrame();
    w.ForEachSystem([](WorldSystem& s) { s.EndFrame(); });
    w.FlushDestroys();
    w.ProcessSceneOps();
    w.FlushDestroys();  // what scene loads and their Awakes destroyed
    // Compacting and freeing wait until no pass is walking the object list and no callback of this
    // frame is left on the stack.
    w.Compact();
    w.FreeDead();
    w.stepping = false;
}

void World::StepFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

void World::StepSeconds(float seconds, float dt) {
    // The negated test also turns away NaN. For the count below, 1 second at 0.3 gives 3.33, so 3
    // frames run and the last 0.1 is left out; the small addend lifts a quotient that rounding
    // left just under a whole number.
    if (!(dt > 0.0f))
        return;
    // Whole frames; a remainder shorter than dt is not run.
    int frames = Mathf::SaturatingToInt(seconds / dt + 1e-4);
    StepFrames(frames, dt);
}

// A callback may destroy objects that come later in this snapshot. Their raw pointers stay
// readable because killed objects are kept in deadObjects until FreeDead runs.
void World::SetApplicationPaused(bool paused) {
    for (GameObject* go : AllGameObjects()) {
        if (!go->activeInHierarchy())
            continue;
        // Callbacks may add or remove components, so the loop holds Refs in a copy instead of
        // iterating the live list.
        std::vector<Ref<Component>> comps(go->components().begin(), go->components().end());
        for (auto& r : comps)
            if (Component* c = r.Get(); c && c->awoken_ && !c->dying_)
                Impl::CallSafely([c, paused] { c->OnApplicationPause(paused); });
    }
}

void World::SetApplicationFocus(bool focused) {
    for (GameObject* go : AllGameObjects()) {
        if (!go->activeInHierarchy())
            continue;
        std::vector<Ref<Component>> comps(go->components().begin(), go->components().end());
        for (auto& r : comps)
            if (Component* c = r.Get(); c && c->awoken_ && !c->dying_)
                Impl::CallSafely([c, focused] { c->OnApplicationFocus(focused); });
    }
}

// Returns live objects in creation order, inactive ones included. Entries are null where
// FreeObject has moved an object out and Compact has not yet closed the gap.
std::vector<GameObject*> World::AllGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(impl_->objects.size());
    for (auto& o : impl_->objects)
        if (o && Object::Lookup(o->id()))
            out.push_back(o.get());
    return out;
}

int World::ObjectCount() const {
    return static_cast<int>(AllGameObjects().size());
}

// ---- objects ----------------------------------------------------------------

GameObject* World::Impl::NewGameObject(const std::string& name) {
    std::unique_ptr<GameObject> owned(new GameObject());
    GameObject* go = owned.get();
    go->name_ = name;
    go->sceneHandle_ = SceneForNewObject();
    // The index lets FreeObject find the owning entry without a search, and gives EndBatch its
    // creation order; Compact renumbers it.
    go->worldIndex_ = static_cast<int>(objects.size());
    objects.push_back(std::move(owned));
    auto t = std::make_unique<Transform>();
    // Must be set before Attach, which recognises the transform by comparing against this pointer.
    go->transform_ = t.get();
    Attach(go, std::move(t));
    if (InBatch())
        batchObjects.push_back(go);
    return go;
}

// Ownership goes to owned_, while components_ holds a raw pointer to the same component; removal
// has to update both. Outside a batch, Awake and OnEnable can run before this returns.
void World::Impl::Attach(GameObject* go, std::unique_ptr<Component> c) {
    detail::BumpStateStamp();
    Component* raw = c.get();
    raw->gameObject_ = go;
    go->components_.push_back(raw);
    go->owned_.push_back(std::move(c));
    if (raw != go->transform_) {
        // The number rises with attach order and serves as the key in the update lists, so it has
        // to stay the same between adding and removing a component.
        raw->order_ = nextOrder++;
    } else {
        raw->callbacks_ = 0;  // transforms get no frame or contact callbacks
    }
    if (InBatch()) {
        // While this flag is set, SyncComponent returns at once, so no callback runs until
        // EndBatch clears it.
        raw->inBatch_ = true;
        batchObjects.push_back(go);
    } else {
        SyncComponent(raw);
    }
}

// Only the outermost batch does the work. The list is swapped out first, so objects created by the
// callbacks below go into a fresh list and not the one being processed.
void World::Impl::EndBatch() {
    assert(batchDepth > 0);
    if (--batchDepth > 0)
        return;
    std::vector<Ref<GameObject>> list;
    list.swap(batchObjects);
    // Once per object, in creation order.
    std::vector<GameObject*> ordered;
    // Duplicates are normal: a new object is listed once for attaching its transform, once by
    // NewGameObject and once per further component, so one with two added components appears four
    // times.
    std::unordered_set<GameObject*> seen;
    for (auto& r : list)
        if (GameObject* go = r.Get(); go && seen.insert(go).second)
            ordered.push_back(go);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](GameObject* a, GameObject* b) { return a->worldIndex_ < b->worldIndex_; });
    // An Awake of an earlier object may destroy a later one, so each is looked up again when its
    // turn comes.
    std::vector<Ref<GameObject>> refs(ordered.begin(), ordered.end());
    for (auto& r : refs) {
        GameObject* go = r.Get();
        if (!go)
            continue;
        // Flags are cleared object by object. While one object's Awake runs, the components of
        // later objects still count as batched and cannot be woken out of turn.
        for (Component* c : go->components_) c->inBatch_ = false;
        Sync(go);
    }
}

void World::Impl::Sync(GameObject* go) {
    std::vector<Ref<Component>> comps(go->components_.begin(), go->components_.end());
    for (auto& r : comps)
        if (Component* c = r.Get())
            SyncComponent(c);
}

// Brings one component in line with its current flags and can be called repeatedly: Awake runs
// once, when the object is first active, even if the component itself is disabled; OnEnable and
// OnDisable run only when the wanted state differs from enabledCalled_.
void World::Impl::SyncComponent(Component* c) {
    detail::BumpStateStamp();
    if (!c || c->inBatch_ || c->dying_ || !c->gameObject_)
        return;
    Ref<Component> ref(c);
    GameObject* go = c->gameObject_;
    if (go->dying_)
        return;
    if (!c->awoken_ && go->activeInHierarchy()) {
        // Set before the call, so an Awake that triggers another sync of the same component does
        // not run twice.
        c->awoken_ = true;
        CallSafely([c] { c->Awake(); });
        // Awake may have destroyed the component, in which case its memory must not be used for
        // OnEnable.
        if (!ref.Get() || c->dying_)
            return;
    }
    bool should = c->awoken_ && go->activeInHierarchy() && c->IsEnabledFlag();
    if (should && !c->enabledCalled_) {
        // State and list membership change before OnEnable runs. If OnEnable disables the
        // component again, the nested sync sees it as enabled and delivers the matching OnDisable.
        SetEnabledCalled(c, true);
        // A component switched off and on before its first Start is queued more than once;
        // RunPendingStarts skips the repeats through started_.
        if (!c->started_ && c != go->transform_)
            pendingStart.push_back(ref);
        CallSafely([c] { c->OnEnable(); });
    } else if (!should && c->enabledCalled_) {
        SetEnabledCalled(c, false);
        CallSafely([c] { c->OnDisable(); });
    }
}

// Keeps the flag and the update lists in step, so every change of enabledCalled_ should go through
// here. A component enters only the lists whose bit is set in callbacks_, so one without the
// Update bit costs nothing in that pass.
void World::Impl::SetEnabledCalled(Component* c, bool on) {
    c->enabledCalled_ = on;
    const uint16_t has = c->callbacks_;
    auto apply = [&](ActiveList& list, uint16_t bit) {
        if (!(has & bit))
            return;
        if (on)
            list.Add(c, c->order_);
        else
            list.Remove(c, c->order_);
    };
    apply(updateList, detail::kCallUpdate);
    apply(lateUpdateList, detail::kCallLateUpdate);
    apply(fixedUpdateList, detail::kCallFixedUpdate);
}

// Call it after the root's state has changed, passing the state it had before. Every object's
// earlier state is recorded before the first callback, because callbacks can change the hierarchy.
void World::Impl::HierarchyActivationChanged(GameObject* root, bool wasActive) {
    struct Entry {
        Ref<GameObject> object;
        bool was;
    };
    std::vector<Entry> entries;
    // Pre-order, carrying whether the parent was active before the change.
    std::function<void(GameObject*, bool)> walk = [&](GameObject* go, bool was) {
        // A child counts as active before only if its parent did and its own activeSelf_ is set.
        // Under an active root, a child switched off by itself is recorded as inactive, found
        // inactive again below and skipped, as is its whole subtree.
        entries.push_back({go, was});
        for (Transform* child : go->transform_->children_)
            walk(child->gameObject(), was && child->gameObject()->activeSelf_);
    };
    walk(root, wasActive);
    for (auto& e : entries) {
        GameObject* go = e.object.Get();
        if (!go || go->dying_)
            continue;
        // Read now rather than during the walk, since a callback of an earlier object may have
        // switched this one back.
        bool now = go->activeInHierarchy();
        if (now == e.was)
            continue;
        // Routines end when their object goes inactive, before its OnDisable callbacks run.
        // Disabling just a component goes through SyncComponent, which leaves its routines alone.
        if (!now)
            StopRoutinesOfObject(go);
        Sync(go);
        if (e.object.Get())
            ForEachSystem([go](WorldSystem& s) { s.OnActivationChanged(go); });
    }
}

// Marks the object at once but destroys it at the next flush, so no user callback runs from here.
// Null, stale, already queued and dying objects are ignored.
void World::Impl::QueueDestroy(Object* o) {
    // An object marked only because its parent is queued is queued itself too: if it is
    // moved out of that tree before the flush, it still dies.
    if (!o || !Object::Lookup(o->id()) || IsQueuedForDestroy(o))
        return;
    if (auto* go = dynamic_cast<GameObject*>(o); go && go->dying_)
        return;
    if (auto* c = dynamic_cast<Component*>(o); c && c->dying_)
        return;
    if (dynamic_cast<Transform*>(o)) {
        Debug::LogError(
            "Destroying the transform component is not permitted. Destroy the GameObject instead.");
        return;
    }
    o->destroying_ = true;
    detail::BumpStateStamp();
    // The whole tree is marked, inactive children included, but only the requested object enters
    // the queue; RefreshDestroyMarks relies on that difference.
    if (auto* go = dynamic_cast<GameObject*>(o)) {
        std::vector<GameObject*> tree;
        detail::CollectHierarchy(go, true, tree);
        for (GameObject* g : tree) {
            g->destroying_ = true;
            for (Component* c : g->components_) c->destroying_ = true;
        }
    }
    destroyQueue.push_back(o);
}

// Runs the destroy callbacks before returning. The memory itself stays until FreeDead, so a
// component can destroy itself from within its own method.
void World::Impl::DestroyNow(Object* o) {
    if (!o || !Object::Lookup(o->id()))
        return;
    if (auto* go = dynamic_cast<GameObject*>(o)) {
        KillTrees({go});
    } else if (dynamic_cast<Transform*>(o)) {
        Debug::LogError(
            "Destroying the transform component is not permitted. Destroy the GameObject instead.");
    } else if (auto* c = dynamic_cast<Component*>(o)) {
        KillComponent(c, true);
    }
}

// Removes a single component from a living object. With callbacks, OnDisable comes before
// OnDestroy, and each runs only if its counterpart, OnEnable or Awake, was reached.
void World::Impl::KillComponent(Component* c, bool callbacks) {
    if (c->dying_)
        return;
    detail::BumpStateStamp();
    // Set before the callbacks, so an OnDisable or OnDestroy that destroys the same component
    // again returns at the check above.
    c->dying_ = true;
    c->destroying_ = true;
    Ref<Component> ref(c);
    if (callbacks) {
        if (c->enabledCalled_) {
            SetEnabledCalled(c, false);
            CallSafely([c] { c->OnDisable(); });
        }
        if (c->awoken_)
            CallSafely([c] { c->OnDestroy(); });
    }
    if (!ref.Get())
        return;  // its object died inside the callbacks, taking it along
    ForEachSystem([c](WorldSystem& s) { s.OnComponentDestroyed(c); });
    StopRoutinesOf(c);
    CancelInvokes(c, nullptr);
    if (c->enabledCalled_)
        SetEnabledCalled(c, false);  // destroyed without callbacks
    c->ReleaseSlot();
    GameObject* go = c->gameObject_;
    std::erase(go->components_, c);
    for (auto it = go->owned_.begin(); it != go->owned_.end(); ++it) {
        if (it->get() == c) {
            // Ownership moves to deadComponents instead of being dropped, because this component's
            // own code may still be on the call stack.
            deadComponents.push_back(std::move(*it));
            go->owned_.erase(it);
            break;
        }
    }
}

namespace {

// The trees of every seed as they stand now, each object once, pre-order.
std::vector<GameObject*> CurrentTrees(const std::vector<Ref<GameObject>>& seeds) {
    std::vector<GameObject*> out;
    std::unordered_set<GameObject*> seen;
    for (auto& r : seeds) {
        GameObject* g = r.Get();
        if (!g || seen.count(g))
            continue;
        std::vector<GameObject*> tree;
        detail::CollectHierarchy(g, true, tree);
        for (GameObject* t : tree)
            if (seen.insert(t).second)
                out.push_back(t);
    }
    return out;
}

}  // namespace

void World::Impl::KillTrees(const std::vector<GameObject*>& roots) {
    detail::BumpStateStamp();
    // Every object taken once stays doomed, even if a callback moves it out of its tree;
    // the trees are re-read after each round of callbacks, so children made or moved in
    // by a destroy callback get their callbacks too. A nested call (a destroy callback
    // destroying an ancestor) delivers whatever the outer pass has not reached yet
    // before it frees anything.
    std::vector<Ref<GameObject>> seeds;
    for (GameObject* root : roots)
        if (root && !root->dying_ && Object::Lookup(root->id()))
            seeds.push_back(root);
    if (seeds.empty())
        return;
    constexpr int kMaxRounds = 64;
    // An ordinary tree takes two rounds: the first delivers the callbacks, the second finds no
    // component left and ends the loop.
    for (int round = 0;; ++round) {
        std::vector<GameObject*> trees = CurrentTrees(seeds);
        std::vector<Ref<Component>> pending;
        for (GameObject* g : trees) {
            if (!g->dying_) {
                g->dying_ = true;
                g->destroying_ = true;
                // Each object becomes a seed of its own, so it is still found next round if a
                // callback moves it to another parent.
                seeds.push_back(g);
            }
            for (Component* c : g->components_) {
                c->destroying_ = true;
                if (!c->dying_)
                    pending.push_back(c);
            }
        }
        if (pending.empty())
            break;
        if (round == kMaxRounds) {
            Debug::LogError("Destroy callbacks keep adding objects to the trees being destroyed; the rest are "
                            "freed without callbacks.");
            break;
        }
        // OnDisable of every enabled component first, then every OnDestroy, while all
        // objects of the trees are still alive and readable.
        for (auto& cr : pending) {
            // Looked up again each time: an earlier callback, or a nested destroy, may already
            // have dealt with this component.
            Component* c = cr.Get();
            if (!c || c->dying_ || !c->enabledCalled_)
                continue;
            SetEnabledCalled(c, false);
            CallSafely([c] { c->OnDisable(); });
        }
        for (auto& cr : pending) {
            Component* c = cr.Get();
            if (!c || c->dying_)
                continue;
            c->dying_ = true;
            c->destroying_ = true;
            if (c->awoken_)
                CallSafely([c] { c->OnDestroy(); });
        }
    }
    // All callbacks are over here. The flags are normally set already; they matter for components
    // left over when the round limit was reached, which must still count as dying.
    std::vector<GameObject*> doomed = CurrentTrees(seeds);
    for (GameObject* go : doomed) {
        go->dying_ = true;
        go->destroying_ = true;
        for (Component* c : go->components_) {
            c->dying_ = true;
            c->destroying_ = true;
            ForEachSystem([c](WorldSystem& s) { s.OnComponentDestroyed(c); });
        }
    }
    // Routines and invokes are ended for all doomed objects before the first one is freed, because
    // finding a routine's owner goes through a Ref that needs the component's slot.
    for (GameObject* go : doomed) StopRoutinesOfObject(go);
    for (GameObject* go : doomed)
        for (Component* c : go->components_) CancelInvokes(c, nullptr);
    for (GameObject* go : doomed) FreeObject(go);
}

// Searches the queue itself, because destroying_ is also set on objects that are marked only
// through a queued parent.
bool World::Impl::IsQueuedForDestroy(const Object* o) const {
    for (auto& r : destroyQueue)
        if (r.id() == o->id())
            return true;
    return false;
}

// Recomputes the marks of a tree after a move. A child taken out of a queued parent loses its mark
// unless it was queued itself, and one moved under a queued parent gains it.
void World::Impl::RefreshDestroyMarks(GameObject* moved) {
    detail::BumpStateStamp();
    std::vector<GameObject*> tree;
    detail::CollectHierarchy(moved, true, tree);
    for (GameObject* g : tree) {
        if (g->dying_)
            continue;  // taken by a destroy pass already: it goes with that pass
        // CollectHierarchy lists parents before children, so the parent's mark is already up to
        // date here.
        GameObject* parent = detail::ParentObject(g);
        g->destroying_ = IsQueuedForDestroy(g) || (parent && parent->destroying_);
        for (Component* c : g->components_)
            if (!c->dying_)
                c->destroying_ = g->destroying_ || IsQueuedForDestroy(c);
    }
}

// Takes the object out of lookup and away from its parent, then parks it in deadObjects. The null
// entry left in objects keeps the other indices valid until Compact; a second call stops at the
// lookup.
void World::Impl::FreeObject(GameObject* go) {
    detail::BumpStateStamp();
    if (!Object::Lookup(go->id()))
        return;
    for (Component* c : go->components_) {
        if (c->enabledCalled_)
            SetEnabledCalled(c, false);  // freed without callbacks (a runaway destroy)
        c->ReleaseSlot();
    }
    go->ReleaseSlot();
    Transform* t = go->transform_;
    if (t->parent_)
        std::erase(t->parent_->children_, t);
    if (go->worldIndex_ >= 0 && go->worldIndex_ < static_cast<int>(objects.size()) &&
        objects[go->worldIndex_].get() == go) {
        deadObjects.push_back(std::move(objects[go->worldIndex_]));
    }
    needsCompaction = true;
}

// Destroy callbacks may queue more, so batches are taken until the queue is empty. After 64 rounds
// the remainder stays queued for the next flush.
void World::Impl::FlushDestroys() {
    for (int guard = 0; guard < 64 && !destroyQueue.empty(); ++guard) {
        std::vector<Ref<Object>> queue;
        queue.swap(destroyQueue);
        for (auto& r : queue)
            if (Object* o = r.Get())
                DestroyNow(o);
    }
}

// Closes the gaps while keeping creation order: if entry 1 of 0, 1, 2 is gone, the object at 2
// moves to index 1.
void World::Impl::Compact() {
    if (!needsCompaction)
        return;
    needsCompaction = false;
    std::erase_if(objects, [](const std::unique_ptr<GameObject>& o) { return !o; });
    for (size_t i = 0; i < objects.size(); ++i) objects[i]->worldIndex_ = static_cast<int>(i);
    std::erase_if(pendingStart, [](const Ref<Component>& r) { return !r.Get(); });
}

void World::Impl::FreeDead() {
    // Freed together: dead transforms may still point at each other.
    deadComponents.clear();
    deadObjects.clear();
}

// ---- frame ------------------------------------------------------------------

void World::Impl::RunPendingStarts() {
    // Starts may enable or create more components; those start in this pass too.
    for (int guard = 0; guard < 64 && !pendingStart.empty(); ++guard) {
        std::vector<Ref<Component>> list;
        list.swap(pendingStart);
        for (auto& r : list) {
            Component* c = r.Get();
            // A component disabled before its turn is dropped with started_ still false, so
            // SyncComponent queues it again when it is next enabled.
            if (!c || c->started_ || c->dying_ || c->inBatch_ || !c->isActiveAndEnabled())
                continue;
            c->started_ = true;
            CallSafely([c] { c->Start(); });
        }
    }
}

// Spends accumulated game time in steps of equal length and carries the rest over. With a step of
// 0.02 and a frame of 0.05, two steps run and about 0.01 remains for the next frame.
void World::Impl::RunFixedSteps() {
    // A long frame adds at most maximumDeltaTime to the fixed steps; the rest is dropped
    // (the simulation falls behind instead of spiralling).
    fixedAccumulator += std::min<double>(deltaTime, maximumDeltaTime);
    const double step = fixedDeltaTime;
    if (!(step > 0))
        return;
    // The tiny allowance lets a step run when rounding leaves the sum just short of it; the clamp
    // below then removes the slightly negative remainder.
    while (fixedAccumulator + 1e-9 >= step) {
        fixedAccumulator -= step;
        if (fixedAccumulator < 0)
            fixedAccumulator = 0;
        fixedTime += step;
        inFixedStep = true;
        RunPass(fixedUpdateList, &Component::FixedUpdate);
        float fdt = fixedDeltaTime;
        ForEachSystem([fdt](WorldSystem& s) { s.FixedStep(fdt); });
        inFixedStep = false;
        TickFixedRoutines();
    }
}

// ---- invokes ----------------------------------------------------------------

void World::Impl::AddInvoke(Component* owner, const std::string& handler, float delay, float repeat,
                            bool repeating) {
    auto e = std::make_shared<InvokeEntry>();
    e->owner = owner;
    e->handler = handler;
    // Due times follow game time, so timeScale affects them, and a negative delay counts as zero.
    // A zero delay requested in Update is served in the same frame, as TickInvokes comes later in
    // Step.
    e->due = time + std::max(0.0f, delay);
    e->repeat = repeat;
    e->repeating = repeating;
    invokes.push_back(std::move(e));
}

// A null handler matches every entry of the owner. Running entries are only flagged, because
// TickInvokes is iterating them and checks the flag before each call.
void World::Impl::CancelInvokes(const Component* owner, const std::string* handler) {
    auto matches = [&](const std::shared_ptr<InvokeEntry>& e) {
        return e->owner.id() == owner->id() && (!handler || e->handler == *handler);
    };
    for (auto& e : invokes)
        if (matches(e))
            e->cancelled = true;
    for (auto& e : runningInvokes)
        if (matches(e))
            e->cancelled = true;
    std::erase_if(invokes, [](const std::shared_ptr<InvokeEntry>& e) { return e->cancelled; });
}

// Entries being run have left invokes for the moment, so the running list is asked too.
bool World::Impl::IsInvoking(const Component* owner, const std::string* handler) const {
    auto matches = [&](const std::shared_ptr<InvokeEntry>& e) {
        return !e->cancelled && e->owner.id() == owner->id() && (!handler || e->handler == *handler);
    };
    return std::any_of(invokes.begin(), invokes.end(), matches) ||
           std::any_of(runningInvokes.begin(), runningInvokes.end(), matches);
}

void World::Impl::TickInvokes() {
    // Delayed destroys first: they only queue for this frame's flush.
    for (size_t i = 0; i < delayedDestroys.size();) {
        // Erasing shifts the next entry into position i, so the index advances only when nothing
        // was removed. QueueDestroy runs no user callback, so the list cannot change underneath
        // the loop.
        if (delayedDestroys[i].due <= time + kTimeSlack) {
            Ref<Object> r = delayedDestroys[i].object;
            delayedDestroys.erase(delayedDestroys.begin() + i);
            if (Object* o = r.Get())
                QueueDestroy(o);
        } else {
            ++i;
        }
    }

    // Due entries move out before any runs: what the calls add waits for the next frame.
    // The lists are kept between frames: a steady frame allocates nothing.
    std::vector<std::shared_ptr<InvokeEntry>> due, keep;
    due.swap(dueInvokes);
    keep.swap(keptInvokes);
    due.clear();
    keep.clear();
    for (auto& e : invokes) {
        if (e->cancelled || !e->owner.Get())
            continue;
        (e->due <= time + kTimeSlack ? due : keep).push_back(e);
    }
    invokes.swap(keep);
    keep.clear();
    keptInvokes.swap(keep);
    // By due time, ties in list order (a stable insertion sort: a frame has few due).
    for (size_t i = 1; i < due.size(); ++i)
        for (size_t j = i; j > 0 && due[j]->due < due[j - 1]->due; --j) std::swap(due[j], due[j - 1]);
    // Shares the due entries with CancelInvokes and IsInvoking, so one call can cancel another
    // that is due in the same frame.
    runningInvokes.assign(due.begin(), due.end());
    for (auto& e : due) {
        if (e->cancelled)
            continue;
        Component* c = e->owner.Get();
        if (!c || c->dying_)
            continue;
        if (!e->repeating)
            e->cancelled = true;  // spent: IsInvoking is false inside its own call
        // Looked up by the component's dynamic type. A plain handler takes precedence; otherwise a
        // routine of that name is started.
        const ClassInfo* info = ClassRegistry::Find(typeid(*c));
        const auto* h = info ? info->FindHandler(e->handler) : nullptr;
        if (h) {
            CallSafely([&] { (*h)(c, Value{}); });
        } else if (const auto* r = info ? info->FindRoutine(e->handler) : nullptr) {
            CallSafely([&] { StartRoutine(c, (*r)(c, Value{}), e->handler); });
        } else {
            Debug::LogError("Trying to Invoke method: " + c->TypeName() + "." + e->handler +
                            " couldn't be called.");
            e->cancelled = true;
            continue;
        }
        // Checked after the call, because the handler may have cancelled itself or destroyed its
        // owner; the entry is then not put back.
        if (e->repeating && !e->cancelled && e->owner.Get()) {
            // With a repeat of 0.5, a due time of 1.0 and time now 2.2, due becomes 1.5, still in
            // the past, and then gains two more intervals to reach 2.5. A repeat of zero or less
            // is pulled up to the current time and so runs once per frame.
            e->due += e->repeat > 0 ? e->repeat : 0.0;
            if (e->due < time && e->repeat <= 0)
                e->due = time;
            // After a very long frame the calls it jumped over are dropped, not caught up
            // one a frame; the rhythm keeps its phase.
            if (e->repeat > 0 && e->due <= time + kTimeSlack)
                e->due += e->repeat * (std::floor((time + kTimeSlack - e->due) / e->repeat) + 1);
            invokes.push_back(e);
        }
    }
    runningInvokes.clear();
    due.clear();
    dueInvokes.swap(due);
}

// ---- routines ---------------------------------------------------------------

RoutineHandle World::Impl::StartRoutine(Component* owner, Routine routine, const std::string& name) {
    if (!routine.valid() || !owner)
        return {};
    // On an early return the routine parameter still owns its frame and destroys it, so a refused
    // routine leaks nothing.
    GameObject* go = owner->gameObject();
    if (!go || !go->activeInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the game object '" +
                        (go ? go->name() : std::string()) + "' is inactive!");
        return {};
    }
    auto s = std::make_shared<RoutineState>();
    s->id = nextRoutineId++;
    s->owner = owner;
    s->name = name;
    // The state takes over the frame from the Routine. The promise in turn holds the state, a
    // cycle that lasts until StopRoutine destroys the frame.
    s->root = routine.release();
    s->current = s->root;
    s->root.promise().state = s;
    routines.push_back(s);
    RoutineHandle handle{s->id};
    Resume(s);  // the first segment runs now
    return handle;
}

// Continues the innermost suspended frame, which may belong to a nested routine rather than the
// root. A routine whose owner is dying or inactive is stopped instead.
void World::Impl::Resume(const std::shared_ptr<RoutineState>& s) {
    if (s->done || s->stopped || s->running || s->freed)
        return;
    Component* c = s->owner.Get();
    if (!c || c->dying_ || !c->gameObject() || !c->gameObject()->activeInHierarchy()) {
        StopRoutine(s);
        return;
    }
    // Cleared before resuming, because the routine's next await fills these fields in again before
    // control comes back.
    s->wait = detail::WaitKind::None;
    s->predicate = nullptr;
    // A coroutine frame must not be destroyed while it executes. With this flag set, StopRoutine
    // only records the request, and the call after the resume carries it out.
    s->running = true;
    std::coroutine_handle<> h = s->current;
    h.resume();
    s->running = false;
    if (s->done || s->stopped)
        StopRoutine(s);
}

void World::Impl::StopRoutine(const std::shared_ptr<RoutineState>& s) {
    s->stopped = true;
    if (s->running || s->freed)
        return;  // freed by Resume once it suspends
    s->freed = true;
    if (s->root) {
        // The handle is cleared first, so destructors running inside destroy() find no frame to
        // destroy a second time. Nested routines awaited in this frame go with it, as each Routine
        // destroys its own frame.
        Routine::Handle root = s->root;
        s->root = {};
        root.destroy();
    }
}

// Compares ids rather than resolving the owner, and walks a copy because frame destructors may
// change the list.
void World::Impl::StopRoutinesOf(const Component* owner) {
    for (auto& s : std::vector(routines))
        if (s->owner.id() == owner->id())
            StopRoutine(s);
}

void World::Impl::StopRoutinesOfObject(const GameObject* go) {
    for (auto& s : std::vector(routines)) {
        Component* c = s->owner.Get();
        if (c && c->gameObject() == go)
            StopRoutine(s);
    }
}

bool World::Impl::WaitSatisfied(RoutineState& s) const {
    using detail::WaitKind;
    // A wait begun in this frame is not tested until the next one, even if its time has already
    // come.
    if (frameCount <= s.waitFrame)
        return false;
    switch (s.wait) {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Seconds:
            // A wait of 0.1 begun at time 1.0 with frames of 0.02 ends on the fifth frame; the
            // slack makes up for the rounding in the summed time.
            return time + kTimeSlack >= s.waitUntil;
        case WaitKind::RealSeconds:
            return realtime + kTimeSlack >= s.waitUntil;
        case WaitKind::Until: {
            // Starts true, so only a predicate that returns false keeps the wait going; an empty
            // one ends it.
            bool ok = true;
            CallSafely([&] { ok = !s.predicate || s.predicate(); });
            return ok;
        }
        case WaitKind::While: {
            bool ok = true;
            CallSafely([&] { ok = !s.predicate || !s.predicate(); });
            return ok;
        }
        // End-of-frame and fixed-step waits are served by their own ticks, never from here.
        default:
            return false;
    }
}

void World::Impl::TickRoutines() {
    // Each routine pass takes a new tick number, and a wait records the number current when it
    // begins.
    uint64_t tick = ++phaseTick;
    ForEachRoutine([&](const std::shared_ptr<RoutineState>& s) {
        if (s->freed || s->running)
            return;
        if (!s->owner.Get()) {
            StopRoutine(s);
            return;
        }
        // The wait began during this very pass, so it must not be answered in it.
        if (s->waitTick >= tick)
            return;
        using detail::WaitKind;
        if (s->wait == WaitKind::EndOfFrame || s->wait == WaitKind::FixedUpdate || s->wait == WaitKind::None)
            return;
        if (WaitSatisfied(*s))
            Resume(s);
    });
    // Finished states are removed only here, after the loop, so stopping a routine never changes
    // the list while it is being walked.
    std::erase_if(routines, [](const std::shared_ptr<RoutineState>& s) { return s->freed; });
}

// Has no frame check: a wait begun in this frame's Update ends in this frame, while one begun
// during this pass has the current tick and waits for the next frame.
void World::Impl::TickEndOfFrame() {
    uint64_t tick = ++phaseTick;
    ForEachRoutine([&](const std::shared_ptr<RoutineState>& s) {
        if (!s->freed && !s->running && s->wait == detail::WaitKind::EndOfFrame && s->waitTick < tick)
            Resume(s);
    });
}

// Runs once per fixed step with a new tick each time, so a routine that waits in a loop advances
// twice in a frame with two fixed steps.
void World::Impl::TickFixedRoutines() {
    uint64_t tick = ++phaseTick;
    ForEachRoutine([&](const std::shared_ptr<RoutineState>& s) {
        if (!s->freed && !s->running && s->wait == detail::WaitKind::FixedUpdate && s->waitTick < tick)
            Resume(s);
    });
}

namespace detail {

bool WaitAwaiter::await_ready() const noexcept {
    // A predicate that already holds does not wait, as a nested yield instruction would not.
    if (kind == WaitKind::Until)
        return !predicate || predicate();
    if (kind == WaitKind::While)
        return !predicate || !predicate();
    return false;
}

void WaitAwaiter::await_suspend(std::coroutine_handle<> h) noexcept {
    // The cast assumes that the awaiting coroutine is a Routine; awaiting from another coroutine
    // type would misread its promise.
    auto& state = Routine::Handle::from_address(h.address()).promise().state;
    if (!state)
        return;
    World::Impl* w = CurrentImplOrNull();
    // Records the frame that is waiting, so Resume continues a nested routine directly and not its
    // root.
    state->current = h;
    state->wait = kind;
    state->predicate = predicate;
    if (w) {
        state->waitFrame = w->frameCount;
        state->waitTick = w->phaseTick;
        // Deadlines are absolute. Seconds counts on game time and stands still at a timeScale of
        // zero; RealSeconds keeps running.
        if (kind == WaitKind::Seconds)
            state->waitUntil = w->time + seconds;
        if (kind == WaitKind::RealSeconds)
            state->waitUntil = w->realtime + seconds;
    }
}

// Decides what runs after a routine ends. A nested one hands control straight to the routine
// awaiting it, within the same Resume; the outermost marks the state done, and the no-op handle
// returns control to Resume, which frees the frame. A stopped routine never continues its parent.
std::coroutine_handle<> RoutineFinished(Routine::promise_type& p) noexcept {
    auto& st = p.state;
    if (p.continuation && !(st && st->stopped)) {
        if (st)
            st->current = p.continuation;
        return p.continuation;
    }
    if (st && !p.continuation)
        st->done = true;
    return std::noop_coroutine();
}

}  // namespace detail

// ---- Routine ----------------------------------------------------------------

Routine::Routine(Handle h) : handle_(h) {}
Routine::Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_)
            handle_.destroy();
        handle_ = std::exchange(o.handle_, {});
    }
    return *this;
}
Routine::~Routine() {
    if (handle_)
        handle_.destroy();
}
// After this the caller must destroy the frame; the Routine's destructor no longer will.
Routine::Handle Routine::release() {
    return std::exchange(handle_, {});
}

// Makes the awaited routine part of the caller's chain: both share one state, current moves to the
// child, and returning its handle starts it at once without waiting a frame.
std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<> awaiting) noexcept {
    auto parent = Handle::from_address(awaiting.address());
    auto& st = parent.promise().state;
    // A routine that stopped itself and then awaits another does not start it; control goes back
    // to Resume, which frees the chain.
    if (st && st->stopped)
        return std::noop_coroutine();
    handle_.promise().state = st;
    handle_.promise().continuation = awaiting;
    if (st)
        st->current = handle_;
    return handle_;
}

Routine Routine::promise_type::get_return_object() {
    return Routine(Handle::from_promise(*this));
}

// Rethrows to learn the exception's type and logs it here, so it never leaves the coroutine.
// Marking the shared state stopped ends the whole chain: a parent awaiting this routine is not
// resumed.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogException(e.what());
    } catch (...) {
        Debug::LogException("unknown exception in a routine");
    }
    if (state)
        state->stopped = true;
}

// ---- detail helpers used by the templates -------------------------------------

namespace detail {

// Appends in pre-order, parents before children, which RefreshDestroyMarks depends on. Without
// includeInactive, an inactive object ends the descent, so nothing below it is listed either.
void CollectHierarchy(const GameObject* root, bool includeInactive, std::vector<GameObject*>& out) {
    if (!root)
        return;
    if (!includeInactive && !root->activeInHierarchy())
        return;
    out.push_back(const_cast<GameObject*>(root));
    for (Transform* c : root->transform()->children())
        CollectHierarchy(c->gameObject(), includeInactive, out);
}

GameObject* ParentObject(const GameObject* object) {
    Transform* p = object->transform()->parent();
    return p ? p->gameObject() : nullptr;
}

// Includes inactive objects, and gives an empty list when there is no world instead of asserting.
std::vector<GameObject*> ObjectsInLoadedScenes() {
    World* w = World::CurrentOrNull();
    if (!w)
        return {};
    return w->AllGameObjects();
}

}  // namespace detail

}  // namespace engine
