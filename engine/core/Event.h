#pragma once
// Multicast event. Subscribers are identified by owner + method (or by a plain
// function, or by owner + an explicit key for lambdas), raised in subscription order
// over a snapshot; owners that are world objects are held by Ref and skipped (and
// dropped) once destroyed. A subscriber removed during a raise is not called later
// in that raise; one added during a raise is first called by the next raise.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

template <class... Args>
class Event {
public:
    template <class T>
    void Add(T* owner, void (T::*method)(Args...)) {
        Entry e = MakeEntry(owner, method);
        e.call = MakeCall([owner, method](Args... a) { (owner->*method)(a...); });
        Push(std::move(e));
    }
    // Removes the newest subscription with this identity, as a delegate removal does.
    template <class T>
    void Remove(T* owner, void (T::*method)(Args...)) {
        Entry key = MakeEntry(owner, method);
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (it->Same(key)) {
                entries_.erase(std::next(it).base());
                return;
            }
        }
    }
    void Add(void (*fn)(Args...)) {
        Entry e;
        e.fn = fn;
        e.call = MakeCall([fn](Args... a) { fn(a...); });
        Push(std::move(e));
    }
    void Remove(void (*fn)(Args...)) {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (it->fn == fn && !it->owner && !it->plainOwner && it->key.empty()) {
                entries_.erase(std::next(it).base());
                return;
            }
        }
    }
    // A lambda (or any callable) under owner + key; the same owner and key replace
    // nothing (they add again), Remove(owner, key) takes the newest one away. A world
    // object owner is held by Ref like the method form.
    template <class T>
    void Add(T* owner, const std::string& key, std::function<void(Args...)> fn) {
        Entry e;
        if constexpr (std::is_base_of_v<Object, T>)
            e.owner = static_cast<const Object*>(owner)->id();
        e.plainOwner = owner;
        e.key = key;
        e.call = MakeCall(std::move(fn));
        Push(std::move(e));
    }
    template <class T>
    void Remove(T* owner, const std::string& key) {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (it->plainOwner == owner && it->key == key && !key.empty() && OwnerMatches(*it, owner)) {
                entries_.erase(std::next(it).base());
                return;
            }
        }
    }
    // Every subscription of this owner (methods and keyed lambdas).
    template <class T>
    void RemoveAll(T* owner) {
        std::erase_if(entries_,
                      [&](const Entry& e) { return e.plainOwner == owner && OwnerMatches(e, owner); });
    }

    bool Contains(const void* owner) const {
        for (auto& e : entries_) {
            if (e.owner) {
                if (Object::Lookup(e.owner) == owner)
                    return true;
            } else if (e.plainOwner == owner) {
                return true;
            }
        }
        return false;
    }

    void Raise(Args... args) {
        // The snapshot shares the callables (a handler may remove itself while it runs)
        // and lives in a list kept between raises; a nested raise takes a fresh one.
        std::vector<Snap> snapshot;
        snapshot.swap(snapshot_);
        snapshot.clear();
        for (const Entry& e : entries_) snapshot.push_back({e.owner, e.serial, e.call});
        for (const Snap& e : snapshot) {
            if (e.owner && !Object::Lookup(e.owner))
                continue;
            if (!StillSubscribed(e.serial))
                continue;  // removed by an earlier handler of this raise
            (*e.call)(args...);
        }
        snapshot.clear();
        if (snapshot_.capacity() < snapshot.capacity())
            snapshot_.swap(snapshot);
        Compact();
    }
    void operator()(Args... args) { Raise(args...); }

    void Clear() { entries_.clear(); }
    // Live subscribers (dead object owners are not counted).
    int Count() const {
        int n = 0;
        for (auto& e : entries_)
            if (!e.owner || Object::Lookup(e.owner))
                n++;
        return n;
    }
    bool Empty() const { return Count() == 0; }
    // Drops subscribers whose owner objects were destroyed.
    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return e.owner && !Object::Lookup(e.owner); });
    }

private:
    struct Entry {
        ObjectId owner;                    // world-object owners
        const void* plainOwner = nullptr;  // any owner, for identity
        unsigned char method[2 * sizeof(void*)] = {};
        std::type_index methodType = typeid(void);
        void (*fn)(Args...) = nullptr;
        std::string key;
        std::shared_ptr<const std::function<void(Args...)>> call;
        uint64_t serial = 0;
        bool Same(const Entry& o) const {
            // The object id too: a dead owner's entry must not match a new object at its address.
            return plainOwner == o.plainOwner && owner == o.owner && fn == o.fn &&
                   methodType == o.methodType && key.empty() && o.key.empty() &&
                   std::memcmp(method, o.method, sizeof(method)) == 0;
        }
    };

    template <class T>
    static bool OwnerMatches(const Entry& e, T* owner) {
        if constexpr (std::is_base_of_v<Object, T>)
            return e.owner == static_cast<const Object*>(owner)->id();
        return true;
    }

    template <class T, class M>
    Entry MakeEntry(T* owner, M method) {
        static_assert(sizeof(M) <= sizeof(Entry::method));
        Entry e;
        if constexpr (std::is_base_of_v<Object, T>)
            e.owner = static_cast<const Object*>(owner)->id();
        e.plainOwner = owner;
        std::memcpy(e.method, &method, sizeof(M));
        e.methodType = typeid(M);
        return e;
    }
    void Push(Entry e) {
        e.serial = ++nextSerial_;
        entries_.push_back(std::move(e));
    }
    bool StillSubscribed(uint64_t serial) const {
        for (auto& x : entries_)
            if (x.serial == serial)
                return true;
        return false;
    }

    struct Snap {
        ObjectId owner;
        uint64_t serial;
        std::shared_ptr<const std::function<void(Args...)>> call;
    };
    template <class F>
    static std::shared_ptr<const std::function<void(Args...)>> MakeCall(F&& f) {
        return std::make_shared<const std::function<void(Args...)>>(std::forward<F>(f));
    }

    std::vector<Entry> entries_;
    std::vector<Snap> snapshot_;
    uint64_t nextSerial_ = 0;
};

}  // namespace engine
