#pragma once
// The Flurry analytics client as the framework calls it. parameters == nullptr means the
// call came without parameters (which differs from an empty list for timed-event ends).
#include <string>

#include "platform/analytics/FlurryRecord.h"

namespace platform {

class IFlurryClient {
public:
    virtual ~IFlurryClient() = default;

    virtual void StartSession(const std::string& apiKey) = 0;
    virtual void SetLogEnabled(bool enabled) = 0;
    virtual void LogEvent(const std::string& name, const FlurryParameters* parameters, bool timed) = 0;
    virtual void EndTimedEvent(const std::string& name, const FlurryParameters* parameters) = 0;
};

}  // namespace platform
