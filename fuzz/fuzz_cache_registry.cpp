/*
 * Loads each input as a cache registry and, if that succeeds, checks that the registry can be
 * written out and loaded once more.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/cache/TovBaseCacherRegistrySerializer.h"
#include "fuzz/FuzzCommon.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    Tov::Base::Caching::Services::TovBaseCacherRegistrySerializer serializer;
    Tov::Base::Caching::Services::RegistryCollection registry;
    // Refused input is a normal outcome. The reloaded registry is not compared with the first;
    // only success is required.
    if (serializer.FromJson(std::string(reinterpret_cast<const char*>(data), size), registry)) {
        // A loaded registry always saves and reloads.
        std::string text;
        Tov::Base::Caching::Services::RegistryCollection again;
        if (!serializer.ToJson(registry, text) || !serializer.FromJson(text, again))
            __builtin_trap();
    }
    return 0;
}
