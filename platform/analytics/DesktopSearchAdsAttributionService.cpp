/*
 * Answers an attribution request before returning, through the unavailable callback alone; the
 * received callback is never used.
 */
#include "platform/analytics/DesktopSearchAdsAttributionService.h"

namespace platform {

void DesktopSearchAdsAttributionService::RequestAttribution(OnReceived /*onReceived*/,
                                                            OnUnavailable onUnavailable) {
    if (onUnavailable)
        onUnavailable(NotAvailable);
}

}  // namespace platform
