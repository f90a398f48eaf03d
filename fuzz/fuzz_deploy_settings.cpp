/*
 * Tries each input as an integer, a boolean and a named member of a small table. Results are
 * ignored, so only a crash counts as failure.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/deploy/SettingsParse.h"
#include "fuzz/FuzzCommon.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    namespace P = Tov::Deploy::Runtime::SettingsParse;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    int number = 0;
    bool flag = false;
    (void)P::TryParseInt(text, number);
    (void)P::TryParseBool(text, flag);
    // Static, so the table is built once and not for each input.
    static const std::vector<std::pair<std::string_view, int>> members = {{"None", 0}, {"Full", 1}, {"Lite", 7}};
    (void)P::TryParseMember(text, members, number);
    return 0;
}
