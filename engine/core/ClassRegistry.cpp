/*
 * Keeps a process-wide table of component classes, reachable by C++ type or by registered name,
 * and resolves handlers and routines by walking from a class towards its bases. Add resets an
 * entry and hands it back for the caller to fill; later lookups return pointers into the same
 * table. Base links are resolved while a class is being added, which is why bases have to be
 * registered first.
 */
#include "engine/core/ClassRegistry.h"

#include <memory>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// byType owns the entries and byName only borrows them. Each ClassInfo has its own allocation, so
// borrowed pointers and base links stay valid while the map grows.
struct Registry {
    std::unordered_map<std::type_index, std::unique_ptr<ClassInfo>> byType;
    std::map<std::string, ClassInfo*> byName;
};

Registry& Reg() {
    static Registry r;
    return r;
}

}  // namespace

const std::function<void(Component*, const Value&)>* ClassInfo::FindHandler(
    const std::string& handler) const {
    // The nearest class wins, so a derived handler hides a base handler of the same name.
    for (const ClassInfo* c = this; c; c = c->base) {
        auto it = c->handlers.find(handler);
        if (it != c->handlers.end())
            return &it->second;
    }
    return nullptr;
}

const std::function<Routine(Component*, const Value&)>* ClassInfo::FindRoutine(
    const std::string& routine) const {
    for (const ClassInfo* c = this; c; c = c->base) {
        auto it = c->routines.find(routine);
        if (it != c->routines.end())
            return &it->second;
    }
    return nullptr;
}

bool ClassInfo::IsA(const std::string& className) const {
    for (const ClassInfo* c = this; c; c = c->base)
        if (c->name == className)
            return true;
    return false;
}

ClassInfo& ClassRegistry::Add(std::type_index type, const std::string& name, std::type_index base) {
    Registry& r = Reg();
    // Registering a type again reuses its ClassInfo, so derived classes that already point at it
    // keep a valid base.
    auto& slot = r.byType[type];
    if (!slot)
        slot = std::make_unique<ClassInfo>();
    ClassInfo& info = *slot;
    // On a rename the old name goes only if it still leads here. If A was "X", B then took "X" and
    // A now becomes "Y", "X" must stay with B.
    if (!info.name.empty() && info.name != name) {
        auto it = r.byName.find(info.name);
        if (it != r.byName.end() && it->second == &info)
            r.byName.erase(it);
    }
    info.name = name;
    info.handlers.clear();
    info.routines.clear();
    info.factory = nullptr;
    info.base = nullptr;
    // Component, Behaviour and void (no base given) end the chain with a null base.
    if (base != std::type_index(typeid(void)) && base != std::type_index(typeid(Component)) &&
        base != std::type_index(typeid(Behaviour))) {
        auto it = r.byType.find(base);
        if (it != r.byType.end())
            info.base = it->second.get();
        else
            Debug::LogError("ClassRegistry: base of " + name + " is not registered");
    }
    r.byName[name] = &info;
    return info;
}

const ClassInfo* ClassRegistry::Find(std::type_index type) {
    Registry& r = Reg();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second.get();
}

const ClassInfo* ClassRegistry::FindByName(const std::string& name) {
    Registry& r = Reg();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

// Every ClassInfo pointer handed out earlier dangles after this.
void ClassRegistry::Clear() {
    Registry& r = Reg();
    r.byName.clear();
    r.byType.clear();
}

}  // namespace engine
