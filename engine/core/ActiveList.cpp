/*
 * Keeps components in a vector sorted by creation order, with binary search for every lookup.
 * While a ForEach pass runs, removal only blanks an entry and insertion moves the registered
 * cursors, so each pass keeps its place. The last pass to end compacts the holes away.
 */
#include "engine/core/ActiveList.h"

#include <algorithm>

namespace engine {

size_t ActiveList::LowerBound(uint64_t order) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), order,
                               [](const Entry& e, uint64_t o) { return e.order < o; });
    return static_cast<size_t>(it - entries_.begin());
}

void ActiveList::Add(Component* c, uint64_t order) {
    const size_t at = LowerBound(order);
    if (at < entries_.size() && entries_[at].order == order) {
        // Its own hole from a removal earlier in this pass: no shift, no cursor moves.
        if (!entries_[at].component) {
            entries_[at].component = c;
            --holes_;
        }
        return;
    }
    // With a cursor at 3, inserting at 1 moves it to 4, still on the same component; inserting at
    // 5 leaves it, and the pass gets there later.
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), Entry{order, c});
    // A running pass keeps its place: whatever it has visited stays behind it.
    for (size_t* cursor : cursors_)
        if (at <= *cursor)
            ++*cursor;
}

void ActiveList::Remove(Component* c, uint64_t order) {
    const size_t at = LowerBound(order);
    if (at >= entries_.size() || entries_[at].order != order || entries_[at].component != c)
        return;
    if (cursors_.empty()) {
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
        return;
    }
    // Erasing here would shift the next entry under the cursor and the pass would skip it.
    entries_[at].component = nullptr;
    ++holes_;
}

bool ActiveList::Contains(const Component* c, uint64_t order) const {
    const size_t at = LowerBound(order);
    return at < entries_.size() && entries_[at].order == order && entries_[at].component == c;
}

std::vector<Component*> ActiveList::Items() const {
    std::vector<Component*> out;
    for (const Entry& e : entries_)
        if (e.component)
            out.push_back(e.component);
    return out;
}

void ActiveList::Clear() {
    if (cursors_.empty()) {
        entries_.clear();
        holes_ = 0;
        return;
    }
    for (Entry& e : entries_)
        if (e.component) {
            e.component = nullptr;
            ++holes_;
        }
}

// Moves entries without adjusting cursors, so it may run only when no pass does.
void ActiveList::Compact() {
    std::erase_if(entries_, [](const Entry& e) { return !e.component; });
    holes_ = 0;
}

}  // namespace engine
