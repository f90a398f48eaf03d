#pragma once
// A backend fetch started.
#include "framework/core/TovBaseEventBase.h"

namespace Tov::Base::EventAggregator {

class OnDataFetchStartedEvent : public TovBaseEventBase<> {};

}  // namespace Tov::Base::EventAggregator
