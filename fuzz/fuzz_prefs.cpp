/*
 * Puts each input through a full load, save and reload of the preferences by way of a file in a
 * temporary folder.
 */
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "fuzz/FuzzCommon.h"

// Each input is the preferences file of a new run: loaded, read, saved and loaded again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    // Runs once, before the first World exists, so that preferences go to the temporary folder.
    static const std::string home = [] {
        char pattern[] = "/tmp/busgame-fuzz-prefs-XXXXXX";
        std::string dir = mkdtemp(pattern) ? pattern : "/tmp";
        setenv("BUSGAME_DATA_HOME", dir.c_str(), 1);
        return dir;
    }();
    {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a World is built.
        std::ofstream(home + "/prefs.json", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        // The inner scope destroys this World before the next one is built, as between two runs.
        engine::World world;
        (void)engine::PlayerPrefs::GetInt("soundenabled", 1);
        (void)engine::PlayerPrefs::GetString("language");
        engine::PlayerPrefs::Save();
    }
    engine::World again;
    (void)engine::PlayerPrefs::HasKey("soundenabled");
    return 0;
}
