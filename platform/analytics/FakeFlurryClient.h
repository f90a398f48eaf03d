#pragma once
// Scriptable Flurry client for tests: keeps every call, started or not, with the key it was
// started with (in memory only), and hands each call to onCall when set. Safe to destroy
// from inside onCall.
#include <functional>
#include <string>
#include <vector>

#include "platform/analytics/IFlurryClient.h"

namespace platform {

class FakeFlurryClient : public IFlurryClient {
public:
    struct Call {
        FlurryRecord record;
        std::string apiKey;  // SessionStarted only
    };

    void StartSession(const std::string& apiKey) override;
    void SetLogEnabled(bool enabled) override;
    void LogEvent(const std::string& name, const FlurryParameters* parameters, bool timed) override;
    void EndTimedEvent(const std::string& name, const FlurryParameters* parameters) override;

    const std::vector<Call>& calls() const { return calls_; }
    int CountOf(FlurryRecord::Kind kind) const;
    void Clear() { calls_.clear(); }

    std::function<void(const Call&)> onCall;

private:
    void Add(Call call);

    std::vector<Call> calls_;
};

}  // namespace platform
