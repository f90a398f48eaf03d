#pragma once
// The module's log lines: the framework logger with the writing class's name as the tag.
#include <string_view>

#include "framework/core/TovLogger.h"

namespace Tov::Advertisement::Core::Logger {

class TovAdLogger {
public:
    static void LogMessage(std::string_view className, TovLogger::Message message) {
        TovLogger::Log(TovLogger::ColorTag("cyan", className), std::move(message));
    }
    static void LogError(std::string_view className, TovLogger::Message message) {
        TovLogger::Log(TovLogger::ColorTag("red", className), std::move(message));
    }
};

}  // namespace Tov::Advertisement::Core::Logger
