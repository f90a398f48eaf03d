#pragma once
// Test mode was toggled; the argument is whether it is on now.
#include "framework/core/TovBaseEventBase.h"

namespace Tov::Base::EventAggregator {

class OnTestModeToggledEvent : public TovBaseEventBase<bool> {};

}  // namespace Tov::Base::EventAggregator
