#pragma once
// Parsers for the text values of the deployment settings.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Tov::Deploy::Runtime::SettingsParse {

// A decimal 32-bit integer, optional sign, surrounding blanks allowed; no other characters.
bool TryParseInt(std::string_view text, int& value);
// "True" or "False" in any letter case, surrounding blanks allowed.
bool TryParseBool(std::string_view text, bool& value);
// An enumeration member by exact name, or by the number of one of the members.
bool TryParseMember(std::string_view text, const std::vector<std::pair<std::string_view, int>>& members,
                    int& value);

}  // namespace Tov::Deploy::Runtime::SettingsParse
