#pragma once
// The instances of one component class, in creation order, for the per-frame passes
// (culling, drawing, particle simulation).
#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

template <class T>
class LiveInstances {
public:
    void Add(T* c) { items_.push_back(c); }
    void Remove(T* c) { items_.erase(std::remove(items_.begin(), items_.end(), c), items_.end()); }

    // Skips what is being destroyed: DestroyImmediate frees the memory only at the
    // end of the frame, and a killed component must not be drawn or simulated.
    std::vector<T*> Live() const {
        std::vector<T*> out;
        for (T* c : items_) {
            if (Object::Lookup(c->id()) != c || c->IsDestroying()) continue;
            if (c->gameObject() && c->gameObject()->IsDestroying()) continue;
            out.push_back(c);
        }
        return out;
    }

    const std::vector<T*>& Registered() const { return items_; }

private:
    std::vector<T*> items_;
};

}  // namespace engine
