#pragma once
// A module went on or off screen: module key, whether it is on screen now.
#include <string>

#include "framework/core/TovBaseEventBase.h"

namespace Tov::Base::EventAggregator {

class OnModuleOnScreenEvent : public TovBaseEventBase<const std::string&, bool> {};

}  // namespace Tov::Base::EventAggregator
