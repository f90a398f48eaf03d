/*
 * Loads each input as the JSON of a sprite collection under a fixed name and drops the result.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/sprite2d/SpriteCollection.h"
#include "fuzz/FuzzCommon.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    (void)engine::SpriteCollection::LoadFromJson(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
    return 0;
}
