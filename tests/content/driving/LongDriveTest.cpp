// Two minutes on the road in "newdriving3": a driver that steers toward the seam ahead, as a
// child following the road would, over straights, bends, stops it does not call at and
// crossings that hold it, with the road streaming ahead all the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "content/Build.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/controls/NewGearShifter.h"
#include "game/passengers/DrivingGameAnimal.h"
#include "game/road/EntryMarker.h"
#include "game/road/Patch.h"
#include "game/vehicles/Bus.h"
#include "game/vehicles/Car.h"
#include "minigames/seating/Minigame1Seating.h"
#include "minigames/seating/Seat.h"
#include "tests/testing/WorldFixture.h"

using namespace engine;

namespace {

// Late in each frame, after the controls have written theirs: full throttle and a steering
// input toward a point just past the seam the bus is heading for.
class SeamSeeker : public Behaviour {
public:
    void LateUpdate() override {
        Bus* bus = Bus::GetInstance();
        Car* car = bus ? bus->car.Get() : nullptr;
        if (!car)
            return;
        if (NewGearShifter* lever = NewGearShifter::GetInstance()) {
            lever->angleOffset = 0;
            lever->lastPercentage = 1;
        }
        const Vector3 at = bus->GetTransform()->position();
        const Vector3 forward = bus->GetTransform()->forward();
        float best = -2;
        Vector3 target = at + forward * 10.0f;
        for (Patch* next : Patch::GetWaitingPatches()) {
            const int entry = next->GetChosenEntry();
            if (entry < 0 || entry >= static_cast<int>(next->entries.size()))
                continue;
            EntryMarker* marker = next->entries[entry].Get();
            if (!marker)
                continue;
            // The marker looks out of its patch, back toward the bus: aim a little inside.
            const Vector3 point = marker->GetTransform()->position() - marker->GetTransform()->forward() * 8.0f;
            Vector3 to = point - at;
            to.y = 0;
            const float length = Vec3::Magnitude(to);
            if (length < 1e-3f)
                continue;
            const float ahead = Vec3::Dot(to / length, forward);
            if (ahead > best) {
                best = ahead;
                target = point;
            }
        }
        Vector3 to = target - at;
        to.y = 0;
        const float angle = Vec3::SignedAngle(forward, to, Vector3(0, 1, 0));
        car->steerInput = std::clamp(angle / 30.0f, -1.0f, 1.0f);
    }
    static void describe(ClassBuilder<SeamSeeker>&) {}
};

class LongDriveTest : public WorldTest {
protected:
    LongDriveTest() {
        content::RegisterBuild();
        ClassRegistry::Register<SeamSeeker, Behaviour>("SeamSeeker");
        Debug::ClearCapture();
    }
    void Frames(float seconds) { Step(static_cast<int>(seconds * 60), 1.0f / 60); }
    bool SeatTheFirstPassenger() {
        for (int i = 0; i < 60 * 30; ++i) {
            Step(1, 1.0f / 60);
            for (auto& a : DrivingGameAnimal::GetAllAnimals())
                if (a && a->GetState() == DrivingGameAnimal::State::WaitingForSeat)
                    for (auto& [id, seat] : Seat::instances)
                        if (seat && !seat->GetAnimal()) {
                            Seat::onAnySeatClick.Raise(seat.Get());
                            Frames(3.0f);
                            return !Minigame1Seating::GetInstance()->IsPlaying();
                        }
        }
        return false;
    }
};

TEST_F(LongDriveTest, TwoMinutesOverBendsStopsAndCrossingsOnAStreamingRoad) {
    Random::InitState(88);
    SceneManager::LoadScene("newdriving3");
    ASSERT_TRUE(SeatTheFirstPassenger());
    GameObject::Create("Driver")->AddComponent<SeamSeeker>();

    std::set<std::string> kinds;
    int seams = 0;
    Patch* last = Patch::GetCurrentPatch();
    for (int frame = 0; frame < 120 * 60; ++frame) {
        Step(1, 1.0f / 60);
        Patch* now = Patch::GetCurrentPatch();
        ASSERT_NE(now, nullptr);
        if (now != last) {
            ++seams;
            kinds.insert(now->name());
            last = now;
        }
        // The chain always offers a way on.
        ASSERT_FALSE(Patch::GetWaitingPatches().empty()) << "at frame " << frame << " on " << now->name();
    }
    int errors = 0;
    for (const LogEntry& e : Debug::Captured())
        errors += e.type == LogType::Error || e.type == LogType::Exception;
    EXPECT_EQ(errors, 0);
    EXPECT_GE(seams, 12) << "patches entered";
    std::string seen;
    for (const std::string& k : kinds)
        seen += k + " ";
    EXPECT_GE(kinds.size(), 6u) << seen;
    // The bus stands on the road's level, not fallen through or flown off.
    const float y = Bus::GetInstance()->GetTransform()->position().y;
    EXPECT_GT(y, -1.0f);
    EXPECT_LT(y, 3.0f);
}

}  // namespace
