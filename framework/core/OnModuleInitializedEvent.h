#pragma once
// A module is loaded and set up; the argument is its module key.
#include <string>

#include "framework/core/TovBaseEventBase.h"

namespace Tov::Base::EventAggregator {

class OnModuleInitializedEvent : public TovBaseEventBase<const std::string&> {};

}  // namespace Tov::Base::EventAggregator
