#pragma once
// Read-only resources of the build. The root is $BUSGAME_RESOURCES when set, else the
// repository's resources/ folder. Names are written as the game writes them: relative,
// '/'-separated, usually without extension ("binaryatlases/foo" finds
// "binaryatlases/foo.png"). Names that could leave the root are refused with an error line;
// a resource that is simply missing logs nothing (the caller decides whether that is an error).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
public:
    static std::filesystem::path root();

    // False for "..", absolute paths, backslashes, NUL and the empty name (no log).
    static bool IsValidName(std::string_view name);

    // The file a name stands for: the exact file when the name has one, else the file in the
    // same folder whose name without its last extension equals the name's last segment (the
    // first in byte order when several match). Refused names log an error.
    static std::optional<std::filesystem::path> Resolve(std::string_view name);

    static bool Exists(std::string_view name);
    static std::optional<std::string> LoadText(std::string_view name);
    static std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view name);
};

}  // namespace engine
