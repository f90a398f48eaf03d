/*
 * Filters a link by length, characters and scheme, and passes it to the engine only when all three
 * tests hold.
 */
#include "crosspromotion/core/CPUrlPolicy.h"

#include <cctype>

#include "engine/core/Application.h"
#include "framework/core/TovLogger.h"

namespace Tov::CrossPromotion {

bool CPUrlPolicy::IsAllowed(const std::string& url) {
    static const char* const schemes[] = {"http://", "https://", "market://", "itms-apps://", "amzn://"};
    if (url.empty() || url.size() > 4096)
        return false;
    for (unsigned char c : url)
        if (c < 0x21 || c == 0x7f)
            return false;  // blanks and control characters have no place in a link
    for (const char* scheme : schemes) {
        const std::string s(scheme);
        if (url.size() <= s.size())
            continue;
        bool match = true;
        for (std::size_t i = 0; i < s.size() && match; ++i)
            match = std::tolower(static_cast<unsigned char>(url[i])) == s[i];
        if (match)
            return true;
    }
    return false;
}

bool CPUrlPolicy::Open(const std::string& url) {
    if (!IsAllowed(url)) {
        TovLogger::LogError("CPUrlPolicy", "Refused to open a link: " + url.substr(0, 200));
        return false;
    }
    return engine::Application::OpenURL(url);
}

}  // namespace Tov::CrossPromotion
