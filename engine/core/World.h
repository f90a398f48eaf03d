#pragma once
// The world owns every object of the process and runs one frame per Step(dt).
//
// Frame order of Step: pending Starts -> fixed steps (FixedUpdate, systems' FixedStep
// (physics), buffered contact callbacks) -> systems' PreUpdate (input) -> Update ->
// delayed calls and routines -> systems' Animate (tweens, animation events) ->
// LateUpdate -> systems' Render (visibility, camera render callbacks) -> end-of-frame
// routines -> systems' EndFrame -> destroy flush -> pending scene operations.
//
// The destroy rule. Every component that got Awake gets exactly one OnDisable (if it was
// enabled) and then exactly one OnDestroy, and no callback after that, whatever a destroy
// callback does to its own tree, its ancestors or other trees:
// - A tree dies in rounds: OnDisable of every enabled component of the tree, then every
//   OnDestroy, in pre-order; then the tree is read again and the same runs for whatever a
//   callback added (new children, components that woke, objects moved in). Only then is
//   anything freed, so every object of the tree is readable in every destroy callback.
// - An object taken by a destroy pass dies with it, even if a callback moves it out of the
//   tree before its own callbacks run (it still gets them); its new children go too.
// - Components added to a dying object never wake, and get no callbacks.
// - A destroy callback that destroys an ancestor at once (DestroyImmediate) delivers the
//   callbacks the outer pass has not reached yet before it frees the larger tree.
// - Destroy (deferred) marks the object's tree; the marks follow the hierarchy until the
//   flush: an object moved out lives on as a normal object, unless it was destroyed
//   itself; an object moved in dies with the tree.
// - At world end, roots made by destroy callbacks are destroyed too: nothing is left.
// Choices pinned by tests:
// - A message to an inactive object reaches its components whose Awake never ran.
// - A handler whose owner got a deferred Destroy is still called until the flush.
// - A repeating delayed call makes one call in a very long frame; it does not catch up.
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

namespace engine {

class Object;
class GameObject;
class Component;

// Engine modules above core (physics, input, tween, animation, render, audio) hook
// into the frame through a system, created on first use with World::System<T>().
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void FixedStep(float /*fixedDt*/) {}
    virtual void PreUpdate() {}
    virtual void Animate(float /*dt*/) {}
    virtual void Render() {}
    virtual void EndFrame() {}
    // Object lifecycle notifications, for systems that keep their own tables.
    virtual void OnActivationChanged(GameObject* /*object*/) {}
    virtual void OnComponentDestroyed(Component* /*component*/) {}
};

class World {
public:
    // One world per process. Creating one resets all class-wide state (the reset
    // registry) and makes it current; destroying it frees every object.
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();  // asserts that a world exists
    static World* CurrentOrNull();

    // One frame of dt seconds of real time (scaled by Time::timeScale for game time).
    // Game time advances by the whole scaled dt; the fixed steps of one frame cover at
    // most Time::maximumDeltaTime of it. Not re-entrant.
    void Step(float dt);
    void StepFrames(int frames, float dt);
    void StepSeconds(float seconds, float dt);

    template <class T>
    T& System() {
        auto key = std::type_index(typeid(T));
        for (auto& [k, s] : systems_)
            if (k == key)
                return static_cast<T&>(*s);
        systems_.emplace_back(key, std::make_unique<T>());
        return static_cast<T&>(*systems_.back().second);
    }
    template <class T>
    T* FindSystem() const {
        for (auto& [k, s] : systems_)
            if (k == std::type_index(typeid(T)))
                return static_cast<T*>(s.get());
        return nullptr;
    }

    // Pause / focus, as the application would report them.
    void SetApplicationPaused(bool paused);
    void SetApplicationFocus(bool focused);

    // Every live game object, in creation order.
    std::vector<GameObject*> AllGameObjects() const;
    int ObjectCount() const;

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
    std::vector<std::pair<std::type_index, std::unique_ptr<WorldSystem>>> systems_;
};

// Class-wide state of any library registers a reset here; a new World runs them all.
class ResetRegistry {
public:
    static void Add(std::function<void()> reset);
    static void RunAll();
};

}  // namespace engine
