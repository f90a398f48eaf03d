/*
 * Converts between language members and their names through one table, searched from the start in
 * both directions.
 */
#include "framework/language/TovBaseLanguage.h"

#include "engine/core/Strings.h"

#include <array>
#include <cctype>
#include <utility>

namespace Tov::Base::Language {

namespace {

// A new member needs an entry here and a larger size. A size larger than the list would add
// entries with value 0 and an empty name, which are not real members.
constexpr std::array<std::pair<TovBaseLanguage, std::string_view>, 19> kNames = {{
    {TovBaseLanguage::ChineseSimplified, "ChineseSimplified"},
    {TovBaseLanguage::ChineseTraditional, "ChineseTraditional"},
    {TovBaseLanguage::Danish, "Danish"},
    {TovBaseLanguage::Dutch, "Dutch"},
    {TovBaseLanguage::English, "English"},
    {TovBaseLanguage::EnglishAU, "EnglishAU"},
    {TovBaseLanguage::EnglishGB, "EnglishGB"},
    {TovBaseLanguage::Finnish, "Finnish"},
    {TovBaseLanguage::French, "French"},
    {TovBaseLanguage::German, "German"},
    {TovBaseLanguage::Indonesian, "Indonesian"},
    {TovBaseLanguage::Italian, "Italian"},
    {TovBaseLanguage::Japanese, "Japanese"},
    {TovBaseLanguage::Korean, "Korean"},
    {TovBaseLanguage::Portuguese, "Portuguese"},
    {TovBaseLanguage::Russian, "Russian"},
    {TovBaseLanguage::Spanish, "Spanish"},
    {TovBaseLanguage::Swedish, "Swedish"},
    {TovBaseLanguage::Turkish, "Turkish"},
}};


}  // namespace

// A value outside the table, such as 42, comes back as "42", which TovBaseLanguageParse does not
// accept.
std::string TovBaseLanguageName(TovBaseLanguage language) {
    for (const auto& [member, name] : kNames)
        if (member == language)
            return std::string(name);
    return std::to_string(static_cast<int>(language));
}

// The whole name must match: "englishau" gives EnglishAU, not English.
std::optional<TovBaseLanguage> TovBaseLanguageParse(std::string_view name) {
    for (const auto& [member, memberName] : kNames)
        if (engine::EqualsIgnoreCase(name, memberName))
            return member;
    return std::nullopt;
}

}  // namespace Tov::Base::Language
