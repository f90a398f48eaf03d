#pragma once
// The test-mode overlay was hidden.
#include "framework/core/TovBaseEventBase.h"

namespace Tov::Base::EventAggregator {

class OnTestModeHiddenEvent : public TovBaseEventBase<> {};

}  // namespace Tov::Base::EventAggregator
