/*
 * Converts between UTF-8 bytes and code points, replacing what is not valid instead of failing.
 * Invalid input therefore does not survive a decode and encode round trip byte for byte.
 */
#include "engine/sprite2d/Utf8.h"

namespace engine::Utf8 {

// Each pass consumes at least one byte, so the loop ends on any input, and the byte count is an
// upper bound for the reserve.
std::u32string Decode(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        int len = 0;
        char32_t cp = 0;
        // Smallest value that needs this length; C0 80 decodes to 0, below 0x80, and is rejected
        // as overlong.
        char32_t min = 0;
        if ((c & 0xE0) == 0xC0) {
            len = 2, cp = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3, cp = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4, cp = c & 0x07, min = 0x10000;
        } else {
            out.push_back(kReplacement);  // continuation byte or invalid lead
            ++i;
            continue;
        }
        // E2 82 AC starts with 2, becomes 0x82 and then 0x20AC. In E2 82 41 the loop stops at 41,
        // which is then decoded as its own character.
        int got = 1;
        while (got < len && i + got < n && (static_cast<unsigned char>(text[i + got]) & 0xC0) == 0x80) {
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + got]) & 0x3F);
            ++got;
        }
        if (got < len) {
            out.push_back(kReplacement);  // truncated: resume at the byte that broke it
            i += got;
            continue;
        }
        i += len;
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            cp = kReplacement;
        out.push_back(cp);
    }
    return out;
}

// The lead byte carries the top bits and each following byte six more: U+00E9 becomes C3 A9.
// Surrogates and values past U+10FFFF are written as EF BF BD.
std::string Encode(std::u32string_view codepoints) {
    std::string out;
    for (char32_t cp : codepoints) {
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            cp = kReplacement;
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

}  // namespace engine::Utf8
