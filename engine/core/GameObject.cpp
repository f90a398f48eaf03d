/*
 * Implements scene objects: creation, activation, messaging, lookup by name or tag, and
 * destruction. Each object caches whether it is active in the hierarchy, and changes are pushed
 * down the transform tree, so readers need not climb to the root. Messages are resolved per
 * component through ClassRegistry and may run a handler or start a routine. Ownership of new
 * objects, activation callbacks and destruction are passed on to the current world, so most of
 * these calls depend on one being present.
 */
#include "engine/core/GameObject.h"
#include "engine/core/StateStamp.h"

#include <array>
#include <span>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/WorldImpl.h"

namespace engine {

GameObject::GameObject() = default;

// Components go first (they may still look at their object), newest first.
GameObject::~GameObject() {
    while (!owned_.empty()) owned_.pop_back();
    components_.clear();
}

GameObject* GameObject::Create(const std::string& name) {
    return CurrentImpl().NewGameObject(name);
}

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    GameObject* go = Create(name);
    // Only a given parent triggers SetParent; with null the object stays where the plain Create
    // put it.
    if (parent)
        go->transform()->SetParent(parent, false);
    return go;
}

void GameObject::SetLayer(int layer) {
    detail::BumpStateStamp();
    // Layers 0 to 31 are accepted; 32 or -1 logs an error and leaves the old layer in place.
    if (layer < 0 || layer > 31) {
        Debug::LogError(
            "A game object can only be in one layer. The layer needs to be in the range [0...31]");
        return;
    }
    layer_ = layer;
}

void GameObject::SetLayer(const std::string& layerName) {
    int layer = Layers::NameToLayer(layerName);
    if (layer < 0) {
        Debug::LogError("Unknown layer '" + layerName + "' for " + ToString());
        return;
    }
    SetLayer(layer);  // bumps the state stamp like the number form
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    // Read before the refresh overwrites the cache, because the world needs the old state to tell
    // whether anything really changed. Under an inactive parent, SetActive(true) flips activeSelf_
    // while the hierarchy state is false both before and after.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    RefreshActiveInHierarchy();
    detail::BumpStateStamp();
    if (World::Impl* w = CurrentImplOrNull())
        w->HierarchyActivationChanged(this, was);
}

bool GameObject::activeInHierarchy() const {
    return activeInHierarchy_;
}

void GameObject::RefreshActiveInHierarchy() {
    // Before any callback of the change runs, so every reader sees the new state.
    const Transform* parent = transform_ ? transform_->parent() : nullptr;
    // Uses the parent's cached flag instead of climbing further, so the parent must be up to date
    // first; the recursion below keeps that order by going top down. With an active root, a child
    // switched off and a grandchild switched on, the child gets false and the grandchild gets true
    // && false, also false.
    activeInHierarchy_ = activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
    if (transform_)
        for (Transform* child : transform_->children()) child->gameObject()->RefreshActiveInHierarchy();
}

Scene GameObject::scene() const {
    return Scene{sceneHandle_};
}

bool GameObject::persistent() const {
    World::Impl* w = CurrentImplOrNull();
    // Handle 0 means there is no persistent scene yet. Without that test an object whose own
    // handle is still 0 would count as persistent.
    return w && w->persistentScene != 0 && sceneHandle_ == w->persistentScene;
}

Component* GameObject::AddComponent(const std::string& typeName) {
    const ClassInfo* info = ClassRegistry::FindByName(typeName);
    // A class registered without a factory is refused just like an unknown name.
    if (!info || !info->factory) {
        Debug::LogError("AddComponent: no component class named '" + typeName + "'");
        return nullptr;
    }
    return info->factory(this);
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    CurrentImpl().Attach(this, std::move(c));
}

bool GameObject::SendMessage(const std::string& handler, const Value& value, bool requireReceiver) {
    // Over a snapshot: receivers may add, remove or destroy components (their own too).
    // Most objects have a few components: their snapshot stays on the stack.
    constexpr size_t kInline = 16;
    std::array<Ref<Component>, kInline> inlineRefs;
    std::vector<Ref<Component>> heapRefs;
    std::span<Ref<Component>> receivers;
    // Sixteen components still fit the array; a seventeenth moves the snapshot to the heap. The
    // span covers only the filled slots, so the loop never visits the unused ones.
    if (components_.size() <= kInline) {
        std::copy(components_.begin(), components_.end(), inlineRefs.begin());
        receivers = std::span(inlineRefs.data(), components_.size());
    } else {
        heapRefs.assign(components_.begin(), components_.end());
        receivers = std::span(heapRefs);
    }
    bool found = false;
    for (auto& r : receivers) {
        Component* c = r.Get();
        if (!c)
            continue;  // destroyed by an earlier receiver
        // Looks up the component's exact runtime class. One that is not registered is skipped,
        // even if a base of it is.
        const ClassInfo* info = ClassRegistry::Find(typeid(*c));
        if (!info)
            continue;
        // Handlers are searched through the whole base chain before any routine, so a handler in a
        // base class beats a routine of the same name in the derived one. found is set before the
        // call, so the result does not depend on how the handler ends.
        if (const auto* h = info->FindHandler(handler)) {
            found = true;
            World::Impl::CallSafely([&] { (*h)(c, value); });
        } else if (const auto* routine = info->FindRoutine(handler)) {
            // Starting a routine needs a world; without one the component does not count as a
            // receiver. The message name is passed on as the routine's name, which is what
            // StopCoroutine by name compares.
            if (auto* w = CurrentImplOrNull()) {
                found = true;
                World::Impl::CallSafely([&] { w->StartRoutine(c, (*routine)(c, value), handler); });
            }
        }
    }
    if (!found && requireReceiver)
        Debug::LogError("SendMessage " + handler + " has no receiver!");
    return found;
}

void GameObject::BroadcastMessage(const std::string& handler, const Value& value, bool requireReceiver) {
    std::vector<GameObject*> tree;
    // The whole tree is collected and turned into Refs before the first message goes out. An
    // object destroyed by an earlier receiver is skipped, but one merely deactivated meanwhile
    // still gets the message.
    detail::CollectHierarchy(this, false, tree);
    std::vector<Ref<GameObject>> refs(tree.begin(), tree.end());
    bool found = false;
    // Every object is tried even after one has answered. Each call passes false for
    // requireReceiver, so a missing receiver gives a single error for the tree instead of one per
    // object.
    for (auto& r : refs)
        if (GameObject* go = r.Get())
            found |= go->SendMessage(handler, value, false);
    if (!found && requireReceiver)
        Debug::LogError("BroadcastMessage " + handler + " has no receiver!");
}

namespace {

bool NameMatches(GameObject* go, const std::string& name) {
    return go->name() == name;
}

}  // namespace

GameObject* GameObject::Find(const std::string& name) {
    World* w = World::CurrentOrNull();
    if (!w)
        return nullptr;
    // "Root/Child/Grandchild" (a leading slash only allows roots).
    std::string path = name;
    bool rootOnly = false;
    if (!path.empty() && path[0] == '/') {
        path = path.substr(1);
        rootOnly = true;
    }
    // For "/Root/Door/Handle" the slash is stripped, first becomes "Root" and "Door/Handle" is
    // left for Transform::Find. With no slash, substr(0, npos) yields the whole name. Without a
    // leading slash the first part may match an object at any depth.
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (GameObject* go : w->AllGameObjects()) {
        if (!go->activeInHierarchy() || !NameMatches(go, first))
            continue;
        if (rootOnly && go->transform()->parent())
            continue;
        if (slash == std::string::npos)
            return go;
        // If the rest of the path is missing or inactive under this match, the search goes on,
        // since another object may share the first name.
        Transform* t = go->transform()->Find(path.substr(slash + 1));
        if (t && t->gameObject()->activeInHierarchy())
            return t->gameObject();
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    World* w = World::CurrentOrNull();
    if (!w)
        return nullptr;
    // A linear scan over the world's objects on each call; inactive ones are passed over.
    for (GameObject* go : w->AllGameObjects())
        if (go->activeInHierarchy() && go->tag_ == tag)
            return go;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    World* w = World::CurrentOrNull();
    if (!w)
        return out;
    for (GameObject* go : w->AllGameObjects())
        if (go->activeInHierarchy() && go->tag_ == tag)
            out.push_back(go);
    return out;
}

void Destroy(Object* object, float delay) {
    if (!object)
        return;
    World::Impl& w = CurrentImpl();
    // A positive delay is turned into a due time: at world time 12 a delay of 1.5 gives 13.5. The
    // entry holds a Ref, so the object may be destroyed earlier without leaving a dangling
    // pointer. A zero or negative delay goes straight to the queue.
    if (delay > 0.0f) {
        w.delayedDestroys.push_back({Ref<Object>(object), w.time + delay});
        return;
    }
    w.QueueDestroy(object);
}

void DestroyImmediate(Object* object) {
    if (!object)
        return;
    // Bypasses both the queue and the delayed list.
    CurrentImpl().DestroyNow(object);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object)
        return;
    // Passing a nested object moves its root, so the tree is not split between scenes.
    CurrentImpl().MoveToPersistent(object->transform()->root()->gameObject());
}

}  // namespace engine
