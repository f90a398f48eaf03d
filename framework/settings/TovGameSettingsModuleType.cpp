/*
 * Turns a module type into text: a fixed name for a defined value, otherwise its decimal number,
 * so 3 gives "3".
 */
#include "framework/settings/TovGameSettingsModuleType.h"

#include <string>

namespace Tov::Base::GameSettings {

const char* ToString(TovGameSettingsModuleType type) {
    switch (type) {
        case TovGameSettingsModuleType::NONE:
            return "NONE";
        case TovGameSettingsModuleType::SFX:
            return "SFX";
        case TovGameSettingsModuleType::MUSIC:
            return "MUSIC";
        case TovGameSettingsModuleType::RESETGAME:
            return "RESETGAME";
        case TovGameSettingsModuleType::CUSTOM:
            return "CUSTOM";
    }
    // An enum prints an undefined value as its number.
    thread_local std::string number;
    // There is one buffer per thread, so the returned pointer is good only until the same thread
    // prints another undefined value.
    number = std::to_string(static_cast<int32_t>(type));
    return number.c_str();
}

}  // namespace Tov::Base::GameSettings
