/*
 * Checks UTF-8 decoding against a table of byte strings, then encoding by a round trip. Malformed
 * input is never an error: the expected text holds U+FFFD in its place and decoding goes on behind
 * it.
 */
#include "engine/sprite2d/Utf8.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct DecodeCase {
    const char* label;
    // A hex escape runs on while hex digits follow. The malformed cases continue with 'z' because
    // a letter such as 'a' would become part of the escape.
    std::string bytes;
    std::u32string expected;
};

class Utf8DecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8DecodeTest, Decodes) {
    // A malformed sequence gives one replacement, not one per byte: the four bytes above the
    // maximum become a single U+FFFD.
    EXPECT_EQ(Utf8::Decode(GetParam().bytes), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8DecodeTest,
                         testing::Values(DecodeCase{"ascii", "Hi\n", U"Hi\n"},
                                         DecodeCase{"two bytes", "\xC3\xA4", U"\u00E4"},
                                         DecodeCase{"three bytes", "\xE2\x82\xAC", U"\u20AC"},
                                         DecodeCase{"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
                                         DecodeCase{"stray continuation", "a\x80z", U"a\uFFFDz"},
                                         DecodeCase{"truncated then ascii", "\xE2\x82z", U"\uFFFDz"},
                                         DecodeCase{"truncated at end", "a\xC3", U"a\uFFFD"},
                                         DecodeCase{"overlong", "\xC0\x80", U"\uFFFD"},
                                         DecodeCase{"surrogate", "\xED\xA0\x80", U"\uFFFD"},
                                         DecodeCase{"above max", "\xF4\x90\x80\x80", U"\uFFFD"}),
                         [](const testing::TestParamInfo<DecodeCase>& info) {
                             std::string n = info.param.label;
                             // GoogleTest names may not contain spaces.
                             for (char& c : n)
                                 if (c == ' ')
                                     c = '_';
                             return n;
                         });

TEST(Utf8Test, EncodeRoundTrips) {
    // Covers encoded lengths of one to four bytes in one string.
    std::u32string text = U"Gr\u00FC\u00DFe \u20AC \U0001F600";
    EXPECT_EQ(Utf8::Decode(Utf8::Encode(text)), text);
}

}  // namespace
}  // namespace engine
