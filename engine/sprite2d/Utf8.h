#pragma once
// UTF-8 to code points for text layout (texts are UTF-8 std::strings).
#include <string>
#include <string_view>

namespace engine::Utf8 {

constexpr char32_t kReplacement = 0xFFFD;

// Malformed sequences (stray continuation bytes, overlong forms, surrogates, values
// above U+10FFFF, truncated tails) each become one U+FFFD.
std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view codepoints);

}  // namespace engine::Utf8
