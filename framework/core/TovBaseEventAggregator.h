#pragma once
// Process-wide map from event class to its one instance, created on first request.
// Event objects live to the end of the process; a new World only clears their
// subscriber lists, so references to them stay valid.
#include <memory>
#include <type_traits>
#include <typeindex>

#include "framework/core/TovBaseEventBase.h"

namespace Tov::Base::EventAggregator {

class TovBaseEventAggregator {
public:
    template <class T>
    static T& GetEvent() {
        static_assert(std::is_base_of_v<TovBaseEventObject, T>);
        static_assert(std::is_default_constructible_v<T>);
        const std::type_index key(typeid(T));
        if (TovBaseEventObject* found = Find(key))
            return static_cast<T&>(*found);
        return static_cast<T&>(Store(key, std::make_unique<T>()));
    }

private:
    static TovBaseEventObject* Find(std::type_index key);
    static TovBaseEventObject& Store(std::type_index key, std::unique_ptr<TovBaseEventObject> event);
};

}  // namespace Tov::Base::EventAggregator
