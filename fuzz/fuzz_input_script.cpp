/*
 * Parses each input as an input script, with an error string supplied, and ignores whether it was
 * accepted.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/InputScript.h"
#include "fuzz/FuzzCommon.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    std::string error;
    (void)app::InputScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size), &error);
    return 0;
}
