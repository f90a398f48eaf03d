/*
 * Feeds raw bytes to the audio clip decoder; only a crash while decoding fails a run.
 */
#include <cstddef>
#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "fuzz/FuzzCommon.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    (void)engine::AudioClip::Decode("fuzz", data, size);
    return 0;
}
