#pragma once
// Scriptable attribution service for tests: requests wait until Deliver() or Fail(), which
// answer every waiting request in order. Safe to destroy from inside an answer callback.
#include <string>
#include <vector>

#include "platform/analytics/ISearchAdsAttributionService.h"

namespace platform {

class FakeSearchAdsAttributionService : public ISearchAdsAttributionService {
public:
    bool available = true;

    bool IsAvailable() const override { return available; }
    void RequestAttribution(OnReceived onReceived, OnUnavailable onUnavailable) override;

    int pendingCount() const { return static_cast<int>(pending_.size()); }
    int requestCount() const { return requests_; }
    void Deliver(const std::string& attributionJson);
    void Fail(const std::string& reason);

private:
    struct Pending {
        OnReceived onReceived;
        OnUnavailable onUnavailable;
    };
    std::vector<Pending> pending_;
    int requests_ = 0;
};

}  // namespace platform
