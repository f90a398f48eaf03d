/*
 * Maps record kinds to the fixed names that the desktop client writes into its JSON lines.
 */
#include "platform/analytics/FlurryRecord.h"

namespace platform {

const char* FlurryRecord::KindName(Kind kind) {
    switch (kind) {
        case Kind::SessionStarted:
            return "session_started";
        case Kind::Event:
            return "event";
        case Kind::TimedEventStarted:
            return "timed_event_started";
        case Kind::TimedEventEnded:
            return "timed_event_ended";
        case Kind::LogSwitched:
            return "log_switched";
    }
    // Reached only by a value outside the enumerators, such as a bad cast.
    return "unknown";
}

}  // namespace platform
