#pragma once
// How the expansion file of a build is obtained.
#include <string>

namespace Tov::Deploy::Runtime {

enum class OBBMode {
    None = 0,        // no expansion file
    TextAsset = 1,   // version from the setting "OBBVersion"
    Downloader = 2,  // version from the bundle version code
};

std::string ToString(OBBMode mode);
// By member name (letter case matters) or by the number of a member.
bool TryParseOBBMode(const std::string& text, OBBMode& mode);

}  // namespace Tov::Deploy::Runtime
