/*
 * Queues attribution requests until a test answers them all with one result, either a text or a
 * reason.
 */
#include "platform/analytics/FakeSearchAdsAttributionService.h"

#include <utility>

namespace platform {

void FakeSearchAdsAttributionService::RequestAttribution(OnReceived onReceived, OnUnavailable onUnavailable) {
    ++requests_;
    pending_.push_back({std::move(onReceived), std::move(onUnavailable)});
}

void FakeSearchAdsAttributionService::Deliver(const std::string& attributionJson) {
    // Taken out first: a callback may request again or destroy this fake.
    std::vector<Pending> answering = std::move(pending_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly. A request made
    // inside a callback lands in this list and waits for the next answer.
    pending_.clear();
    for (auto& p : answering)
        if (p.onReceived)
            p.onReceived(attributionJson);
}

void FakeSearchAdsAttributionService::Fail(const std::string& reason) {
    std::vector<Pending> answering = std::move(pending_);
    pending_.clear();
    for (auto& p : answering)
        if (p.onUnavailable)
            p.onUnavailable(reason);
}

}  // namespace platform
