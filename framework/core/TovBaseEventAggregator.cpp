/*
 * Holds the process-wide table behind GetEvent: Find looks an event up by its type, and after a
 * miss Store takes ownership of the new one.
 */
#include "framework/core/TovBaseEventAggregator.h"

#include <unordered_map>
#include <utility>

#include "engine/core/World.h"

namespace Tov::Base::EventAggregator {

namespace {

std::unordered_map<std::type_index, std::unique_ptr<TovBaseEventObject>>& Events() {
    static std::unordered_map<std::type_index, std::unique_ptr<TovBaseEventObject>> _events;
    // The initialiser of a static runs once, so the reset callback is added a single time.
    static const bool registered = [] {
        engine::ResetRegistry::Add([] {
            for (auto& [key, event] : _events)
                event->ClearSubscriptions();
        });
        return true;
    }();
    (void)registered;
    return _events;
}

}  // namespace

TovBaseEventObject* TovBaseEventAggregator::Find(std::type_index key) {
    auto& events = Events();
    auto it = events.find(key);
    return it == events.end() ? nullptr : it->second.get();
}

TovBaseEventObject& TovBaseEventAggregator::Store(std::type_index key, std::unique_ptr<TovBaseEventObject> event) {
    // Storing under a key already present would destroy the earlier event, so GetEvent calls this
    // only after Find returned null.
    auto& slot = Events()[key];
    slot = std::move(event);
    return *slot;
}

}  // namespace Tov::Base::EventAggregator
