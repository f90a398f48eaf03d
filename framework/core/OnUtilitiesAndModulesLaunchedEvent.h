#pragma once
// The framework completed a launch (raised right before the root's own event).
#include "framework/core/TovBaseEventBase.h"

namespace Tov::Base::EventAggregator {

class OnUtilitiesAndModulesLaunchedEvent : public TovBaseEventBase<> {};

}  // namespace Tov::Base::EventAggregator
