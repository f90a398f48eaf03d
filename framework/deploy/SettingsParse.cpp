/*
 * Turns a setting's text into an int, a bool or the number of an enumeration member. The three
 * parsers trim surrounding blanks first and report success through the return value. They write
 * the output argument just on success, so a caller's default survives a failed parse.
 */
#include "framework/deploy/SettingsParse.h"

#include "engine/core/Strings.h"

#include <cctype>
#include <charconv>

namespace Tov::Deploy::Runtime::SettingsParse {

namespace {

// The result is a view into the caller's characters, so it lives no longer than they do. The casts
// matter because std::isspace is undefined for negative char values.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}


}  // namespace

bool TryParseInt(std::string_view text, int& value) {
    std::string_view s = Trim(text);
    // std::from_chars takes a leading minus but rejects a plus.
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return false;
    int parsed = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), parsed, 10);
    // Both checks are needed: "2147483648" sets ec, while "42x" parses as 42 but leaves end at the
    // x.
    if (ec != std::errc() || end != s.data() + s.size())
        return false;
    value = parsed;
    return true;
}

bool TryParseBool(std::string_view text, bool& value) {
    std::string_view s = Trim(text);
    if (engine::EqualsIgnoreCase(s, "true")) {
        value = true;
        return true;
    }
    if (engine::EqualsIgnoreCase(s, "false")) {
        value = false;
        return true;
    }
    return false;
}

bool TryParseMember(std::string_view text, const std::vector<std::pair<std::string_view, int>>& members,
                    int& value) {
    std::string_view s = Trim(text);
    // Names go first and are case-sensitive; a number is tried after no name matched.
    for (const auto& [name, number] : members) {
        if (s == name) {
            value = number;
            return true;
        }
    }
    int number = 0;
    if (!TryParseInt(s, number))
        return false;
    // A number that names no member would leave the enumeration undefined downstream.
    for (const auto& member : members) {
        if (member.second == number) {
            value = number;
            return true;
        }
    }
    return false;
}

}  // namespace Tov::Deploy::Runtime::SettingsParse
