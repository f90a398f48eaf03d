/*
 * Turns each client call into a record, stores it and then passes it to an optional callback.
 * Unlike the desktop client it drops nothing before the session starts, so tests can check the
 * order of calls.
 */
#include "platform/analytics/FakeFlurryClient.h"

#include <algorithm>
#include <utility>

namespace platform {

void FakeFlurryClient::StartSession(const std::string& apiKey) {
    Add({{FlurryRecord::Kind::SessionStarted, {}, false, {}, false}, apiKey});
}

void FakeFlurryClient::SetLogEnabled(bool enabled) {
    Add({{FlurryRecord::Kind::LogSwitched, {}, false, {}, enabled}, {}});
}

void FakeFlurryClient::LogEvent(const std::string& name, const FlurryParameters* parameters, bool timed) {
    Add({{timed ? FlurryRecord::Kind::TimedEventStarted : FlurryRecord::Kind::Event, name,
          parameters != nullptr, parameters ? *parameters : FlurryParameters{}, false},
         {}});
}

void FakeFlurryClient::EndTimedEvent(const std::string& name, const FlurryParameters* parameters) {
    Add({{FlurryRecord::Kind::TimedEventEnded, name, parameters != nullptr,
          parameters ? *parameters : FlurryParameters{}, false},
         {}});
}

int FakeFlurryClient::CountOf(FlurryRecord::Kind kind) const {
    return static_cast<int>(
        std::count_if(calls_.begin(), calls_.end(), [kind](const Call& c) { return c.record.kind == kind; }));
}

void FakeFlurryClient::Add(Call call) {
    // The list gets a copy and the callback sees the local parameter, which stays valid if the
    // callback clears the list or destroys the object. No member may be touched after the
    // callback.
    calls_.push_back(call);
    // A copy: the callback may destroy this fake.
    if (auto callback = onCall)
        callback(call);
}

}  // namespace platform
