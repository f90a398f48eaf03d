/*
 * Parses each input as JSON and requires that an accepted value can be written and parsed again.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/io/Json.h"
#include "fuzz/FuzzCommon.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::JsonValue value;
    if (engine::Json::Parse(text, value)) {
        // What was read must write and read back.
        std::string written = engine::Json::Write(value);
        engine::JsonValue again;
        // Only the second parse has to succeed; the two values are not compared, so a changed
        // value would go unnoticed here.
        if (!engine::Json::Parse(written, again))
            __builtin_trap();
    }
    return 0;
}
