#pragma once
// The backend's cross-promotion 3 data, as JSON text.
#include <string>

#include "framework/core/TovBaseEventBase.h"

namespace Tov::Base::EventAggregator {

class OnCP3ReceiveDataEvent : public TovBaseEventBase<const std::string&> {};

}  // namespace Tov::Base::EventAggregator
