/*
 * Runs a crossing with traffic lights, where the bus waits for one AI car and then goes on. A
 * touch turns the lights orange and the other arms off; pulling in turns the lights red and places
 * the car at another arm. Once the bus has stood, the car gets green and crosses, and its arrival
 * or a timeout leads to the bus's release. Build makes the arms and attaches the patch, and PullIn
 * raises the bus's events in order. The last tests drive a traffic light alone.
 */
#include "game/situations/CarCrossing.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/situations/TrafficLight.h"
#include "game/vehicles/AIVehicle.h"
#include "minigames/painting/TexturePlane.h"
#include "tests/game/situations/CrossingTestSupport.h"
#include "tests/game/vehicles/VehicleTestSupport.h"

namespace {

using crossing_test::CountLog;
using engine::GameObject;
using engine::Vector3;
using Light = TrafficLight::LightColor;
using Type = StopSituation::SituationType;

TrafficLightBulb* Bulb(GameObject* parent, const char* name, Light c) {
    GameObject* g = GameObject::Create(name, parent->transform());
    auto* plane = g->AddComponent<TexturePlane>();
    plane->color = engine::Color(1, 1, 1, 0);
    auto* b = g->AddComponent<TrafficLightBulb>();
    b->color = c;
    return b;
}

TrafficLight* MakeLight(const std::string& name) {
    GameObject* g = GameObject::Create(name);
    auto* l = g->AddComponent<TrafficLight>();
    l->red = Bulb(g, "Red", Light::Red);
    l->orange = Bulb(g, "Orange", Light::Orange);
    l->green = Bulb(g, "Green", Light::Green);
    return l;
}

class CarCrossingTest : public crossing_test::CrossingTest {
protected:
    // Arms in the order south, west, north, east of a crossroads at the origin.
    void Build(int arms, bool withCar = true) {
        if (withCar) {
            vehicles_test::StaticBox("Ground", {0, -0.5f, 0}, {500, 1, 500});
            vehicles_test::CarRig rig = vehicles_test::MakeCar({0, 0, 0}, true);
            ai = rig.root->AddComponent<AIVehicle>();
        }
        // Headings into the crossing. An arm is placed 10 units back along its heading, so arm 0
        // with (0, 0, 1) lies at (0, 0, -10).
        const Vector3 dirs[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};
        GameObject* o = GameObject::Create("CarCrossing", patchObject->transform());
        crossing = o->AddComponent<CarCrossing>();
        crossing->patch = patch;
        for (int i = 0; i < arms; ++i) {
            StopSituation* s = MakeSituation("Arm" + std::to_string(i), -dirs[i] * 10.0f, dirs[i], Type::CarCrossing);
            // With this off, touching an arm does not yet begin the stop; the tests pull the bus
            // in separately, which lets them look at the orange phase.
            s->dontWaitForStop = false;
            crossing->stopSituations.emplace_back(s);
            crossing->trafficLights.emplace_back(MakeLight("Light" + std::to_string(i)));
        }
        Attach();
    }
    StopSituation* Arm(int i) const { return crossing->stopSituations[i].Get(); }
    Light Shown(int i) const { return crossing->trafficLights[i]->GetShownColor(); }
    // Returns -1 for null or a foreign situation, so a check for at least 1 also catches a missing
    // target.
    int ArmOf(StopSituation* s) const {
        for (size_t i = 0; i < crossing->stopSituations.size(); ++i)
            if (crossing->stopSituations[i].Get() == s)
                return static_cast<int>(i);
        return -1;
    }
    // The arm whose stop point the AI car stands on.
    int CarArm() const {
        for (size_t i = 0; i < crossing->stopSituations.size(); ++i)
            if (engine::Vec3::Distance(crossing->stopSituations[i]->GetStopPosition(), ai->transform()->position()) <
                0.05f)
                return static_cast<int>(i);
        return -1;
    }
    // The order matters: touch, pull-in, then the end of the automatic drive, from which the delay
    // after the stop counts.
    void PullIn(int arm) {
        Arm(arm)->OnBodyEnter(bus->transform());
        Arm(arm)->DriveInBus();
        bus->onAutoDriveComplete.Raise();
    }

    CarCrossing* crossing = nullptr;
    AIVehicle* ai = nullptr;
};

TEST_F(CarCrossingTest, TheWholeSequenceFromGreenToTheBusesGreen) {
    Build(4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Shown(i), Light::Green) << i;

    // Touch: orange everywhere (dark for the first half second), the other arms off.
    Arm(0)->OnBodyEnter(bus->transform());
    EXPECT_FALSE(crossing->trafficLights[0]->orange->IsOn());
    // 26 steps are 0.52 s, just past the first change of the blinking.
    Step(26);
    EXPECT_TRUE(crossing->trafficLights[0]->orange->IsOn());
    EXPECT_FALSE(crossing->trafficLights[0]->green->IsOn());
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(Arm(i)->on) << i;

    // Pull-in: all red, the AI car at another arm's stop line facing into the crossing.
    Arm(0)->DriveInBus();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Shown(i), Light::Red) << i;
    ASSERT_EQ(ai->GetState(), AIVehicle::State::WaitingAtCrossing);
    const int start = CarArm();
    const int target = ArmOf(ai->targetSitation.Get());
    // At least 1 rules out both the bus's own arm 0 and the -1 of a car that stands at no stop
    // point.
    ASSERT_GE(start, 1);
    ASSERT_GE(target, 1);
    EXPECT_NE(start, target);
    // From the drive-in point to the stop point is the heading into the crossing; a dot product
    // above 0.99 allows about 8 degrees of deviation.
    const Vector3 in = engine::Vec3::Normalized(Arm(start)->GetStopPosition() - Arm(start)->GetDriveInPosition());
    EXPECT_GT(engine::Vec3::Dot(ai->transform()->forward(), in), 0.99f);

    // The bus stands: the car's light green, the car crosses.
    bus->onAutoDriveComplete.Raise();
    const float stood = StepUntil([&] { return ai->GetState() == AIVehicle::State::Crossing; }, 3.0f);
    EXPECT_NEAR(stood, Arm(0)->delayAfterStop, 0.05f);
    EXPECT_EQ(Shown(start), Light::Green);
    // Four from all lights turning green at the start, one more for the car's arm.
    EXPECT_EQ(CountLog(engine::LogType::Log, "green turning on"), 4 + 1);
    EXPECT_EQ(releases, 0);

    // Arrived: its light red, the bus released a second later, its light green one more later.
    ai->targetSitation->onAICarTouch.Raise(ai->targetSitation.Get());
    EXPECT_EQ(Shown(start), Light::Red);
    const float released = StepUntil([&] { return releases > 0; }, 3.0f);
    EXPECT_NEAR(released, 1.0f, 0.05f);
    EXPECT_EQ(Shown(0), Light::Red);
    const float green = StepUntil([&] { return Shown(0) == Light::Green; }, 3.0f);
    EXPECT_NEAR(green, 1.0f, 0.05f);
    EXPECT_EQ(crossing->currentSituation.Get(), nullptr);
    EXPECT_EQ(CountLog(engine::LogType::Warning, "CarCrossing"), 0);
}

TEST_F(CarCrossingTest, WithThreeArmsTheCarUsesBothOtherArms) {
    std::set<std::pair<int, int>> seen;
    // Fixed seeds keep the rounds repeatable. Arms 1 and 2 leave two possible pairs, and both have
    // to turn up within the twelve.
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        engine::Random::InitState(seed);
        Build(3);
        PullIn(0);
        const int start = CarArm(), target = ArmOf(ai->targetSitation.Get());
        EXPECT_TRUE((start == 1 && target == 2) || (start == 2 && target == 1)) << start << " " << target;
        seen.insert({start, target});
        engine::Destroy(crossing->gameObject());
        engine::Destroy(ai->gameObject());
        Step();
    }
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(CarCrossingTest, TwoArmsLetTheBusGoWithoutACar) {
    Build(2);
    PullIn(0);
    EXPECT_EQ(CountLog(engine::LogType::Warning, "fewer than three arms"), 1);
    EXPECT_EQ(ai->GetState(), AIVehicle::State::None);
    const float released = StepUntil([&] { return releases > 0; }, 5.0f);
    // No car crosses, so the one-second pause before the release follows the stop delay directly.
    EXPECT_NEAR(released, Arm(0)->delayAfterStop + 1.0f, 0.05f);
}

TEST_F(CarCrossingTest, ACarThatNeverArrivesDoesNotHoldTheBusForGood) {
    Build(4);
    crossing->crossingTimeout = 5.0f;
    PullIn(0);
    const float released = StepUntil([&] { return releases > 0; }, 10.0f);
    // The timeout counts from the car's start and releases the bus without the extra second that
    // follows an arrival.
    EXPECT_NEAR(released, Arm(0)->delayAfterStop + 5.0f, 0.05f);
    EXPECT_EQ(CountLog(engine::LogType::Warning, "did not reach its arm"), 1);
    EXPECT_EQ(ai->GetState(), AIVehicle::State::None);
    // A late arrival after the watchdog changes nothing.
    ai->onAIVehicleCrossed.Raise(ai);
    // 150 steps are 3 s, longer than the pause between an arrival and the release, so a second
    // release would show.
    Step(150);
    EXPECT_EQ(releases, 1);
}

TEST_F(CarCrossingTest, TouchAndLeaveWithoutStoppingKeepsOrangeAndTheOtherArmsOff) {
    Build(4);
    Arm(2)->OnBodyEnter(bus->transform());
    Arm(2)->OnBodyExit(bus->transform());
    // After 1.2 s the orange may be in either phase of its blinking, so only green and red are
    // checked.
    Step(60);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(crossing->trafficLights[i]->green->IsOn()) << i;
        EXPECT_FALSE(crossing->trafficLights[i]->red->IsOn()) << i;
        EXPECT_EQ(Arm(i)->on, i == 2) << i;
    }
    EXPECT_EQ(ai->GetState(), AIVehicle::State::None);
}

TEST_F(CarCrossingTest, ReattachingThePatchArmsEveryArmAgain) {
    Build(4);
    PullIn(1);
    // Unlike a mere touch, pulling in switches off the bus's own arm as well.
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(Arm(i)->on) << i;
    patch->onActiveChange.Raise(patch, false);
    patch->onActiveChange.Raise(patch, true);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Arm(i)->on) << i;
        EXPECT_EQ(Arm(i)->state, StopSituation::State::Waiting) << i;
    }
}

TEST_F(CarCrossingTest, EndingTheSceneMidSequenceLeavesNoCallbackBehind) {
    Build(4);
    PullIn(0);
    // 60 steps are 1.2 s, past the delay after the stop, so the car is under way when the scene
    // goes.
    Step(60);
    ASSERT_EQ(ai->GetState(), AIVehicle::State::Crossing);
    engine::Destroy(patchObject);  // the crossing, its situations and lights go
    Step(2);
    ai->onAIVehicleCrossed.Raise(ai);  // what the car would report on arrival
    Step(1500);  // past every delay and the watchdog
    EXPECT_EQ(CountLog(engine::LogType::Exception, ""), 0);
    EXPECT_EQ(CountLog(engine::LogType::Error, ""), 0);
    EXPECT_EQ(releases, 0);
}

class TrafficLightTest : public crossing_test::CrossingTest {};

TEST_F(TrafficLightTest, BulbsFadeThroughTheirAlphaAndNoneStopsTheBlinking) {
    TrafficLight* l = MakeLight("Light");
    Step();
    // Drops messages from the start, so that the count below holds only what SetColor wrote.
    engine::Debug::ClearCapture();
    l->SetColor(Light::Green, 0);
    EXPECT_EQ(CountLog(engine::LogType::Log, "green turning on"), 1);
    Step(2);  // a time of 0 switches at the tween's first update
    EXPECT_NEAR(l->green->plane->color.a, 1.0f, 1e-4f);
    EXPECT_NEAR(l->red->plane->color.a, 0.0f, 1e-4f);
    l->SetColor(Light::Orange, 0.1f);
    // 40 steps are 0.8 s: the orange comes on at 0.5 s and is lit when None is asked for.
    Step(40);
    l->SetColor(Light::None, 0.2f);
    Step(30);
    for (TrafficLightBulb* b : {l->red.Get(), l->orange.Get(), l->green.Get()}) {
        EXPECT_FALSE(b->IsOn());
        EXPECT_NEAR(b->plane->color.a, 0.0f, 1e-4f);
    }
    Step(100);  // no blinking left
    EXPECT_FALSE(l->orange->IsOn());
    EXPECT_EQ(l->GetShownColor(), Light::None);
}

TEST_F(TrafficLightTest, OrangeChangesEveryHalfSecond) {
    TrafficLight* l = MakeLight("Light");
    Step();
    l->SetColor(Light::Orange, 0);
    std::vector<bool> states;
    for (int i = 0; i < 4; ++i) {
        // Read before stepping, so the samples fall at 0, 0.5, 1 and 1.5 s and the first one is
        // dark.
        states.push_back(l->orange->IsOn());
        Step(25);
    }
    EXPECT_EQ(states, (std::vector<bool>{false, true, false, true}));
}

}  // namespace
