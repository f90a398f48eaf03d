#pragma once
// One entry of a language dictionary: which language, which key, which text.
#include <optional>
#include <string>

struct LanguageEntryElement {
    std::optional<std::string> Language;
    std::optional<std::string> Key;
    std::optional<std::string> Value;
};
