#pragma once
// One call that reached a Flurry client, as the local recorders keep it. There is no field
// for the session key: the key is a secret of the build and never enters a record.
#include <string>
#include <utility>
#include <vector>

namespace platform {

// Ordered as the caller listed them; the order shows in logs and records.
using FlurryParameters = std::vector<std::pair<std::string, std::string>>;

struct FlurryRecord {
    enum class Kind { SessionStarted, Event, TimedEventStarted, TimedEventEnded, LogSwitched };

    Kind kind = Kind::Event;
    std::string name;
    bool hasParameters = false;
    FlurryParameters parameters;
    bool logEnabled = false;  // LogSwitched only

    static const char* KindName(Kind kind);
};

}  // namespace platform
