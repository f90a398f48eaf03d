#pragma once
// The languages the framework can speak. The member names are used in file names and in
// the backend query, so they are part of the data format. There is no member 0.
#include <optional>
#include <string>
#include <string_view>

namespace Tov::Base::Language {

enum class TovBaseLanguage {
    ChineseSimplified = 1,
    ChineseTraditional = 2,
    Danish = 3,
    Dutch = 4,
    English = 5,
    EnglishAU = 6,
    EnglishGB = 7,
    Finnish = 8,
    French = 9,
    German = 10,
    Indonesian = 11,
    Italian = 12,
    Japanese = 13,
    Korean = 14,
    Portuguese = 15,
    Russian = 16,
    Spanish = 17,
    Swedish = 18,
    Turkish = 19,
};

// The member name ("German"); the number as text for a value that is no member.
std::string TovBaseLanguageName(TovBaseLanguage language);

// The member of that name, letter case ignored. Only names are accepted (not numbers), so
// every result is a member.
std::optional<TovBaseLanguage> TovBaseLanguageParse(std::string_view name);

}  // namespace Tov::Base::Language
