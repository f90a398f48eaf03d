/*
 * Queues callbacks until Answer gives them all one result, in the order they were asked.
 */
#include "platform/device/FakeAdvertisingIdentifier.h"

#include <utility>

namespace platform {

bool FakeAdvertisingIdentifier::RequestAdvertisingIdentifierAsync(AdvertisingIdentifierCallback callback) {
    // Counted before the check, so refused requests count too.
    requestCount_++;
    if (refuse || !callback)
        return false;
    pending_.push_back(std::move(callback));
    return true;
}

void FakeAdvertisingIdentifier::Answer(const std::string& advertisingId, bool trackingEnabled,
                                       const std::string& errorMsg) {
    auto due = std::move(pending_);
    // A moved-from vector has unspecified contents; callbacks may add to it.
    pending_.clear();
    for (auto& callback : due)
        callback(advertisingId, trackingEnabled, errorMsg);
}

}  // namespace platform
