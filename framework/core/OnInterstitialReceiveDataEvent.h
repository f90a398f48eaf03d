#pragma once
// The backend's interstitial data, as JSON text.
#include <string>

#include "framework/core/TovBaseEventBase.h"

namespace Tov::Base::EventAggregator {

class OnInterstitialReceiveDataEvent : public TovBaseEventBase<const std::string&> {};

}  // namespace Tov::Base::EventAggregator
