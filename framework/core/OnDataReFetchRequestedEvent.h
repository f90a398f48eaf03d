#pragma once
// Any module may publish this to force a new backend fetch.
#include "framework/core/TovBaseEventBase.h"

namespace Tov::Base::EventAggregator {

class OnDataReFetchRequestedEvent : public TovBaseEventBase<> {};

}  // namespace Tov::Base::EventAggregator
