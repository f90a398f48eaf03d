#pragma once
// The backend fetch gave up after its retries.
#include "framework/core/TovBaseEventBase.h"

namespace Tov::Base::EventAggregator {

class OnDataFetchFailureEvent : public TovBaseEventBase<> {};

}  // namespace Tov::Base::EventAggregator
