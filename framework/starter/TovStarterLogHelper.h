#pragma once
// The start-up scene's log lines go straight to the engine log, whatever test mode
// says: they are what a developer needs when the first scene misbehaves.
#include <string>
#include <string_view>

namespace Tov::Starter2 {

class TovStarterLogHelper {
public:
    static const std::string LogTag;
    static void Log(std::string_view message);
    static void LogError(std::string_view message);
};

}  // namespace Tov::Starter2
