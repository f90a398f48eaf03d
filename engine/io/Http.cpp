/*
 * Thin static access to the HTTP client of the current world: requests are handed to that client,
 * which is looked up anew on each call. PercentDecode stands apart and holds no state.
 */
#include "engine/io/Http.h"

namespace engine {

HttpClient& Http::client() {
    return World::Current().System<HttpSystem>().client();
}

std::shared_ptr<HttpRequest> Http::Get(const std::string& url, float timeoutSeconds) {
    return client().Get(url, timeoutSeconds);
}

std::shared_ptr<HttpRequest> Http::ReadFile(const std::string& path) {
    return client().ReadFile(path);
}

namespace {
// Value 0 to 15 of a hex digit in either case, or -1 for other characters.
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
}  // namespace

std::string Http::PercentDecode(const std::string& text, std::size_t maxLength) {
    std::string out;
    for (std::size_t i = 0; i < text.size() && out.size() < maxLength; ++i) {
        char c = text[i];
        // Both digits must lie inside the text: "%41" becomes "A", while a trailing "%4" is copied
        // unchanged.
        if (c == '%' && i + 2 < text.size()) {
            int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += c == '+' ? ' ' : c;
    }
    return out;
}

}  // namespace engine
