/*
 * Lower-cases ASCII letters in a copy of the text and compares it with fixed spellings. Blanks are
 * not trimmed, so " true" throws instead of giving true.
 */
#include "framework/deploy/TovBaseBoolConverter.h"

#include <stdexcept>
#include <string>

namespace Tov::Base {

bool TovBaseBoolConverter::ToBoolean(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (lower == "true" || lower == "t" || lower == "1")
        return true;
    if (lower.empty() || lower == "0" || lower == "false" || lower == "f")
        return false;
    throw std::invalid_argument(WeirdValueMessage);
}

}  // namespace Tov::Base
