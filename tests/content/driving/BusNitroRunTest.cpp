// The nitro swipe on the rear view, end to end in the real executable.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs busgame headless on newdriving3 with a script to its end; returns the tracked bus
// position's distance from the start on the ground.
double DriveAndTrack(const std::string& script, const fs::path& dir) {
    const fs::path report = dir / (script + ".json");
    const std::string cmd = std::string(BUSGAME_BINARY) +
                            " --headless --scene newdriving3 --seed 39 --track Bus --script " +
                            BUSGAME_SOURCE_DIR + "/tests/content/scripts/" + script + " --report " +
                            report.string() + " --log " + (dir / (script + ".log")).string() + " > " +
                            (dir / (script + ".out")).string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
    std::ifstream in(report);
    const nlohmann::json r = nlohmann::json::parse(in, nullptr, false);
    EXPECT_FALSE(r.is_discarded()) << script;
    if (r.is_discarded())
        return 0;
    EXPECT_EQ(r["log"]["errors"], 0) << script;
    EXPECT_TRUE(r["tracked"]["Bus"]["found"].get<bool>()) << script;
    const auto& p = r["tracked"]["Bus"]["position"];
    return std::hypot(p[0].get<double>(), p[2].get<double>());
}

TEST(BusNitroRunTest, AnUpwardSwipeOnTheRearViewBoostsTheBus) {
    const fs::path dir = fs::temp_directory_path() / ("busgame_nitro_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const double plain = DriveAndTrack("nitro_none.txt", dir);
    const double boosted = DriveAndTrack("nitro_swipe.txt", dir);
    // The same seeded drive; only the swipe differs, and the boost's extra pull shows.
    EXPECT_GT(boosted, plain + 2.0) << "no boost: " << plain << " vs " << boosted;
    if (!::testing::Test::HasFailure())
        fs::remove_all(dir);
}

}  // namespace
