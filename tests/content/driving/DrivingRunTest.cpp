// Scripted headless runs of the real executable through the build's scenes.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/testing/BusgameRun.h"

namespace {

class DrivingRunTest : public BusgameRun {};

TEST_F(DrivingRunTest, AMinuteAtFullThrottleWithSteeringCrossesFivePatchSeams) {
    ASSERT_EQ(
        Run("--headless --scene newdriving3 --seed 39 --script " + Script("drive.txt") + " --track Bus"), 0)
        << "see " << Path("out.txt");
    const nlohmann::json r = Report();
    ASSERT_FALSE(r.is_discarded());
    ExpectCleanLog(r);
    EXPECT_GE(r["seconds"].get<double>(), 60.0);
    EXPECT_EQ(r["activeScene"], "newdriving3");

    // The lever took the finger, and the road moved on under the bus at every seam.
    EXPECT_GE(CountLogLines("newGearShifter received touch"), 1);
    EXPECT_GE(CountLogLines("bus entered patch"), 5);
    EXPECT_EQ(CountLogLines("Bus entered but am not active"), 0);

    const auto& bus = r["tracked"]["Bus"];
    ASSERT_TRUE(bus["found"].get<bool>());
    const auto& p = bus["position"];
    const double distance = std::hypot(p[0].get<double>(), p[2].get<double>());
    // Held forward, the lever keeps the bus near its top speed (12 units a second in the
    // bus builder) for the minute: far more than five 40-unit tiles.
    EXPECT_GT(distance, 400.0);
}

TEST_F(DrivingRunTest, TheFirstBusStopsAnimalIsDraggedOntoASeatAndTheBusDrivesOn) {
    // Every waitlog of the script must be met: a time-out is an error line.
    ASSERT_EQ(Run("--headless --scene newdriving3 --seed 4 --script " + Script("first_stop.txt") + " --track Bus"),
              0)
        << "see " << Path("out.txt");
    const nlohmann::json r = Report();
    ASSERT_FALSE(r.is_discarded());
    ExpectCleanLog(r);
    EXPECT_EQ(CountLogLines("Minigame1Seating.StartGame"), 1);
    EXPECT_EQ(CountLogLines("touch animal"), 1);
    EXPECT_EQ(CountLogLines("Minigame1Seating.End"), 1);
    EXPECT_EQ(CountLogLines("StopSituation.Release"), 1);
    // On over the seams, the road growing ahead.
    EXPECT_GE(CountLogLines("bus entered patch"), 2);
    EXPECT_EQ(CountLogLines("Bus entered but am not active"), 0);
    EXPECT_GT(r["seconds"].get<double>(), 10.0);
}

TEST_F(DrivingRunTest, TheStopSignPullsTheBusIntoTheNextStopWhereAnotherAnimalBoards) {
    ASSERT_EQ(Run("--headless --scene newdriving3 --seed 23 --script " + Script("two_stops.txt")), 0)
        << "see " << Path("out.txt");
    const nlohmann::json r = Report();
    ASSERT_FALSE(r.is_discarded());
    ExpectCleanLog(r);
    EXPECT_EQ(CountLogLines("Minigame1Seating.StartGame"), 2);
    EXPECT_EQ(CountLogLines("touch animal"), 1);  // the second one is seated by a tap
    EXPECT_EQ(CountLogLines("Minigame1Seating.End"), 2);
    EXPECT_EQ(CountLogLines("StopSituation.Release"), 2);
    // The first passenger was in the bus when the second game started.
    EXPECT_EQ(CountLogLines("OnSeatingGameStarted False 1"), 1);
}

TEST_F(DrivingRunTest, WithoutASceneTheGameStartsWithTheIntroAddsTheMenuAndTheBridgeReleasesTheIntro) {
    ASSERT_EQ(Run("--headless --seconds 8 --track backbutton"), 0);
    const nlohmann::json r = Report();
    ASSERT_FALSE(r.is_discarded());
    // The menu, with the cross-promotion scenes on top.
    ASSERT_EQ(r["scenes"].size(), 6u);
    EXPECT_EQ(r["scenes"][0], "SplashScreen");
    EXPECT_EQ(CountLogLines("Loading completed. Waiting to be released."), 1);
    EXPECT_EQ(CountLogLines("Release complete."), 1);
    EXPECT_TRUE(r["tracked"]["backbutton"]["found"].get<bool>());
    EXPECT_EQ(r["activeScene"], "SplashScreen");
    ExpectCleanLog(r);
}

TEST_F(DrivingRunTest, MenuToTheDrivingSceneAndBackRunsThroughTheOverlay) {
    // The script waits for the driving scene's road (a time-out is an error line).
    ASSERT_EQ(Run("--headless --script " + Script("menu_roundtrip.txt") + " --track Bus --track backbutton"),
              0)
        << "see " << Path("out.txt");
    const nlohmann::json r = Report();
    ASSERT_FALSE(r.is_discarded());
    ExpectCleanLog(r);
    EXPECT_EQ(r["activeScene"], "SplashScreen");
    EXPECT_FALSE(r["tracked"]["Bus"]["found"].get<bool>());
    EXPECT_TRUE(r["tracked"]["backbutton"]["found"].get<bool>());
    // One drive, entered and left through the overlay's two scene changes.
    EXPECT_EQ(CountLogLines("devicemodel"), 1);
    EXPECT_GE(CountLogLines("Set currentPatch"), 1);
    EXPECT_EQ(CountLogLines("Start loader"), 2);
}

}  // namespace
