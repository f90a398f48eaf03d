#pragma once
// No search-ad attribution off iOS: every request is answered "not available" at once.
#include "platform/analytics/ISearchAdsAttributionService.h"

namespace platform {

class DesktopSearchAdsAttributionService : public ISearchAdsAttributionService {
public:
    static constexpr const char* NotAvailable = "not available";

    bool IsAvailable() const override { return false; }
    void RequestAttribution(OnReceived onReceived, OnUnavailable onUnavailable) override;
};

}  // namespace platform
