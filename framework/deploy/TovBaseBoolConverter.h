#pragma once
// Build-time reading of a setting's text as a bool.
#include <string_view>

namespace Tov::Base {

class TovBaseBoolConverter {
public:
    static constexpr const char* WeirdValueMessage = "You can't cast a weird value to a bool!";
    // Letter case does not matter: "true", "t", "1" give true; "0", "false", "f" and the
    // empty text false; anything else throws std::invalid_argument with the message above.
    static bool ToBoolean(std::string_view text);
};

}  // namespace Tov::Base
