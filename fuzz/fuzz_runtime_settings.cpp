#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/World.h"
#include "framework/deploy/BuildChecker.h"
#include "framework/deploy/CommonRuntimeSettings.h"
#include "framework/deploy/RuntimeSettingsLoader.h"
#include "fuzz/FuzzCommon.h"

// Each input is the packaged deployment settings of a new run: the loader reads it, and the
// build data is determined from it as at start-up.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    static const std::string root = [] {
        char pattern[] = "/tmp/busgame-fuzz-settings-XXXXXX";
        std::string dir = mkdtemp(pattern) ? pattern : "/tmp";
        setenv("BUSGAME_RESOURCES", dir.c_str(), 1);
        return dir;
    }();
    {
        std::ofstream(root + "/TovRuntimeSettings.json", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    namespace R = Tov::Deploy::Runtime;
    {
        R::RuntimeSettingsLoader loader;
        std::string value;
        for (int key = 0; key <= static_cast<int>(R::CommonRuntimeSettings::AndroidTargetSDK); ++key)
            (void)loader.GetValue(R::ToString(static_cast<R::CommonRuntimeSettings>(key)), value);
    }
    engine::World world;  // forgets the build data of the previous input
    (void)R::BuildChecker::GetData();
    (void)R::BuildChecker::GetPlatform();
    (void)R::BuildChecker::GetPlan();
    return 0;
}
