#pragma once
// Links from web pages and backend data are outside input: only http, https and the
// store schemes are opened, and never through a shell (the engine's OpenURL).
#include <string>

namespace Tov::CrossPromotion {

class CPUrlPolicy {
public:
    static bool IsAllowed(const std::string& url);
    // False, with an error line, when the link is refused or could not be opened.
    static bool Open(const std::string& url);
};

}  // namespace Tov::CrossPromotion
