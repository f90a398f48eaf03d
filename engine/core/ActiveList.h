#pragma once
// Components in creation order that a frame pass calls, kept up to date on enable,
// disable, create and destroy, so a pass touches only what it has something to call.
//
// A pass may change the list while it runs: a component removed is skipped from then on;
// one added behind the pass's position waits for the next pass; one added ahead of it
// (a component enabled again later in the order) is reached in this pass, as a pass over
// every component asking each in turn would.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

class ActiveList {
public:
    // `order` is the component's creation serial; equal orders are the same component.
    void Add(Component* c, uint64_t order);
    void Remove(Component* c, uint64_t order);
    bool Contains(const Component* c, uint64_t order) const;
    // Live entries, in order (for tests and tools).
    std::vector<Component*> Items() const;
    size_t Count() const { return entries_.size() - holes_; }
    void Clear();

    template <class F>
    void ForEach(F&& f) {
        size_t i = 0;
        cursors_.push_back(&i);
        for (; i < entries_.size(); ++i)
            if (Component* c = entries_[i].component)
                f(c);
        cursors_.pop_back();
        if (cursors_.empty() && holes_ > 0)
            Compact();
    }

private:
    struct Entry {
        uint64_t order;
        Component* component;  // null: removed during a pass, compacted after it
    };
    size_t LowerBound(uint64_t order) const;
    void Compact();

    std::vector<Entry> entries_;
    std::vector<size_t*> cursors_;  // the running passes' positions (nested passes too)
    size_t holes_ = 0;
};

}  // namespace engine
