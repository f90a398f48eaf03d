#pragma once
#include <cstdint>

namespace Tov::Base::GameSettings {

// Only SFX, MUSIC and CUSTOM name a boolean setting.
enum class TovGameSettingsModuleType : int32_t {
    NONE = 0,
    SFX = 1,
    MUSIC = 2,
    RESETGAME = 4,
    CUSTOM = 5,
};

// The value's name ("SFX"); a value outside the enumeration prints as its number.
const char* ToString(TovGameSettingsModuleType type);

}  // namespace Tov::Base::GameSettings
