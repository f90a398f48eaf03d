/*
 * Checks two round trips of the URL encoder: entries loaded from text, and escaping followed by
 * unescaping.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/deploy/URLEncoder.h"
#include "fuzz/FuzzCommon.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    std::string text(reinterpret_cast<const char*>(data), size);
    Tov::Deploy::Runtime::URLEncoder encoder;
    if (encoder.Load(text)) {
        // What was read must write and read back to the same entries.
        std::string written = encoder.ToString();
        Tov::Deploy::Runtime::URLEncoder again;
        // Compares entries and not text, so the written form may differ from the input.
        if (!again.Load(written) || again.ToDictionary() != encoder.ToDictionary())
            __builtin_trap();
    }
    // Runs even when Load refused the input, and must give back every byte, including nulls.
    if (Tov::Deploy::Runtime::URLEncoder::UnEscapeURL(Tov::Deploy::Runtime::URLEncoder::EscapeURL(text)) != text)
        __builtin_trap();
    return 0;
}
