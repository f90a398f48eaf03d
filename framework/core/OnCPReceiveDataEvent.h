#pragma once
// The backend's cross-promotion data, as JSON text.
#include <string>

#include "framework/core/TovBaseEventBase.h"

namespace Tov::Base::EventAggregator {

class OnCPReceiveDataEvent : public TovBaseEventBase<const std::string&> {};

}  // namespace Tov::Base::EventAggregator
