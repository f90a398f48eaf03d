#pragma once
// Components and behaviours with the engine callbacks, delayed calls and routines.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Value.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Collision;
class Routine;
struct RoutineHandle;

class Component : public Object {
public:
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const override;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // To every component of this object (see GameObject::SendMessage).
    bool SendMessage(const std::string& handler, const Value& value = {}, bool requireReceiver = false) const;

    // Engine callbacks. Awake/OnEnable/Start/Update/... are called as the frame order says.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    virtual void OnPreRender() {}
    virtual void OnPostRender() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

    // Whether callbacks that need an enabled component (Update, Start, OnEnable...) apply.
    // Plain components are always enabled; Behaviour has a switch.
    virtual bool IsEnabledFlag() const { return true; }
    // Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;
    // Whether its class declares the callback (detail::FrameCallback bits); callers may
    // skip components that would only run the empty default.
    bool HasCallback(uint16_t bit) const { return (callbacks_ & bit) != 0; }

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and OnDisable not yet
    bool inBatch_ = false;        // created while a scene or template is built: Awake waits
    bool dying_ = false;          // OnDisable/OnDestroy being delivered
    uint16_t callbacks_ = 0xffff; // which frame and contact callbacks its class declares
    uint64_t order_ = 0;          // creation serial: the order of the frame passes
};

namespace detail {

enum FrameCallback : uint16_t {
    kCallUpdate = 1,
    kCallLateUpdate = 2,
    kCallFixedUpdate = 4,
    kCallTriggerEnter = 8,
    kCallTriggerStay = 16,
    kCallTriggerExit = 32,
    kCallCollisionEnter = 64,
    kCallCollisionStay = 128,
    kCallCollisionExit = 256,
};

// Whether T (or a base between it and Component) declares the callback. Anything the
// check cannot read (an overload set, a private override) counts as declared.
#define BUSGAME_INHERITS_CALLBACK(NAME, SIG) \
    template <class T>                       \
    constexpr bool Inherits##NAME = requires { requires std::is_same_v<decltype(&T::NAME), SIG>; };
BUSGAME_INHERITS_CALLBACK(Update, void (Component::*)())
BUSGAME_INHERITS_CALLBACK(LateUpdate, void (Component::*)())
BUSGAME_INHERITS_CALLBACK(FixedUpdate, void (Component::*)())
BUSGAME_INHERITS_CALLBACK(OnTriggerEnter, void (Component::*)(Collider*))
BUSGAME_INHERITS_CALLBACK(OnTriggerStay, void (Component::*)(Collider*))
BUSGAME_INHERITS_CALLBACK(OnTriggerExit, void (Component::*)(Collider*))
BUSGAME_INHERITS_CALLBACK(OnCollisionEnter, void (Component::*)(const Collision&))
BUSGAME_INHERITS_CALLBACK(OnCollisionStay, void (Component::*)(const Collision&))
BUSGAME_INHERITS_CALLBACK(OnCollisionExit, void (Component::*)(const Collision&))
#undef BUSGAME_INHERITS_CALLBACK

template <class T>
constexpr uint16_t FrameCallbacksOf() {
    uint16_t m = 0;
    m |= InheritsUpdate<T> ? 0 : kCallUpdate;
    m |= InheritsLateUpdate<T> ? 0 : kCallLateUpdate;
    m |= InheritsFixedUpdate<T> ? 0 : kCallFixedUpdate;
    m |= InheritsOnTriggerEnter<T> ? 0 : kCallTriggerEnter;
    m |= InheritsOnTriggerStay<T> ? 0 : kCallTriggerStay;
    m |= InheritsOnTriggerExit<T> ? 0 : kCallTriggerExit;
    m |= InheritsOnCollisionEnter<T> ? 0 : kCallCollisionEnter;
    m |= InheritsOnCollisionStay<T> ? 0 : kCallCollisionStay;
    m |= InheritsOnCollisionExit<T> ? 0 : kCallCollisionExit;
    return m;
}

}  // namespace detail

class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsEnabledFlag() const override { return enabled_; }

    // Delayed calls of this component's handlers by name, in scaled time. Due entries
    // are moved out before they run; entries added during a tick wait for the next frame.
    void Invoke(const std::string& handler, float seconds);
    void InvokeRepeating(const std::string& handler, float seconds, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(const std::string& handler);
    bool IsInvoking() const;
    bool IsInvoking(const std::string& handler) const;

    // Routines. They stop when the object is deactivated or destroyed (not when only
    // this component is disabled), and never resume after their owner died.
    RoutineHandle StartCoroutine(Routine routine);
    RoutineHandle StartCoroutine(const std::string& routineName, const Value& arg = {});
    void StopCoroutine(const RoutineHandle& handle);
    void StopCoroutine(const std::string& routineName);
    void StopAllCoroutines();

private:
    bool enabled_ = true;
};

}  // namespace engine

// The template members above are defined with GameObject.
#include "engine/core/GameObject.h"
