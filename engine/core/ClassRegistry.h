#pragma once
// Per-class tables of message handlers, routines by name and factories.
// Each component class has `static void describe(ClassBuilder<T>& b)`; one
// register function per library calls ClassRegistry::Register<T, Base>("T") for
// each of its classes, bases first. No self-registration through static initialisers.
#include <functional>
#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Value.h"

namespace engine {

class Component;
class GameObject;
class Routine;

struct ClassInfo {
    std::string name;
    const ClassInfo* base = nullptr;
    std::map<std::string, std::function<void(Component*, const Value&)>> handlers;
    std::map<std::string, std::function<Routine(Component*, const Value&)>> routines;
    std::function<Component*(GameObject*)> factory;  // AddComponent by type name

    // Looks the handler up in this class, then its bases.
    const std::function<void(Component*, const Value&)>* FindHandler(const std::string& handler) const;
    const std::function<Routine(Component*, const Value&)>* FindRoutine(const std::string& routine) const;
    bool IsA(const std::string& className) const;
};

template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    ClassBuilder& Handler(const std::string& name, void (T::*m)()) {
        info_.handlers[name] = [m](Component* c, const Value&) { (static_cast<T*>(c)->*m)(); };
        return *this;
    }
    ClassBuilder& Handler(const std::string& name, void (T::*m)(const Value&)) {
        info_.handlers[name] = [m](Component* c, const Value& v) { (static_cast<T*>(c)->*m)(v); };
        return *this;
    }
    // Routines that StartCoroutine(name) can start.
    ClassBuilder& RoutineHandler(const std::string& name, Routine (T::*m)());
    ClassBuilder& RoutineHandler(const std::string& name, Routine (T::*m)(const Value&));

private:
    ClassInfo& info_;
};

class ClassRegistry {
public:
    // Registers T (and, through Base, its place in the hierarchy); Base must be
    // registered already unless it is the engine's Component/Behaviour.
    template <class T, class Base = void>
    static ClassInfo& Register(const std::string& name);

    static const ClassInfo* Find(std::type_index type);
    static const ClassInfo* FindByName(const std::string& name);
    static void Clear();

private:
    static ClassInfo& Add(std::type_index type, const std::string& name, std::type_index base);
};

}  // namespace engine

#include "engine/core/ClassRegistry.inl"
