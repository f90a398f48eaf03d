// Scripted headless runs through each crossing: the run forces the crossing's patch as the
// road's next draw (the test-only environment hook), drives in, waits for the release and
// drives on into the patch after it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/road/CrossingPatches.h"
#include "tests/testing/BusgameRun.h"

namespace {

namespace fs = std::filesystem;

struct CrossingCase {
    const char* patch;
    std::vector<const char*> expectedLines;  // each at least once
};

// Keeps raw bytes out of the test listing.
void PrintTo(const CrossingCase& c, std::ostream* os) { *os << c.patch; }

class CrossingRunTest : public BusgameRun, public ::testing::WithParamInterface<CrossingCase> {
protected:
    int Run(const std::string& args) const {
        return BusgameRun::Run(args, std::string(content::kTestPatchDrawsVariable) + "=" + GetParam().patch);
    }
    std::vector<std::string> Lines() const { return LogLines(); }
};

TEST_P(CrossingRunTest, DrivesInWaitsForTheReleaseAndDrivesOn) {
    const CrossingCase& c = GetParam();
    ASSERT_EQ(Run("--headless --scene newdriving3 --seed 3 --script " + std::string(BUSGAME_SOURCE_DIR) +
                  "/tests/content/scripts/crossing.txt --track Bus"),
              0)
        << "see " << Path("out.txt");
    std::ifstream in(Path("report.json"));
    const nlohmann::json r = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(r.is_discarded());
    EXPECT_EQ(r["log"]["errors"], 0);
    EXPECT_EQ(r["log"]["exceptions"], 0);

    // In order: the crossing patch entered, the bus released there, the next patch entered.
    const std::vector<std::string> lines = Lines();
    const std::string entered = std::string("bus entered patch ") + c.patch;
    size_t i = 0;
    while (i < lines.size() && lines[i].find(entered) == std::string::npos) ++i;
    ASSERT_LT(i, lines.size()) << "never entered " << c.patch;
    size_t release = i;
    while (release < lines.size() && lines[release].find("StopSituation.Release()") == std::string::npos) ++release;
    ASSERT_LT(release, lines.size()) << "the crossing never released the bus";
    size_t next = release;
    while (next < lines.size() && lines[next].find("bus entered patch") == std::string::npos) ++next;
    EXPECT_LT(next, lines.size()) << "the bus did not drive on after the crossing";
    for (const char* expected : c.expectedLines) {
        bool found = false;
        for (size_t k = i; k < release && !found; ++k) found = lines[k].find(expected) != std::string::npos;
        EXPECT_TRUE(found) << "no \"" << expected << "\" between entering and the release";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Crossings, CrossingRunTest,
    ::testing::Values(CrossingCase{"CarCrossing01", {"StartCrossing", "green turning on"}},
                      CrossingCase{"TrainCrossing01", {}}, CrossingCase{"BoatCrossing01", {}},
                      CrossingCase{"ZebraCrossing01", {}}),
    [](const ::testing::TestParamInfo<CrossingCase>& info) { return std::string(info.param.patch); });

}  // namespace
