/*
 * Decodes each input as an image and traps if a successful decode reports a width or height below
 * 1.
 */
#include <cstddef>
#include <cstdint>

#include "engine/io/ImageDecode.h"
#include "fuzz/FuzzCommon.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    engine::DecodedImage image;
    if (engine::ImageDecode::Decode(data, size, image)) {
        if (image.width <= 0 || image.height <= 0)
            __builtin_trap();
    }
    return 0;
}
