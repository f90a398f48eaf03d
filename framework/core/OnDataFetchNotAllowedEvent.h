#pragma once
// A backend fetch was skipped because outgoing traffic is switched off.
#include "framework/core/TovBaseEventBase.h"

namespace Tov::Base::EventAggregator {

class OnDataFetchNotAllowedEvent : public TovBaseEventBase<> {};

}  // namespace Tov::Base::EventAggregator
