/*
 * Parses each input as the text of a language file into a new table, so no entries carry over
 * between inputs; the result is ignored.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/language/TovBaseLanguageFileReader.h"
#include "fuzz/FuzzCommon.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    Tov::Base::Language::Services::TovBaseLanguageTable table;
    (void)Tov::Base::Language::Services::TovBaseLanguageFileReader::ParseLanguageText(
        std::string_view(reinterpret_cast<const char*>(data), size), table);
    return 0;
}
