#pragma once
#include <string>

namespace Tov::Deploy::Runtime {

enum class OverlayMode {
    Full = 0,
    SettingsPageOnly = 1,
};

std::string ToString(OverlayMode mode);
// By member name (letter case matters) or by the number of a member.
bool TryParseOverlayMode(const std::string& text, OverlayMode& mode);

}  // namespace Tov::Deploy::Runtime
