#pragma once
// Base of everything the world owns (game objects and components), and the weak
// handle Ref<T> that every reference kept across calls or frames must use.
#include <cstdint>
#include <string>
#include <type_traits>

namespace engine {

// Slot index + generation. Slots live in one process-wide table, so a handle
// taken in one world never resolves to an object of a later world.
struct ObjectId {
    uint32_t index = 0;  // 0 is never a live slot
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
    explicit operator bool() const { return index != 0; }
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }
    // Registered class name (falls back to the C++ type name).
    std::string TypeName() const;
    // Game objects: their name; components: their object's name.
    virtual const std::string& name() const = 0;
    // "Name (Type)", as the engine prints objects.
    std::string ToString() const;
    // True from Destroy until the end-of-frame flush frees the object.
    bool IsDestroying() const { return destroying_; }

    // Looks a live object up by id; nullptr once it has been freed. Inline: every Ref
    // read goes through it, many times a frame.
    static Object* Lookup(ObjectId id);

private:
    friend class World;
    // Frees the slot: from here on Refs and Lookup read none (the memory is freed later).
    void ReleaseSlot();
    ObjectId id_;
    bool destroying_ = false;
};

namespace detail {

struct ObjectSlot {
    Object* object = nullptr;
    uint32_t generation = 0;
};
// The slot table as Lookup reads it; Object.cpp points these at the table after each growth.
extern const ObjectSlot* g_objectSlots;
extern uint32_t g_objectSlotCount;

}  // namespace detail

inline Object* Object::Lookup(ObjectId id) {
    if (id.index == 0 || id.index >= detail::g_objectSlotCount)
        return nullptr;
    const detail::ObjectSlot& s = detail::g_objectSlots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : id_(p ? static_cast<const Object*>(p)->id() : ObjectId{}) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : id_(other.id()) {}

    // Checked down-cast: none unless the object is a T.
    template <class U>
    static Ref<T> Cast(const Ref<U>& other) {
        return Ref<T>(dynamic_cast<T*>(other.Get()));
    }

    T* Get() const { return id_ ? static_cast<T*>(Object::Lookup(id_)) : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectId id() const { return id_; }

    // A destroyed object compares equal to none.
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    template <class U>
    bool operator==(const Ref<U>& o) const {
        T* a = Get();
        U* b = o.Get();
        if (!a || !b)
            return !a && !b;
        return static_cast<const Object*>(a) == static_cast<const Object*>(b);
    }
    bool operator==(const T* p) const { return Get() == p; }

private:
    ObjectId id_;
};

}  // namespace engine
