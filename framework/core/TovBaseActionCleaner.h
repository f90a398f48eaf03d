#pragma once
// Drops the subscribers of an event whose target object has been destroyed, before the
// event is raised. Subscribers without a target object (plain functions) stay.
#include "engine/core/Event.h"

namespace Tov::Base {

struct TovBaseActionCleaner {
    template <class... Args>
    static void CleanAction(engine::Event<Args...>& action) {
        action.Compact();
    }
};

}  // namespace Tov::Base
