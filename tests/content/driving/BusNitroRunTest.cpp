// The nitro swipe on the rear view, end to end in the real executable.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

namespace fs = std::filesystem;

struct DriveResult {
    int code = -1;
    int boosts = 0;  // "BusNitro: boost" lines
    int errors = -1;
};

// Runs busgame headless on newdriving3 with a script to its end.
DriveResult Drive(const std::string& script, const fs::path& dir) {
    const fs::path report = dir / (script + ".json");
    const fs::path log = dir / (script + ".log");
    const std::string cmd = std::string(BUSGAME_BINARY) + " --headless --scene newdriving3 --seed 88 --script " +
                            BUSGAME_SOURCE_DIR + "/tests/content/scripts/" + script + " --report " +
                            report.string() + " --log " + log.string() + " > " +
                            (dir / (script + ".out")).string() + " 2>&1";
    DriveResult run;
    const int status = std::system(cmd.c_str());
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream lines(log);
    for (std::string line; std::getline(lines, line);)
        run.boosts += line.find("BusNitro: boost") != std::string::npos;
    std::ifstream in(report);
    const nlohmann::json r = nlohmann::json::parse(in, nullptr, false);
    if (!r.is_discarded())
        run.errors = r["log"]["errors"].get<int>();
    return run;
}

TEST(BusNitroRunTest, AnUpwardSwipeOnTheRearViewBoostsTheBus) {
    const fs::path dir = fs::temp_directory_path() / ("busgame_nitro_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The swipe run fails its last step (exit 3) when no swipe boosts.
    const DriveResult swiped = Drive("nitro_swipe.txt", dir);
    EXPECT_EQ(swiped.code, 0) << "see " << dir;
    EXPECT_GE(swiped.boosts, 1);
    EXPECT_EQ(swiped.errors, 0);
    const DriveResult plain = Drive("nitro_none.txt", dir);
    EXPECT_EQ(plain.code, 0) << "see " << dir;
    EXPECT_EQ(plain.boosts, 0) << "only a swipe boosts";
    if (!::testing::Test::HasFailure())
        fs::remove_all(dir);
}

}  // namespace
