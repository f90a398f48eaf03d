/*
 * Prefixes messages with a magenta rich-text tag and hands them to the engine log, as plain lines
 * or as errors.
 */
#include "framework/starter/TovStarterLogHelper.h"

#include "engine/core/Log.h"

namespace Tov::Starter2 {

const std::string TovStarterLogHelper::LogTag = std::string("<color=magenta>") + "TovStarter" + "</color>";

void TovStarterLogHelper::Log(std::string_view message) {
    engine::Debug::Log(LogTag + ": " + std::string(message));
}

void TovStarterLogHelper::LogError(std::string_view message) {
    engine::Debug::LogError(LogTag + ": " + std::string(message));
}

}  // namespace Tov::Starter2
