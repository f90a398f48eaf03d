/*
 * Gives each Object a slot in a process-wide table and an id that pairs the slot index with a
 * generation. Construction reuses a freed slot when there is one, and ReleaseSlot gives it back.
 * The file also works out the type names used for printing.
 */
#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>
#include <vector>

#include "engine/core/ClassRegistry.h"

namespace engine {

namespace detail {
const ObjectSlot* g_objectSlots = nullptr;
uint32_t g_objectSlotCount = 0;
}  // namespace detail

namespace {

using Slot = detail::ObjectSlot;

// Process-wide, never reset: generations keep growing across worlds, so a handle
// from an earlier world never resolves to an object of a later one.
struct SlotTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used
    std::vector<uint32_t> free;
};

SlotTable& Table() {
    static SlotTable table;
    return table;
}

}  // namespace

Object::Object() {
    SlotTable& t = Table();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    // Growing the vector may move its storage, so the pointer and count that Lookup reads are
    // refreshed before the constructor ends.
    detail::g_objectSlots = t.slots.data();
    detail::g_objectSlotCount = static_cast<uint32_t>(t.slots.size());
    Slot& s = t.slots[index];
    // A slot freed at generation 1 comes back as 2, so handles to its former object no longer
    // match.
    s.generation++;
    s.object = this;
    id_ = {index, s.generation};
}

Object::~Object() {
    ReleaseSlot();
}

void Object::ReleaseSlot() {
    SlotTable& t = Table();
    if (id_.index == 0 || id_.index >= t.slots.size())
        return;
    Slot& s = t.slots[id_.index];
    // The destructor calls this again after an early release. By then another object may hold the
    // slot, which must not be freed twice.
    if (s.object != this || s.generation != id_.generation)
        return;
    s.object = nullptr;
    t.free.push_back(id_.index);
}

std::string Object::TypeName() const {
    if (const ClassInfo* info = ClassRegistry::Find(typeid(*this)))
        return info->name;
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    // "engine::Transform" prints as "Transform".
    if (name.find('<') == std::string::npos) {
        // Template names are left whole, since the last "::" may sit inside the argument:
        // "Box<engine::A>" would become "A>".
        auto pos = name.rfind("::");
        if (pos != std::string::npos)
            name = name.substr(pos + 2);
    }
    return name;
}

std::string Object::ToString() const {
    return name() + " (" + TypeName() + ")";
}

}  // namespace engine
