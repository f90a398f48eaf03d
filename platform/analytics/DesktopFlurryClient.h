#pragma once
// Flurry on the desktop: no network. Every call after the session has started is kept in
// memory and appended as one JSON line to a file in the persistent data folder, so a run's
// analytics can be read afterwards. Like the real client, events before the session
// starts are dropped. A file that cannot be written logs one error; recording in memory goes on.
#include <string>
#include <vector>

#include "platform/analytics/IFlurryClient.h"

namespace platform {

class DesktopFlurryClient : public IFlurryClient {
public:
    static constexpr const char* FileName = "analytics.jsonl";

    // An empty path means "<persistent data>/analytics.jsonl", resolved at the first write.
    explicit DesktopFlurryClient(std::string filePath = {});

    void StartSession(const std::string& apiKey) override;
    void SetLogEnabled(bool enabled) override;
    void LogEvent(const std::string& name, const FlurryParameters* parameters, bool timed) override;
    void EndTimedEvent(const std::string& name, const FlurryParameters* parameters) override;

    bool sessionStarted() const { return sessionStarted_; }
    bool logEnabled() const { return logEnabled_; }
    const std::vector<FlurryRecord>& records() const { return records_; }
    std::string filePath() const;

    // The JSON line written for a record (without the line break).
    static std::string ToJsonLine(const FlurryRecord& record);

private:
    void Record(FlurryRecord record);

    std::string filePath_;
    bool sessionStarted_ = false;
    bool logEnabled_ = false;
    bool writeFailed_ = false;
    std::vector<FlurryRecord> records_;
};

}  // namespace platform
