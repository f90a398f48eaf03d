#pragma once
// Template parts of the class registry.
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace engine {

template <class T>
ClassBuilder<T>& ClassBuilder<T>::RoutineHandler(const std::string& name, Routine (T::*m)()) {
    info_.routines[name] = [m](Component* c, const Value&) { return (static_cast<T*>(c)->*m)(); };
    return *this;
}

template <class T>
ClassBuilder<T>& ClassBuilder<T>::RoutineHandler(const std::string& name, Routine (T::*m)(const Value&)) {
    info_.routines[name] = [m](Component* c, const Value& v) { return (static_cast<T*>(c)->*m)(v); };
    return *this;
}

// Registering again replaces the handlers (libraries' register functions may run
// once per test).
template <class T, class Base>
ClassInfo& ClassRegistry::Register(const std::string& name) {
    std::type_index base = typeid(void);
    if constexpr (!std::is_void_v<Base>) {
        static_assert(std::is_base_of_v<Base, T>, "Base must be a base class of T");
        base = typeid(Base);
    }
    ClassInfo& info = Add(typeid(T), name, base);
    if constexpr (std::is_base_of_v<Component, T> && std::is_default_constructible_v<T>) {
        info.factory = [](GameObject* go) -> Component* { return go->template AddComponent<T>(); };
    }
    if constexpr (requires(ClassBuilder<T> & b) { T::describe(b); }) {
        ClassBuilder<T> builder(info);
        T::describe(builder);
    }
    return info;
}

}  // namespace engine
