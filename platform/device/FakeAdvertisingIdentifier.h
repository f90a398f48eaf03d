#pragma once
// Scriptable advertising-identifier service for tests: requests wait until Answer.
#include <vector>

#include "platform/device/IAdvertisingIdentifier.h"

namespace platform {

class FakeAdvertisingIdentifier : public IAdvertisingIdentifier {
public:
    bool RequestAdvertisingIdentifierAsync(AdvertisingIdentifierCallback callback) override;

    // Answers every waiting request (requests made from inside an answer wait for the next call).
    void Answer(const std::string& advertisingId, bool trackingEnabled, const std::string& errorMsg = {});

    bool refuse = false;
    int requestCount() const { return requestCount_; }
    int pendingCount() const { return static_cast<int>(pending_.size()); }

private:
    std::vector<AdvertisingIdentifierCallback> pending_;
    int requestCount_ = 0;
};

}  // namespace platform
